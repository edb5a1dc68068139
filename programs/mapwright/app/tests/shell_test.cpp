// The program's windows on one application object started up to its
// document and main frame (no connections): the editor's host messages, the
// output window's links to operations, the options sheet, launching the
// sibling tools, the help-author right, the splash and the about box.
#include <mapwrightapp/cdebuglogin.h>
#include <mapwrightapp/cfindwnd.h>
#include <mapwrightapp/cmainframe.h>
#include <mapwrightapp/cmapwrightapp.h>
#include <mapwrightapp/cpsoption.h>

#include "../res/mapwrightres.h"
#include "frametestmain.h"

#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightcanvas/operationdialogs.h>
#include <mapwrightdialogs/cdlgcreatemapdoc.h>
#include <mapwrightdialogs/cmapdialogs.h>
#include <mapwrightdialogs/cpsaddbusobj.h>
#include <mapwrightdialogs/cpsmapproperties.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrighttables/ctableboview.h>
#include <mapwrighttables/ctableview.h>
#include <mapwrightui/cbusobjtreeview.h>
#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightui/ctestdestview.h>
#include <mapwrightui/ctestpathview.h>
#include <mapwrightui/ctestsrcview.h>

#include <blockwright/cacteditorsession.h>
#include <blockwright/ccompilemessages.h>
#include <blockwright/csessionprofile.h>
#include <qvcommon2/qvsplash.h>
#include <utils/busobj.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/usermsgview.h>
#include <utils/winregistry.h>
#include <utils/ztutilwinregistry.h>

#include <afx/cbutton.h>
#include <afx/ccmdui.h>
#include <afx/ccombobox.h>
#include <afx/cimagelist.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cmapstringtostring.h>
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
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

using mapwright::CMainFrame;
using mapwright::CMapwrightApp;
using mapwright::CMapwrightDoc;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDoc = CMapwrightDoc::GetDoc();
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = FrameTestApp().GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pDoc->CloseMap(false);
        m_pDoc->m_mapDocument.CreateNew("Shell");
        ASSERT_TRUE(m_pDoc->ReadModel());
        m_pDoc->m_bMapOpen = true;
        m_pDoc->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        FrameTestApp().m_operationDialogRunner = nullptr;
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
    FrameTestApp().m_operationDialogRunner = [&](COperationBase* pOperation) {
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
    FrameTestApp().ShowCompileMessages(messages.get());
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
// The output window follows its newest line while lines come, also with a
// selection of the person's made earlier (which stays as it was).
TEST_F(ShellTest, TheOutputWindowScrollsToItsNewestLine)
{
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->ShowControlBar(&m_pFrame->GetOutputWnd(), TRUE, FALSE);
    m_pFrame->ClearOutput();
    mapwright::COutputWnd& output = m_pFrame->GetOutputWnd();
    CRichEditCtrl& text = output.GetTextCtrl();
    auto* pEdit = qobject_cast<QTextEdit*>(text.GetWidget());
    ASSERT_NE(pEdit, nullptr);
    output.AddLine("the first line");
    text.SetSel(2, 5);
    for (int i = 1; i <= 300; ++i)
        output.AddLine(CString("line ") + std::to_string(i).c_str());
    QApplication::processEvents();
    const QTextBlock last = pEdit->document()->findBlockByNumber(300);
    ASSERT_EQ(last.text().toStdString(), "line 300");
    EXPECT_TRUE(pEdit->viewport()->rect().contains(pEdit->cursorRect(QTextCursor(last))))
        << "the first line shown: " << text.GetFirstVisibleLine();
    long nStart = 0, nEnd = 0;
    text.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 2);
    EXPECT_EQ(nEnd, 5);
}

