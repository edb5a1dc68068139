// The program's windows on one application object started up to its
// document and main frame (no connections): the editor's host messages, the
// output window's links to operations, the options sheet, launching the
// sibling tools, the help-author right, the splash and the about box.
#include <mapwrightapp/cfindwnd.h>
#include <mapwrightapp/cmainframe.h>
#include <mapwrightapp/cmapwrightapp.h>
#include <mapwrightapp/cpsoption.h>

#include "../res/mapwrightres.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightui/ctestdestview.h>
#include <mapwrightui/ctestpathview.h>
#include <mapwrightui/ctestsrcview.h>

#include <blockwright/ccompilemessages.h>
#include <qvcommon2/qvsplash.h>
#include <utils/operation.h>
#include <utils/winregistry.h>
#include <utils/ztutilwinregistry.h>

#include <afx/cbutton.h>
#include <afx/ccmdui.h>
#include <afx/ccombobox.h>
#include <afx/cimagelist.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cpropertysheet.h>
#include <toolkit/sectoolbarsheet.h>
#include <afx/csplitterwnd.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QAbstractItemView>
#include <QDockWidget>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

using mapwright::CMainFrame;
using mapwright::CMapwrightApp;
using mapwright::CMapwrightDoc;

CMapwrightApp* g_pApp = nullptr;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDoc = CMapwrightDoc::GetDoc();
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = g_pApp->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pDoc->CloseMap(false);
        m_pDoc->m_mapDocument.CreateNew("Shell");
        ASSERT_TRUE(m_pDoc->ReadModel());
        m_pDoc->m_bMapOpen = true;
        m_pDoc->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        g_pApp->m_operationDialogRunner = nullptr;
        m_pDoc->SetModifiedFlag(FALSE);
        m_pDoc->CloseMap(false);
    }
    template <class T> T* AddOp(const char* pszDest)
    {
        auto* pOperation = new T;
        m_pDoc->InitNewOperation(pOperation);
        pOperation->m_destination.m_strPath = pszDest;
        pOperation->m_destination.m_strAttrType = "String";
        EXPECT_TRUE(m_pDoc->AddOperation(pOperation));
        return pOperation;
    }
    LRESULT SendSaveXml(const char* pszName, const char* pszXml)
    {
        return m_pFrame->SendMessage(mapwright::WM_AE_SAVEXML, reinterpret_cast<WPARAM>(pszName),
                                     reinterpret_cast<LPARAM>(pszXml));
    }

    CMapwrightDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
};

// The editor's saved diagram reaches a custom operation (answer 0); any other
// kind, or no operation of that name, answers 1 and keeps its code.
TEST_F(ShellTest, SavedDiagramXmlGoesToCustomOperationsOnly)
{
    COperationBase* pCustom = AddOp<COperationCustom>("Out.Id");
    COperationBase* pCopy = AddOp<COperationCopy>("Out.Name");
    m_pDoc->SetModifiedFlag(FALSE);

    EXPECT_EQ(SendSaveXml("Out.Id", "<codeUnit name='Out.Id'/>"), 0);
    EXPECT_EQ(pCustom->m_strReferencedCode, "<codeUnit name='Out.Id'/>");
    EXPECT_TRUE(pCustom->m_bAutoUpgrade);
    EXPECT_TRUE(m_pDoc->IsModified());

    m_pDoc->SetModifiedFlag(FALSE);
    EXPECT_EQ(SendSaveXml("Out.Name", "<codeUnit/>"), 1);
    EXPECT_TRUE(pCopy->m_strReferencedCode.IsEmpty());
    EXPECT_EQ(SendSaveXml("Out.None", "<codeUnit/>"), 1);
    EXPECT_FALSE(m_pDoc->IsModified());
}

// A point of the text control over character nChar (searched on a grid of
// the control's client area); false when none is found.
bool PointOfChar(CRichEditCtrl& text, int nChar, CPoint& point)
{
    CRect client;
    text.GetClientRect(&client);
    for (int y = 1; y < client.Height(); y += 2)
        for (int x = 1; x < client.Width(); x += 2)
            if (text.CharFromPos(CPoint(x, y)) == nChar) {
                point = CPoint(x, y);
                return true;
            }
    return false;
}

