// The fragment frame as a host sees it: its tabs and the refusal of the Java
// tab when translation fails, its panes, toolbars and status bar, the zoom
// shown and entered in the status bar, the display modes (Quick View docked
// in the host, not offered with Flowwright as host), the layouts kept per
// mode and tab, the object tree of a condition block's branches, and the
// whole round from code-unit XML to Java typed and saved to the host.
#include "editorfixture_p.h"

#include <blockwright/cactivityctrlbar.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cactivitystatusbar.h>
#include <blockwright/cactivitytabwnd.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/cchoiceview.h>
#include <blockwright/cdebugconsole.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cjavaview.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/cztsplitter.h>

#include <srvlink2/cdatamanager.h>

#include <afx/ccmdui.h>
#include <afx/ccontrolbar.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <toolkit/sec3dtabcontrol.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include "../../res/blockwrightres.h"

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;
using blockwrighttest::HostMessage;

// The state a command's update handler gives, as menus and toolbars show it.
struct CommandState : CCmdUI {
    // Stays false unless a handler calls Enable, so a command that no handler updates reads as
    // disabled.
    bool enabled = false;
    int checked = 0;
    void Enable(BOOL bOn) override { enabled = bOn != FALSE; }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

// Asks for the state the way menus and toolbars do, by routing an update notification through the
// target instead of reading a member. The result is a copy taken at this moment; ask again after
// any change.
CommandState StateOf(CCmdTarget& target, UINT nID)
{
    CommandState state;
    state.m_nID = nID;
    target.OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    return state;
}

// Handling one event can post others, such as layout and then paint, so a single pass may not be
// enough.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Saves a picture of the window when BLOCKWRIGHT_GRAB_DIR names a folder.
void Grab(CWnd* pWnd, const char* pszName)
{
    const QByteArray dir = qgetenv("BLOCKWRIGHT_GRAB_DIR");
    // An unset variable and an empty one both count as no folder, so ordinary runs write nothing.
    if (dir.isEmpty() || pWnd == nullptr || pWnd->GetWidget() == nullptr)
        return;
    Settle();
    // The picture is of the whole top-level window around pWnd: for a docked frame that would be
    // the host's window.
    pWnd->GetWidget()->window()->grab().save(QString::fromUtf8(dir) + "/" + pszName + ".png");
}

// The helpers look a fragment up by the name it was opened under and give null when it is not
// there, so the tests assert the frame before using it. Most input goes in as a user's would,
// through key events, clicks and WM_COMMAND messages.
class FrameTest : public EditorTest {
protected:
    CFragment* Fragment(const char* pszName) { return GetEditorProfile()->FindFragment(pszName); }
    CActivityFrame* Frame(const char* pszName)
    {
        CFragment* pFragment = Fragment(pszName);
        return pFragment != nullptr ? pFragment->GetFrame() : nullptr;
    }
    CActivityDoc* Doc(const char* pszName)
    {
        CFragment* pFragment = Fragment(pszName);
        return pFragment != nullptr ? pFragment->GetDocument() : nullptr;
    }
    // Qt calls a widget visible only when all its parents are shown too, so a pane in a hidden
    // frame counts as not visible. Null counts as not visible as well.
    static bool Visible(CWnd* pWnd) { return pWnd != nullptr && pWnd->GetWidget()->isVisible(); }
    CString ZoomShown(CActivityFrame* pFrame)
    {
        CString text;
        pFrame->GetStatusBar()->GetZoomEdit().GetWindowText(text);
        return text;
    }
    // The frame's window active, as for a person typing into it.
    static void Activate(CWnd* pWnd)
    {
        QWidget* window = pWnd->GetWidget()->window();
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 2000);
    }
    // The window must be active for the edit to take the keyboard focus. The edit is emptied
    // first, or the keys would join the percentage already shown; Return then applies the value.
    void EnterZoom(CActivityFrame* pFrame, const char* pszText)
    {
        Activate(pFrame);
        CEdit& edit = pFrame->GetStatusBar()->GetZoomEdit();
        edit.SetWindowText("");
        edit.SetFocus();
        QTest::keyClicks(edit.GetWidget(), pszText);
        QTest::keyClick(edit.GetWidget(), Qt::Key_Return);
    }
};