TEST_F(ShellTest, OptionsSheetStoresOnOkOnly)
{
    CMapwrightApp& app = FrameTestApp();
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
    const int nPid = FrameTestApp().LaunchProgram("mapwright", {"--help"});
    EXPECT_GT(nPid, 0); // reaped in the background
    EXPECT_EQ(boxes.GetCount(), 0);

    EXPECT_EQ(FrameTestApp().LaunchProgram("nosuchtool", {"-x"}), -1);
    ASSERT_EQ(boxes.GetCount(), 1);
    const CString strText = boxes.GetBoxes()[0].text;
    EXPECT_NE(strText.Find(FrameTestApp().GetProgramFolder() + "nosuchtool"), -1) << strText.GetString();
    EXPECT_EQ(FrameTestApp().GetProgramFolder().Left(1), "/");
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
    EXPECT_EQ(buttonTexts[0], "New Map");
    EXPECT_EQ(buttonTexts[10], "Documentation");
    for (std::size_t i = 0; i < buttonImages.size(); ++i)
        EXPECT_GE(buttonImages[i], 0) << buttonTexts[i].GetString();
    EXPECT_EQ(menus, (std::vector<CString>{"File", "Edit", "Map", "View", "Tools", "Help"}));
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
    EXPECT_EQ(FrameTestApp().GetTestResultWnd(), m_pFrame->GetTestDestView());
    // The start-up test run locks the window's updates while it fills the tab.
    FrameTestApp().LockWindowUpdates(true);
    EXPECT_FALSE(m_pFrame->GetMainWindow()->updatesEnabled());
    FrameTestApp().LockWindowUpdates(false);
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
    // 15 per cent of the tab, or what the path strip needs to show its
    // pictures with their texts whole when that is more.
    const int nNeeded = pPath->GetNeededHeight();
    EXPECT_GT(nNeeded, 32);
    EXPECT_NEAR(nHeight, std::max(tabs.Height() * 15 / 100, std::min(nNeeded, tabs.Height() / 2)), 1);
    EXPECT_GE(nHeight + 1, std::min(nNeeded, tabs.Height() / 2));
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

// Runs the event loop briefly, so that layouts and paints settle.
void Settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// The workspace with the small fixture map opened from its file: the
// variables Order (source) and Invoice (destination) and one custom
// operation writing Invoice.Number.
class WorkspaceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_pDoc->CloseMap(false);
        // Without the business object definitions the opening asks to drop
        // the variables and then the operations: both kept.
        CMessageBoxScript boxes;
        boxes.Answer(IDNO);
        boxes.Answer(IDNO);
        ASSERT_TRUE(m_pDoc->ImportMapFile(MAPWRIGHT_APP_TEST_FIXTURES "/orders-map.xml", ""));
        m_pDoc->SetModifiedFlag(FALSE);
        m_pTable = m_pFrame->GetTableView();
        m_pCanvas = m_pFrame->GetDiagView();
        ASSERT_NE(m_pTable, nullptr);
        ASSERT_NE(m_pCanvas, nullptr);
        Settle();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        m_pFrame->ShowMapWorkspace(false);
    }
    void SavePicture(const char* pszName)
    {
        Settle();
        m_pFrame->GetMainWindow()->grab().save(QString::fromStdString(testing::TempDir() + pszName));
    }
    // The operations the table shows without a destination (held by the view).
    int HeldOperations() const
    {
        int nHeld = 0;
        for (const COperationBase* pOperation : m_pTable->GetTableOperations())
            nHeld += m_pTable->HoldsOperation(pOperation) ? 1 : 0;
        return nHeld;
    }

    mapwright::CTableView* m_pTable = nullptr;
    mapwright::CDiagView* m_pCanvas = nullptr;
};

// The table tab holds the mapping table above the variables' table; the
// diagram tab the business object tree beside the canvas; the document
// finds its table view by its class.
TEST_F(WorkspaceTest, TheTabsHoldTheTableAndCanvasViews)
{
    auto* pTableSplitter = dynamic_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(0));
    auto* pDiagramSplitter = dynamic_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(1));
    ASSERT_NE(pTableSplitter, nullptr);
    ASSERT_NE(pDiagramSplitter, nullptr);
    EXPECT_EQ(pTableSplitter->GetPane(0, 0), m_pTable);
    EXPECT_NE(dynamic_cast<mapwright::CTableBoView*>(pTableSplitter->GetPane(1, 0)), nullptr);
    m_pFrame->ShowTreePane(true);
    EXPECT_NE(dynamic_cast<mapwright::CBusObjTreeView*>(pDiagramSplitter->GetPane(0, 0)), nullptr);
    EXPECT_EQ(pDiagramSplitter->GetPane(0, 1), m_pCanvas);
    m_pFrame->ShowTreePane(false);
    EXPECT_EQ(m_pDoc->GetTableView(), m_pTable);
    EXPECT_EQ(m_pTable->GetDocument(), m_pDoc);
    EXPECT_EQ(m_pCanvas->GetDocument(), m_pDoc);
}

