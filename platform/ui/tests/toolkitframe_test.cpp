// The toolkit's frames and bars: the toolbar manager defines toolbars with
// tips, button styles and the cool look; the workspace manager saves the
// bars' layout in the registry and a new frame built the same way gets it
// back; an unreadable layout changes nothing; toolbar buttons show their
// images from a TOOLBAR resource; the menu bar, the status bar's panes (and
// the custom status bar's colours, bitmaps and progress), bars whose content
// is made in OnCreate, the workbook's tabs and the toolkit's MDI template.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/cdockstate.h>
#include <toolkit/sec3dtabcontrol.h>
#include <toolkit/sec3dtabwnd.h>
#include <toolkit/seccontrolbar.h>
#include <toolkit/secdialogbar.h>
#include <toolkit/secframewnd.h>
#include <toolkit/secmdiframewnd.h>
#include <toolkit/secmenubar.h>
#include <toolkit/seccustomstatusbar.h>
#include <toolkit/secmultidoctemplate.h>
#include <toolkit/secstatusbar.h>
#include <toolkit/sectoolbarmanager.h>
#include <toolkit/secworkspacemanager.h>
#include <win/registry.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Tests find the bars through GetControlBar with these ids, and BarPlace carries the same ids, so
// no two bars of one frame may share one. Traces print them in decimal: 0xE800 appears as 59392
// and 0xE805 as 59397.
constexpr UINT kStandardBar = 0xE800;
constexpr UINT kGraphicsBar = 0xE805;
constexpr UINT kResourceBar = 3875;

// The separator takes an index of its own, so in the standard bar ID_VIEW_OTHER is button 2 and
// ID_TOOL_DRAW button 3. The tests use these numbers directly, and the lengths 4 and 2 are passed
// by hand to DefineDefaultToolBar, so a change to either array has to be followed there.
const UINT kStandardButtons[] = {ID_FILE_HELLO, ID_SEPARATOR, ID_VIEW_OTHER, ID_TOOL_DRAW};
const UINT kGraphicsButtons[] = {ID_EDIT_THING, ID_TOOL_DRAW};

// Buttons without an entry keep the plain style: the manager test expects TBBS_CHECKBOX on button
// 2 of the standard bar and not on button 0.
BEGIN_BUTTON_MAP(kButtonMap)
    STD_BUTTON(ID_VIEW_OTHER, TBBS_CHECKBOX)
END_BUTTON_MAP()

// A frame as the programs build theirs: two default toolbars through the
// manager (the second beside the first) and a dialog bar docked on the left.
class CToolkitFrame : public SECFrameWnd {
public:
    // The frame owns its manager from construction to destruction, so Build can use it without a
    // check. The tests make the frame with new and end it with DestroyWindow, never with delete.
    CToolkitFrame() { m_pControlBarManager = new SECToolBarManager(this); }
    ~CToolkitFrame() override { delete m_pControlBarManager; }

    SECDialogBar m_resourceBar;
    // Raised by the two command handlers below. A test reads them to see that a command from a
    // button or a menu item reached the frame, and reached it once.
    int hellos = 0;
    int draws = 0;

    // Returns FALSE at the first step that fails, so callers wrap it in ASSERT_TRUE and use the
    // bars only afterwards. The restore test builds two frames with it and relies on both starting
    // from the same layout.
    BOOL Build()
    {
        if (!Create(nullptr, "toolkit frame"))
            return FALSE;
        // A fixed size, so that the row and edge checks on the docks don't depend on a default
        // window size.
        GetWidget()->resize(800, 600);
        EnableDocking(CBRS_ALIGN_ANY);
        SECToolBarManager* manager = m_pControlBarManager;
        // Images and button map are handed over before the bars are defined, so that both are
        // there when the manager makes the buttons.
        manager->LoadToolBarResource(IDR_TOOLS);
        manager->SetButtonMap(kButtonMap);
        // The last argument of the second call names the bar to lie beside, so the standard bar
        // has to be defined first. The || also stops at a failed first call and leaves the second
        // bar undefined.
        if (!manager->DefineDefaultToolBar(kStandardBar, "Standard", 4, kStandardButtons, CBRS_ALIGN_ANY,
                                           AFX_IDW_DOCKBAR_TOP) ||
            !manager->DefineDefaultToolBar(kGraphicsBar, "Graphics", 2, kGraphicsButtons, CBRS_ALIGN_ANY,
                                           AFX_IDW_DOCKBAR_TOP, kStandardBar))
            return FALSE;
        manager->EnableCoolLook(TRUE, CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER);
        // This bar is made by the frame itself and not by the manager. That is why GetToolBarCount
        // gives 2 although the frame has three bars, and why docking is enabled for it separately.
        if (!m_resourceBar.Create(this, IDD_BAR_TWO, CBRS_LEFT, CBRS_EX_STDCONTEXTMENU, kResourceBar))
            return FALSE;
        m_resourceBar.EnableDocking(CBRS_ALIGN_ANY);
        // The 0 after the edge is the position along it, as the swapped-order case below shows:
        // there the bar docked with 0 comes before the one docked with 1.
        DockControlBarEx(&m_resourceBar, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 180);
        ShowWindow(SW_SHOW);
        Settle();
        return TRUE;
    }