TEST_F(FrameTest, TabsPanesToolbarsAndStatusBarOfADesignWindow)
{
    // The session comes first: the fragment is opened in it and later looked up in its editor
    // profile.
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetDisplayMode(), CActivityFrame::MODE_DESIGN);
    pFrame->MoveWindow(0, 0, 1000, 700);

    // Two tabs at the bottom: the splitter with the tree above the canvas, and the Java view.
    CActivityTabWnd* pTabs = pFrame->GetTabWnd();
    ASSERT_NE(pTabs, nullptr);
    ASSERT_EQ(pTabs->GetTabCount(), 2);
    // The tab control is asked for its Qt widget so that the labels and the current tab are
    // checked on the strip the user sees, apart from what the frame itself reports.
    auto* pStrip = qobject_cast<QTabBar*>(pTabs->GetTabControl()->GetWidget());
    ASSERT_NE(pStrip, nullptr);
    EXPECT_EQ(pStrip->tabText(0), "Graphical");
    EXPECT_EQ(pStrip->tabText(1), "Java");
    // The order of the pages has to match the labels above: page 0 under "Graphical", page 1 under
    // "Java".
    EXPECT_EQ(pTabs->GetPage(0), pFrame->GetSplitter());
    EXPECT_EQ(pTabs->GetPage(1), pFrame->GetJavaView());
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);
    EXPECT_TRUE(pFrame->GetSplitter()->IsPaneHidden()) << "the object tree shows for sub-activities only";
    EXPECT_EQ(pFrame->GetSplitter()->GetPane(0, 0), pFrame->GetCanvasView()) << "the canvas takes the first row";
    EXPECT_FALSE(Visible(pFrame->GetChoiceView()));
    EXPECT_EQ(pFrame->GetActiveView(), pFrame->GetCanvasView());
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(title, CString("Blockwright - Label op1"));

    // The panes: their titles, pictures (caption 16 + 8 high) and places.
    struct Pane {
        CActivityCtrlBar* bar;
        const char* title;
        Qt::DockWidgetArea area;
    } const panes[] = {{pFrame->GetLibraryPane(), "Library", Qt::LeftDockWidgetArea},
                       {pFrame->GetPropertiesPane(), "Properties", Qt::RightDockWidgetArea},
                       {pFrame->GetContentPane(), "Content", Qt::RightDockWidgetArea}};
    for (const Pane& pane : panes) {
        ASSERT_NE(pane.bar, nullptr) << pane.title;
        CString text;
        pane.bar->GetWindowText(text);
        EXPECT_EQ(text, CString(pane.title));
        EXPECT_TRUE(Visible(pane.bar)) << pane.title;
        EXPECT_EQ(pFrame->GetMainWindow()->dockWidgetArea(pane.bar->GetDockWidget()), pane.area) << pane.title;
        EXPECT_NE(pane.bar->GetCaptionPicture(), nullptr);
        // The pane's own caption window stands in for the title bar that Qt would draw.
        EXPECT_EQ(pane.bar->GetDockWidget()->titleBarWidget(), pane.bar->GetCaptionWindow()->GetWidget());
        if (pane.bar->GetFontHeight() < 0) {
            EXPECT_EQ(pane.bar->GetCaptionHeight(), 24) << pane.title;
        }
    }

    // The toolbars, shown in Design.
    for (UINT id : {ID_AE_TOOLBAR_STANDARD_BAR, ID_AE_TOOLBAR_GRAPHICS_BAR, ID_AE_TOOLBAR_JAVA_BAR}) {
        ASSERT_NE(pFrame->GetControlBar(id), nullptr) << id;
        EXPECT_TRUE(Visible(pFrame->GetControlBar(id))) << id;
    }

    // The status bar: zoom label and edit, line and column, the mode button.
    CActivityStatusBar* pStatus = pFrame->GetStatusBar();
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->GetCount(), 7);
    EXPECT_EQ(pStatus->GetItemID(0), static_cast<UINT>(ID_INDICATOR_AE_ZOOMLABEL));
    EXPECT_EQ(pStatus->GetPaneText(0), CString("Zoom:"));
    EXPECT_EQ(ZoomShown(pFrame), CString("100%"));
    EXPECT_EQ(pStatus->GetDisplayMode(), CActivityFrame::MODE_DESIGN);
    EXPECT_TRUE(pStatus->GetModeButton().IsWindowEnabled());
    Grab(pFrame, "frame-design-graphical");

    // The Java tab: panes hidden, the Java view active, printing offered.
    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    EXPECT_EQ(pStrip->currentIndex(), 1);
    for (const Pane& pane : panes)
        EXPECT_FALSE(Visible(pane.bar)) << pane.title;
    EXPECT_EQ(pFrame->GetActiveView(), pFrame->GetJavaView());
    // The bar's texts change in its update handler, which a running program calls when idle.
    // Calling it directly brings pane 5 up to date without waiting.
    pStatus->OnUpdateCmdUI(pFrame, FALSE);
    EXPECT_EQ(pStatus->GetPaneText(5), CString("  1 : 1")) << "the Java view's caret";
    EXPECT_TRUE(StateOf(*pFrame, ID_FILE_PRINT).enabled);
    EXPECT_FALSE(StateOf(*pFrame, ID_AE_LIBRARYWND).enabled);
    Grab(pFrame, "frame-design-java");
    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_GRAPHICAL));
    pStatus->OnUpdateCmdUI(pFrame, FALSE);
    EXPECT_EQ(pStatus->GetPaneText(5), CString("")) << "cleared on the Graphical tab";
    EXPECT_FALSE(StateOf(*pFrame, ID_FILE_PRINT).enabled);
    // Printing and the library command swap: printing is enabled on the Java tab only, the library
    // pane's command on the Graphical tab only.
    EXPECT_TRUE(StateOf(*pFrame, ID_AE_LIBRARYWND).enabled);
    EXPECT_EQ(StateOf(*pFrame, ID_AE_LIBRARYWND).checked, 1);
}