// The tab window's views, hidden until a map opens, get their initial
// update after the frame's first paint (in the program, as its start step
// begins; here, where none runs, when the workspace first shows): their
// grids are made then, once.
TEST_F(WorkspaceTest, TheTabViewsAreReadyOnceAndOnlyOnce)
{
    auto* pTableSplitter = dynamic_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(0));
    ASSERT_NE(pTableSplitter, nullptr);
    auto* pVariables = dynamic_cast<mapwright::CTableBoView*>(pTableSplitter->GetPane(1, 0));
    ASSERT_NE(pVariables, nullptr);
    QWidget* pGrid = m_pTable->GetGridWidget();
    QWidget* pVariablesGrid = pVariables->GetGridWidget();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_NE(pVariablesGrid, nullptr);
    m_pFrame->CompleteInitialUpdate();
    m_pFrame->ShowMapWorkspace(true);
    EXPECT_EQ(m_pTable->GetGridWidget(), pGrid);
    EXPECT_EQ(pVariables->GetGridWidget(), pVariablesGrid);
}

// Opening a map shows its operations in the table tab and its variables,
// by role, in the variables' table and as grid windows on the canvas.
TEST_F(WorkspaceTest, OpeningAMapFillsTheTableAndTheCanvas)
{
    ASSERT_EQ(m_pTable->GetOperationCount(), 1);
    const COperationBase* pOperation = m_pTable->GetRowOperation(1);
    ASSERT_NE(pOperation, nullptr);
    EXPECT_EQ(pOperation->GetUniqueIdentifier(), "Invoice.Number");
    EXPECT_NE(m_pTable->GetValueRowCol(1, mapwright::TABLE_COL_DEST).Find("Number"), -1)
        << m_pTable->GetValueRowCol(1, mapwright::TABLE_COL_DEST).GetString();

    auto* pVariables = dynamic_cast<mapwright::CTableBoView*>(
        static_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(0))->GetPane(1, 0));
    ASSERT_NE(pVariables, nullptr);
    CBusObjBase* pIn = pVariables->GetCellVariable(1, static_cast<ROWCOL>(pVariables->m_nInColumn));
    CBusObjBase* pOut = pVariables->GetCellVariable(1, static_cast<ROWCOL>(pVariables->m_nOutColumn));
    ASSERT_NE(pIn, nullptr);
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(pIn->m_strVarName, "Order");
    EXPECT_EQ(pOut->m_strVarName, "Invoice");

    // Without a console the canvas makes no grids (it has no business object
    // definitions) and its tab is disabled: the workspace shows the table.
    EXPECT_EQ(m_pCanvas->GetBusObjWndCount(), 0);
    EXPECT_EQ(m_pFrame->GetActiveTab(), 0);
    SavePicture("mapwright-workspace-table.png");
    EXPECT_TRUE(FrameTestApp().ActivateTab(0));
    EXPECT_EQ(m_pFrame->GetActiveTab(), 0);
}

// The messages tab holds the message catalogue's grid above its comment
// view; an opened map's catalogue reaches both views, and what the person
// types there goes into the map with the next write of the model.
TEST_F(WorkspaceTest, TheMessagesTabShowsTheCatalogueAndItsEditsAreWritten)
{
    auto* pMessages = static_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(2));
    ASSERT_NE(pMessages, nullptr);
    auto* pGrid = dynamic_cast<CUserMsgView*>(pMessages->GetPane(0, 0));
    auto* pComment = dynamic_cast<CUserMsgCommentView*>(pMessages->GetPane(1, 0));
    ASSERT_NE(pGrid, nullptr);
    ASSERT_NE(pComment, nullptr);
    EXPECT_EQ(m_pDoc->GetUserMsgView(), pGrid);
    EXPECT_EQ(m_pDoc->GetUserMsgCommentView(), pComment);

    CUserMsgs& messages = m_pDoc->GetUserMsgs();
    messages.RemoveAll();
    CUserMsg first(5001, "Order %1 has no lines", "raised by the line check");
    messages.Add(first);
    messages.SetCommonComment("Messages of the order map");
    m_pDoc->LoadMessageViews();
    EXPECT_STREQ(pComment->GetCommonComment(), "Messages of the order map");
    EXPECT_STREQ(pGrid->GetValueRowCol(1, 1), "5001");

    pComment->GetEdit().SetWindowText("Edited in the view");
    messages.SetCommonComment("stale");
    m_pDoc->WriteModel(false);
    EXPECT_STREQ(messages.GetCommonComment(), "Edited in the view");
    ASSERT_EQ(messages.GetSize(), 1);
    EXPECT_EQ(messages[0].GetMsgKey(), 5001);
}

