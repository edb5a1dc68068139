// Bowright's windows on an application object started to its main frame
// offscreen, without a console: the results bar that stays hidden while
// lines are appended until a caller shows it, the browser bar with the
// local project, closing three modified editors with one prompt (Yes to
// all saves each, No to all discards each and deletes the one never
// stored), deleting in the browser a definition two others use (one
// confirmation, one dependants dialog listing both, all three gone), the
// open dialog's find box, the clipboard emptied only when it holds an
// object record, a discard whose file no longer reads, and a missing
// sibling program. The main window is rendered to a PNG.
#include <bowrightapp/cbobrowser.h>
#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cchildframe.h>
#include <bowrightapp/cbowrightview.h>
#include <bowrightapp/cmainframe.h>
#include <bowrightapp/dialogs.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <testsupport/runonapp.h>

#include <bowrightappids.h>
#include <bowrightgrids/cbusobjattrsview.h>

#include <qvcommon2/defmessagebox.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <utils/ztgrid.h>

#include <srvlink2/objclipboard.h>

#include <afx/clipboard.h>
#include <afx/clistctrl.h>
#include <afx/cmodalscript.h>
#include <afx/cview.h>
#include <afx/winstyles.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bowright::CBoBrowser;
using bowright::CBowrightApp;
using bowright::CBowrightDoc;
using bowright::CMainFrame;
using srvlink2::CBODefAttr;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

// The one application object the tests share. It is null until RunTestsOnApp, called in main, has
// set it, and the tests use it without checking.
CBowrightApp* g_pApp = nullptr;

// Dereferences at once, so it may be called only while the main frame exists.
CMainFrame& Frame()
{
    return *g_pApp->GetMainFrame();
}

// Each call asks for the instance again. The tests count on getting the same manager back: what
// MakeDefinition adds through one call is looked up through another.
CDataManager& Local()
{
    return *CDataManager::InitInstance(CDataManager::LOCAL_PROJECT.GetString());
}

// A definition of the local project in the given state, holding a contained
// attribute of each type in pszContains.
CRZBusObjDef* MakeDefinition(const char* pszName, unsigned long dwState, std::vector<const char*> contains = {})
{
    // With 1 as the second argument a definition is made when the name is unknown. The lookups in
    // the tests pass 0 and get null for a name that is not there.
    CRZBusObjDef* pDef = Local().GetBO(pszName, 1, 0);
    pDef->SetState(dwState);
    // Positions go on from the attributes already present. On an empty definition, contains
    // {"Address"} adds one attribute at position 1, named "OfAddress" and of type "Address".
    int nPosition = static_cast<int>(pDef->GetAttrs(0)->GetSize());
    for (const char* pszType : contains) {
        auto* pAttr = new CBODefAttr(++nPosition, CString("Of") + pszType, pszType);
        // Marks the attribute's type as another definition and not a simple type. The deletion
        // test depends on this to have Customer and Supplier count as users of Address.
        pAttr->m_bSimpleType = 0;
        pAttr->m_strCardinality = "1";
        pDef->GetAttrs(0)->Add(pAttr);
    }
    return pDef;
}

// The tests run one after another on the same application, main frame and local project. What a
// test leaves open or registered would be seen by the next one, so TearDown clears windows,
// definitions and hooks.
class BowrightFrameTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The windows go before the definitions, because an open document still points to its
        // definition. A document without a view has no frame to destroy and is passed over.
        for (CBowrightDoc* pDoc : g_pApp->GetOpenDocuments())
            if (CView* pView = pDoc->GetFirstView())
                pView->GetParentFrame()->DestroyWindow();
        Local().ReleaseBODefs();
        // Drops the hooks a test has set. The save hook of the closing test refers to a counter on
        // that test's stack and must not be called after it.
        g_pApp->GetEditorDocuments() = {};
    }
};

TEST_F(BowrightFrameTest, TheResultsBarStaysHiddenUntilACallerShowsIt)
{
    CMainFrame& frame = Frame();
    CResultsView& results = frame.GetResultsView();
    // The bar may still be showing from an earlier test, so it is hidden first. The last FALSE
    // asks for this at once and not delayed.
    frame.ShowControlBar(&results, FALSE, FALSE);
    results.AppendText("appended while hidden");
    EXPECT_FALSE(results.IsWindowVisible());

    // AddResultLine shows it; mode 1 empties it first and keeps emptying
    // for mode 2 lines, mode 0 appends and so do mode 2 lines after it.
    frame.AddResultLine("one", 1);
    EXPECT_TRUE(results.IsWindowVisible());
    // The text appended while the bar was hidden is gone as well, since mode 1 emptied the bar
    // before writing.
    EXPECT_EQ(results.GetText(), "one\r\n");
    frame.AddResultLine("two", 2);
    EXPECT_EQ(results.GetText(), "two\r\n");
    frame.AddResultLine("three", 0);
    frame.AddResultLine("four", 2);
    // "four" has the same mode 2 as "two", yet it is appended: the line before it came with mode
    // 0, which ended the replacing.
    EXPECT_EQ(results.GetText(), "two\r\nthree\r\nfour\r\n");
}

