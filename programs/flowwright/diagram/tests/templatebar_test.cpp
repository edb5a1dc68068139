// The template bar docked in a frame that stands for the main window: the
// tree filled from a fixture template, the labels of sub-diagrams with the
// identifiers setting on and off, a renamed scenario renaming every path
// below it, the paths collected and resolved, and the mouse on the tree:
// each item kind's context menu (its commands reaching the main window)
// and the double clicks that open a diagram or run a command.
#include "diagramtest_p.h"
#include "diagramwindow_p.h"

#include <flowwrightdiagram/cctrlbartemplatetree.h>

#include <afx/ccontrolbar.h>
#include <afx/cmodalscript.h>
#include <afx/cstringarray.h>
#include <afx/ctreectrl.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <toolkit/secframewnd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flowwright::CCtrlBarTemplateTree;
using flowwright::CDiagramPath;
using flowwrighttest::CRecordingHost;

namespace {

// The main window: records the commands it is sent.
class CCommandFrame : public SECFrameWnd {
public:
    // Only the low word is kept, since that half of wParam holds the command identifier. Returning
    // TRUE marks the command as handled, so it is not routed any further.
    BOOL OnCommand(WPARAM wParam, LPARAM /*lParam*/) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_commands;
};

std::vector<std::string> Texts(const CStringArray& array)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        texts.push_back(array[i].GetString());
    return texts;
}

// Each test gets a fresh host, frame and bar. SetUp runs before the test body and TearDown after
// it, also when an assertion ended the body early.
class TemplateBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame is made with new and not deleted here: like other MFC frame windows it deletes
        // itself once DestroyWindow has run, so m_pFrame must not be used after TearDown.
        m_pFrame = new CCommandFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Flowwright"));
        // The application object outlives the test, so its former main window is kept and put back
        // later. With the frame in its place, the commands the bar sends to the main window end up
        // in m_commands.
        m_pPreviousMain = flowwrighttest::TestApp().m_pMainWnd;
        flowwrighttest::TestApp().m_pMainWnd = m_pFrame;
        // The frame needs its dock bars before a bar can be docked, so this comes ahead of
        // DockControlBarEx. The frame allows all four sides, the bar only left and right.
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_bar.Create(m_pFrame, "Template",
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, 0xF10, 100));
        m_bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        m_pFrame->DockControlBarEx(&m_bar, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 220);
        m_pFrame->MoveWindow(0, 0, 300, 360);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        // The layout is worked out and the pending events are run before any test asks for item
        // rectangles; the mouse tests compute their click points from that geometry.
        m_pFrame->RecalcLayout();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The main window is restored before the frame is destroyed, so the application does not
        // keep a pointer to a window that is gone.
        flowwrighttest::TestApp().m_pMainWnd = m_pPreviousMain;
        m_pFrame->DestroyWindow();
    }

    // The tree as an outline: one line an item, two blanks a level.
    std::string Outline()
    {
        std::string text;
        // The walk takes in the siblings of the root as well, so an item that landed on the top
        // level shows up as a line without blanks.
        Walk(m_bar.GetTree().GetRootItem(), 0, text);
        return text;
    }
    // Depth first: an item, then its children one level deeper, then its next sibling. A null
    // handle ends the loop at once, which makes an empty tree an empty string. Details sits at
    // depth 3 and so gets six blanks.
    void Walk(HTREEITEM hItem, int nDepth, std::string& text)
    {
        for (; hItem != nullptr; hItem = m_bar.GetTree().GetNextSiblingItem(hItem)) {
            text += std::string(2 * nDepth, ' ') + m_bar.GetTree().GetItemText(hItem).GetString() + "\n";
            Walk(m_bar.GetTree().GetChildItem(hItem), nDepth + 1, text);
        }
    }
    // A path that is not in the tree gives a marker text, so a failed lookup reads as a plain
    // mismatch in the test output and no null handle is passed to GetItemText.
    std::string TextOf(const char* pszPath)
    {
        const HTREEITEM hItem = m_bar.FindItemByPath(pszPath);
        return hItem != nullptr ? m_bar.GetTree().GetItemText(hItem).GetString() : "<none>";
    }
    // The items of the folders below the root.
    HTREEITEM Folder(int nKind)
    {
        // Folders are told apart by their kind, not their text, and only direct children of the
        // root are looked at. The result is null when no child has the kind.
        CTreeCtrl& tree = m_bar.GetTree();
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (m_bar.GetItemKind(h) == nKind)
                return h;
        return nullptr;
    }

    QTreeWidget* View() { return qobject_cast<QTreeWidget*>(m_bar.GetTree().GetWidget()); }
    QPoint OnLabel(HTREEITEM hItem)
    {
        // Scrolling comes first, because visualItemRect answers in viewport coordinates and a
        // later scroll would make the point stale. The rectangle starts after the indentation, so
        // 30 pixels in from its left is still measured from the item itself.
        View()->scrollToItem(CTreeCtrl::ItemOf(hItem));
        const QRect row = View()->visualItemRect(CTreeCtrl::ItemOf(hItem));
        return QPoint(row.left() + 30, row.center().y());
    }
    // The commands the main window was sent, once what was posted arrived.
    std::vector<UINT> Commands()
    {
        // Posted commands are delivered only when the event loop runs; reading m_commands directly
        // after a click could find it still empty.
        QApplication::processEvents();
        return m_pFrame->m_commands;
    }

    // The Orders template with a second scenario: Audit and Order, a
    // sub-diagram of Order's decision-free node Details (UID 16).
    void FillFromFixture()
    {
        // The order matters: the template has to be loaded before a diagram and a scenario can be
        // added to it, and the bar is filled last so that it picks up both additions.
        ASSERT_TRUE(flowwrighttest::LoadTemplateText(m_host.m_dom, flowwrighttest::ReadFixture("diagram.ztt")));
        ASSERT_TRUE(m_host.m_dom.StoreDiagram(CDiagramPath("Order.SubDiagram_16"), nullptr));
        ASSERT_TRUE(m_host.m_dom.AddScenario("Audit"));
        m_bar.FillFromTemplate();
    }

    // The host is declared before the bar, so it is constructed first and destroyed last and is
    // there for the bar's whole life.
    CRecordingHost m_host;
    CCommandFrame* m_pFrame = nullptr;
    CWnd* m_pPreviousMain = nullptr;
    CCtrlBarTemplateTree m_bar;
};