// Selecting the diagram tab, and a drop on the canvas, make the canvas the
// active pane of its splitter even while the tree column shows.
TEST_F(WorkspaceTest, TheCanvasBecomesTheActivePane)
{
    auto* pDiagram = static_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(1));
    m_pFrame->ShowTreePane(true);
    ASSERT_TRUE(m_pFrame->SetActiveTab(0));
    pDiagram->SetActivePane(0, 0);
    ASSERT_TRUE(m_pFrame->SetActiveTab(1));
    Settle();
    EXPECT_EQ(pDiagram->GetActivePane(), m_pCanvas);

    pDiagram->SetActivePane(0, 0);
    ASSERT_NE(pDiagram->GetActivePane(), m_pCanvas);
    EXPECT_FALSE(m_pCanvas->OnDrop(nullptr, DROPEFFECT_COPY, CPoint(10, 10)));
    EXPECT_EQ(pDiagram->GetActivePane(), m_pCanvas);
    m_pFrame->ShowTreePane(false);
}

// The table's commands reach it through the main frame while the table tab
// shows, and not while another tab does.
TEST_F(WorkspaceTest, TableCommandsAreRoutedWhileTheTableTabShows)
{
    constexpr UINT kInsertOperation = 32787;
    ASSERT_TRUE(m_pFrame->SetActiveTab(1));
    ASSERT_TRUE(m_pTable->SetCurrentCell(1, mapwright::TABLE_COL_COMMENT));
    m_pFrame->SendMessage(WM_COMMAND, kInsertOperation, 0);
    EXPECT_EQ(m_pTable->GetOperationCount(), 1);

    ASSERT_TRUE(m_pFrame->SetActiveTab(0));
    ASSERT_TRUE(m_pTable->SetCurrentCell(1, mapwright::TABLE_COL_COMMENT));
    m_pFrame->SendMessage(WM_COMMAND, kInsertOperation, 0);
    EXPECT_EQ(m_pTable->GetOperationCount(), 2);
    EXPECT_EQ(HeldOperations(), 1);
}

// The document reaches the operations the table holds: a renamed variable
// renames their sources, and removing the invalid operations removes the
// untyped ones without a destination.
TEST_F(WorkspaceTest, TheDocumentReachesTheTablesOwnOperations)
{
    ASSERT_TRUE(m_pTable->StartNewOperation());
    ASSERT_EQ(HeldOperations(), 1);
    COperationBase* pHeld = m_pTable->GetTableOperations().back();
    COperationBase::BOAttrPath source;
    source.m_strPath = "Order.Id";
    source.m_strAttrType = "String";
    pHeld->m_sources.Add(source);

    // The renaming closes the editing session's fragments first.
    ASSERT_TRUE(blockwright::CActEditorSession::InitSession(blockwright::CSessionProfile::HOST_MAPWRIGHT));
    CMapStringToString names;
    CMapStringToString types;
    names.SetAt("Order", "Buyer");
    m_pDoc->ApplyVariableChanges(names, types);
    blockwright::CActEditorSession::ExitSession();
    ASSERT_NE(m_pDoc->GetBusObj("Buyer"), nullptr);
    ASSERT_EQ(pHeld->m_sources.GetSize(), 1);
    EXPECT_EQ(pHeld->m_sources[0].m_strPath, "Buyer.Id");

    m_pDoc->OnRemoveInvalidOperations();
    EXPECT_EQ(HeldOperations(), 0);
    for (const COperationBase* pOperation : m_pTable->GetTableOperations())
        EXPECT_FALSE(pOperation->GetUniqueIdentifier().IsEmpty());
}