// A compile message naming an operation becomes a line whose destination is
// a link; a click on it opens that operation's dialog, a click on the plain
// part of the line does not.
TEST_F(ShellTest, CompileMessageLinkOpensTheOperationsDialog)
{
    AddOp<COperationCustom>("Out.Id");
    COperationBase* pSetValue = AddOp<COperationSetValue>("Out.Name");
    std::vector<COperationBase*> opened;
    g_pApp->m_operationDialogRunner = [&](COperationBase* pOperation) {
        opened.push_back(pOperation);
        return IDCANCEL;
    };
    const CString xml = CString("<compile name='Shell' success='false'>"
                                "<message msgType='error' found='JavaCompile' relativeLineNum='4' UniqID='") +
                        CString(std::to_string(pSetValue->m_nUniqueId).c_str()) +
                        "'>cannot find symbol</message><message>plain note</message></compile>";
    blockwright::CCompileMessages* pRaw = nullptr;
    blockwright::CCompileMessages::GetCompileMessages(xml, &pRaw);
    std::unique_ptr<blockwright::CCompileMessages> messages(pRaw);
    ASSERT_NE(messages, nullptr);

    m_pFrame->ClearOutput();
    g_pApp->ShowCompileMessages(messages.get());
    mapwright::COutputWnd& output = m_pFrame->GetOutputWnd();
    CRichEditCtrl& text = output.GetTextCtrl();
    CString strAll;
    text.GetWindowText(strAll);
    EXPECT_NE(strAll.Find("Error in Out.Name, line 4: cannot find symbol"), -1) << strAll.GetString();
    EXPECT_NE(strAll.Find("plain note"), -1);
    ASSERT_NE(output.GetLink(0), nullptr);
    EXPECT_EQ(output.GetLink(0)->nUniqueId, pSetValue->m_nUniqueId);
    EXPECT_EQ(output.GetLink(1), nullptr);

    const int nLinkStart = text.LineIndex(0) + strAll.Find("Out.Name");
    CPoint onLink;
    CPoint onPlain;
    ASSERT_TRUE(PointOfChar(text, nLinkStart + 3, onLink));
    ASSERT_TRUE(PointOfChar(text, text.LineIndex(0) + 2, onPlain));
    EXPECT_FALSE(output.ClickAt(onPlain));
    EXPECT_TRUE(opened.empty());
    output.ClickAt(onLink);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], pSetValue);
}

// The options sheet edits the application's preferences: OK stores the
// pages' check boxes and key lists, Cancel keeps them, the defaults button
// restores the default key map, and an unknown stored key selects nothing.
TEST_F(ShellTest, OptionsSheetStoresOnOkOnly)
{
    CMapwrightApp& app = *g_pApp;
    app.m_bShowFullAttrPath = false;
    app.m_bValidateVerb = false;
    app.m_keyMap[mapwright::KEY_COPY] = 8;
    app.m_keyMap[mapwright::KEY_SPLIT] = 7; // not one of the seven values
    const auto edit = [](CWnd& wnd) {
        auto& sheet = dynamic_cast<mapwright::CPSOption&>(wnd);
        sheet.m_general.CheckDlgButton(IDC_OPT_FULLPATH, BST_CHECKED);
        sheet.SetActivePage(&sheet.m_validation);
        sheet.m_validation.CheckDlgButton(IDC_OPT_VALIDATEVERB, BST_CHECKED);
        sheet.SetActivePage(&sheet.m_keyMap);
        auto* pSplit = static_cast<CComboBox*>(sheet.m_keyMap.GetDlgItem(IDC_KEY_SPLIT));
        EXPECT_EQ(pSplit->GetCurSel(), -1);
        static_cast<CComboBox*>(sheet.m_keyMap.GetDlgItem(IDC_KEY_COPY))->SetCurSel(6); // Ctrl+Shift+Alt
    };
    {
        CModalScript script;
        script.NextDialog().Do(edit).Press(IDCANCEL);
        app.ShowOptionsSheet();
    }
    EXPECT_FALSE(app.m_bShowFullAttrPath);
    EXPECT_FALSE(app.m_bValidateVerb);
    EXPECT_EQ(app.m_keyMap[mapwright::KEY_COPY], 8u);
    {
        CModalScript script;
        script.NextDialog().Do(edit).Press(IDOK);
        app.ShowOptionsSheet();
    }
    EXPECT_TRUE(app.m_bShowFullAttrPath);
    EXPECT_TRUE(app.m_bValidateVerb);
    EXPECT_EQ(app.m_keyMap[mapwright::KEY_COPY], 44u);
    EXPECT_EQ(app.m_keyMap[mapwright::KEY_SPLIT], 7u); // nothing selected: kept
    {
        CModalScript script;
        script.NextDialog()
            .Do([](CWnd& wnd) { dynamic_cast<mapwright::CPSOption&>(wnd).SetActivePage(2); })
            .Do([](CWnd& wnd) {
                auto& page = dynamic_cast<mapwright::CPSOption&>(wnd).m_keyMap;
                page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KEY_DEFAULTS, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_KEY_DEFAULTS)->GetSafeHwnd()));
            })
            .Press(IDOK);
        app.ShowOptionsSheet();
    }
    EXPECT_EQ(app.m_keyMap[mapwright::KEY_COPY], 8u);
    EXPECT_EQ(app.m_keyMap[mapwright::KEY_SPLIT], 32u);
    EXPECT_EQ(app.m_keyMap[mapwright::KEY_CUSTOM], 0u);
    app.m_bShowFullAttrPath = false;
    app.m_bValidateVerb = false;
}

