// The toolkit's frames and bars: the toolbar manager defines toolbars with
// tips, button styles and the cool look; the workspace manager saves the
// bars' layout in the registry and a new frame built the same way gets it
// back; an unreadable layout changes nothing; the menu bar, the status bar's
// panes, bars whose content is made in OnCreate, and the workbook's tabs.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/cdockstate.h>
#include <toolkit/seccontrolbar.h>
#include <toolkit/secdialogbar.h>
#include <toolkit/secframewnd.h>
#include <toolkit/secmdiframewnd.h>
#include <toolkit/secmenubar.h>
#include <toolkit/secstatusbar.h>
#include <toolkit/sectoolbarmanager.h>
#include <toolkit/secworkspacemanager.h>
#include <win/registry.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr UINT kStandardBar = 0xE800;
constexpr UINT kGraphicsBar = 0xE805;
constexpr UINT kResourceBar = 3875;

const UINT kStandardButtons[] = {ID_FILE_HELLO, ID_SEPARATOR, ID_VIEW_OTHER, ID_TOOL_DRAW};
const UINT kGraphicsButtons[] = {ID_EDIT_THING, ID_TOOL_DRAW};

BEGIN_BUTTON_MAP(kButtonMap)
    STD_BUTTON(ID_VIEW_OTHER, TBBS_CHECKBOX)
END_BUTTON_MAP()

// A frame as the programs build theirs: two default toolbars through the
// manager (the second beside the first) and a dialog bar docked on the left.
class CToolkitFrame : public SECFrameWnd {
public:
    CToolkitFrame() { m_pControlBarManager = new SECToolBarManager(this); }
    ~CToolkitFrame() override { delete m_pControlBarManager; }

    SECDialogBar m_resourceBar;
    int hellos = 0;
    int draws = 0;

    BOOL Build()
    {
        if (!Create(nullptr, "toolkit frame"))
            return FALSE;
        GetWidget()->resize(800, 600);
        EnableDocking(CBRS_ALIGN_ANY);
        SECToolBarManager* manager = m_pControlBarManager;
        manager->LoadToolBarResource(IDR_MAINFRAME, IDR_MAINFRAME);
        manager->SetButtonMap(kButtonMap);
        if (!manager->DefineDefaultToolBar(kStandardBar, "Standard", 4, kStandardButtons, CBRS_ALIGN_ANY,
                                           AFX_IDW_DOCKBAR_TOP) ||
            !manager->DefineDefaultToolBar(kGraphicsBar, "Graphics", 2, kGraphicsButtons, CBRS_ALIGN_ANY,
                                           AFX_IDW_DOCKBAR_TOP, kStandardBar))
            return FALSE;
        manager->EnableCoolLook(TRUE, CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER);
        if (!m_resourceBar.Create(this, IDD_BAR_TWO, CBRS_LEFT, CBRS_EX_STDCONTEXTMENU, kResourceBar))
            return FALSE;
        m_resourceBar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBarEx(&m_resourceBar, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 180);
        ShowWindow(SW_SHOW);
        Settle();
        return TRUE;
    }

    QMainWindow* Main() const { return GetMainWindow(); }
    QDockWidget* Dock(UINT nID) { return GetControlBar(nID) ? GetControlBar(nID)->GetDockWidget() : nullptr; }
    void Settle()
    {
        QApplication::processEvents();
        Main()->layout()->activate();
    }

protected:
    afx_msg void OnHello() { ++hellos; }
    afx_msg void OnDraw() { ++draws; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolkitFrame, SECFrameWnd)
    ON_COMMAND(ID_FILE_HELLO, OnHello)
    ON_COMMAND(ID_TOOL_DRAW, OnDraw)
END_MESSAGE_MAP()

// Where one bar is: its edge (or floating at a point) and whether it shows.
struct BarPlace {
    UINT id;
    bool floating;
    Qt::DockWidgetArea area;
    bool visible;
    QPoint floatAt;
};

void ExpectPlace(CToolkitFrame* frame, const BarPlace& want, const std::string& what)
{
    SCOPED_TRACE(what + ", bar " + std::to_string(want.id));
    QDockWidget* dock = frame->Dock(want.id);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->isFloating(), want.floating);
    EXPECT_EQ(!dock->isHidden(), want.visible);
    if (want.floating)
        EXPECT_EQ(dock->pos(), want.floatAt);
    else
        EXPECT_EQ(frame->Main()->dockWidgetArea(dock), want.area);
}

// Keeps the test's registry section out of the way of the other tests.
struct WorkspaceKey {
    explicit WorkspaceKey(const char* key) : name(key) {}
    ~WorkspaceKey() { RegDeleteTreeA(HKEY_CURRENT_USER, AfxProfileSectionPath(name.c_str())); }
    std::string name;
};