    QMainWindow* Main() const { return GetMainWindow(); }
    // Null when the frame has no bar with this id. ExpectPlace checks for that, while the geometry
    // comparisons dereference the result at once and so may only ask for bars that exist.
    QDockWidget* Dock(UINT nID) { return GetControlBar(nID) ? GetControlBar(nID)->GetDockWidget() : nullptr; }
    // Call this after a change to the bars and before reading a geometry or grabbing a picture.
    // Pending events are handled first, then the main window's layout is computed at once instead
    // of at some later event.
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

// The menu bar test expects an item that no handler serves to be disabled when its pop-up opens,
// so a further entry here can change that test's result.
BEGIN_MESSAGE_MAP(CToolkitFrame, SECFrameWnd)
    ON_COMMAND(ID_FILE_HELLO, OnHello)
    ON_COMMAND(ID_TOOL_DRAW, OnDraw)
END_MESSAGE_MAP()

// Where one bar is: its edge (or floating at a point) and whether it shows.
struct BarPlace {
    UINT id;
    bool floating;
    // Compared only for a docked bar. The floating cases fill in NoDockWidgetArea, which
    // ExpectPlace doesn't look at.
    Qt::DockWidgetArea area;
    bool visible;
    // Compared only for a floating bar, so docked cases leave it empty.
    QPoint floatAt;
};

// The function returns void because ASSERT_NE leaves by a plain return. A missing dock therefore
// ends only this helper: the test records the failure and goes on with its next check.
void ExpectPlace(CToolkitFrame* frame, const BarPlace& want, const std::string& what)
{
    SCOPED_TRACE(what + ", bar " + std::to_string(want.id));
    QDockWidget* dock = frame->Dock(want.id);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->isFloating(), want.floating);
    // isHidden() tells whether the dock itself was hidden, while isVisible() would also depend on
    // the main window being on the screen. A hidden bar can so be told from one whose frame isn't
    // shown.
    EXPECT_EQ(!dock->isHidden(), want.visible);
    // A floating dock is a window of its own, so its position can be compared exactly with the
    // point it was floated to. For a docked one the pixels depend on the layout, and only the edge
    // is compared.
    if (want.floating)
        EXPECT_EQ(dock->pos(), want.floatAt);
    else
        EXPECT_EQ(frame->Main()->dockWidgetArea(dock), want.area);
}

// Keeps the test's registry section out of the way of the other tests.
struct WorkspaceKey {
    explicit WorkspaceKey(const char* key) : name(key) {}
    // Runs when the scope ends, also after a failed ASSERT has left the test early. The whole tree
    // goes, so sections below the key, such as "Broken\Default-Layout", are removed with it.
    ~WorkspaceKey() { RegDeleteTreeA(HKEY_CURRENT_USER, AfxProfileSectionPath(name.c_str())); }
    std::string name;
};