// A sibling tool starts by its absolute path in the program folder with its
// arguments; one that is not there says so in a message box.
TEST_F(ShellTest, LaunchToolByAbsolutePathWithArguments)
{
    CMessageBoxScript boxes;
    const int nPid = g_pApp->LaunchTool("mapwright", {"--help"});
    EXPECT_GT(nPid, 0); // reaped in the background
    EXPECT_EQ(boxes.GetCount(), 0);

    EXPECT_EQ(g_pApp->LaunchTool("nosuchtool", {"-x"}), -1);
    ASSERT_EQ(boxes.GetCount(), 1);
    const CString strText = boxes.GetBoxes()[0].text;
    EXPECT_NE(strText.Find(g_pApp->GetProgramFolder() + "nosuchtool"), -1) << strText.GetString();
    EXPECT_EQ(g_pApp->GetProgramFolder().Left(1), "/");
}

// The help-author right comes from the signed-on user's own record, its
// type compared without case; no record, or another type, gives none.
TEST_F(ShellTest, HelpAuthorFollowsTheUsersOwnRecord)
{
    CZTUtilWinRegistry common;
    common.UpdateUser("alice", "pw");
    common.UpdateUser("admin", "pw");
    CWinRegistry raw("Orrisant", "Common");
    ASSERT_TRUE(raw.WriteProfileStringA("RegUsers\\alice", "Role", "taxkin"));
    ASSERT_TRUE(raw.WriteProfileStringA("RegUsers\\admin", "Role", "Designer"));
    EXPECT_TRUE(CMapwrightApp::IsHelpAuthorUser("alice"));
    EXPECT_FALSE(CMapwrightApp::IsHelpAuthorUser("admin"));
    EXPECT_FALSE(CMapwrightApp::IsHelpAuthorUser("nobody"));
    EXPECT_FALSE(CMapwrightApp::IsHelpAuthorUser(""));
}