TEST_F(BowrightFrameTest, TheBrowserBarShowsTheLocalProjectWithItsDefinitions)
{
    MakeDefinition("Customer", srvlink2::RZ_STATE_LOADED);
    MakeDefinition("Address", srvlink2::RZ_STATE_LOADED);
    Frame().ShowBrowser();
    CBoBrowser* pBrowser = Frame().GetBrowser();
    ASSERT_NE(pBrowser, nullptr);
    EXPECT_TRUE(Frame().IsBrowserVisible());
    ASSERT_NE(pBrowser->GetLocalProject(), nullptr);
    // The tree is brought up to date by hand, because MakeDefinition adds to the data manager and
    // not to the browser.
    pBrowser->GetLocalProject()->Refresh();
    const HTREEITEM hRoot = pBrowser->GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_EQ(pBrowser->GetItemText(hRoot), CDataManager::LOCAL_PROJECT);
    // The local project is the only root, as no console adds projects of its own.
    EXPECT_EQ(pBrowser->GetNextSiblingItem(hRoot), nullptr);
    std::vector<std::string> names;
    for (HTREEITEM h = pBrowser->GetChildItem(hRoot); h != nullptr; h = pBrowser->GetNextSiblingItem(h))
        names.emplace_back(pBrowser->GetItemText(h).GetString());
    // The names stand in the order the definitions were made. Sorted by name, Address would come
    // first.
    EXPECT_EQ(names, (std::vector<std::string>{"Customer", "Address"}));
    // Without a console refresh-all changes nothing.
    pBrowser->RefreshAll();
    EXPECT_EQ(pBrowser->GetNextSiblingItem(pBrowser->GetRootItem()), nullptr);

    // Lets pending layout and paint events run, so that the picture shows the finished window.
    QApplication::processEvents();
    Frame().GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "bowright-main.png"));
    pBrowser->GetLocalProject()->m_aEntities.GetSize();
}

TEST_F(BowrightFrameTest, ClosingThreeModifiedEditorsAsksOnceForAllOfThem)
{
    // One row for each way of answering the single prompt: the button, the saves it must lead to,
    // and whether the definition that was never stored is still there afterwards.
    struct Case {
        const char* pszAnswer;
        int nAnswer;
        int nSaves;
        bool bNewOneKept;
    };
    const Case cases[] = {{"yes to all", bowright::CChildFrame::kYesToAll, 3, true},
                          {"no to all", bowright::CChildFrame::kNoToAll, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszAnswer);
        // Both bits together describe a definition that was read from storage and then changed.
        // Draft below has only the modified bit, and that difference is why No to all deletes
        // Draft but leaves Order and Item.
        const unsigned long dwStored = srvlink2::RZ_STATE_LOADED | srvlink2::RZ_STATE_MODIFIED;
        CRZBusObjDef* pOrder = MakeDefinition("Order", dwStored);
        CRZBusObjDef* pItem = MakeDefinition("Item", dwStored);
        // Made here and never stored anywhere.
        MakeDefinition("Draft", srvlink2::RZ_STATE_MODIFIED);
        int nSaves = 0;
        // Takes the place of real saving: it counts the call, clears the definition's changed
        // state and reports success. Without MakeSaved, Draft would still look like a definition
        // that was never stored after Yes to all.
        g_pApp->GetEditorDocuments().save = [&nSaves](CDocument* pDoc) {
            ++nSaves;
            static_cast<CBowrightDoc*>(pDoc)->GetDefinition()->MakeSaved();
            return true;
        };
        // Looks the definitions up with 0, so a name that was not made above would give null and
        // not a new empty definition.
        for (const char* pszName : {"Order", "Item", "Draft"})
            ASSERT_NE(g_pApp->OpenDefinition(Local().GetBO(pszName, 0, 0)), nullptr);
        ASSERT_EQ(g_pApp->GetOpenDocuments().size(), 3u);
        // Each window: the verbs and the attributes, the attributes in front
        // and the frame's active view.
        auto* pFrame =
            dynamic_cast<bowright::CChildFrame*>(g_pApp->GetOpenDocuments()[0]->GetFirstView()->GetParentFrame());
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame->GetTabs().GetTabCount(), 2);
        EXPECT_EQ(pFrame->GetActiveTabIndex(), 1);
        EXPECT_NE(dynamic_cast<bowright::CBusObjAttrsView*>(pFrame->GetActiveView()), nullptr);

        CModalScript script;
        // The prompt's buttons are numbered from kFirstButtonId, so the answer's code is added to
        // it to get the control to press. Only one dialog is scripted for three modified editors.
        script.NextDialog().Press(CDefMessageBox::kFirstButtonId + c.nAnswer);
        EXPECT_TRUE(Frame().CloseAllDocuments(false, false));
        EXPECT_EQ(script.GetDialogs().size(), 1u);
        // Yes to all must reach the two documents that were not asked about, giving 3 saves. No to
        // all must save none.
        EXPECT_EQ(nSaves, c.nSaves);
        EXPECT_TRUE(g_pApp->GetOpenDocuments().empty());
        EXPECT_EQ(Local().GetBO("Draft", 0, 0) != nullptr, c.bNewOneKept);
        // The stored ones stay with their data manager either way.
        EXPECT_EQ(Local().GetBO("Order", 0, 0), pOrder);
        EXPECT_EQ(Local().GetBO("Item", 0, 0), pItem);
        // The next row makes the same three names again and needs them fresh. The windows are
        // already closed here, so no document still points to what is released.
        Local().ReleaseBODefs();
    }
}