// Each case takes one frame through change and save, destroys it, and checks that a second frame
// with a second workspace manager ends up in the same layout. The two share nothing but the
// registry section, so what comes back must have been stored there.
TEST(ToolkitWorkspace, SavedLayoutIsRestoredByANewFrameBuiltTheSameWay)
{
    struct Case {
        const char* name;
        // Applied to the first frame only. The second one has to reach the expected places through
        // the saved layout alone.
        std::function<void(CToolkitFrame*)> change;
        std::vector<BarPlace> expected;
        // Bars docked along the same edge in this order (left to right or top to bottom).
        std::vector<UINT> order;
    };
    const std::vector<Case> cases = {
        {"moved, hidden and floating",
         [](CToolkitFrame* f) {
             f->DockControlBar(f->GetControlBar(kGraphicsBar), AFX_IDW_DOCKBAR_BOTTOM);
             // The hidden bar is still expected at the top edge below: hiding a bar doesn't undock
             // it, and the saved layout keeps both facts.
             f->ShowControlBar(f->GetControlBar(kStandardBar), FALSE, FALSE);
             f->FloatControlBar(&f->m_resourceBar, CPoint(300, 250));
         },
         {{kStandardBar, false, Qt::TopDockWidgetArea, false, {}},
          {kGraphicsBar, false, Qt::BottomDockWidgetArea, true, {}},
          {kResourceBar, true, Qt::NoDockWidgetArea, true, QPoint(300, 250)}},
         {}},
        {"order along the edge swapped, dialog bar on the right",
         [](CToolkitFrame* f) {
             // Graphics goes to position 0 and standard to position 1 of the same row, the reverse
             // of what Build makes. The order list of this case, graphics before standard, checks
             // just that.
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
        // Made anew for each case and declared before the frames and managers. The section is thus
        // deleted after the managers are gone, and the next case again begins with nothing saved.
        WorkspaceKey key("Settings");
        auto* first = new CToolkitFrame;
        ASSERT_TRUE(first->Build());
        SECWorkspaceManager firstWorkspace;
        // FALSE only means that there was no layout to restore. The call still ties the manager to
        // the frame and the section, which SaveWorkspace needs below, as this manager was
        // constructed without a frame.
        EXPECT_FALSE(firstWorkspace.InitRegistryMode("Settings", first)) << "nothing saved yet";
        c.change(first);
        first->Settle();
        ASSERT_TRUE(firstWorkspace.SaveWorkspace());
        // The first frame goes before the second is built, so the bars of the two frames never
        // exist side by side. The pointer isn't used after this.
        first->DestroyWindow();

        auto* second = new CToolkitFrame;
        ASSERT_TRUE(second->Build());
        // Built the same way, the new frame starts from the defaults...
        ExpectPlace(second, {kResourceBar, false, Qt::LeftDockWidgetArea, true, {}}, "before");
        SECWorkspaceManager workspace;
        // InitRegistryMode itself applies the stored layout; no OpenWorkspace call follows. It has
        // to come after Build, because a layout can only place bars that already exist.
        EXPECT_TRUE(workspace.InitRegistryMode("Settings", second));
        second->Settle();
        // ...and takes the saved layout.
        for (const BarPlace& place : c.expected)
            ExpectPlace(second, place, "restored");
        // Compares each bar with the one before it, so it starts at 1: two ids give one
        // comparison, and the empty list of the first case gives none.
        for (std::size_t i = 1; i < c.order.size(); ++i) {
            const QRect a = second->Dock(c.order[i - 1])->geometry();
            const QRect b = second->Dock(c.order[i])->geometry();
            EXPECT_EQ(a.top(), b.top()) << "one row";
            // QRect::right() is left + width - 1. A dock at 0 that is 100 wide has right 99, and a
            // neighbour starting at 100 passes; overlapping docks or docks in the wrong order
            // fail.
            EXPECT_LE(a.right(), b.left()) << "bar " << c.order[i - 1] << " before bar " << c.order[i];
        }
        second->DestroyWindow();
    }
}

// Covers three kinds of layout that don't fit: none stored, bytes that can't be read, and a
// readable one that names bars the frame lacks. The first two are refused as a whole, the third is
// applied as far as it fits.
TEST(ToolkitWorkspace, UnreadableOrMissingLayoutLeavesTheBarsWhereTheyAre)
{
    WorkspaceKey key("Broken");
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    // Moves one bar away from its default place first. A refused load that put the bars back to
    // their defaults would otherwise look the same as one that left them alone.
    frame->FloatControlBar(frame->GetControlBar(kGraphicsBar), CPoint(40, 60));
    frame->Settle();
    SECWorkspaceManager workspace(frame);
    EXPECT_FALSE(workspace.InitRegistryMode("Broken"));
    EXPECT_FALSE(workspace.OpenWorkspace("Never Saved"));

    // A layout value whose bytes are not a layout: refused, nothing moves.
    HKEY hkey = nullptr;
    // The section lies below "Broken", so the clean-up of the key declared at the top of the test
    // removes it too.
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
    // Taken while the frame still lives and used after it is gone: the state holds its own record
    // of the bars and doesn't need the frame it came from.
    frame->GetDockState(state);
    ASSERT_FALSE(state.IsEmpty());
    frame->DestroyWindow();
    // Build is left out on purpose, as it would make all three bars. This frame gets the graphics
    // bar only, while the state also names the standard and the resource bar.
    auto* smaller = new CToolkitFrame;
    ASSERT_TRUE(smaller->Create(nullptr, "smaller"));
    smaller->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(smaller->m_pControlBarManager->DefineDefaultToolBar(kGraphicsBar, "Graphics", 2, kGraphicsButtons));
    smaller->ShowWindow(SW_SHOW);
    // TRUE although two of the three recorded bars have no counterpart here. The one that exists
    // is matched by its id and moves from its docked place to the recorded floating point.
    EXPECT_TRUE(smaller->SetDockState(state));
    smaller->Settle();
    ExpectPlace(smaller, {kGraphicsBar, true, Qt::NoDockWidgetArea, true, QPoint(40, 60)}, "smaller frame");
    smaller->DestroyWindow();
}

// Follows the bars from their definition through a click and a change of look back to their
// default places. The later steps build on the earlier ones, so their order matters.
TEST(ToolkitToolBars, ManagerDefinesButtonsTipsStylesPlacesAndLook)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    SECToolBarManager* manager = frame->m_pControlBarManager;
    EXPECT_EQ(manager->GetToolBarCount(), 2);
    SECToolBar* standard = manager->ToolBarFromID(kStandardBar);
    ASSERT_NE(standard, nullptr);
    // The cast only brings both pointers to the same type. The manager and the frame have to hand
    // out the same object, or changes made through one would not show in the other.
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
    // The ids come bar by bar in the order of definition. The separator is left out and repeats
    // are kept: three from the standard bar and two from the graphics bar make five, with
    // ID_TOOL_DRAW twice.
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
    // A separator is an action of the QToolBar as well, so index 3 here is the same button as
    // index 3 of kStandardButtons, ID_TOOL_DRAW.
    bar->actions().at(3)->trigger();
    EXPECT_EQ(frame->draws, 1);

    // Cool look with the gripper, then without it.
    EXPECT_TRUE(standard->HasGripper());
    EXPECT_EQ(standard->GetExBarStyle(), static_cast<DWORD>(CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER));
    // The new look applies to bars that already exist, and to each bar of the manager: both are
    // checked for the missing gripper.
    manager->EnableCoolLook(TRUE, CBRS_EX_COOLBORDERS);
    EXPECT_FALSE(standard->HasGripper());
    EXPECT_FALSE(manager->ToolBarFromID(kGraphicsBar)->HasGripper());

    // The defaults come back after the user moved and hid the bars.
    frame->FloatControlBar(standard, CPoint(10, 10));
    frame->ShowControlBar(manager->ToolBarFromID(kGraphicsBar), FALSE, FALSE);
    // One call has to undo two different changes, the floating of the standard bar and the hiding
    // of the graphics bar.
    manager->SetDefaultDockState();
    frame->Settle();
    ExpectPlace(frame, {kStandardBar, false, Qt::TopDockWidgetArea, true, {}}, "defaults");
    ExpectPlace(frame, {kGraphicsBar, false, Qt::TopDockWidgetArea, true, {}}, "defaults");
    // Read again after Settle: a and b above are copies from before the move and would pass
    // whatever happened since.
    const QRect a2 = frame->Dock(kStandardBar)->geometry();
    const QRect b2 = frame->Dock(kGraphicsBar)->geometry();
    EXPECT_EQ(a2.top(), b2.top());
    EXPECT_LE(a2.right(), b2.left());
    frame->DestroyWindow();
}

// How many pixels of each colour a picture has.
int PixelsOf(const QImage& image, QRgb colour)
{
    // Only exact matches count, so blended edge pixels are left out. The mask drops the alpha
    // byte: pixel() gives 0xFFFF0000 for red while kStripRed is 0xFF0000, and both become
    // 0xFF0000. A null image has no rows and gives 0.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// nIndex counts separators too, as the actions do, and has to be within range because at() doesn't
// accept anything else. The result is a null image when the dock doesn't hold a QToolBar or the
// action has no widget. grab() renders the button itself, so nothing that lies over it on the
// screen gets into the picture.
QImage ButtonPicture(CToolBar& bar, int nIndex)
{
    auto* toolBar = qobject_cast<QToolBar*>(bar.GetDockWidget()->widget());
    QWidget* button = toolBar ? toolBar->widgetForAction(toolBar->actions().at(nIndex)) : nullptr;
    return button ? button->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// Written as 0xRRGGBB without alpha, which PixelsOf ignores. The tests look for exactly these
// values, so they have to agree with the colours in the bitmap resource.
constexpr QRgb kStripRed = 0xFF0000;
constexpr QRgb kStripBlue = 0x0000FF;
constexpr QRgb kStripGreen = 0x00A000;
constexpr QRgb kFace = 0xC0C0C0;
// Compared exactly, 56 pixels, so an image that was scaled or cut off on its way to the button
// fails as well as a wrong one.
constexpr int kSquare = 8 * 7; // the coloured square of each image

TEST(ToolkitToolBars, ButtonsShowTheImagesOfTheirCommandsFromTheToolBarResource)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    // Build has already loaded IDR_TOOLS. The checks below still find its images, so a refused
    // load must leave the earlier ones in place.
    EXPECT_FALSE(frame->m_pControlBarManager->LoadToolBarResource(IDR_MAINFRAME)) << "a menu is no toolbar";
    // The buttons are in another order than the resource's: each has its command's image.
    struct Want {
        UINT bar;
        int index;
        QRgb colour; // 0: no image
    };
    // Index 1 of the standard bar is the separator and is left out. Button 0 of the graphics bar
    // is ID_EDIT_THING, which has no image in the resource, so none of the three colours may
    // appear on it.
    const Want wants[] = {
        {kStandardBar, 0, kStripRed}, {kStandardBar, 2, kStripBlue},  {kStandardBar, 3, kStripGreen},
        {kGraphicsBar, 0, 0},         {kGraphicsBar, 1, kStripGreen},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(testing::Message() << "bar " << w.bar << " button " << w.index);
        const QImage picture = ButtonPicture(*frame->m_pControlBarManager->ToolBarFromID(w.bar), w.index);
        ASSERT_FALSE(picture.isNull());
        // All three colours are counted on each button, so a piece of a neighbouring image shows
        // up as well as a wrong image. For a button without an image w.colour is 0, which equals
        // none of them, and each count has to be 0.
        for (const QRgb colour : {kStripRed, kStripBlue, kStripGreen})
            EXPECT_EQ(PixelsOf(picture, colour), colour == w.colour ? kSquare : 0) << std::hex << colour;
        EXPECT_EQ(PixelsOf(picture, kFace), 0) << "the light gray of the bitmap is the button face";
    }
    frame->DestroyWindow();
}

TEST(ToolkitToolBars, LoadToolBarMakesTheResourcesButtonsWithTheirImages)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
    // A refused load comes first; the bar has to take the right resource afterwards all the same.
    EXPECT_FALSE(bar.LoadToolBar(IDR_MAINFRAME));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TOOLS));
    frame->Settle();
    ASSERT_EQ(bar.GetCount(), 4);
    const UINT ids[] = {ID_FILE_HELLO, ID_SEPARATOR, ID_VIEW_OTHER, ID_TOOL_DRAW};
    // The image number counts images and not buttons. The separator uses none and reports -1, so
    // button 2 has image 1 and button 3 has image 2.
    const int images[] = {0, -1, 1, 2};
    const QRgb colours[] = {kStripRed, 0, kStripBlue, kStripGreen};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        UINT id = 0;
        UINT style = 0;
        int image = 0;
        bar.GetButtonInfo(i, id, style, image);
        EXPECT_EQ(id, ids[i]);
        EXPECT_EQ(image, images[i]);
        // The separator's entry is 0, and it has no picture to compare.
        if (colours[i]) {
            EXPECT_EQ(PixelsOf(ButtonPicture(bar, i), colours[i]), kSquare);
        }
    }
    // Another image for a button, then none.
    bar.SetButtonInfo(0, ID_FILE_HELLO, TBBS_BUTTON, 2);
    // Image 2 is the green one, the picture ID_TOOL_DRAW had above. The command stays
    // ID_FILE_HELLO: an image set by number no longer follows the command. The second count makes
    // sure that the red one is gone and not just painted over in part.
    EXPECT_EQ(PixelsOf(ButtonPicture(bar, 0), kStripGreen), kSquare);
    EXPECT_EQ(PixelsOf(ButtonPicture(bar, 0), kStripRed), 0);
    bar.SetButtonInfo(0, ID_FILE_HELLO, TBBS_BUTTON, -1);
    EXPECT_EQ(PixelsOf(ButtonPicture(bar, 0), kStripGreen), 0);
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
    // An unknown id is refused and the menu loaded before stays, which the count of 2 on the next
    // line confirms.
    EXPECT_FALSE(menuBar.LoadMenu(9999));
    ASSERT_EQ(menuBar.GetMenuItemCount(), 2);
    // isVisibleTo() asks whether the menu bar would show if the main window did, so the answer
    // doesn't depend on the window being on the screen.
    EXPECT_FALSE(frame->Main()->menuBar()->isVisibleTo(frame->Main())) << "the bar replaces the frame's menu bar";
    EXPECT_EQ(frame->Main()->dockWidgetArea(menuBar.GetDockWidget()), Qt::TopDockWidgetArea);
    QMenu* file = menuBar.GetMenuBarWidget()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    file->actions().at(0)->trigger();
    EXPECT_EQ(frame->hellos, 1);
    // Opening a pop-up updates its items: nobody handles "Thing", so it is disabled.
    QMenu* edit = menuBar.GetMenuBarWidget()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    // Enabled by hand first, so that the disabled state found below can only come from the update.
    edit->actions().at(0)->setEnabled(true);
    // The signal is sent directly: it runs the same update as opening the pop-up, without a menu
    // on the screen waiting for input.
    emit edit->aboutToShow();
    EXPECT_FALSE(edit->actions().at(0)->isEnabled());
    frame->ShowControlBar(&menuBar, FALSE, FALSE);
    EXPECT_TRUE(menuBar.GetDockWidget()->isHidden());
    frame->DestroyWindow();
}