// The customisation command shows the toolbar sheet: its toolbars page
// lists the frame's three toolbars, shown, and its commands page the button
// group of every toolbar button, each with its picture and text, and the
// menu group with the frame's menus.
TEST_F(ShellTest, CustomizeShowsTheToolbarSheetOfTheFramesBars)
{
    CString strCaption;
    std::vector<CString> pages;
    std::vector<CString> bars;
    std::vector<int> checks;
    std::vector<CString> groups;
    std::vector<CString> buttonTexts;
    std::vector<int> buttonImages;
    std::vector<CString> menus;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& sheet = dynamic_cast<CPropertySheet&>(wnd);
            wnd.GetWindowText(strCaption);
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                pages.push_back(sheet.GetPage(i)->GetCaption());
            CPropertyPage* pBars = sheet.GetPage(0);
            for (int i = 0; pBars->GetDlgItem(SEC_IDC_TOOLBAR_FIRST + i) != nullptr; ++i) {
                CString strBar;
                pBars->GetDlgItemText(SEC_IDC_TOOLBAR_FIRST + i, strBar);
                bars.push_back(strBar);
                checks.push_back(static_cast<int>(pBars->IsDlgButtonChecked(SEC_IDC_TOOLBAR_FIRST + i)));
            }
            wnd.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-toolbars.png"));
            sheet.SetActivePage(1);
            CPropertyPage* pCommands = sheet.GetPage(1);
            auto* pGroups = static_cast<CListBox*>(pCommands->GetDlgItem(SEC_IDC_CMD_GROUPS));
            auto* pList = static_cast<CListCtrl*>(pCommands->GetDlgItem(SEC_IDC_CMD_BUTTONS));
            ASSERT_NE(pGroups, nullptr);
            ASSERT_NE(pList, nullptr);
            for (int i = 0; i < pGroups->GetCount(); ++i) {
                CString strGroup;
                pGroups->GetText(i, strGroup);
                groups.push_back(strGroup);
            }
            for (int i = 0; i < pList->GetItemCount(); ++i) {
                LVITEM item{};
                item.mask = LVIF_IMAGE;
                item.iItem = i;
                pList->GetItem(&item);
                buttonTexts.push_back(pList->GetItemText(i, 0));
                buttonImages.push_back(item.iImage);
            }
            wnd.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-customize.png"));
            static_cast<SECToolBarCmdPage*>(pCommands)->SelectGroup(1);
            for (int i = 0; i < pList->GetItemCount(); ++i)
                menus.push_back(pList->GetItemText(i, 0));
        })
        .Press(IDOK);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE, 0);

    EXPECT_EQ(strCaption, "Customize Toolbars");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], "Commands");
    EXPECT_EQ(bars, (std::vector<CString>{"Standard", "Map", "Test"}));
    EXPECT_EQ(checks, (std::vector<int>{BST_CHECKED, BST_CHECKED, BST_CHECKED}));
    EXPECT_EQ(groups, (std::vector<CString>{"Toolbar Buttons", "Menus"}));
    // 11 buttons of the standard toolbar, 4 of the map toolbar, 3 of the test toolbar.
    ASSERT_EQ(buttonTexts.size(), 18u);
    EXPECT_EQ(buttonTexts[0], "New");
    EXPECT_EQ(buttonTexts[10], "Documentation");
    for (std::size_t i = 0; i < buttonImages.size(); ++i)
        EXPECT_GE(buttonImages[i], 0) << buttonTexts[i].GetString();
    EXPECT_EQ(menus, (std::vector<CString>{"File", "View", "Tools", "Help"}));
}

// Runs the event loop for about nMs.
void PumpFor(int nMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The splash comes up at start-up only for a start without any argument, in
// its normal mode (its timer closes it), with the program's own picture and
// no parent; the about command shows the same picture as an about box that
// stays until it is clicked.
TEST_F(ShellTest, SplashWithoutArgumentsOnlyAndAboutStaysUntilClicked)
{
    const struct {
        std::vector<CString> args;
        bool bShown;
    } cases[] = {
        {{"mapwright"}, true},
        {{"mapwright", "-zzz"}, false},
        {{"mapwright", "Some.map"}, false},
        {{"mapwright", "--password-fd", "3"}, false},
    };
    for (const auto& c : cases) {
        QvSplash::EnableSplashScreen(FALSE, FALSE);
        CMapwrightApp::ShowStartupSplash(c.args);
        EXPECT_EQ(QvSplash::c_pSplashWnd != nullptr, c.bShown) << c.args.size();
        if (QvSplash::c_pSplashWnd == nullptr)
            continue;
        EXPECT_FALSE(QvSplash::c_bIsAbout);
        QWidget* pWidget = QvSplash::c_pSplashWnd->GetWidget();
        EXPECT_EQ(pWidget->parentWidget(), nullptr);
        EXPECT_EQ(pWidget->size(), QSize(420, 260));
        QElapsedTimer clock;
        clock.start();
        while (QvSplash::c_pSplashWnd != nullptr && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr);
    }

    m_pFrame->SendMessage(WM_COMMAND, 57664, 0);
    ASSERT_NE(QvSplash::c_pSplashWnd, nullptr);
    EXPECT_TRUE(QvSplash::c_bIsAbout);
    EXPECT_EQ(QvSplash::c_pSplashWnd->GetWidget()->parentWidget(), nullptr);
    PumpFor(1200); // past the normal splash's time
    ASSERT_NE(QvSplash::c_pSplashWnd, nullptr);
    const QImage picture = QvSplash::c_pSplashWnd->GetWidget()->grab().toImage();
    picture.save(QString::fromStdString(testing::TempDir() + "mapwright-about.png"));
    ASSERT_EQ(picture.size(), QSize(420, 260));
    // The name in white on the dark title band.
    int nWhite = 0;
    for (int x = 0; x < picture.width(); ++x)
        nWhite += QColor(picture.pixel(x, 50)) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(nWhite, 20);
    QvSplash::c_pSplashWnd->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr);
    QvSplash::EnableSplashScreen(FALSE, FALSE);
}