TEST_F(FrameTest, AFailedTranslationKeepsTheGraphicalTabWhenTheJavaTabIsClicked)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    auto* pStrip = qobject_cast<QTabBar*>(pFrame->GetTabWnd()->GetTabControl()->GetWidget());
    // The strip has to be laid out before tabRect gives the place where the click should land.
    pFrame->ShowWindow(SW_SHOW);
    Settle();
    // The probe is static and would outlive this test, so the previous one is kept and put back
    // right after the click, before any check.
    auto previous = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
    QTest::mouseClick(pStrip, Qt::LeftButton, {}, pStrip->tabRect(1).center());
    srvlink2::CDataManager::SetConnectionProbe(previous);
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);
    // A tab strip moves to a clicked tab by itself, so the strip is checked apart from the frame:
    // both must be on the Graphical tab after a refusal.
    EXPECT_EQ(pStrip->currentIndex(), 0);
    EXPECT_TRUE(Visible(pFrame->GetSplitter()));
    EXPECT_FALSE(Visible(pFrame->GetJavaView()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Blockwright is unable to connect to Sysdesk."});
    // Connected, the same click translates and shows the Java tab.
    QTest::mouseClick(pStrip, Qt::LeftButton, {}, pStrip->tabRect(1).center());
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_JAVA);
    EXPECT_TRUE(Visible(pFrame->GetJavaView()));
}