TEST(ToolkitWorkspace, SavedLayoutIsRestoredByANewFrameBuiltTheSameWay)
{
    struct Case {
        const char* name;
        std::function<void(CToolkitFrame*)> change;
        std::vector<BarPlace> expected;
        // Bars docked along the same edge in this order (left to right or top to bottom).
        std::vector<UINT> order;
    };
    const std::vector<Case> cases = {
        {"moved, hidden and floating",
         [](CToolkitFrame* f) {
             f->DockControlBar(f->GetControlBar(kGraphicsBar), AFX_IDW_DOCKBAR_BOTTOM);
             f->ShowControlBar(f->GetControlBar(kStandardBar), FALSE, FALSE);
             f->FloatControlBar(&f->m_resourceBar, CPoint(300, 250));
         },
         {{kStandardBar, false, Qt::TopDockWidgetArea, false, {}},
          {kGraphicsBar, false, Qt::BottomDockWidgetArea, true, {}},
          {kResourceBar, true, Qt::NoDockWidgetArea, true, QPoint(300, 250)}},
         {}},
        {"order along the edge swapped, dialog bar on the right",
         [](CToolkitFrame* f) {
             f->DockControlBarEx(f->GetControlBar(kGraphicsBar), AFX_IDW_DOCKBAR_TOP, 0, 0, 1.0f, 0);
             f->DockControlBarEx(f->GetControlBar(kStandardBar), AFX_IDW_DOCKBAR_TOP, 1, 0, 1.0f, 0);
             f->DockControlBarEx(&f->m_resourceBar, AFX_IDW_DOCKBAR_RIGHT, 0, 0, 1.0f, 200);
         },
         {{kStandardBar, false, Qt::TopDockWidgetArea, true, {}},
          {kGraphicsBar, false, Qt::TopDockWidgetArea, true, {}},
          {kResourceBar, false, Qt::RightDockWidgetArea, true, {}}},
         {kGraphicsBar, kStandardBar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceKey key("Settings");
        auto* first = new CToolkitFrame;
        ASSERT_TRUE(first->Build());
        SECWorkspaceManager firstWorkspace;
        EXPECT_FALSE(firstWorkspace.InitRegistryMode("Settings", first)) << "nothing saved yet";
        c.change(first);
        first->Settle();
        ASSERT_TRUE(firstWorkspace.SaveWorkspace());
        first->DestroyWindow();

        auto* second = new CToolkitFrame;
        ASSERT_TRUE(second->Build());
        // Built the same way, the new frame starts from the defaults...
        ExpectPlace(second, {kResourceBar, false, Qt::LeftDockWidgetArea, true, {}}, "before");
        SECWorkspaceManager workspace;
        EXPECT_TRUE(workspace.InitRegistryMode("Settings", second));
        second->Settle();
        // ...and takes the saved layout.
        for (const BarPlace& place : c.expected)
            ExpectPlace(second, place, "restored");
        for (std::size_t i = 1; i < c.order.size(); ++i) {
            const QRect a = second->Dock(c.order[i - 1])->geometry();
            const QRect b = second->Dock(c.order[i])->geometry();
            EXPECT_EQ(a.top(), b.top()) << "one row";
            EXPECT_LE(a.right(), b.left()) << "bar " << c.order[i - 1] << " before bar " << c.order[i];
        }
        second->DestroyWindow();
    }
}

TEST(ToolkitWorkspace, UnreadableOrMissingLayoutLeavesTheBarsWhereTheyAre)
{
    WorkspaceKey key("Broken");
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    frame->FloatControlBar(frame->GetControlBar(kGraphicsBar), CPoint(40, 60));
    frame->Settle();
    SECWorkspaceManager workspace(frame);
    EXPECT_FALSE(workspace.InitRegistryMode("Broken"));
    EXPECT_FALSE(workspace.OpenWorkspace("Never Saved"));

    // A layout value whose bytes are not a layout: refused, nothing moves.
    HKEY hkey = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, AfxProfileSectionPath("Broken\\Default-Layout"), &hkey), ERROR_SUCCESS);
    const BYTE junk[] = {0x00, 0x00, 0x00, 0xff, 0x12, 0x34, 0x56};
    ASSERT_EQ(RegSetValueExA(hkey, "Layout", 0, REG_BINARY, junk, sizeof junk), ERROR_SUCCESS);
    RegCloseKey(hkey);
    EXPECT_FALSE(workspace.OpenWorkspace());
    frame->Settle();
    ExpectPlace(frame, {kGraphicsBar, true, Qt::NoDockWidgetArea, true, QPoint(40, 60)}, "after junk");
    ExpectPlace(frame, {kStandardBar, false, Qt::TopDockWidgetArea, true, {}}, "after junk");
    ExpectPlace(frame, {kResourceBar, false, Qt::LeftDockWidgetArea, true, {}}, "after junk");

    // A layout saved by a frame with one bar more applies to the bars there are.
    CDockState state;
    frame->GetDockState(state);
    ASSERT_FALSE(state.IsEmpty());
    frame->DestroyWindow();
    auto* smaller = new CToolkitFrame;
    ASSERT_TRUE(smaller->Create(nullptr, "smaller"));
    smaller->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(smaller->m_pControlBarManager->DefineDefaultToolBar(kGraphicsBar, "Graphics", 2, kGraphicsButtons));
    smaller->ShowWindow(SW_SHOW);
    EXPECT_TRUE(smaller->SetDockState(state));
    smaller->Settle();
    ExpectPlace(smaller, {kGraphicsBar, true, Qt::NoDockWidgetArea, true, QPoint(40, 60)}, "smaller frame");
    smaller->DestroyWindow();
}