TEST_F(TemplateBarTest, FillsTheTreeFromTheTemplate)
{
    FillFromFixture();
    // Audit was added after Order was loaded and still stands before it, so the expected order is
    // not the order of adding.
    EXPECT_EQ(Outline(), "Orders\n"
                         "  Template Definitions\n"
                         "  Scenarios\n"
                         "    Audit\n"
                         "    Order\n"
                         "      Details (16)\n"
                         "  Template Messages\n");
    CTreeCtrl& tree = m_bar.GetTree();
    EXPECT_TRUE(CTreeCtrl::ItemOf(tree.GetRootItem())->isExpanded());
    EXPECT_TRUE(CTreeCtrl::ItemOf(m_bar.FindItemByPath("Order"))->isExpanded());
    // Kinds, paths and images.
    struct Case {
        HTREEITEM hItem;
        int nKind;
        const char* pszPath;
        int nImage;
    };
    // The root and the three folders all answer with the template's name as their path; only the
    // two diagram items have a path of their own.
    const Case cases[] = {
        {tree.GetRootItem(), CCtrlBarTemplateTree::kindTemplate, "Orders", 0},
        {Folder(CCtrlBarTemplateTree::kindDefinitions), CCtrlBarTemplateTree::kindDefinitions, "Orders", 3},
        {Folder(CCtrlBarTemplateTree::kindMessages), CCtrlBarTemplateTree::kindMessages, "Orders", 4},
        {Folder(CCtrlBarTemplateTree::kindScenarios), CCtrlBarTemplateTree::kindScenarios, "Orders", 5},
        {m_bar.FindItemByPath("Order"), CCtrlBarTemplateTree::kindScenario, "Order", 1},
        {m_bar.FindItemByPath("Order.SubDiagram_16"), CCtrlBarTemplateTree::kindSubDiagram, "Order.SubDiagram_16", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        // The handles come from lookups that can return null, so this has to stop the test before
        // the handle is used below.
        ASSERT_NE(c.hItem, nullptr);
        EXPECT_EQ(m_bar.GetItemKind(c.hItem), c.nKind);
        EXPECT_EQ(std::string(m_bar.GetSelectedPath(c.hItem).GetString()), c.pszPath);
        // Both start at -1, which is no image index, so a call that wrote nothing could not pass
        // for image 0.
        int nImage = -1;
        int nSelected = -1;
        tree.GetItemImage(c.hItem, nImage, nSelected);
        EXPECT_EQ(nImage, c.nImage);
        // The comparison relies on the order of the kinds: kindScenario and kindSubDiagram must
        // stay above the template and folder kinds. A new kind that is no diagram has to go below
        // kindScenario, or this expectation turns wrong.
        EXPECT_EQ(m_bar.IsDiagramItem(c.hItem), c.nKind >= CCtrlBarTemplateTree::kindScenario);
    }
    EXPECT_EQ(m_bar.GetImageList().GetImageCount(), 6);
    CStringArray names;
    m_bar.GetScenarioNames(names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"Audit", "Order"}));
    // Nothing selected: the tests of the selected item say no.
    tree.SelectItem(nullptr);
    // Without an argument these methods ask about the selected item, so with no selection they
    // must answer false or an empty path.
    EXPECT_FALSE(m_bar.IsDiagramItem());
    EXPECT_TRUE(m_bar.GetSelectedPath().IsEmpty());
    tree.SelectItem(m_bar.FindItemByPath("Order.SubDiagram_16"));
    EXPECT_TRUE(m_bar.IsSubDiagramItem());
    EXPECT_FALSE(m_bar.IsScenarioItem());
    QApplication::processEvents();
    EXPECT_TRUE(flowwrighttest::SavePicture(m_bar, "template_bar"));

    // A new fill leaves nothing of the former one.
    m_bar.FillTree("Returns");
    // FillTree with a name alone builds the root and its three empty folders. The lookup by path
    // is checked too, since it must forget the old items along with the tree.
    EXPECT_EQ(Outline(), "Returns\n  Template Definitions\n  Scenarios\n  Template Messages\n");
    EXPECT_EQ(m_bar.FindItemByPath("Order"), nullptr);
}