TEST_F(FrameTest, ZoomIsShownAndEnteredInTheStatusBarAndNeverChangesTheModel)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    CActivityDoc* pDoc = Doc("op1");
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    // Messages sent while opening are dropped, so that index 0 below is the save.
    m_pHost->m_messages.clear();
    ASSERT_TRUE(CActEditorSession::Save("op1", true));
    // The text saved before any zooming, kept to compare with the save at the end.
    const std::string at100 = m_pHost->m_messages.at(0).text;

    // Typed into the edit and entered: the canvas and the document follow.
    EnterZoom(pFrame, "150");
    EXPECT_EQ(ZoomShown(pFrame), CString("150%"));
    EXPECT_EQ(pFrame->GetCanvasView()->GetZoom(), 150);
    // The zoom lives in the canvas, the document and the edit; all three have to agree after each
    // change.
    EXPECT_EQ(pDoc->GetZoom(), 150);
    EXPECT_TRUE(BoxTexts().empty());

    // Out of range: refused with the message, the edit shows the zoom kept, selected.
    EnterZoom(pFrame, "15");
    // 15 lies below the limit of 20. The refusal shows one box and leaves the old zoom in force.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please specify a zoom value between 20% to 400%."});
    EXPECT_EQ(ZoomShown(pFrame), CString("150%"));
    int start = 0, end = 0;
    pFrame->GetStatusBar()->GetZoomEdit().GetSel(start, end);
    EXPECT_EQ(start, 0);
    // The selection from 0 to 4 covers all of "150%", so the next digits typed replace it.
    EXPECT_EQ(end, 4);
    EXPECT_EQ(pFrame->GetCanvasView()->GetZoom(), 150);

    // Zoom In from the menu shows in the edit.
    pFrame->SendMessage(WM_COMMAND, ID_AE_ZOOMIN, 0);
    // One step of Zoom In adds 20 here: 150 becomes 170.
    EXPECT_EQ(pDoc->GetZoom(), 170);
    EXPECT_EQ(ZoomShown(pFrame), CString("170%"));
    EXPECT_EQ(pFrame->GetCanvasView()->GetZoom(), 170);
    // 401 and 19 are each one past a limit. Sent as a message, they are refused with 0 and the
    // zoom stays at 170.
    EXPECT_EQ(pFrame->SendMessage(WM_AE_SETZOOM, 401, 0), 0);
    EXPECT_EQ(pFrame->SendMessage(WM_AE_SETZOOM, 19, 0), 0);
    EXPECT_EQ(ZoomShown(pFrame), CString("170%"));
    Grab(pFrame, "frame-zoom");

    // Saved at 170 %, the activity is the same as at 100 %.
    m_pHost->m_messages.clear();
    ASSERT_TRUE(CActEditorSession::Save("op1", true));
    ASSERT_EQ(m_pHost->m_messages.size(), 1u);
    // Equal texts show that the zoom is no part of what the host is given.
    EXPECT_EQ(m_pHost->m_messages[0].text, at100);
}

TEST_F(FrameTest, QuickViewDocksInTheHostAndDesignGetsItsWindowBack)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    // The host needs a size and has to be shown, because Quick View puts the frame inside its main
    // window.
    m_pHost->MoveWindow(0, 0, 1100, 800);
    m_pHost->ShowWindow(SW_SHOW);
    pFrame->MoveWindow(40, 30, 900, 600);
    // Taken before docking, to compare with the rectangle the frame has once it is a window again.
    CRect before;
    pFrame->GetWindowRect(&before);
    EXPECT_TRUE(StateOf(*pFrame, ID_AE_QUICKVIEWMODE).enabled);
    EXPECT_EQ(StateOf(*pFrame, ID_AE_DESIGNMODE).checked, 1);

    // The status bar's button switches to Quick View.
    pFrame->GetStatusBar()->GetModeButton().Click();
    EXPECT_EQ(pFrame->GetDisplayMode(), CActivityFrame::MODE_QUICKVIEW);
    ASSERT_NE(pFrame->GetDockedPane(), nullptr);
    // The frame's top-level window is now the host, so the frame is a child in it and no longer a
    // window of its own.
    EXPECT_EQ(pFrame->GetWidget()->window(), m_pHost->GetWidget()) << "inside the host's main window";
    EXPECT_EQ(m_pHost->GetMainWindow()->dockWidgetArea(pFrame->GetDockedPane()->GetDockWidget()),
              Qt::BottomDockWidgetArea);
    EXPECT_EQ(pFrame->GetStatusBar()->GetDisplayMode(), CActivityFrame::MODE_QUICKVIEW);
    EXPECT_EQ(StateOf(*pFrame, ID_AE_QUICKVIEWMODE).checked, 1);
    // Quick View starts without bars or panes.
    EXPECT_FALSE(Visible(pFrame->GetLibraryPane()));
    EXPECT_FALSE(Visible(pFrame->GetControlBar(ID_AE_TOOLBAR_STANDARD_BAR)));
    Grab(m_pHost, "frame-quickview");

    pFrame->GetStatusBar()->GetModeButton().Click();
    EXPECT_EQ(pFrame->GetDisplayMode(), CActivityFrame::MODE_DESIGN);
    // Going back reverses the docking: the frame is a top-level window again, at its old place,
    // with the bars and panes of Design.
    EXPECT_TRUE(pFrame->GetWidget()->isWindow());
    EXPECT_FALSE(Visible(pFrame->GetDockedPane()));
    CRect after;
    pFrame->GetWindowRect(&after);
    // Compared as lists so that a failure prints all four edges of both rectangles.
    EXPECT_EQ(std::vector<LONG>({after.left, after.top, after.right, after.bottom}),
              std::vector<LONG>({before.left, before.top, before.right, before.bottom}));
    EXPECT_TRUE(Visible(pFrame->GetLibraryPane()));
    EXPECT_TRUE(Visible(pFrame->GetControlBar(ID_AE_TOOLBAR_STANDARD_BAR)));
}