TEST(ToolkitToolBars, ManagerDefinesButtonsTipsStylesPlacesAndLook)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    SECToolBarManager* manager = frame->m_pControlBarManager;
    EXPECT_EQ(manager->GetToolBarCount(), 2);
    SECToolBar* standard = manager->ToolBarFromID(kStandardBar);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(static_cast<CControlBar*>(standard), frame->GetControlBar(kStandardBar));
    EXPECT_EQ(standard->GetDockWidget()->windowTitle(), QStringLiteral("Standard"));
    ASSERT_EQ(standard->GetCount(), 4);
    EXPECT_EQ(standard->GetItemID(1), static_cast<UINT>(ID_SEPARATOR));
    // The tip is the second line of the command's string; the button map makes a button checkable.
    EXPECT_STREQ(standard->GetButtonText(3), "Draw");
    EXPECT_EQ(standard->GetButtonStyle(2) & TBBS_CHECKBOX, static_cast<UINT>(TBBS_CHECKBOX));
    EXPECT_EQ(standard->GetButtonStyle(0) & TBBS_CHECKBOX, 0u);
    std::vector<UINT> ids;
    manager->GetButtonIDs(ids);
    EXPECT_EQ(ids, (std::vector<UINT>{ID_FILE_HELLO, ID_VIEW_OTHER, ID_TOOL_DRAW, ID_EDIT_THING, ID_TOOL_DRAW}));
    // An id already defined is refused.
    EXPECT_FALSE(manager->DefineDefaultToolBar(kStandardBar, "Again", 2, kGraphicsButtons));

    // The second bar lies beside the first, in the same row.
    const QRect a = frame->Dock(kStandardBar)->geometry();
    const QRect b = frame->Dock(kGraphicsBar)->geometry();
    EXPECT_EQ(a.top(), b.top());
    EXPECT_LE(a.right(), b.left());

    // A button sends its command to the frame.
    auto* bar = qobject_cast<QToolBar*>(standard->GetDockWidget()->widget());
    ASSERT_NE(bar, nullptr);
    bar->actions().at(3)->trigger();
    EXPECT_EQ(frame->draws, 1);

    // Cool look with the gripper, then without it.
    EXPECT_TRUE(standard->HasGripper());
    EXPECT_EQ(standard->GetExBarStyle(), static_cast<DWORD>(CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER));
    manager->EnableCoolLook(TRUE, CBRS_EX_COOLBORDERS);
    EXPECT_FALSE(standard->HasGripper());
    EXPECT_FALSE(manager->ToolBarFromID(kGraphicsBar)->HasGripper());

    // The defaults come back after the user moved and hid the bars.
    frame->FloatControlBar(standard, CPoint(10, 10));
    frame->ShowControlBar(manager->ToolBarFromID(kGraphicsBar), FALSE, FALSE);
    manager->SetDefaultDockState();
    frame->Settle();
    ExpectPlace(frame, {kStandardBar, false, Qt::TopDockWidgetArea, true, {}}, "defaults");
    ExpectPlace(frame, {kGraphicsBar, false, Qt::TopDockWidgetArea, true, {}}, "defaults");
    const QRect a2 = frame->Dock(kStandardBar)->geometry();
    const QRect b2 = frame->Dock(kGraphicsBar)->geometry();
    EXPECT_EQ(a2.top(), b2.top());
    EXPECT_LE(a2.right(), b2.left());
    frame->DestroyWindow();
}