TEST_F(TemplateBarTest, SubDiagramsShowTheirLabelsAndIdentifiers)
{
    // Before its scenario exists a sub-diagram goes to the top level.
    m_bar.FillTree("Orders");
    // The number in the label comes from the end of the path: SubDiagram_3 gives (3). Main is not
    // in the tree yet, so there is no parent to put the item under.
    m_bar.AddDiagram("Main.SubDiagram_3", "Validate");
    EXPECT_EQ(Outline(), "Orders\n  Template Definitions\n  Scenarios\n  Template Messages\nValidate (3)\n");
    m_bar.FillTree("Orders");
    m_bar.AddDiagram("Main", "");
    struct Case {
        const char* pszPath;
        const char* pszLabel;
        const char* pszOn;
        const char* pszOff;
    };
    // Parents stand before their children, as Iterator_12 needs SubDiagram_3 in the tree. Outer
    // blanks are trimmed and a line break becomes one blank. An empty or blank label keeps its
    // number even with the setting off, so the row is never without text.
    const Case cases[] = {
        {"Main.SubDiagram_3", "Validate", "Validate (3)", "Validate"},
        {"Main.SubDiagram_3.Iterator_12", "  Each line  ", "Each line (12)", "Each line"},
        {"Main.SubDiagram_4", "", " (4)", " (4)"},
        {"Main.SubDiagram_5", "   ", " (5)", " (5)"},
        {"Main.SubDiagram_6", "Two\r\nlines", "Two lines (6)", "Two lines"},
    };
    for (const Case& c : cases)
        m_bar.AddDiagram(c.pszPath, c.pszLabel);
    // The third pass turns the setting on again: the numbers must come back after the texts were
    // shortened, so they cannot be taken from the text on display.
    for (const bool bOn : {true, false, true}) {
        m_host.m_bShowSubdiagramID = bOn;
        m_bar.RefreshItemTexts();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pszPath) + (bOn ? " on" : " off"));
            EXPECT_EQ(TextOf(c.pszPath), bOn ? c.pszOn : c.pszOff);
        }
        EXPECT_EQ(TextOf("Main"), "Main");
        EXPECT_EQ(m_bar.GetTree().GetItemText(m_bar.GetTree().GetRootItem()), "Orders");
    }
    // The loop ended with the setting on, hence the numbers. The line for (4) starts with seven
    // blanks: six for depth 3 and one that belongs to the item's own text.
    EXPECT_EQ(Outline(), "Orders\n"
                         "  Template Definitions\n"
                         "  Scenarios\n"
                         "    Main\n"
                         "      Validate (3)\n"
                         "        Each line (12)\n"
                         "       (4)\n"
                         "       (5)\n"
                         "      Two lines (6)\n"
                         "  Template Messages\n");
    QApplication::processEvents();
    EXPECT_TRUE(flowwrighttest::SavePicture(m_bar, "template_bar_labels"));

    // A new label, the setting off: the label alone; a path not in the tree
    // changes nothing.
    m_host.m_bShowSubdiagramID = false;
    // RefreshItemTexts is not called after the setting changed, so SetDiagramLabel has to apply
    // the current setting itself.
    m_bar.SetDiagramLabel("Main.SubDiagram_3", "Check\r\norder");
    EXPECT_EQ(TextOf("Main.SubDiagram_3"), "Check order");
    m_bar.SetDiagramLabel("Main.SubDiagram_9", "Lost");
    m_bar.RenameTemplate("Returns");
    EXPECT_EQ(m_bar.GetTree().GetItemText(m_bar.GetTree().GetRootItem()), "Returns");
    EXPECT_EQ(std::string(m_bar.GetSelectedPath(m_bar.GetTree().GetRootItem()).GetString()), "Returns");
}