// The test tab: the path view above, the input and result views side by
// side below; the frame keeps the two and the host hands the result view to
// the test runs. Its layout gives the path 15% of the height and each of
// the two views half the width; the path follows the map's hints.
TEST_F(ShellTest, TheTestTabHoldsThePathAboveTheInputAndResultViews)
{
    auto* pTests = dynamic_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(3));
    ASSERT_NE(pTests, nullptr);
    ASSERT_EQ(pTests->GetRowCount(), 2);
    auto* pPath = dynamic_cast<mapwright::CTestPathView*>(pTests->GetPane(0, 0));
    ASSERT_NE(pPath, nullptr);
    auto* pPair = dynamic_cast<CSplitterWnd*>(pTests->GetPane(1, 0));
    ASSERT_NE(pPair, nullptr);
    ASSERT_EQ(pPair->GetColumnCount(), 2);
    EXPECT_EQ(pPair->GetPane(0, 0), m_pFrame->GetTestSrcView());
    EXPECT_EQ(pPair->GetPane(0, 1), m_pFrame->GetTestDestView());
    ASSERT_NE(m_pFrame->GetTestSrcView(), nullptr);
    ASSERT_NE(m_pFrame->GetTestDestView(), nullptr);
    EXPECT_EQ(m_pFrame->GetTestSrcView()->GetDocument(), m_pDoc);
    EXPECT_EQ(m_pFrame->GetTestDestView()->GetDocument(), m_pDoc);
    EXPECT_EQ(pPath->GetDocument(), m_pDoc);
    EXPECT_EQ(g_pApp->GetTestResultWnd(), m_pFrame->GetTestDestView());
    // The start-up test run locks the window's updates while it fills the tab.
    g_pApp->LockWindowUpdates(true);
    EXPECT_FALSE(m_pFrame->GetMainWindow()->updatesEnabled());
    g_pApp->LockWindowUpdates(false);
    EXPECT_TRUE(m_pFrame->GetMainWindow()->updatesEnabled());

    m_pFrame->PrepareMapWorkspace();
    m_pFrame->ShowMapWorkspace(true);
    EXPECT_TRUE(m_pFrame->SetActiveTab(3));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    m_pFrame->ResetTabLayout(3);
    CRect tabs;
    pTests->GetClientRect(&tabs);
    ASSERT_GT(tabs.Height(), 100);
    int nHeight = 0;
    int nMin = 0;
    pTests->GetRowInfo(0, nHeight, nMin);
    EXPECT_NEAR(nHeight, tabs.Height() * 15 / 100, 1);
    int nWidth = 0;
    pPair->GetColumnInfo(0, nWidth, nMin);
    EXPECT_NEAR(nWidth, tabs.Width() / 2, 2);

    m_pDoc->GetMapProperties().m_strName = "Shell";
    m_pDoc->UpdateViews(nullptr, mapwright::HINT_MAP_LOADED);
    CString strName;
    pPath->GetDlgItemText(IDC_PATH_MAP_NAME, strName);
    EXPECT_STREQ(strName, "Shell");
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    m_pFrame->GetMainWindow()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-testtab.png"));
    m_pFrame->ShowMapWorkspace(false);
}

