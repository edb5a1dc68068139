// The diagram editors' view of a file's text: its document's file shown at
// the first update, read only, in a pane that follows the view's size; a
// file that cannot be read empties it; a temporary file kept goes with the
// window (what Flowwright's XML view adds: its tests).
#include <resultsview/cfiletextview.h>

#include <afx/cdocument.h>
#include <afx/crect.h>
#include <afx/winstyles.h>
#include <toolkit/secframewnd.h>
#include <win/usertempfile.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

TEST(FileTextView, ShowsItsDocumentsFileReadOnlyInAPaneThatFillsTheView)
{
    const char* const kText = "<?xml version=\"1.0\"?>\n<CollabTemplate Name=\"Billing\"/>\n";
    auto pFile = std::make_unique<CUserTempFile>("resultsview");
    ASSERT_TRUE(pFile->Create("Billing.xml", kText));
    const std::string path = pFile->GetPath();
    const std::string folder = pFile->GetFolder();

    // The document closes itself with its last view.
    auto* pDoc = new CDocument;
    pDoc->SetPathName(path.c_str(), FALSE);
    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Billing.xml"));
    pFrame->ShowWindow(SW_SHOWNORMAL);
    auto* pView = new CFileTextView;
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), pFrame, 0xE900));
    pDoc->AddView(pView);
    pView->OnInitialUpdate();
    EXPECT_NE(pView->GetText().Find("<CollabTemplate Name=\"Billing\"/>"), -1);
    EXPECT_NE(pView->GetTextPane().GetStyle() & ES_READONLY, 0u);
    EXPECT_EQ(pView->GetTextPane().GetDlgCtrlID(), static_cast<int>(CFileTextView::kTextId));

    pView->MoveWindow(0, 0, 360, 150);
    CRect rect;
    pView->GetTextPane().GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 360);
    EXPECT_EQ(rect.Height(), 150);

    EXPECT_FALSE(pView->ShowFile(folder + "/missing.xml"));
    EXPECT_TRUE(pView->GetText().IsEmpty());
    EXPECT_FALSE(pView->ShowFile(""));

    pView->AdoptTempFile(std::move(pFile));
    EXPECT_TRUE(Exists(path));
    pFrame->DestroyWindow();
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(folder));
}

} // namespace