TEST_F(FrameTest, HidingAPaneIsRememberedForItsModeAndTabOnly)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    // The command toggles: the pane is shown in a new Design window, so sending it once hides the
    // pane.
    pFrame->SendMessage(WM_COMMAND, ID_AE_LIBRARYWND, 0);
    Settle();
    EXPECT_FALSE(Visible(pFrame->GetLibraryPane()));
    EXPECT_EQ(StateOf(*pFrame, ID_AE_LIBRARYWND).checked, 0);
    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    // The Java tab hides the Properties pane, which the user left open. The checks after returning
    // show that this does not carry over to the Graphical tab.
    EXPECT_FALSE(Visible(pFrame->GetPropertiesPane())) << "the Java tab's own layout";
    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_GRAPHICAL));
    Settle();
    EXPECT_FALSE(Visible(pFrame->GetLibraryPane())) << "kept for Design and the Graphical tab";
    // Only the pane the user hid stays hidden; the one hidden by the Java tab's layout is back.
    EXPECT_TRUE(Visible(pFrame->GetPropertiesPane()));
    // The toolbar commands show and hide their toolbars.
    pFrame->SendMessage(WM_COMMAND, ID_AE_TOOLBAR_JAVA, 0);
    EXPECT_FALSE(Visible(pFrame->GetControlBar(ID_AE_TOOLBAR_JAVA_BAR)));
    EXPECT_EQ(StateOf(*pFrame, ID_AE_TOOLBAR_JAVA).checked, 0);
}

TEST_F(FrameTest, WithFlowwrightAsHostQuickViewIsNotOffered)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_FLOWWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    const CommandState quickView = StateOf(*pFrame, ID_AE_QUICKVIEWMODE);
    EXPECT_FALSE(quickView.enabled);
    // The command is sent although it is disabled, to check that it has no effect even when it
    // arrives: no change of mode and no docked pane.
    pFrame->SendMessage(WM_COMMAND, ID_AE_QUICKVIEWMODE, 0);
    EXPECT_EQ(pFrame->GetDisplayMode(), CActivityFrame::MODE_DESIGN);
    EXPECT_EQ(pFrame->GetDockedPane(), nullptr);
    // The status bar's button is disabled when the bars are brought up to date.
    pFrame->GetStatusBar()->OnUpdateCmdUI(pFrame, FALSE);
    EXPECT_FALSE(pFrame->GetStatusBar()->GetModeButton().IsWindowEnabled());
    EXPECT_FALSE(pFrame->GetWidget()->windowFlags() & Qt::WindowMinimizeButtonHint) << "no minimise box";
}