// Validation's removal of incomplete operations counts the table's
// untyped rows too: after OK they are gone.
TEST_F(WorkspaceTest, ValidationRemovesTheTablesUntypedRows)
{
    ASSERT_TRUE(m_pTable->StartNewOperation());
    ASSERT_EQ(HeldOperations(), 1);
    CMessageBoxScript boxes;
    boxes.Answer(IDCANCEL);
    EXPECT_TRUE(m_pDoc->RemoveIncompleteOperations(false));
    EXPECT_EQ(HeldOperations(), 1);
    boxes.Answer(IDOK);
    EXPECT_FALSE(m_pDoc->RemoveIncompleteOperations(false));
    EXPECT_EQ(HeldOperations(), 0);
    EXPECT_EQ(m_pTable->GetOperationCount(), 1);
}

// Each host hook opens its own dialog, parented on the main window; a
// cancelled dialog changes nothing.
TEST_F(WorkspaceTest, HostHooksOpenTheirDialogs)
{
    CBusObjTmp temporary;
    mapwright::DocumentationOptions options;
    const struct {
        const char* pszName;
        std::function<bool(CWnd&)> isRight;
        std::function<void()> run;
    } cases[] = {
        {"add business object",
         [](CWnd& wnd) {
             auto* pSheet = dynamic_cast<mapwright::CPSAddBusObj*>(&wnd);
             return pSheet != nullptr && pSheet->GetPageCount() == 2;
         },
         [] { FrameTestApp().ShowAddBusObjSheet(nullptr); }},
        {"temporary variable",
         [](CWnd& wnd) {
             auto* pSheet = dynamic_cast<mapwright::CPSAddBusObj*>(&wnd);
             return pSheet != nullptr && pSheet->GetPageCount() == 1;
         },
         [&] { FrameTestApp().ShowAddBusObjSheet(&temporary); }},
        {"properties",
         [](CWnd& wnd) {
             auto* pSheet = dynamic_cast<mapwright::CPSMapProperties*>(&wnd);
             return pSheet != nullptr && pSheet->GetPageCount() == 2;
         },
         [] { FrameTestApp().ShowPropertiesSheet(true, "Order"); }},
        {"delete variables", [](CWnd& wnd) { return dynamic_cast<mapwright::CDlgDelBo*>(&wnd) != nullptr; },
         [] {
             CStringArray names;
             EXPECT_FALSE(FrameTestApp().ChooseVariablesToDelete(names));
         }},
        {"server maps", [](CWnd& wnd) { return dynamic_cast<mapwright::CDlgServerMaps*>(&wnd) != nullptr; },
         [] {
             CStringArray maps;
             EXPECT_FALSE(FrameTestApp().ChooseServerMaps(maps));
         }},
        {"documentation", [](CWnd& wnd) { return dynamic_cast<mapwright::CDlgCreateMapDoc*>(&wnd) != nullptr; },
         [&] { EXPECT_NE(FrameTestApp().RunDocumentationDialog(options), 1); }},
        {"replace", [](CWnd& wnd) { return dynamic_cast<mapwright::CDlgReplace*>(&wnd) != nullptr; },
         [this] { m_pFrame->SendMessage(WM_COMMAND, ID_EDIT_REPLACE, 0); }},
        {"operation", [](CWnd& wnd) { return dynamic_cast<mapwright::CDlgSetValue*>(&wnd) != nullptr; },
         [] {
             COperationSetValue operation;
             operation.m_destination.m_strPath = "Invoice.Number";
             operation.m_destination.m_strAttrType = "String";
             EXPECT_NE(FrameTestApp().RunOperationDialog(&operation), 1);
         }},
    };
    for (const auto& c : cases) {
        bool bRight = false;
        CWnd* pParent = nullptr;
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                bRight = c.isRight(wnd);
                pParent = wnd.GetParent();
            })
            .Press(IDCANCEL);
        c.run();
        EXPECT_TRUE(bRight) << c.pszName;
        EXPECT_EQ(pParent, m_pFrame) << c.pszName;
        ASSERT_EQ(script.GetDialogs().size(), 1u) << c.pszName;
        EXPECT_TRUE(script.GetDialogs()[0].scripted) << c.pszName;
    }
    EXPECT_FALSE(m_pDoc->IsModified());
}