TEST_F(BowrightFrameTest, DeletingADefinitionTwoOthersUseDeletesAllThreeAfterOneDialog)
{
    // All four are stored and unchanged, so no question about saving can mix with the two dialogs
    // expected here. Other contains nothing and has to survive.
    const unsigned long dwStored = srvlink2::RZ_STATE_LOADED;
    MakeDefinition("Address", dwStored);
    MakeDefinition("Customer", dwStored, {"Address"});
    MakeDefinition("Supplier", dwStored, {"Address"});
    MakeDefinition("Other", dwStored);
    Frame().ShowBrowser();
    CBoBrowser* pBrowser = Frame().GetBrowser();
    ASSERT_NE(pBrowser, nullptr);
    bowright::CBoProject* pProject = pBrowser->GetLocalProject();
    pProject->Refresh();
    ASSERT_EQ(pProject->m_aEntities.GetSize(), 4);
    CSysEntity* pAddress = pProject->GetEntity("Address");
    ASSERT_NE(pAddress, nullptr);

    // Whether the details are unfolded is remembered from one dialog to the next within the
    // process. Resetting it makes the folded check independent of the tests that ran before.
    bowright::CConfirmBODeletionDlg::ResetDetailsState();
    std::vector<std::string> listed;
    bool bFolded = false;
    CModalScript script;
    // Two dialogs are scripted in the order they appear. The first is a message box, whose button
    // is found by adding the answer to kFirstButtonId. The second has the answer's code itself as
    // the button's id.
    script.NextDialog().Press(CDefMessageBox::kFirstButtonId + bowright::CChildFrame::kYes);
    script.NextDialog()
        .Do([&](CWnd& dialog) {
            auto* pGrid = dynamic_cast<ZTGrid*>(dialog.GetDlgItem(1107));
            // A failed ASSERT inside the lambda leaves only the lambda. The test then goes on with
            // an empty list and fails at the comparison of the names.
            ASSERT_NE(pGrid, nullptr);
            // The data rows count from 1 up to and including the row count. Column 1 holds the
            // name of the dependant definition.
            for (ROWCOL nRow = 1; nRow <= pGrid->GetRowCount(); ++nRow)
                listed.emplace_back(pGrid->GetValueRowCol(nRow, 1).GetString());
            bFolded = !static_cast<bowright::CConfirmBODeletionDlg&>(dialog).IsExpanded();
            dialog.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "bowright-confirm.png"));
        })
        .Press(bowright::CChildFrame::kYes);
    // The order matters: the item is selected, the entities are collected from the selection, and
    // the delete command then works on those collected. Both dialogs run inside the command, so
    // the results can be checked as soon as it returns.
    pBrowser->SelectItem(pAddress->m_hItem);
    pBrowser->CollectContextEntities();
    pBrowser->OnCmdMsg(kSysCmdDelete, CN_COMMAND, nullptr, nullptr);

    EXPECT_EQ(script.GetDialogs().size(), 2u);
    EXPECT_EQ(listed, (std::vector<std::string>{"Customer", "Supplier"}));
    // The first dialog of the process opens folded.
    EXPECT_TRUE(bFolded);
    for (const char* pszName : {"Address", "Customer", "Supplier"}) {
        EXPECT_EQ(Local().GetBO(pszName, 0, 0), nullptr) << pszName;
        EXPECT_EQ(pProject->GetEntity(pszName), nullptr) << pszName;
    }
    EXPECT_NE(Local().GetBO("Other", 0, 0), nullptr);
    // Of the four entities the three deleted ones are gone from the tree as well, which leaves
    // Other.
    EXPECT_EQ(pProject->m_aEntities.GetSize(), 1);
}