// The pane numbers and the positions in the labels list are used side by side, which works because
// each pane is one QLabel and the labels are made in pane order.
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
    // The width is measured with the label's own font, since a fixed number of pixels would hold
    // for one font only. It is a lower bound because a pane may add some room around its text.
    EXPECT_GE(width, labels[1]->fontMetrics().horizontalAdvance(QStringLiteral("OVERWRITE")))
        << "an indicator is as wide as its string";
    status.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(style & SBPS_STRETCH, static_cast<UINT>(SBPS_STRETCH));

    status.SetPaneInfo(2, ID_INDICATOR_OFF, SBPS_NORMAL, 120);
    status.SetPaneText(2, "ready");
    status.GetPaneInfo(2, id, style, width);
    EXPECT_EQ(width, 120);
    // The width is set as a minimum on the label, so the pane can't shrink below 120.
    EXPECT_EQ(labels[2]->minimumWidth(), 120);
    EXPECT_EQ(labels[2]->text(), QStringLiteral("ready"));
    status.SetPaneInfo(2, ID_INDICATOR_OFF, SBPS_DISABLED, 120);
    EXPECT_TRUE(labels[2]->text().isEmpty()) << "a disabled pane shows no text";
    // Disabling takes the text off the label only. The bar keeps it and still returns it.
    EXPECT_STREQ(status.GetPaneText(2), "ready");
    frame->DestroyWindow();
}

