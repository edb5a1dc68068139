// The XML view: the temporary file made privately and exclusively, its
// text shown read only, and the file and its folder gone with the window.
#include "diagramtest_p.h"

#include <flowwrightdiagram/cxmlview.h>

#include <afx/crect.h>
#include <afx/winstyles.h>
#include <win/usertempfile.h>
#include <toolkit/secframewnd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using flowwright::CXMLView;

namespace {

const char* const kXml = "<?xml version=\"1.0\"?>\n<CollabTemplate Name=\"Orders\">\n  <Scenarios/>\n"
                         "</CollabTemplate>\n";

bool Exists(const std::string& path)
{
    // lstat does not follow symbolic links, so even a dangling link left behind would count as
    // existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

unsigned Mode(const std::string& path)
{
    // The mask drops the file type but keeps the set-id and sticky bits, so a match with 0700 also
    // says that none of those is set. A missing path gives 0.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
}

TEST(XmlTempFile, IsMadeInAPrivateFolderAndGoesWithTheObject)
{
    // Both strings are declared outside the inner block because they are needed after the file
    // object in it has been destroyed.
    std::string folder;
    std::string path;
    {
        CUserTempFile file("flowwright");
        ASSERT_TRUE(file.Create("Orders.xml", kXml));
        folder = file.GetFolder();
        path = file.GetPath();
        EXPECT_EQ(path, folder + "/Orders.xml");
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(path), 0600u);
        // Another file of the name gets a folder of its own.
        CUserTempFile other("flowwright");
        ASSERT_TRUE(other.Create("Orders.xml", "<a/>"));
        EXPECT_NE(other.GetFolder(), folder);
    }
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(folder));
    // Names that would leave the folder are refused.
    CUserTempFile bad("flowwright");
    for (const char* pszName : {"", "../x.xml", "a/b.xml", "..", "."}) {
        SCOPED_TRACE(pszName);
        // A refused name must also leave the object without a path, so that a caller cannot pick
        // up a file that was never made.
        EXPECT_FALSE(bad.Create(pszName, kXml));
        EXPECT_TRUE(bad.GetPath().empty());
    }
}

TEST(XmlView, ShowsTheFileReadOnlyAndRemovesItWithTheWindow)
{
    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Orders.xml"));
    pFrame->MoveWindow(0, 0, 420, 200);
    auto* pView = new CXMLView;
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 200), pFrame, 0xE900));
    auto pFile = std::make_unique<CUserTempFile>("flowwright");
    ASSERT_TRUE(pFile->Create("Orders.xml", kXml));
    // The path and folder are copied now, as pFile is null once it has been moved into the view.
    const std::string path = pFile->GetPath();
    const std::string folder = pFile->GetFolder();
    ASSERT_TRUE(pView->ShowFile(path));
    pView->AdoptTempFile(std::move(pFile));
    CString strShown;
    pView->GetTextPane().GetWindowText(strShown);
    EXPECT_NE(strShown.Find("<CollabTemplate Name=\"Orders\">"), -1);
    EXPECT_NE(pView->GetTextPane().GetStyle() & ES_READONLY, 0u);
    EXPECT_TRUE(flowwrighttest::SavePicture(*pView, "flowwright-xml-view"));
    EXPECT_FALSE(pView->ShowFile(folder + "/missing.xml"));
    // Activation names the view's frame to the help object, deactivation none.
    flowwrighttest::CRecordingHost host;
    // The host is created just before this, so it records exactly these two calls.
    pView->OnActivateView(TRUE, pView, nullptr);
    pView->OnActivateView(FALSE, nullptr, pView);
    ASSERT_EQ(host.m_helpWindows.size(), 2u);
    EXPECT_EQ(host.m_helpWindows[0], static_cast<CWnd*>(pFrame));
    EXPECT_EQ(host.m_helpWindows[1], nullptr);
    // The file has to last as long as the view that adopted it. Destroying the frame destroys its
    // child view, and with that the file and then its folder go.
    EXPECT_TRUE(Exists(path));
    pFrame->DestroyWindow();
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(folder));
}

} // namespace