TEST_F(BowrightFrameTest, TheOpenDialogFindsNamesByTheirBeginningInAnyLetterCase)
{
    for (const char* pszName : {"Order", "CUSTOMER", "Address", "cup", "Cupboard", "Zone"})
        MakeDefinition(pszName, srvlink2::RZ_STATE_LOADED);
    // The list, sorted by bytes: Address CUSTOMER Cupboard Order Zone cup.
    auto selected = [](CWnd& dialog) {
        auto* pList = static_cast<CListCtrl*>(dialog.GetDlgItem(1033));
        // Starting from -1 searches the list from its first row. The result is negative when
        // nothing is selected, and "-" then stands for that in the comparison.
        const int nItem = pList->GetNextItem(-1, LVNI_SELECTED);
        return nItem < 0 ? std::string("-") : std::string(pList->GetItemText(nItem, 0).GetString());
    };
    // One action on the dialog and the name that must be selected after it. A null text leaves the
    // find box alone, while an empty one clears it.
    struct Step {
        const char* pszFind; // typed, or null
        int nButton;         // then pressed: 1035 next, 1034 previous, 0 none
        const char* pszSelected;
    };
    // Typing "cu" selects the first match in list order, CUSTOMER at index 1. Next goes to
    // Cupboard at 2, then passes Order and Zone to reach cup at 5. Clearing the box selects the
    // first row, and "x", which matches nothing, leaves that selection as it is.
    const Step steps[] = {
        {"cu", 0, "CUSTOMER"},
        {nullptr, 1035, "Cupboard"},
        {nullptr, 1035, "cup"},
        // The last one stays: no wrapping.
        {nullptr, 1035, "cup"},
        {nullptr, 1034, "Cupboard"},
        {"z", 0, "Zone"},
        {"", 0, "Address"},
        {"x", 0, "Address"},
    };
    std::vector<std::string> seen;
    std::vector<std::string> listed;
    CModalScript script;
    CModalScript::Step& step = script.NextDialog();
    step.Do([&](CWnd& dialog) {
        auto* pList = static_cast<CListCtrl*>(dialog.GetDlgItem(1033));
        for (int i = 0; i < pList->GetItemCount(); ++i)
            listed.emplace_back(pList->GetItemText(i, 0).GetString());
        dialog.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "bowright-open.png"));
    });
    // Nothing is pressed yet: the loop only queues actions, which run in this order once DoModal
    // has opened the dialog. After each step the selected name is recorded, so a wrong move shows
    // at its own place in the list.
    for (const Step& s : steps) {
        if (s.pszFind != nullptr)
            step.SetText(1094, s.pszFind);
        if (s.nButton != 0)
            step.Press(s.nButton);
        step.Do([&](CWnd& dialog) { seen.push_back(selected(dialog)); });
    }
    // "or" finds Order in spite of the capital letter, and OK then takes the selected row as the
    // one chosen name.
    step.SetText(1094, "or").Press(IDOK);
    bowright::CDlgOpenBO dialog(2, &Frame());
    dialog.m_strProject = CDataManager::LOCAL_PROJECT;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(listed, (std::vector<std::string>{"Address", "CUSTOMER", "Cupboard", "Order", "Zone", "cup"}));
    std::vector<std::string> expected;
    for (const Step& s : steps)
        expected.emplace_back(s.pszSelected);
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(dialog.m_aChosen.GetSize(), 1);
    EXPECT_EQ(dialog.m_aChosen[0], "Order");

    // Find previous with nothing selected starts from the second-to-last.
    std::string fromEnd;
    CModalScript again;
    again.NextDialog()
        .SetText(1094, "C")
        .Do([](CWnd& dialog) {
            auto* pList = static_cast<CListCtrl*>(dialog.GetDlgItem(1033));
            // Typing "C" has already selected a match, so the selection is cleared row by row to
            // get the case where nothing is selected.
            for (int i = 0; i < pList->GetItemCount(); ++i)
                pList->SetItemState(i, 0, LVIS_SELECTED);
        })
        .Press(1034)
        .Do([&](CWnd& dialog) { fromEnd = selected(dialog); })
        .Press(IDCANCEL);
    bowright::CDlgOpenBO second(2, &Frame());
    second.m_strProject = CDataManager::LOCAL_PROJECT;
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    // "cup", the last, is not looked at.
    EXPECT_EQ(fromEnd, "Cupboard");
}

// Puts a block under the format (CF_TEXT when 1) on the clipboard.
void PutOnClipboard(UINT nFormat, const void* pData, std::size_t nSize)
{
    // An ASSERT here ends only this helper. The calling test goes on and shows the failure in its
    // own checks too.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The clipboard takes only movable memory, which has to be locked to be filled. Once
    // SetClipboardData succeeds the block belongs to the system, so it is not freed here.
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    std::memcpy(::GlobalLock(hBlock), pData, nSize);
    ::GlobalUnlock(hBlock);
    ASSERT_NE(::SetClipboardData(nFormat, hBlock), nullptr);
    ::CloseClipboard();
}

TEST_F(BowrightFrameTest, TheClipboardIsEmptiedOnlyWhenItHoldsAnObjectRecord)
{
    // Registering the same name again gives the same number, so the test and the application mean
    // the same format.
    const UINT nObject = ::RegisterClipboardFormat(srvlink2::kObjectClipboardFormat);
    // A text of another program stays.
    const char szText[] = "someone's text";
    // The size is that of the array, so the terminating null that CF_TEXT requires is copied too.
    PutOnClipboard(CF_TEXT, szText, sizeof szText);
    EXPECT_FALSE(CBowrightApp::ReleaseClipboardObject());
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));

    // A temporary definition's record of another process: its token names
    // nothing here, nothing is freed, the record goes.
    CRZBusObjDef* pKept = MakeDefinition("Kept", srvlink2::RZ_STATE_LOADED);
    srvlink2::_S_CFRZObj record;
    record.kind = 6;
    record.token = 0x7fff0001u;
    // The record carries the name of a definition that does exist here. That pKept is still found
    // at the end shows that a matching name is not enough to have a definition freed.
    record.SetObjectName("Kept");
    unsigned char bytes[srvlink2::_S_CFRZObj::kSize] = {};
    record.Write(bytes);
    PutOnClipboard(nObject, bytes, sizeof bytes);
    EXPECT_TRUE(CBowrightApp::ReleaseClipboardObject());
    EXPECT_FALSE(::IsClipboardFormatAvailable(nObject));
    EXPECT_EQ(Local().GetBO("Kept", 0, 0), pKept);
}