TEST(ToolkitBars, CustomStatusBarPanesTakeAlignmentColoursBitmapsAndProgress)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    SECCustomStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_WIDE, ID_INDICATOR_OFF};
    ASSERT_TRUE(status.SetIndicators(panes, 3));
    // Direct children only: one label per pane is wanted, and a label inside a pane would shift
    // the numbers used below.
    const QList<QLabel*> labels = status.GetWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 3);

    // Text, alignment and colours: only what the mask names changes.
    SECPaneInfoEx info;
    // The mask decides which fields SetPaneInfoEx reads. The width set below is filled in without
    // its flag, and the check at the end of this block finds that 999 never reached the pane.
    info.m_nMask = SBP_TEXT | SBP_TEXT_ALIGN | SBP_FOREGROUND | SBP_BACKGROUND;
    info.m_strText = "busy";
    info.m_nTextAlign = DT_CENTER;
    info.m_crTextForeground = RGB(255, 255, 0);
    info.m_crTextBackground = RGB(0, 0, 255);
    info.m_cxWidth = 999; // not in the mask
    ASSERT_TRUE(status.SetPaneInfoEx(1, &info));
    // With three panes the last index is 2, so 3 is the first one to be refused.
    EXPECT_FALSE(status.SetPaneInfoEx(3, &info));
    frame->Settle();
    EXPECT_EQ(labels[1]->text(), QStringLiteral("busy"));
    EXPECT_EQ(labels[1]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QImage pane = labels[1]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // More than half and not all of it, as the text covers some of the background. For the text
    // one pixel of pure yellow is enough, because its smoothed edges are blends of the two
    // colours.
    EXPECT_GT(PixelsOf(pane, kStripBlue), pane.width() * pane.height() / 2) << "the background";
    EXPECT_GT(PixelsOf(pane, 0xFFFF00), 0) << "the text";
    SECPaneInfoEx got;
    ASSERT_TRUE(status.GetPaneInfoEx(1, &got));
    EXPECT_STREQ(got.m_strText, "busy");
    EXPECT_EQ(got.m_crTextBackground, RGB(0, 0, 255));
    EXPECT_NE(got.m_cxWidth, 999);

    // A bitmap before the text; the text still changes with SetPaneText.
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDB_IMAGES16));
    SECPaneInfoEx picture;
    picture.m_nMask = SBP_BITMAP | SBP_WIDTH;
    picture.m_pBitmap = &strip;
    picture.m_cxWidth = 120;
    ASSERT_TRUE(status.SetPaneInfoEx(2, &picture));
    // The mask above has no SBP_TEXT, so the text is set apart from the bitmap and must not push
    // it out.
    status.SetPaneText(2, "ok");
    frame->Settle();
    const QImage withBitmap = labels[2]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(PixelsOf(withBitmap, kStripRed), 0) << "the strip's first image is red";
    EXPECT_EQ(labels[2]->text(), QStringLiteral("ok"));
    EXPECT_GT(labels[2]->contentsMargins().left(), 48) << "the text starts after the bitmap";

    // Progress over the message pane, kept inside its range.
    EXPECT_FALSE(status.SetPaneProgress(0, 10)) << "no progress bar yet";
    // The upper end of the range is 200 and the lower end 0. Values outside are moved to the
    // nearer end: 500 reads back as 200 and -5 as 0.
    ASSERT_TRUE(status.EnablePaneProgressBar(0, 200));
    auto* progress = labels[0]->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(status.SetPaneProgress(0, 50));
    EXPECT_EQ(progress->value(), 50);
    EXPECT_EQ(status.GetPaneProgress(0), 50);
    status.SetPaneProgress(0, 500);
    EXPECT_EQ(status.GetPaneProgress(0), 200);
    status.SetPaneProgress(0, -5);
    EXPECT_EQ(status.GetPaneProgress(0), 0);
    // A value other than 0 comes first, or the reset after it would prove nothing.
    status.SetPaneProgress(0, 80);
    EXPECT_TRUE(status.ResetPaneProgress(0));
    EXPECT_EQ(status.GetPaneProgress(0), 0);
    EXPECT_TRUE(status.DisablePaneProgressBar(0));
    EXPECT_FALSE(status.IsPaneProgressBarEnabled(0));
    // No events are handled in between, so the progress bar has to leave the label during the call
    // itself and not at a later deletion.
    EXPECT_EQ(labels[0]->findChild<QProgressBar*>(), nullptr);

    // New indicators are new panes: nothing of the old ones is left over.
    ASSERT_TRUE(status.EnablePaneProgressBar(1, 10));
    // The labels list above belongs to the old panes and must not be used from here on. Pane 1 had
    // a blue background and a progress bar, and both have to be gone although the new pane has the
    // same id.
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    ASSERT_TRUE(status.GetPaneInfoEx(1, &got));
    EXPECT_EQ(got.m_crTextBackground, SEC_DEFAULT_COLOR);
    EXPECT_FALSE(status.IsPaneProgressBarEnabled(1));
    EXPECT_FALSE(status.SetPaneProgress(1, 5));
    frame->DestroyWindow();
}

// A bar that makes its content in OnCreate, or refuses to be made.
class CEditBar : public SECControlBar {
public:
    // Has to be set before Create, because OnCreate runs inside that call.
    bool refuse = false;
    CEdit m_edit;

protected:
    // The return value decides over the bar: -1 makes Create fail, 0 lets it go on. The edit gets
    // the bar as its parent, which makes it the bar's content, and if the edit can't be made the
    // bar isn't made either.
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
    // The bar's one child becomes the content of the dock directly, in place of the small
    // rectangle it was created with.
    EXPECT_EQ(bar.GetDockWidget()->widget(), bar.m_edit.GetWidget());
    EXPECT_EQ(frame->GetControlBar(59472), &bar);
    frame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 1.0f, 130);
    EXPECT_EQ(frame->Main()->dockWidgetArea(bar.GetDockWidget()), Qt::BottomDockWidgetArea);

    CEditBar refused;
    refused.refuse = true;
    // A refused bar must leave nothing behind: it has no window, and the frame doesn't list its
    // id.
    EXPECT_FALSE(refused.Create(frame, "No", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0, 59473));
    EXPECT_EQ(refused.GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->GetControlBar(59473), nullptr);
    frame->DestroyWindow();
}

// The bar's close button hides it with its content, which the frame shows
// again as it was.
TEST(ToolkitBars, ClosingABarHidesItAndShowControlBarBringsItBack)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    frame->Main()->show();
    CEditBar bar;
    ASSERT_TRUE(bar.Create(frame, "Output", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xF31, 59474));
    // A mark to recognise the content by. If the edit were made anew when the bar is shown again,
    // the text would be lost.
    bar.m_edit.SetWindowText("kept");
    ASSERT_TRUE(bar.IsWindowVisible());
    bar.GetDockWidget()->close();
    // Lets whatever the close has posted take effect before the handles are looked at, so a
    // destruction that comes a little later would be noticed as well.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(bar.GetSafeHwnd(), nullptr);
    EXPECT_NE(bar.m_edit.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(bar.IsWindowVisible());
    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(bar.IsWindowVisible());
    CString strText;
    bar.m_edit.GetWindowText(strText);
    EXPECT_EQ(strText, "kept");
    frame->DestroyWindow();
}