TEST_F(TemplateBarTest, ARenamedScenarioRenamesEveryPathBelowIt)
{
    m_bar.FillTree("Orders");
    for (const char* pszPath : {"Audit", "Main", "Main.SubDiagram_3", "Main.SubDiagram_3.Iterator_7",
                                "Main.SubDiagram_3.Iterator_7.SubDiagram_9", "Main.Iterator_5"})
        m_bar.AddDiagram(pszPath, "x");
    CStringArray paths;
    // The last argument says whether the scenario's own path is included. The order is that of the
    // tree, so everything below SubDiagram_3 comes before Main.Iterator_5.
    m_bar.CollectDiagramPaths("Main", paths, false);
    EXPECT_EQ(Texts(paths), (std::vector<std::string>{"Main.SubDiagram_3", "Main.SubDiagram_3.Iterator_7",
                                                      "Main.SubDiagram_3.Iterator_7.SubDiagram_9", "Main.Iterator_5"}));
    // Iterator_7 is not directly below Main; it is found deeper by its last part and the full path
    // comes back. A path that already fits is returned as it is, and one with no match gives an
    // empty string.
    EXPECT_EQ(std::string(m_bar.ResolveDiagramPath("Main.Iterator_7").GetString()), "Main.SubDiagram_3.Iterator_7");
    EXPECT_EQ(std::string(m_bar.ResolveDiagramPath("Main").GetString()), "Main");
    EXPECT_TRUE(m_bar.ResolveDiagramPath("Main.Iterator_8").IsEmpty());

    m_bar.RenameScenario("Main", "Returns");
    // The same array is used for each call, so CollectDiagramPaths must replace the former content
    // and not append to it.
    m_bar.CollectDiagramPaths("Returns", paths, true);
    EXPECT_EQ(Texts(paths),
              (std::vector<std::string>{"Returns", "Returns.SubDiagram_3", "Returns.SubDiagram_3.Iterator_7",
                                        "Returns.SubDiagram_3.Iterator_7.SubDiagram_9", "Returns.Iterator_5"}));
    EXPECT_NE(m_bar.FindItemByPath("Returns.SubDiagram_3"), nullptr);
    EXPECT_EQ(m_bar.FindItemByPath("Main.SubDiagram_3"), nullptr);
    EXPECT_EQ(m_bar.FindItemByPath("Main"), nullptr);
    EXPECT_EQ(TextOf("Returns"), "Returns");
    EXPECT_EQ(TextOf("Returns.SubDiagram_3.Iterator_7"), "x (7)");
    EXPECT_EQ(std::string(m_bar.ResolveDiagramPath("Returns.Iterator_7").GetString()),
              "Returns.SubDiagram_3.Iterator_7");
    CStringArray names;
    m_bar.GetScenarioNames(names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"Audit", "Returns"}));
    m_bar.CollectDiagramPaths("Audit", paths, true);
    EXPECT_EQ(Texts(paths), std::vector<std::string>{"Audit"});
    // The old name no longer finds a scenario, so the array comes back empty even though the
    // scenario itself was asked for.
    m_bar.CollectDiagramPaths("Main", paths, true);
    EXPECT_TRUE(Texts(paths).empty());
    // An unknown scenario renames nothing.
    m_bar.RenameScenario("Main", "Other");
    EXPECT_NE(m_bar.FindItemByPath("Returns.SubDiagram_3"), nullptr);

    // A removed diagram takes its subtree; the empty path the root.
    m_bar.RemoveDiagram("Returns.SubDiagram_3");
    m_bar.CollectDiagramPaths("Returns", paths, true);
    EXPECT_EQ(Texts(paths), (std::vector<std::string>{"Returns", "Returns.Iterator_5"}));
    m_bar.RemoveDiagram("Returns.Nothing_1");
    m_bar.RemoveDiagram("");
    EXPECT_EQ(Outline(), "");
    m_bar.GetScenarioNames(names);
    EXPECT_TRUE(Texts(names).empty());
}