TEST_F(FrameTest, AConditionBlockListsItsBranchesInTheObjectTree)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    // An empty code unit, so the block added below is the only one in it.
    ASSERT_TRUE(OpenXml("op1", "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
    CActivityFrame* pFrame = Frame("op1");
    CActivityDoc* pDoc = Doc("op1");
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    CString blockId;
    auto* pBlock = dynamic_cast<CObjFunc*>(
        pDoc->AddFunctionBlock(pDoc->GetRootId(), "General/Utilities/Condition", {50, 50}, blockId));
    ASSERT_NE(pBlock, nullptr);
    // The ids are asked of the block, not written into the test, since they are given when the
    // block is made.
    const CString trueId = pBlock->FindParam("True Action")->GetId();
    const CString falseId = pBlock->FindParam("False Action")->GetId();
    CChoiceView* pTree = pFrame->GetChoiceView();
    ASSERT_NE(pTree, nullptr);

    // The second branch is shown first, so the check on the selection below would fail if the tree
    // simply selected its first child.
    ASSERT_TRUE(pDoc->ShowSubActivity(blockId, falseId, true));
    EXPECT_FALSE(pFrame->GetSplitter()->IsPaneHidden());
    SECTreeCtrl& tree = pTree->GetTreeCtrl();
    const HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_EQ(tree.GetItemText(hRoot), pBlock->GetDisplayName());
    // Column 1 of an item holds the id of the object it stands for: the block for the root, a
    // parameter for each branch.
    EXPECT_EQ(tree.GetItemString(hRoot, 1), blockId);
    std::vector<std::string> branches;
    for (HTREEITEM h = tree.GetChildItem(hRoot); h != nullptr; h = tree.GetNextSiblingItem(h))
        branches.emplace_back(tree.GetItemText(h).GetString());
    EXPECT_EQ(branches, (std::vector<std::string>{"True Action", "False Action"}));
    const HTREEITEM hShown = tree.GetSelectedItem();
    ASSERT_NE(hShown, nullptr);
    EXPECT_EQ(tree.GetItemString(hShown, 1), falseId) << "the branch shown is selected";
    // Both start at -1, so an image that was never filled in cannot pass as a valid one.
    int image = -1, selected = -1;
    tree.GetItemImage(hShown, image, selected);
    EXPECT_EQ(image, CChoiceView::IMAGE_PARAM);
    Grab(pFrame, "frame-condition");

    // Choosing the other branch shows it; choosing the block changes nothing.
    const auto entries = pDoc->GetHistory().size();
    // The first child is "True Action", the branch not shown at this point.
    tree.SelectItem(tree.GetChildItem(hRoot));
    Settle();
    EXPECT_EQ(pTree->GetParamId(), trueId);
    EXPECT_EQ(pDoc->GetHistory().size(), entries + 1);
    // The tree was filled anew for the branch shown: its items are new ones.
    tree.SelectItem(tree.GetRootItem());
    Settle();
    EXPECT_EQ(pTree->GetParamId(), trueId);
    // After the block was chosen, the selection is back on the branch shown, so tree and canvas
    // agree.
    EXPECT_EQ(tree.GetItemString(tree.GetSelectedItem(), 1), trueId);
    EXPECT_EQ(pDoc->GetHistory().size(), entries + 1);

    // Home hides the tree, which keeps its items.
    pDoc->ShowHome();
    EXPECT_TRUE(pFrame->GetSplitter()->IsPaneHidden());
    // The items stay while the pane is hidden, so a filled tree does not mean that a branch is on
    // show.
    EXPECT_NE(tree.GetRootItem(), nullptr);
}

TEST_F(FrameTest, TheHostOpensXmlTranslatesToJavaTypesAndSaves)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);

    // Leaving the Graphical tab translates through the console; a failure vetoes it.
    auto previous = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
    // ActivateTab reports the veto by its result. With the connection back, the same call below
    // succeeds.
    EXPECT_FALSE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    srvlink2::CDataManager::SetConnectionProbe(previous);
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);
    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    CJavaView* pView = pFrame->GetJavaView();
    // Translated code starts read-only; Edit Code further down lifts this.
    EXPECT_TRUE(pView->IsReadOnly());
    CString translated;
    pView->GetCode(translated);
    ASSERT_FALSE(translated.IsEmpty());

    // Typing into generated code changes nothing.
    Activate(pFrame);
    pView->SetFocus();
    QTest::keyClicks(pView->GetWidget(), "zz");
    CString code;
    pView->GetCode(code);
    EXPECT_EQ(code, translated);

    // Edit Code (Ctrl+E from the frame's accelerators), type, save (Ctrl+S).
    m_pBoxes->Answer(IDYES); // giving up the automatic upgrade
    pFrame->SendMessage(WM_COMMAND, ID_AE_EDITCODE, 0);
    ASSERT_FALSE(pView->IsReadOnly());
    // The caret goes to the very start, so what is typed ends up before the translated code.
    pView->GetRichEditCtrl().SetSel(0, 0);
    QTest::keyClicks(pView->GetWidget(), "int typed = 1;");
    QTest::keyClick(pView->GetWidget(), Qt::Key_Return);
    Grab(pFrame, "frame-java-edited");
    m_pHost->m_messages.clear();
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    // The typed statement, one line feed for Return, then the translation unchanged.
    const std::string expected = "int typed = 1;\n" + std::string(translated.GetString());
    // Comparing the whole list also shows that the save sent exactly one message, with the
    // fragment's name and the Java text.
    EXPECT_EQ(m_pHost->m_messages, (std::vector<HostMessage>{{WM_AE_SAVEJAVA, "op1", expected}}));
    // A save the host was given clears the modified mark.
    EXPECT_FALSE(Doc("op1")->IsModified());
}