// A custom status bar's pane holds a control that fills it.
TEST(ToolkitBars, CustomStatusBarPaneHoldsAControl)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    SECCustomStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_WIDE};
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    status.SetPaneInfo(1, ID_INDICATOR_WIDE, SBPS_NOBORDERS, 80);
    CEdit edit;
    // Created as a child of the status bar and only 10 wide. Both change below: SetPaneControl
    // moves it into the pane's label, and its width then comes from the pane.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &status, 77));
    ASSERT_TRUE(status.SetPaneControl(1, &edit));
    // Two panes, so index 2 is refused. The edit stays in pane 1, as the parent check below shows.
    EXPECT_FALSE(status.SetPaneControl(2, &edit));
    frame->ShowWindow(SW_SHOW);
    frame->Settle();
    const QList<QLabel*> labels = status.GetWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(edit.GetWidget()->parentWidget(), labels[1]);
    // The pane is 80 wide, and two pixels are allowed for what the pane keeps for itself.
    EXPECT_GE(edit.GetWidget()->width(), 78) << "the control fills its pane";
    edit.SetWindowText("150%");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "150%");
    frame->DestroyWindow();
}

// A bar's own caption window while docked; the toolkit's while floating.
TEST(ToolkitBars, ControlBarShowsItsOwnCaptionWhileDocked)
{
    auto* frame = new CToolkitFrame;
    ASSERT_TRUE(frame->Build());
    CEditBar bar;
    ASSERT_TRUE(bar.Create(frame, "Pane", WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0, 59474));
    frame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 200);
    CWnd caption;
    ASSERT_TRUE(caption.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &bar, 1));
    // The window is a child of the bar and becomes the title bar widget of its dock. It must not
    // be taken for the bar's content, although it is created the same way as the edit in OnCreate.
    bar.SetCaptionWnd(&caption);
    QDockWidget* dock = bar.GetDockWidget();
    // A bar's window text is its title, docked or not.
    CString title;
    bar.GetWindowText(title);
    EXPECT_STREQ(title, "Pane");
    bar.SetWindowText("Renamed");
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Renamed"));
    EXPECT_EQ(dock->titleBarWidget(), caption.GetWidget());
    // The bar lies on the left edge, so it runs vertically and its caption goes across the top. At
    // the bottom edge, further down, both answers turn round.
    EXPECT_FALSE(bar.IsDockedHorizontally());
    EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetVerticalTitleBar);
    dock->setFloating(true);
    EXPECT_EQ(dock->titleBarWidget(), nullptr) << "floating: the toolkit's caption";
    // Docking again has to bring the same caption window back, so the bar must remember it while
    // the dock floats without it.
    dock->setFloating(false);
    EXPECT_EQ(dock->titleBarWidget(), caption.GetWidget());
    frame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 1.0f, 120);
    EXPECT_TRUE(bar.IsDockedHorizontally());
    EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetVerticalTitleBar) << "along the bar's side";
    frame->DestroyWindow();
}

// A bitmap button shows the picture of its state.
TEST(ToolkitBars, BitmapButtonShowsThePictureOfItsState)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CBitmapButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 40), &parent, 5));
    EXPECT_EQ(button.GetShownBitmap(), nullptr);
    EXPECT_FALSE(button.LoadBitmaps(9999));
    // The ids are for the normal, the held-down and the focused picture. No disabled one is given,
    // which the check after EnableWindow relies on.
    ASSERT_TRUE(button.LoadBitmaps(IDB_IMAGES16, IDB_IMAGES32, IDR_TOOLS));
    button.SizeToContent();
    // The button was created 40 by 40; its size now has to come from the normal picture.
    EXPECT_EQ(button.GetWidget()->size(), button.m_bitmap.GetQPixmap()->size());
    EXPECT_EQ(button.GetShownBitmap(), &button.m_bitmap);
    auto* qbutton = qobject_cast<QAbstractButton*>(button.GetWidget());
    qbutton->setDown(true);
    EXPECT_EQ(button.GetShownBitmap(), &button.m_bitmapSel);
    // Released before the button is disabled, so that the next check sees the disabled state
    // alone.
    qbutton->setDown(false);
    button.EnableWindow(FALSE);
    EXPECT_EQ(button.GetShownBitmap(), &button.m_bitmap) << "no disabled picture: the normal one";
    // Loads a new set while the button is still disabled. The fourth id is the disabled picture,
    // which is now shown without another change of state.
    ASSERT_TRUE(button.LoadBitmaps(IDB_IMAGES16, 0, 0, IDB_IMAGES32));
    EXPECT_EQ(button.GetShownBitmap(), &button.m_bitmapDisabled);
    // What it paints is the picture.
    const QImage shown = button.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = button.m_bitmapDisabled.GetQPixmap()->toImage().convertToFormat(QImage::Format_RGB32);
    // Comparing the painted button with the stored picture shows that painting uses what
    // GetShownBitmap reports.
    EXPECT_EQ(shown.pixel(2, 2), picture.pixel(2, 2));
    parent.DestroyWindow();
}

// An owner-drawn button paints through DrawItem: its rectangle, its id and
// the held-down state; the frame control is a button face, raised or pushed.
class CRecordingButton : public CButton {
public:
    // Each paint adds an entry. How many paints there are isn't fixed, so the test reads only the
    // last one.
    std::vector<UINT> m_states;
    CRect m_rcItem;
    UINT m_nID = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        m_states.push_back(lpDrawItemStruct->itemState);
        m_rcItem = lpDrawItemStruct->rcItem;
        m_nID = lpDrawItemStruct->CtlID;
        CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
        // The pushed look isn't added by the caller: DrawItem has to turn the item state into the
        // frame control's flag itself.
        const UINT nPushed = (lpDrawItemStruct->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0;
        pDC->DrawFrameControl(&m_rcItem, DFC_BUTTON, DFCS_BUTTONPUSH | nPushed);
    }
};