// The variables marked in the deletion dialog come back on OK (after its
// question is answered Yes).
TEST_F(WorkspaceTest, ChosenVariablesToDeleteComeBackOnOk)
{
    CStringArray names;
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& wnd) {
            auto& dialog = dynamic_cast<mapwright::CDlgDelBo&>(wnd);
            for (int nRow = 0; nRow < dialog.m_list.GetItemCount(); ++nRow)
                if (dialog.m_list.GetItemText(nRow, 1) == "Invoice")
                    dialog.ToggleMark(nRow);
        })
        .Press(IDOK);
    script.Answer(IDYES);
    ASSERT_TRUE(FrameTestApp().ChooseVariablesToDelete(names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], "Invoice");
}

// The Replace command's replace-all changes the comment of a map with a
// single operation row, on the table tab it shows.
TEST_F(WorkspaceTest, ReplaceAllThroughTheReplaceCommand)
{
    COperationBase* pOperation = m_pDoc->GetOperationByDest("Invoice.Number");
    ASSERT_NE(pOperation, nullptr);
    pOperation->m_strComment = "old number";
    m_pDoc->UpdateViews(nullptr, mapwright::HINT_MAP_LOADED);
    ASSERT_TRUE(m_pFrame->SetActiveTab(1));
    CModalScript script;
    script.NextDialog().SetText(1721, "old").SetText(1722, "new").Check(1726, 0).Check(1727, 1).Press(1730);
    script.Answer(IDOK);
    m_pFrame->SendMessage(WM_COMMAND, ID_EDIT_REPLACE, 0);
    EXPECT_EQ(pOperation->m_strComment, "new number");
    EXPECT_EQ(m_pFrame->GetActiveTab(), 0);
}