// A window of the frame that records the attributes it is asked to select.
class CFindRecorder : public CWnd {
public:
    std::vector<std::string> m_selected;

protected:
    afx_msg LRESULT OnSelectAttribute(WPARAM wParam, LPARAM)
    {
        m_selected.emplace_back(reinterpret_cast<LPCTSTR>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFindRecorder, CWnd)
    ON_MESSAGE(7581, OnSelectAttribute)
END_MESSAGE_MAP()

// The find bar starts hidden; command 32788 shows and hides it while the
// map workspace shows; its buttons reach it through the frame (a code
// search needs no server), Enter on a result sends the attribute to the
// frame's windows, and its close button hides it.
TEST_F(ShellTest, TheFindBarIsToggledAndDrivenThroughTheFrame)
{
    mapwright::CFindWnd& find = m_pFrame->GetFindWnd();
    ASSERT_NE(find.GetDockWidget(), nullptr);
    EXPECT_FALSE(find.IsWindowVisible());
    EXPECT_EQ(find.GetDockWidget()->windowTitle().toStdString(), "Find");
    const auto commandState = [&] {
        struct State : CCmdUI {
            int nEnabled = -1;
            int nChecked = -1;
            void Enable(BOOL bOn) override { nEnabled = bOn ? 1 : 0; }
            void SetCheck(int nCheck) override { nChecked = nCheck; }
            void SetText(LPCTSTR) override {}
        } state;
        state.m_nID = ID_VIEW_FINDBAR;
        m_pFrame->OnCmdMsg(ID_VIEW_FINDBAR, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        return std::make_pair(state.nEnabled, state.nChecked);
    };
    EXPECT_EQ(commandState(), std::make_pair(0, 0)) << "no map workspace";

    AddOp<COperationCopy>("Out.Id")->m_strReferencedCode = "out.setId(in.getKey());";
    m_pFrame->PrepareMapWorkspace();
    m_pFrame->ShowMapWorkspace(true);
    EXPECT_EQ(commandState().first, 1);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_FINDBAR, 0);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(find.IsWindowVisible());
    EXPECT_EQ(commandState(), std::make_pair(1, 1));

    CWnd* pContent = find.GetContent();
    pContent->SetDlgItemText(mapwright::CFindWnd::kTextId, "GETKEY");
    pContent->CheckDlgButton(mapwright::CFindWnd::kCodeId, BST_CHECKED);
    static_cast<CButton*>(find.GetControl(mapwright::CFindWnd::kSearchId))->Click();
    CListCtrl* pList = find.GetResultList();
    ASSERT_EQ(pList->GetItemCount(), 1);
    EXPECT_STREQ(pList->GetItemText(0, 0), "Out.Id");

    CFindRecorder recorder;
    ASSERT_TRUE(recorder.Create(nullptr, "recorder", WS_CHILD, CRect(0, 0, 10, 10), m_pFrame, 77));
    auto* pView = qobject_cast<QAbstractItemView*>(pList->GetWidget());
    ASSERT_NE(pView, nullptr);
    pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    pView->setCurrentIndex(pView->model()->index(0, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pView, &enter);
    EXPECT_EQ(recorder.m_selected, std::vector<std::string>{"Out.Id"});
    recorder.DestroyWindow();

    static_cast<CButton*>(find.GetControl(mapwright::CFindWnd::kCloseId))->Click();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(find.IsWindowVisible());
    m_pFrame->ShowMapWorkspace(false);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    CMapwrightApp app;
    g_pApp = &app;
    if (!app.InitWindows({"mapwright"})) {
        std::fprintf(stderr, "the main frame could not be created\n");
        return 1;
    }
    app.GetMainWnd()->ShowWindow(SW_SHOWNORMAL);
    const int nResult = RUN_ALL_TESTS();
    app.GetMainWnd()->DestroyWindow();
    return nResult;
}