TEST_F(FrameTest, TheDebugConsoleOpensInDebugModeAndRunsItsCommands)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityFrame* pFrame = Frame("op1");
    ASSERT_NE(pFrame, nullptr);
    pFrame->SendMessage(WM_COMMAND, ID_AE_DEBUGCONSOLE, 0);
    EXPECT_EQ(pFrame->GetDebugConsole(), nullptr) << "only in debug mode";
    // The mode is read when the command arrives, so turning it on now is enough: the frame opened
    // before it need not be opened again.
    GetSessionProfile()->SetDebugMode(true);
    pFrame->SendMessage(WM_COMMAND, ID_AE_DEBUGCONSOLE, 0);
    CDebugConsole* pConsole = pFrame->GetDebugConsole();
    ASSERT_NE(pConsole, nullptr);
    // The console object and its window are checked apart, because the object is still there after
    // Exit has destroyed the window.
    ASSERT_NE(pConsole->GetSafeHwnd(), nullptr);
    CString text;
    pConsole->GetDlgItemText(IDC_AE_DEBUG_SHORTCUTS, text);
    EXPECT_EQ(text.Find("Ctrl+Shift+Z: Launch the Debug Console"), 0);
    Grab(pConsole, "debug-console");

    // Reads the status line anew at each call, since every command may replace it.
    const auto status = [pConsole] {
        CString s;
        pConsole->GetDlgItemText(IDC_AE_DEBUG_STATUS, s);
        return std::string(s.GetString());
    };
    // A save in lower case writes the activity through the frame.
    const std::string path = (m_folder / "activity.xml").string();
    pConsole->SetDlgItemText(IDC_AE_DEBUG_COMMAND, ("save=" + path).c_str());
    // IDOK runs the command typed in the field, as "Do it" does, and must not close the dialog as
    // an OK button usually would.
    pConsole->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(status(), "Save Done.");
    // The path of a block from the opened fixture shows that the file holds the activity's
    // content.
    EXPECT_NE(blockwrighttest::ReadFile(path).find("General/Utilities/Loop"), std::string::npos);
    EXPECT_NE(pConsole->GetSafeHwnd(), nullptr) << "Do it keeps the console open";
    // A string by its number; no digits: id 0, nothing after the "=".
    pConsole->RunCommand("DisplayRes=25264");
    EXPECT_EQ(status(), "ID 25264 = The Save command has failed.");
    pConsole->RunCommand("DisplayRes=abc");
    // The status repeats the text as typed, not the number 0 it was read as.
    EXPECT_EQ(status(), "ID abc = ");
    pConsole->RunCommand("Nothing=1");
    EXPECT_EQ(status(), "ID abc = ") << "an unknown command shows nothing";
    // The translation resource goes to a file.
    const std::string resource = (m_folder / "translations.xml").string();
    pConsole->RunCommand(("Resource=" + resource).c_str());
    // This command is checked by the file it writes, not by the status line.
    EXPECT_NE(blockwrighttest::ReadFile(resource).find("funcBlockTranslations"), std::string::npos);
    pConsole->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(pConsole->GetSafeHwnd(), nullptr) << "Exit closes it";
}

} // namespace