// The deploy log-on before a test run: filled from the command line (over
// the last log-on remembered), the password hidden as typed, the options
// enabled as the caller asks (the group too while one of them is); after OK
// the texts and options come back, a cancel answers false and gives nothing.
TEST_F(ShellTest, DeployLogonFillsFromTheCommandLineAndGivesBackTheOptions)
{
    CMapwrightApp& app = FrameTestApp();
    CZTUtilWinRegistry(ZT_COMMON_SECTION).SetRecentLoginInfo(true, "remembered", "someone", "old-secret");
    mapwright::CCmdLineInfoMap& cmd = app.GetCmdLine();
    const CString savedServer = cmd.m_strServer, savedUser = cmd.m_strUser, savedPassword = cmd.m_strPassword;
    cmd.m_strServer = "CobaltSnow";
    cmd.m_strUser = "ada";
    cmd.m_strPassword = "s3cret";
    mapwright::DeployLogin given;
    ASSERT_TRUE(app.GetCommandLineLogin(given.m_strServer, given.m_strUser, given.m_strPassword));
    EXPECT_EQ(given.m_strServer, "CobaltSnow");
    EXPECT_EQ(given.m_strPassword, "s3cret");

    struct Case {
        bool bFirstEnabled, bSecondEnabled;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        mapwright::DeployLogin login = given;
        login.m_bFirst = login.m_bSecond = true;
        login.m_bFirstEnabled = c.bFirstEnabled;
        login.m_bSecondEnabled = c.bSecondEnabled;
        CString strServer, strUser, strPassword, strCaption;
        UINT nHelp = 0;
        int nFirst = -1, nSecond = -1;
        bool bFirstOn = false, bSecondOn = false, bGroupOn = false, bHidden = false;
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                auto& dialog = dynamic_cast<mapwright::CDebugLogin&>(wnd);
                dialog.GetWindowText(strCaption);
                nHelp = dialog.m_nIDHelp;
                dialog.GetDlgItemText(IDC_DEBUG_LOGIN_SERVER, strServer);
                dialog.GetDlgItemText(IDC_DEBUG_LOGIN_USER, strUser);
                dialog.GetDlgItemText(IDC_DEBUG_LOGIN_PASSWORD, strPassword);
                const auto* pEdit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_DEBUG_LOGIN_PASSWORD)->GetWidget());
                bHidden = pEdit != nullptr && pEdit->echoMode() == QLineEdit::Password;
                nFirst = static_cast<int>(dialog.IsDlgButtonChecked(IDC_DEPLOY_FIRST));
                nSecond = static_cast<int>(dialog.IsDlgButtonChecked(IDC_DEPLOY_SECOND));
                bFirstOn = dialog.GetDlgItem(IDC_DEPLOY_FIRST)->IsWindowEnabled() != FALSE;
                bSecondOn = dialog.GetDlgItem(IDC_DEPLOY_SECOND)->IsWindowEnabled() != FALSE;
                bGroupOn = dialog.GetDlgItem(IDC_DEPLOY_GROUP)->IsWindowEnabled() != FALSE;
                if (c.bFirstEnabled)
                    wnd.GetWidget()->grab().save(
                        QString::fromStdString(testing::TempDir() + "mapwright-deploy-logon.png"));
            })
            .Check(IDC_DEPLOY_SECOND, 0)
            .SetText(IDC_DEBUG_LOGIN_USER, "grace")
            .Press(IDOK);
        ASSERT_TRUE(app.RunDeployLogin(login)) << c.bFirstEnabled << c.bSecondEnabled;
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].templateId, static_cast<UINT>(IDD_DEBUG_LOGIN));
        EXPECT_EQ(nHelp, static_cast<UINT>(IDD_DEBUG_LOGIN));
        EXPECT_EQ(strCaption, "Log On to the Server");
        EXPECT_EQ(strServer, "CobaltSnow");
        EXPECT_EQ(strUser, "ada");
        EXPECT_EQ(strPassword, "s3cret");
        EXPECT_TRUE(bHidden);
        EXPECT_EQ(nFirst, 1);
        EXPECT_EQ(nSecond, 1);
        EXPECT_EQ(bFirstOn, c.bFirstEnabled);
        EXPECT_EQ(bSecondOn, c.bSecondEnabled);
        EXPECT_EQ(bGroupOn, c.bFirstEnabled || c.bSecondEnabled);
        EXPECT_EQ(login.m_strServer, "CobaltSnow");
        EXPECT_EQ(login.m_strUser, "grace");
        EXPECT_EQ(login.m_strPassword, "s3cret");
        EXPECT_TRUE(login.m_bFirst);
        // A disabled box keeps its value: only an enabled one can be unticked.
        EXPECT_EQ(login.m_bSecond, !c.bSecondEnabled);
    }

    mapwright::DeployLogin cancelled = given;
    CModalScript script;
    script.NextDialog().SetText(IDC_DEBUG_LOGIN_USER, "mallory").Check(IDC_DEPLOY_FIRST, 0).Press(IDCANCEL);
    cancelled.m_bFirst = cancelled.m_bFirstEnabled = true;
    EXPECT_FALSE(app.RunDeployLogin(cancelled));
    EXPECT_EQ(cancelled.m_strUser, "ada");
    EXPECT_TRUE(cancelled.m_bFirst);

    // Without a server on the command line the dialog starts from the last log-on.
    cmd.m_strServer.Empty();
    CString strServer, strUser;
    EXPECT_FALSE(app.GetCommandLineLogin(strServer, strUser, strUser));
    cmd.m_strServer = savedServer;
    cmd.m_strUser = savedUser;
    cmd.m_strPassword = savedPassword;
}

// The drops read their modifier keys from the application's key map.
TEST_F(ShellTest, DropKeysComeFromTheKeyMap)
{
    CMapwrightApp& app = FrameTestApp();
    const DWORD saved[5] = {app.m_keyMap[0], app.m_keyMap[1], app.m_keyMap[2], app.m_keyMap[3], app.m_keyMap[4]};
    app.m_keyMap[mapwright::KEY_COPY] = 4;
    app.m_keyMap[mapwright::KEY_SPLIT] = 12;
    app.m_keyMap[mapwright::KEY_CUSTOM] = 32;
    mapwright::CMapwrightHost* pHost = mapwright::GetMapwrightHost();
    ASSERT_EQ(pHost, &app);
    EXPECT_EQ(pHost->GetDropKeyMask(1), 4u);
    EXPECT_EQ(pHost->GetDropKeyMask(2), 12u);
    EXPECT_EQ(pHost->GetDropKeyMask(4), 32u);
    EXPECT_EQ(pHost->GetDropKeyMask(3), 0u);
    for (int i = 0; i < 5; ++i)
        app.m_keyMap[i] = saved[i];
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