TEST(ToolkitBars, MenuBarShowsTheFramesMenuAndSendsItsCommands)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    SECMenuBar menuBar;
    ASSERT_TRUE(menuBar.CreateEx(frame));
    EXPECT_EQ(menuBar.GetMenuItemCount(), 0);
    ASSERT_TRUE(menuBar.LoadMenu(IDR_MAINFRAME));
    EXPECT_FALSE(menuBar.LoadMenu(9999));
    ASSERT_EQ(menuBar.GetMenuItemCount(), 2);
    EXPECT_FALSE(frame->Main()->menuBar()->isVisibleTo(frame->Main())) << "the bar replaces the frame's menu bar";
    EXPECT_EQ(frame->Main()->dockWidgetArea(menuBar.GetDockWidget()), Qt::TopDockWidgetArea);
    QMenu* file = menuBar.GetMenuBarWidget()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    file->actions().at(0)->trigger();
    EXPECT_EQ(frame->hellos, 1);
    // Opening a pop-up updates its items: nobody handles "Thing", so it is disabled.
    QMenu* edit = menuBar.GetMenuBarWidget()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    edit->actions().at(0)->setEnabled(true);
    emit edit->aboutToShow();
    EXPECT_FALSE(edit->actions().at(0)->isEnabled());
    frame->ShowControlBar(&menuBar, FALSE, FALSE);
    EXPECT_TRUE(menuBar.GetDockWidget()->isHidden());
    frame->DestroyWindow();
}

TEST(ToolkitBars, StatusBarPanesTakeTheirWidthsAndStyles)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    SECStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_WIDE, ID_INDICATOR_OFF};
    ASSERT_TRUE(status.SetIndicators(panes, 3));
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    status.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, static_cast<UINT>(ID_INDICATOR_WIDE));
    const QList<QLabel*> labels = status.GetWidget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_GE(width, labels[1]->fontMetrics().horizontalAdvance(QStringLiteral("OVERWRITE")))
        << "an indicator is as wide as its string";
    status.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(style & SBPS_STRETCH, static_cast<UINT>(SBPS_STRETCH));

    status.SetPaneInfo(2, ID_INDICATOR_OFF, SBPS_NORMAL, 120);
    status.SetPaneText(2, "ready");
    status.GetPaneInfo(2, id, style, width);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(labels[2]->minimumWidth(), 120);
    EXPECT_EQ(labels[2]->text(), QStringLiteral("ready"));
    status.SetPaneInfo(2, ID_INDICATOR_OFF, SBPS_DISABLED, 120);
    EXPECT_TRUE(labels[2]->text().isEmpty()) << "a disabled pane shows no text";
    EXPECT_STREQ(status.GetPaneText(2), "ready");
    frame->DestroyWindow();
}

// A bar that makes its content in OnCreate, or refuses to be made.
class CEditBar : public SECControlBar {
public:
    bool refuse = false;
    CEdit m_edit;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT)
    {
        if (refuse)
            return -1;
        return m_edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), this, 101) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEditBar, SECControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(ToolkitBars, ControlBarContentMadeInOnCreateFillsTheBar)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    CEditBar bar;
    ASSERT_TRUE(bar.Create(frame, "Output", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xF31, 59472));
    EXPECT_EQ(bar.GetExBarStyle(), 0xF31u);
    EXPECT_EQ(bar.GetDockWidget()->widget(), bar.m_edit.GetWidget());
    EXPECT_EQ(frame->GetControlBar(59472), &bar);
    frame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 1.0f, 130);
    EXPECT_EQ(frame->Main()->dockWidgetArea(bar.GetDockWidget()), Qt::BottomDockWidgetArea);

    CEditBar refused;
    refused.refuse = true;
    EXPECT_FALSE(refused.Create(frame, "No", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0, 59473));
    EXPECT_EQ(refused.GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->GetControlBar(59473), nullptr);
    frame->DestroyWindow();
}

TEST(ToolkitMdi, WorkbookShowsWorksheetsAsTabsUntilTheModeIsOff)
{
    auto* book = new SECWorkbook;
    ASSERT_TRUE(book->LoadFrame(IDR_MAINFRAME));
    EXPECT_TRUE(book->IsKindOf(RUNTIME_CLASS(SECMDIFrameWnd)));
    QMdiArea* area = book->GetMdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    auto* sheet = new SECWorksheet;
    ASSERT_TRUE(sheet->LoadFrame(IDR_MAINFRAME, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, book));
    EXPECT_TRUE(sheet->IsKindOf(RUNTIME_CLASS(SECMDIChildWnd)));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(book->MDIGetActive(), sheet);
    book->SetWorkbookMode(FALSE);
    EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    EXPECT_FALSE(book->GetWorkbookMode());
    book->DestroyWindow();
}

} // namespace