TEST_F(TemplateBarTest, EachItemKindOffersItsMenu)
{
    FillFromFixture();
    const HTREEITEM hTemplate = m_bar.GetTree().GetRootItem();
    const HTREEITEM hDefinitions = Folder(CCtrlBarTemplateTree::kindDefinitions);
    const HTREEITEM hMessages = Folder(CCtrlBarTemplateTree::kindMessages);
    const HTREEITEM hScenarios = Folder(CCtrlBarTemplateTree::kindScenarios);
    const HTREEITEM hOrder = m_bar.FindItemByPath("Order");
    const HTREEITEM hDetails = m_bar.FindItemByPath("Order.SubDiagram_16");
    struct Case {
        const char* pszItem;
        HTREEITEM hItem;
        bool bDeveloper;
        std::vector<std::string> menu;
        UINT nChosen; // the command chosen (its item's position in the menu)
    };
    const Case cases[] = {
        {"template",
         hTemplate,
         false,
         {"Open Template &Definitions", "Open Template &Messages", "&Export as BPEL...", "&Compile"},
         CCtrlBarTemplateTree::kCmdCompile},
        {"template, developer",
         hTemplate,
         true,
         {"Open Template &Definitions", "Open Template &Messages", "&Export as BPEL...", "Show &XML", "&Validate",
          "&Compile"},
         CCtrlBarTemplateTree::kCmdValidate},
        {"definitions", hDefinitions, false, {"Open Template &Definitions"}, CCtrlBarTemplateTree::kCmdOpenDefinitions},
        {"messages", hMessages, true, {"Open Template &Messages"}, CCtrlBarTemplateTree::kCmdOpenMessages},
        {"scenarios",
         hScenarios,
         false,
         {"&Create Scenario...", "Show Sub-diagram &Identifiers"},
         CCtrlBarTemplateTree::kCmdShowSubDiagramIDs},
        {"scenario",
         hOrder,
         false,
         {"&Open", "Scenario &Definition...", "&Rename Scenario...", "De&lete Scenario", "Diagram &Properties..."},
         CCtrlBarTemplateTree::kCmdDeleteScenario},
        {"scenario, developer",
         hOrder,
         true,
         {"&Open", "Scenario &Definition...", "&Rename Scenario...", "De&lete Scenario", "Diagram &Properties...",
          "Scenario Developer Details"},
         CCtrlBarTemplateTree::kCmdScenarioDeveloper},
        {"sub-diagram",
         hDetails,
         false,
         {"&Open", "Diagram &Properties..."},
         CCtrlBarTemplateTree::kCmdDiagramProperties},
        {"sub-diagram, developer",
         hDetails,
         true,
         {"&Open", "Diagram &Properties...", "Diagram Developer Details"},
         CCtrlBarTemplateTree::kCmdOpenDiagram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszItem);
        // The flag is set before the click because the menu is put together when it opens.
        // Developer mode adds entries to the template, scenario and sub-diagram menus, but leaves
        // the messages folder with its single one.
        m_host.m_bDeveloperCommands = c.bDeveloper;
        // Another item selected: the menu is the clicked item's, and its
        // commands find the clicked item selected.
        m_bar.GetTree().SelectItem(c.hItem == hTemplate ? hDetails : hTemplate);
        m_pFrame->m_commands.clear();
        // The script must exist before the click: the menu is modal, and the click does not return
        // until something is chosen. A new script for each case also starts with no recorded
        // menus.
        CModalScript script;
        script.ChooseMenuItem(c.nChosen);
        QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier, OnLabel(c.hItem));
        const std::vector<std::vector<CString>> menus = script.GetMenus();
        ASSERT_EQ(menus.size(), 1U);
        std::vector<std::string> shown;
        for (const CString& strText : menus.front())
            shown.push_back(strText.GetString());
        EXPECT_EQ(shown, c.menu);
        EXPECT_EQ(Commands(), std::vector<UINT>{c.nChosen});
        EXPECT_EQ(m_bar.GetTree().GetSelectedItem(), c.hItem);
        // Even Open from the menu only sends a command to the main window; the host is not asked
        // directly, unlike on a double click.
        EXPECT_TRUE(m_host.m_opened.empty());
    }
    // A right click beside the items shows nothing.
    CModalScript script;
    QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, View()->height() - 20));
    EXPECT_TRUE(script.GetMenus().empty());
}