// ---- saving to files, exporting, reloading ----

std::string FileText(const std::string& strPath)
{
    return testsupport::ReadFile(strPath);
}

// The text's lines end in CR LF.
bool HasLine(const std::string& strText, const std::string& strLine)
{
    // Only the end of the line is checked. An indented "\tName = InvoiceId" is therefore found as
    // well, while "Name = Invoice" does not match it, because CR LF must follow directly.
    return strText.find(strLine + "\r\n") != std::string::npos;
}

// Gives a path at which no file exists: one left by an earlier run is removed, so whatever a test
// reads there was written by that test. The folder is made when needed.
std::string TempFile(const char* pszName)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "bowright-files";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / pszName);
    return (folder / pszName).string();
}

// A local definition with one attribute, open in an editor; its window.
bowright::CChildFrame* OpenWithAttribute(const char* pszName, unsigned long dwState)
{
    // The attribute is added before the editor opens, so the window starts out showing it. The
    // result is null when the document could not be opened, which the callers check before using
    // the frame.
    CRZBusObjDef* pDef = MakeDefinition(pszName, dwState);
    pDef->GetAttrs(0)->Add(new CBODefAttr(1, "Id", "String"));
    CBowrightDoc* pDoc = g_pApp->OpenDefinition(pDef);
    return pDoc != nullptr ? dynamic_cast<bowright::CChildFrame*>(pDoc->GetFirstView()->GetParentFrame()) : nullptr;
}

// The file type chosen together with the name when one definition is written. The project export
// below chooses type 1 instead.
constexpr int kRepositoryFilter = 2;

TEST_F(BowrightFrameTest, ALocalSaveAsksForAFileOnceAndThenWritesThere)
{
    // New and without a location, the definition has nowhere to be written yet, and this is what
    // makes the first save ask.
    bowright::CChildFrame* pFrame = OpenWithAttribute("Invoice", srvlink2::RZ_STATE_NEW | srvlink2::RZ_STATE_MODIFIED);
    ASSERT_NE(pFrame, nullptr);
    CRZBusObjDef* pDef = Local().GetBO("Invoice", 0, 0);
    auto* pDoc = static_cast<CBowrightDoc*>(pFrame->GetActiveDocument());
    ASSERT_TRUE(pDoc->IsModified());
    const std::string strPath = TempFile("Invoice.in");
    CModalScript script;
    // The answer has to be queued before the command is sent, because the file dialog runs inside
    // SendMessage and would find nothing to answer it.
    script.ChooseFile(strPath.c_str(), kRepositoryFilter);
    pFrame->SendMessage(WM_COMMAND, ID_BR_SAVE_CURRENT, 0);
    ASSERT_EQ(script.GetFileQuestions().size(), 1u);
    EXPECT_FALSE(script.GetFileQuestions()[0].open);
    // The chosen path is kept as the definition's location, and the second save depends on it.
    EXPECT_EQ(pDef->GetLocation(), strPath.c_str());
    EXPECT_TRUE(HasLine(FileText(strPath), "Name = Invoice")) << FileText(strPath);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(Frame().GetStatusText().Find(strPath.c_str()), -1) << Frame().GetStatusText().GetString();

    // The next save writes there without asking.
    pDef->GetAttrs(0)->GetAt(0)->m_strName = "InvoiceId";
    // The attribute was renamed directly and not through the editor, so neither the definition nor
    // its document knows of the change. Both are marked by hand.
    pDef->MakeModified();
    pDoc->SetModifiedFlag(TRUE);
    pFrame->SendMessage(WM_COMMAND, ID_BR_SAVE_FILE, 0);
    // Still the one question of the first save. The new name in the file shows that the second
    // save did write.
    EXPECT_EQ(script.GetFileQuestions().size(), 1u);
    EXPECT_TRUE(HasLine(FileText(strPath), "Name = InvoiceId")) << FileText(strPath);
    EXPECT_FALSE(pDoc->IsModified());
}

// A first save under another file name writes a copy of that name: the
// status bar names the file it went to.
TEST_F(BowrightFrameTest, AFirstSaveUnderAnotherNameSaysTheFileItWentTo)
{
    bowright::CChildFrame* pFrame = OpenWithAttribute("Invoice", srvlink2::RZ_STATE_NEW | srvlink2::RZ_STATE_MODIFIED);
    ASSERT_NE(pFrame, nullptr);
    const std::string strPath = TempFile("Bill.in");
    CModalScript script;
    script.ChooseFile(strPath.c_str(), kRepositoryFilter);
    pFrame->SendMessage(WM_COMMAND, ID_BR_SAVE_CURRENT, 0);
    ASSERT_EQ(script.GetFileQuestions().size(), 1u);
    // The name comes from the file chosen: Bill.in gives "Name = Bill", although the definition
    // being saved is called Invoice.
    EXPECT_TRUE(HasLine(FileText(strPath), "Name = Bill")) << FileText(strPath);
    EXPECT_EQ(Frame().GetStatusText(), CString("Saved to ") + strPath.c_str());
}