TEST(ToolkitBars, OwnerDrawnButtonPaintsThroughDrawItem)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CRecordingButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 30, 20), &parent, 7));
    const QImage raised = button.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // An assertion that ends the test, because back() on an empty vector is undefined. The grab
    // before it makes the button paint at least once.
    ASSERT_FALSE(button.m_states.empty());
    EXPECT_EQ(button.m_states.back() & ODS_SELECTED, 0u);
    EXPECT_EQ(button.m_rcItem, CRect(0, 0, 30, 20));
    EXPECT_EQ(button.m_nID, 7u);
    // A COLORREF keeps red in its lowest byte and a QRgb in the third: RGB(255, 0, 0) is 0x0000FF,
    // qRgb(255, 0, 0) is 0xFFFF0000. Compared without this conversion, red and blue would change
    // places.
    const auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
    // The button is 30 by 20, so its last pixel is (29, 19). Raised, the light edge is at the top
    // left and the dark one at the bottom right; pushed, the dark colours move to the top left.
    EXPECT_EQ(raised.pixel(0, 0), rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(raised.pixel(29, 19), rgb(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(raised.pixel(15, 10), rgb(GetSysColor(COLOR_BTNFACE)));
    qobject_cast<QAbstractButton*>(button.GetWidget())->setDown(true);
    const QImage pushed = button.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(button.m_states.back() & ODS_SELECTED, 0u);
    EXPECT_EQ(pushed.pixel(0, 0), rgb(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(pushed.pixel(1, 1), rgb(GetSysColor(COLOR_BTNSHADOW)));
    // Other frame controls are not drawn.
    CDC dc;
    CRect rect(0, 0, 4, 4);
    EXPECT_FALSE(dc.DrawFrameControl(&rect, 1, 0));
    parent.DestroyWindow();
}

// A mapped bitmap has one colour replaced exactly; the others stay.
TEST(ToolkitBars, MappedBitmapReplacesOneColour)
{
    CBitmap plain;
    ASSERT_TRUE(plain.LoadBitmap(IDB_IMAGES16));
    const QImage before = plain.GetQPixmap()->toImage().convertToFormat(QImage::Format_RGB32);
    // The colour to replace is read from the bitmap itself, so at least pixel (0, 0) has to change
    // whatever the picture looks like.
    const QRgb from = before.pixel(0, 0);
    COLORMAP map{RGB(qRed(from), qGreen(from), qBlue(from)), RGB(1, 2, 3)};
    CBitmap mapped;
    ASSERT_TRUE(mapped.LoadMappedBitmap(IDB_IMAGES16, 0, &map, 1));
    const QImage after = mapped.GetQPixmap()->toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), before.size());
    int nReplaced = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == from) {
                EXPECT_EQ(after.pixel(x, y), qRgb(1, 2, 3));
                ++nReplaced;
            } else {
                EXPECT_EQ(after.pixel(x, y), before.pixel(x, y));
            }
        }
    EXPECT_GT(nReplaced, 0);
    EXPECT_LT(nReplaced, before.width() * before.height()) << "the picture has more than one colour";
    // Loading an id that doesn't exist fails with a colour map too.
    EXPECT_FALSE(mapped.LoadMappedBitmap(9999, 0, &map, 1));
}

// A tab window as a frame's client area: a page per tab, a derived window
// that may refuse a change, and the parent told of each activation.
class CTabParent : public CWnd {
public:
    // The tab index of each TCM_TABSEL message in the order of arrival, so the test can see both a
    // missing and a doubled notification.
    std::vector<int> m_selected;

protected:
    afx_msg LRESULT OnTabSel(WPARAM wParam, LPARAM)
    {
        m_selected.push_back(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTabParent, CWnd)
    ON_MESSAGE(TCM_TABSEL, OnTabSel)
END_MESSAGE_MAP()

class CRefusingTabWnd : public SEC3DTabWnd {
public:
    using SEC3DTabWnd::ActivateTab;
    bool m_bRefuse = false;
    // Clicks on the strip come through here as well, which is what lets a derived class refuse
    // them. Overriding this overload hides the one that takes an index only; the using declaration
    // above keeps ActivateTab(0) callable.
    void ActivateTab(CWnd* pWnd, int nIndex) override
    {
        // By now the strip has already moved to the clicked tab, so returning alone would leave it
        // apart from the page. Activating the current tab again moves it back. The call names the
        // base class, or it would end up here again without end. With no active tab there is
        // nothing to go back to.
        if (m_bRefuse) {
            int current = -1;
            if (GetActiveTab(current))
                SEC3DTabWnd::ActivateTab(GetPage(current), current);
            return;
        }
        SEC3DTabWnd::ActivateTab(pWnd, nIndex);
    }
};

TEST(ToolkitTabs, TabWindowShowsThePageOfTheActiveTabAndMayRefuseAChange)
{
    CTabParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CRefusingTabWnd tabs;
    ASSERT_TRUE(tabs.Create(&parent, CRect(0, 0, 300, 200), 100, TWS_TABS_ON_BOTTOM));
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 1));
    ASSERT_TRUE(second.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 2));
    EXPECT_EQ(tabs.AddTab(&first, "First"), 0);
    EXPECT_EQ(tabs.AddTab(&second, "Second"), 1);
    int active = -2;
    // Adding tabs activates none of them; the first activation has to be asked for.
    EXPECT_FALSE(tabs.GetActiveTab(active));
    tabs.ActivateTab(0);
    EXPECT_TRUE(tabs.GetActiveTab(active));
    EXPECT_EQ(active, 0);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
    // The page fills the area above the strip, which lies at the bottom.
    CRect page, strip;
    first.GetWindowRect(&page);
    tabs.GetTabControl()->GetWindowRect(&strip);
    // Both rectangles are in screen coordinates, and a CRect's bottom is the first line below it.
    // Equal values mean that page and strip touch without a gap or an overlap.
    EXPECT_EQ(page.bottom, strip.top);
    EXPECT_EQ(page.Width(), 300);

    // A click on the strip activates through ActivateTab.
    auto* bar = qobject_cast<QTabBar*>(tabs.GetTabControl()->GetWidget());
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_TRUE(tabs.GetActiveTab(active));
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(second.IsWindowVisible());
    EXPECT_FALSE(first.IsWindowVisible());
    // One message for the activation by code and one for the click, with nothing sent for the
    // adding of the tabs.
    EXPECT_EQ(parent.m_selected, (std::vector<int>{0, 1}));

    // Refused: the strip goes back to the tab that stays active.
    tabs.m_bRefuse = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_TRUE(tabs.GetActiveTab(active));
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(second.IsWindowVisible());

    // A disabled tab cannot be clicked.
    tabs.m_bRefuse = false;
    tabs.EnableTab(0, FALSE);
    EXPECT_FALSE(tabs.IsTabEnabled(0));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_TRUE(tabs.GetActiveTab(active));
    EXPECT_EQ(active, 1);
    parent.DestroyWindow();
}