TEST_F(TemplateBarTest, ADoubleClickOpensADiagramOrRunsTheItemsCommand)
{
    FillFromFixture();
    struct Case {
        const char* pszItem;
        HTREEITEM hItem;
        const char* pszOpened; // empty: none
        UINT nCommand;         // 0: none
    };
    // Each item either opens a diagram through the host or sends one command, and the other record
    // must stay empty. The root and the definitions folder share a command.
    const Case cases[] = {
        {"sub-diagram", m_bar.FindItemByPath("Order.SubDiagram_16"), "Order.SubDiagram_16", 0},
        {"scenario", m_bar.FindItemByPath("Audit"), "Audit", 0},
        {"template", m_bar.GetTree().GetRootItem(), "", CCtrlBarTemplateTree::kCmdOpenDefinitions},
        {"definitions", Folder(CCtrlBarTemplateTree::kindDefinitions), "", CCtrlBarTemplateTree::kCmdOpenDefinitions},
        {"messages", Folder(CCtrlBarTemplateTree::kindMessages), "", CCtrlBarTemplateTree::kCmdOpenMessages},
        {"scenarios", Folder(CCtrlBarTemplateTree::kindScenarios), "", CCtrlBarTemplateTree::kCmdCreateScenario},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszItem);
        m_host.m_opened.clear();
        m_pFrame->m_commands.clear();
        const QPoint at = OnLabel(c.hItem);
        // The view pairs a double click with the press before it.
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(m_host.m_opened,
                  *c.pszOpened != '\0' ? std::vector<std::string>{c.pszOpened} : std::vector<std::string>{});
        EXPECT_EQ(Commands(), c.nCommand != 0 ? std::vector<UINT>{c.nCommand} : std::vector<UINT>{});
    }
}

TEST_F(TemplateBarTest, TheControllerOpensParentAndChildDiagrams)
{
    m_bar.FillTree("Orders");
    CModalScript script;
    // The script is set up first because the message box is modal. Main is a single part with
    // nothing to cut off, so a box appears and the host is not called.
    m_bar.OpenParentDiagram("Main");
    ASSERT_EQ(script.GetBoxes().size(), 1U);
    EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()),
              "This is a scenario's main diagram: it has no parent diagram.");
    EXPECT_TRUE(m_host.m_opened.empty());
    // The parent path is the path without its last part, the child path is the given one with the
    // name added. Neither diagram was put in the tree, so the paths alone decide.
    m_bar.OpenParentDiagram("Main.SubDiagram_3.Iterator_7");
    m_bar.OpenChildDiagram("Main.SubDiagram_3", "Iterator_7");
    EXPECT_EQ(m_host.m_opened, (std::vector<std::string>{"Main.SubDiagram_3", "Main.SubDiagram_3.Iterator_7"}));
    EXPECT_EQ(script.GetBoxes().size(), 1U);
}

TEST_F(TemplateBarTest, ActivationSetsTheHelpWindow)
{
    // The first message activates and names the bar's parent as the help window; the second
    // deactivates and clears it. Both pass 0 as the help identifier.
    m_bar.SendMessage(WM_ACTIVATE, 1, 0);
    m_bar.SendMessage(WM_ACTIVATE, 0, 0);
    EXPECT_EQ(m_host.m_helpWindows, (std::vector<CWnd*>{m_bar.GetParent(), nullptr}));
    EXPECT_EQ(m_host.m_helpIds, (std::vector<DWORD>{0, 0}));
}

} // namespace