TEST_F(BowrightFrameTest, AnotherFileNameMakesACopyOnSaveButOnlyNamesTheFileOnExport)
{
    struct Case {
        const char* pszWhat;
        UINT nCommand;
        bool bCopy;
    };
    // Both commands ask the same question under the same title and write the same name to the
    // file. They differ in what they leave behind: a save makes a definition Client, an export
    // makes none.
    const Case cases[] = {{"save to a chosen file", ID_BR_SAVE_AS_FILE, true}, {"export", ID_BR_EXPORT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        bowright::CChildFrame* pFrame = OpenWithAttribute("Customer", srvlink2::RZ_STATE_LOADED);
        ASSERT_NE(pFrame, nullptr);
        const std::string strPath = TempFile("Client.in");
        CModalScript script;
        script.ChooseFile(strPath.c_str(), kRepositoryFilter);
        pFrame->SendMessage(WM_COMMAND, c.nCommand, 0);
        ASSERT_EQ(script.GetFileQuestions().size(), 1u);
        EXPECT_EQ(script.GetFileQuestions()[0].title, CString("Export Business Object Definition \"Customer\""));
        const std::string strText = FileText(strPath);
        EXPECT_TRUE(HasLine(strText, "Name = Client")) << strText;
        EXPECT_FALSE(HasLine(strText, "Name = Customer")) << strText;
        CRZBusObjDef* pCustomer = Local().GetBO("Customer", 0, 0);
        ASSERT_NE(pCustomer, nullptr);
        // The new name goes into the written text only, and the definition the command started
        // from keeps its own in both cases.
        EXPECT_EQ(pCustomer->name(static_cast<unsigned short>(0)), CString("Customer"));
        CRZBusObjDef* pClient = Local().GetBO("Client", 0, 0);
        EXPECT_EQ(pClient != nullptr, c.bCopy);
        // The copy's editor replaces the first one; an export leaves it.
        std::vector<std::string> titles;
        for (CBowrightDoc* pDoc : g_pApp->GetOpenDocuments())
            titles.emplace_back(pDoc->GetTitle().GetString());
        // One title is expected either way, so a copy's editor opening beside the first one would
        // fail here as well.
        EXPECT_EQ(titles, std::vector<std::string>{c.bCopy ? "Client:" + std::string(CDataManager::LOCAL_PROJECT)
                                                           : "Customer:" + std::string(CDataManager::LOCAL_PROJECT)});
        if (pClient != nullptr) {
            EXPECT_EQ(pClient->GetLocation(), strPath.c_str());
        }
        // Called by hand so that the second case starts without the windows and definitions of the
        // first. The framework calls it once more at the end, when nothing is left to clear.
        TearDown();
    }
}

TEST_F(BowrightFrameTest, ACopyUnderANewNameThatCannotBeSavedIsNotLeftBehind)
{
    bowright::CChildFrame* pFrame = OpenWithAttribute("Customer", srvlink2::RZ_STATE_LOADED);
    ASSERT_NE(pFrame, nullptr);
    CModalScript script;
    // The dialog asks for the new name in control 1030. This command names a definition in the
    // project and not a file, so no file question is scripted.
    script.NextDialog().SetText(1030, "Copied").Press(IDOK);
    // Without a console the project cannot be written.
    pFrame->SendMessage(WM_COMMAND, ID_BR_SAVE_AS, 0);
    EXPECT_EQ(script.GetDialogs().size(), 1u);
    // The copy made for the new name is taken back when the save fails, and the one open editor
    // still shows the original definition.
    EXPECT_EQ(Local().GetBO("Copied", 0, 0), nullptr);
    ASSERT_EQ(g_pApp->GetOpenDocuments().size(), 1u);
    EXPECT_EQ(g_pApp->GetOpenDocuments()[0]->GetDefinition(), Local().GetBO("Customer", 0, 0));
}

TEST_F(BowrightFrameTest, SaveAllStopsAtTheFirstFileDialogCancelled)
{
    ASSERT_NE(OpenWithAttribute("First", srvlink2::RZ_STATE_NEW | srvlink2::RZ_STATE_MODIFIED), nullptr);
    ASSERT_NE(OpenWithAttribute("Second", srvlink2::RZ_STATE_NEW | srvlink2::RZ_STATE_MODIFIED), nullptr);
    CModalScript script;
    // An empty path plays the part of a cancelled file dialog.
    script.ChooseFile("");
    // This answer must stay unused. If saving went on after the cancel, it would be taken, and
    // Second would end up with a location and a second question would be counted.
    script.ChooseFile(TempFile("Second.in").c_str(), kRepositoryFilter);
    Frame().SendMessage(WM_COMMAND, ID_BR_SAVE_ALL, 0);
    EXPECT_EQ(script.GetFileQuestions().size(), 1u);
    EXPECT_TRUE(Local().GetBO("Second", 0, 0)->GetLocation().IsEmpty());
    // Cancelling closes nothing: both new definitions stay open.
    EXPECT_EQ(g_pApp->GetOpenDocuments().size(), 2u);
}

TEST_F(BowrightFrameTest, AProjectExportWritesEveryDefinitionIntoOneFile)
{
    MakeDefinition("Address", srvlink2::RZ_STATE_LOADED);
    // Customer contains Address, so Address could reach the file twice: as a definition of its own
    // and as part of Customer.
    MakeDefinition("Customer", srvlink2::RZ_STATE_LOADED, {"Address"});
    const std::string strPath = TempFile("All.in");
    CModalScript script;
    script.ChooseFile(strPath.c_str(), 1);
    ASSERT_TRUE(Frame().ExportProject(CString()));
    ASSERT_EQ(script.GetFileQuestions().size(), 1u);
    EXPECT_EQ(script.GetFileQuestions()[0].title, CString("Export Project"));
    const std::string strText = FileText(strPath);
    // A search backwards from position 0 can match only at the start, so this checks that the text
    // begins with the header.
    EXPECT_EQ(strText.rfind("[ReposCopy]\r\n", 0), 0u) << strText;
    // Each once, a contained one too.
    for (const char* pszLine : {"Name = Address\r\n", "Name = Customer\r\n"}) {
        const auto at = strText.find(pszLine);
        EXPECT_NE(at, std::string::npos) << pszLine;
        // Looks for the line again from just behind its first place, so a definition written twice
        // is noticed.
        EXPECT_EQ(strText.find(pszLine, at + 1), std::string::npos) << pszLine;
    }
    const CString strResults = Frame().GetResultsView().GetText();
    EXPECT_NE(strResults.Find("Address, Customer"), -1) << strResults.GetString();
    EXPECT_NE(strResults.Find("All.in"), -1) << strResults.GetString();
}

// Discarding the changes of a definition read from a file whose text no
// longer reads: the definition keeps what it holds, nothing of it emptied,
// and the results bar and the status line say that its changes are kept.
TEST_F(BowrightFrameTest, ADiscardWhoseFileNoLongerReadsKeepsTheChangesAndSaysSo)
{
    // Fills the hooks that TearDown empties after each test, so that discarding goes through the
    // document library and reads the file again.
    bowright::UseDocumentLibrary(g_pApp->GetEditorDocuments());
    const std::string strPath = TempFile("Unreadable.in");
    {
        // Binary mode keeps the line ends exactly as given. The enclosing block closes the file,
        // so the whole text is on disk before anything reads it.
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out << "[ReposCopy]\r\nVersion = 3.0.0\r\n[End]\r\n[BusinessObjectDefinition]\r\nName = Unreadable\r\n"
               "Version = 3.0.0\r\n\r\n\t[Attribute]\r\n\tName = Id\r\n\tLength = 10\r\n\t[End]\r\n[End]\r\n";
    }
    bowright::CChildFrame* pFrame = OpenWithAttribute("Unreadable", srvlink2::RZ_STATE_MODIFIED);
    ASSERT_NE(pFrame, nullptr);
    CRZBusObjDef* pDef = Local().GetBO("Unreadable", 0, 0);
    // Ties the definition in memory to the file just written, which is where a discard reads it
    // from.
    pDef->SetLocation(strPath.c_str());
    // This attribute exists in memory only and not in the file, so its presence afterwards shows
    // that the discard replaced nothing.
    pDef->GetAttrs(0)->Add(new CBODefAttr(2, "Unsaved", "String"));
    static_cast<CBowrightDoc*>(pFrame->GetActiveDocument())->SetModifiedFlag(TRUE);
    // Reads the definition anew at each call, so the lists before and after can be compared. Here
    // it gives "Id,Unsaved,", and the comma marks where a name ends.
    const auto names = [pDef] {
        std::string out;
        for (INT_PTR i = 0; i < pDef->GetAttrs(0)->GetSize(); ++i)
            out += std::string(pDef->GetAttrs(0)->GetAt(i)->m_strName.GetString()) + ",";
        return out;
    };
    const std::string before = names();
    ASSERT_NE(before.find("Unsaved,"), std::string::npos);

    CModalScript script;
    // The answer No to all is passed in as if given for an earlier window. The frame therefore
    // closes without asking and hands the same answer back.
    EXPECT_EQ(pFrame->CloseWithPrompt(false, bowright::CChildFrame::kNoToAll, true), bowright::CChildFrame::kNoToAll);
    EXPECT_TRUE(script.GetDialogs().empty());
    EXPECT_TRUE(g_pApp->GetOpenDocuments().empty());
    ASSERT_EQ(Local().GetBO("Unreadable", 0, 0), pDef);
    EXPECT_EQ(names(), before);
    // The definition still counts as modified, so the kept changes are not mistaken for stored
    // ones.
    EXPECT_TRUE(pDef->IsModified());
    const CString strResults = Frame().GetResultsView().GetText();
    EXPECT_NE(strResults.Find("Unreadable could not be read again"), -1) << strResults.GetString();
    EXPECT_NE(Frame().GetStatusText().Find("its changes are kept"), -1) << Frame().GetStatusText().GetString();
}

TEST_F(BowrightFrameTest, ReloadingTheLocalProjectDropsTheStoredDefinitionsAndKeepsTheNewOnes)
{
    MakeDefinition("Stored", srvlink2::RZ_STATE_LOADED);
    ASSERT_NE(OpenWithAttribute("StoredOpen", srvlink2::RZ_STATE_LOADED), nullptr);
    ASSERT_NE(OpenWithAttribute("Draft", srvlink2::RZ_STATE_NEW | srvlink2::RZ_STATE_MODIFIED), nullptr);
    CRZBusObjDef* pDraft = Local().GetBO("Draft", 0, 0);
    // No dialog is expected. The script is there to record one if it appears, which the check
    // after the reload reads.
    CModalScript script;
    // The stored one's editor closes (it was not changed: no prompt).
    EXPECT_EQ(Frame().SendMessage(WM_BR_RELOADLOCAL, 0, 0), 1);
    EXPECT_TRUE(script.GetDialogs().empty());
    // The manager is empty after the reload, even of Draft. The new definition has moved to the
    // application's known objects, where it is looked up below.
    EXPECT_EQ(Local().GetBODefs(0)->GetCount(), 0);
    ASSERT_EQ(g_pApp->GetOpenDocuments().size(), 1u);
    EXPECT_EQ(g_pApp->GetOpenDocuments()[0]->GetDefinition(), pDraft);
    // The map holds untyped pointers, so the lookup needs a void pointer to write to.
    void* pKnown = nullptr;
    EXPECT_TRUE(g_pApp->GetKnownObjects().Lookup("Draft", pKnown));
    EXPECT_EQ(pKnown, pDraft);
    EXPECT_FALSE(g_pApp->GetKnownObjects().Lookup("Stored", pKnown));
    // The application owns the kept one now.
    g_pApp->GetOpenDocuments()[0]->GetFirstView()->GetParentFrame()->DestroyWindow();
    // TearDown releases only what the local data manager holds, and Draft is no longer there. The
    // window went first because its document used the definition. The key is now removed before
    // the delete, so the map does not keep a pointer to freed memory.
    g_pApp->GetKnownObjects().RemoveKey("Draft");
    delete pDraft;
}

TEST_F(BowrightFrameTest, ClosingTheMainWindowDuringAPrintPreviewOnlyLeavesThePreview)
{
    bowright::CChildFrame* pFrame = OpenWithAttribute("Invoice", srvlink2::RZ_STATE_LOADED);
    ASSERT_NE(pFrame, nullptr);
    Frame().MDIActivate(pFrame);
    bool bClosedDuringPreview = false;
    bool bStillOpen = false;
    // The print preview command does not return while the preview is open, so the close has to
    // come from a timer that fires inside the preview's own event loop.
    QTimer::singleShot(300, [&] {
        // Recorded before the close is sent. Without it the test could pass with no preview having
        // been open at all.
        bClosedDuringPreview = pFrame->IsInPrintPreview();
        Frame().SendMessage(WM_CLOSE, 0, 0);
        bStillOpen = g_pApp->GetMainFrame() != nullptr && g_pApp->GetOpenDocuments().size() == 1u;
    });
    // Whatever happens, the preview does not outlive the test.
    QTimer::singleShot(20000, [] { bowright::CBowrightView::EndPrintPreview(); });
    // Blocks until the preview has ended, whether through the close above or the later timer, so
    // both flags are set when the checks follow.
    pFrame->SendMessage(WM_COMMAND, 57609, 0);
    EXPECT_TRUE(bClosedDuringPreview);
    EXPECT_TRUE(bStillOpen);
    EXPECT_FALSE(pFrame->IsInPrintPreview());
    EXPECT_EQ(g_pApp->GetOpenDocuments().size(), 1u);
}

TEST_F(BowrightFrameTest, AMissingSiblingProgramIsSaidInAMessageBox)
{
    CModalScript script;
    // The result -1 says the program was not started. The script catches the message box, which
    // would otherwise wait for someone to close it.
    EXPECT_EQ(g_pApp->LaunchTool(CBowrightApp::kToolLogscope, {"-wN"}), -1);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("logscope"), -1) << script.GetBoxes()[0].text.GetString();
    // The path is the program folder's, never a search of the PATH.
    EXPECT_NE(script.GetBoxes()[0].text.Find(g_pApp->GetProgramFolder()), -1);
}

} // namespace

// The tests need a running application with its main frame, so this main hands over to
// RunTestsOnApp, which starts the application, sets g_pApp and runs them. Its result is the exit
// code.
int main(int argc, char** argv)
{
    return testsupport::RunTestsOnApp<CBowrightApp>(argc, argv, "bowright", g_pApp, true);
}