// Pages, strip and stored labels are separate lists that have to lose the same entry. The test
// removes the last tab and then the first, the two ends where an index is most easily off by one.
TEST(ToolkitTabs, RemovingATabKeepsTheOthersPagesAndLabelsInStep)
{
    CTabParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    SEC3DTabWnd tabs;
    ASSERT_TRUE(tabs.Create(&parent, CRect(0, 0, 300, 200), 100, TWS_TABS_ON_TOP));
    CWnd pages[4];
    const char* const labels[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pages[i].CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 1 + i));
        EXPECT_EQ(tabs.AddTab(&pages[i], labels[i]), i);
    }
    auto* bar = qobject_cast<QTabBar*>(tabs.GetTabControl()->GetWidget());
    ASSERT_NE(bar, nullptr);
    tabs.ActivateTab(3);

    // The active last tab goes: the one before it is shown.
    EXPECT_TRUE(tabs.RemoveTab(3));
    int active = -1;
    EXPECT_TRUE(tabs.GetActiveTab(active));
    EXPECT_EQ(active, 2);
    EXPECT_TRUE(pages[2].IsWindowVisible());
    EXPECT_FALSE(pages[3].IsWindowVisible());
    // A tab before the active one goes: the same page stays active.
    EXPECT_TRUE(tabs.RemoveTab(0));
    // The active index falls from 2 to 1 because a tab before it went, while the page behind it is
    // still pages[2].
    EXPECT_TRUE(tabs.GetActiveTab(active));
    EXPECT_EQ(active, 1);
    EXPECT_EQ(tabs.GetPage(active), &pages[2]);
    ASSERT_EQ(tabs.GetTabCount(), 2);
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0).toStdString(), "B");
    EXPECT_EQ(bar->tabText(1).toStdString(), "C");
    EXPECT_EQ(tabs.GetTabControl()->GetTab(1).m_csFullLabel, "C");
    EXPECT_EQ(tabs.GetPage(0), &pages[1]);
    // Two tabs are left, so 2 is the first index past the end. Both calls are refused and change
    // nothing.
    EXPECT_FALSE(tabs.RemoveTab(2));
    EXPECT_FALSE(tabs.RemoveTab(-1));
    parent.DestroyWindow();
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
    // The book is passed as the parent, which puts the sheet into its MDI area and makes it the
    // active child.
    ASSERT_TRUE(sheet->LoadFrame(IDR_MAINFRAME, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, book));
    EXPECT_TRUE(sheet->IsKindOf(RUNTIME_CLASS(SECMDIChildWnd)));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(book->MDIGetActive(), sheet);
    // Only the way the area shows its children changes; the sheet was made while the tabs were on.
    book->SetWorkbookMode(FALSE);
    EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    EXPECT_FALSE(book->GetWorkbookMode());
    book->DestroyWindow();
}

// The template is given classes and not objects, so document and view need DECLARE_DYNCREATE to be
// made through their runtime classes.
class CSheetDoc : public CDocument {
    DECLARE_DYNCREATE(CSheetDoc)
};

IMPLEMENT_DYNCREATE(CSheetDoc, CDocument)

class CSheetView : public CView {
    DECLARE_DYNCREATE(CSheetView)
public:
    // CView leaves OnDraw pure virtual, so the view needs one before it can be created at all.
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(CSheetView, CView)

TEST(ToolkitMdi, MultiDocTemplateOpensDocumentsInTheToolkitsChildFrames)
{
    struct Case {
        CRuntimeClass* frameClass;
        CRuntimeClass* childClass;
        QMdiArea::ViewMode mode;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(SECMDIFrameWnd), RUNTIME_CLASS(SECMDIChildWnd), QMdiArea::SubWindowView},
        {RUNTIME_CLASS(SECWorkbook), RUNTIME_CLASS(SECWorksheet), QMdiArea::TabbedView},
    };
    ScopedMainWnd mainWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameClass->m_lpszClassName);
        // CreateObject returns a plain CObject pointer. The static cast holds because both frame
        // classes in the table are SECMDIFrameWnd or derived from it; another class added there
        // has to be so too.
        auto* main = static_cast<SECMDIFrameWnd*>(c.frameClass->CreateObject());
        ASSERT_TRUE(main->LoadFrame(IDR_MAINFRAME));
        mainWnd.Set(main);
        {
            SECMultiDocTemplate docTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CSheetDoc), c.childClass,
                                            RUNTIME_CLASS(CSheetView));
            EXPECT_TRUE(docTemplate.IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)));
            // Without a path the template makes a new, empty document, so two calls give two
            // documents, each in a child frame of its own. The second one is the active one
            // afterwards.
            CDocument* first = docTemplate.OpenDocumentFile(nullptr);
            CDocument* second = docTemplate.OpenDocumentFile(nullptr);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(main->GetMdiArea()->subWindowList().size(), 2);
            EXPECT_EQ(main->GetMdiArea()->viewMode(), c.mode);
            CMDIChildWnd* active = main->MDIGetActive();
            ASSERT_NE(active, nullptr);
            EXPECT_TRUE(active->IsKindOf(c.childClass));
            EXPECT_EQ(active->GetActiveDocument(), second);
            EXPECT_TRUE(active->GetActiveView()->IsKindOf(RUNTIME_CLASS(CSheetView)));
            EXPECT_EQ(active->GetMDIFrame(), main);
        } // the template closes its documents and their frames
        // The child windows may leave the area only while events are handled, so the test waits
        // for it to be empty before it destroys the frame.
        PumpUntil([&] { return main->GetMdiArea()->subWindowList().isEmpty(); });
        EXPECT_TRUE(main->GetMdiArea()->subWindowList().isEmpty());
        // The main window is given up before it is destroyed, so nothing is left pointing to the
        // old frame when the next case sets its own.
        mainWnd.Reset();
        main->DestroyWindow();
    }
}

} // namespace
