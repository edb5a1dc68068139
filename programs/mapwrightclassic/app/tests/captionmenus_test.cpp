// The business object windows' caption menus through the main frame's
// windows, offscreen: the menu of each kind, its view-instance item by the
// debugger's state (a table), a right click on a caption selecting the
// window and its commands acting on that window (the slot's properties,
// delete with its flows and the inputs that read it); the instance editor
// opened once a window, again after it closed, and closed with its window.
#include "mainframefixture.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/metaop.h>

#include "mapwrightclassicres.h"

#include <utils/resourcedll.h>

#include <afx/cdialog.h>
#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/cpropertysheet.h>

#include <memory>
#include <vector>

using namespace mapwrightclassic;

namespace {

// A modeless window standing for the instance editor.
class CEditorStandIn : public CDialog {
protected:
    void PostNcDestroy() override { delete this; }
};

class CaptionMenuTest : public apptests::MainFrameTest {
protected:
    void SetUp() override
    {
        apptests::MainFrameTest::SetUp();
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        mapsamples::BuildOrderMap(m_doc->Model());
        m_view->Invalidate();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        CMapwrightclassicView::SetInstanceEditorOpener({});
        apptests::MainFrameTest::TearDown();
    }
    CPoint Caption(size_t window) const
    {
        const CRect r = m_view->WindowRect(window);
        return m_view->CanvasToClient(CPoint(r.left + 60, r.top + 8));
    }
    void RightClick(size_t window, UINT keys = 0)
    {
        const CPoint p = Caption(window);
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON | keys, MAKELPARAM(p.x, p.y));
        m_view->SendMessage(WM_RBUTTONUP, keys, MAKELPARAM(p.x, p.y));
        AfxPumpMessages(); // the command chosen is posted
    }
    CMapwrightclassicView* m_view = nullptr;
};

} // namespace

TEST_F(CaptionMenuTest, TheViewInstanceItemFollowsTheDebuggersState)
{
    using State = CMapwrightclassicView::DebugState;
    struct Case {
        size_t window; // 0 source, 2 destination
        State state;
        UINT nViewItem; // the view-instance item's position
        bool bEnabled;
    };
    const Case cases[] = {
        {0, {false, false, false}, 2, false}, {0, {true, false, false}, 2, false}, {0, {true, true, false}, 2, true},
        {0, {true, true, true}, 2, false}, // a test run goes
        {2, {true, true, true}, 1, true},     {2, {true, false, false}, 1, false}, {2, {false, false, false}, 1, false},
    };
    for (const Case& c : cases) {
        m_view->m_debugState = [&c] { return c.state; };
        CMenu menu;
        ASSERT_TRUE(m_view->LoadCaptionMenu(c.window, menu));
        CMenu* pPopup = menu.GetSubMenu(0);
        ASSERT_NE(pPopup, nullptr);
        EXPECT_EQ(pPopup->GetMenuItemID(static_cast<int>(c.nViewItem)), ID_MAP_VIEW_INSTANCE);
        EXPECT_EQ((pPopup->GetMenuState(c.nViewItem, MF_BYPOSITION) & MF_GRAYED) == 0, c.bEnabled)
            << c.window << " " << c.state.bAttached << c.state.bHalted << c.state.bTestRunning;
        if (c.window == 0) {
            EXPECT_EQ(pPopup->GetMenuItemID(0), ID_MAP_EDIT_INSTANCE);
            EXPECT_EQ(pPopup->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u) << "editing is always on";
        }
    }
    // Each kind its own menu; the temporary's carries its variables.
    const std::pair<size_t, UINT> kinds[] = {
        {0, ID_MAP_EDIT_INSTANCE}, {2, ID_MAP_SLOT_PROPERTIES}, {3, ID_MAP_ADD_VARIABLE}};
    for (auto [window, nFirst] : kinds) {
        CMenu menu;
        ASSERT_TRUE(m_view->LoadCaptionMenu(window, menu));
        EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), nFirst) << window;
    }
}

TEST_F(CaptionMenuTest, ARightClickSelectsTheWindowAndItsCommandsActOnIt)
{
    // The invoice's properties from its caption menu: the window selected,
    // its variable renamed through the sheet.
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_SLOT_PROPERTIES);
        script.NextDialog()
            .Do([](CWnd& wnd) {
                auto& sheet = static_cast<CPropertySheet&>(wnd);
                sheet.SetActivePage(0);
                sheet.GetActivePage()->SetDlgItemText(IDC_SLOT_VARNAME, "ObjBill");
            })
            .Press(IDOK);
        RightClick(2);
        ASSERT_EQ(script.GetMenus().size(), 1u);
        EXPECT_EQ(script.GetMenus()[0].front(), "&Properties...");
    }
    EXPECT_TRUE(m_view->IsWindowSelected(2));
    EXPECT_FALSE(m_view->IsWindowSelected(0));
    EXPECT_EQ(m_doc->Model().m_windows[2]->m_pDef->GetVarName(), "ObjBill");

    // Delete from the customer's menu: asked once (383), then the window
    // goes with its flow into the variable, whose input reads nothing.
    CNativeMapModel& map = m_doc->Model();
    CObjMapBODefAttr* var = map.m_windows[3]->m_pDef->GetAttr(0);
    ASSERT_EQ(var->m_inputs.GetSize(), 1);
    const size_t links = map.m_links.size();
    {
        CModalScript script;
        script.ChooseMenuItem(ID_EDIT_DELETE_SELECTION);
        script.Answer(IDOK);
        RightClick(1);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text, DllLoadString(IDS_DELETE_WINDOWS));
    }
    ASSERT_EQ(map.m_windows.size(), 3u);
    EXPECT_EQ(map.m_windows[1]->m_pDef->GetName(), "Invoice");
    EXPECT_EQ(map.m_links.size(), links - 1);
    EXPECT_EQ(static_cast<MetaAttr*>(var->m_inputs.GetAt(0))->m_pSource, nullptr);
    for (const CDataFlow* pFlow : map.m_links)
        EXPECT_NE(pFlow->m_pSource->m_pOwner->GetName(), "Customer");
    EXPECT_TRUE(m_doc->IsModified());

    // Cancel keeps the window.
    {
        CModalScript script;
        script.ChooseMenuItem(ID_EDIT_DELETE_SELECTION);
        script.Answer(IDCANCEL);
        RightClick(1);
    }
    EXPECT_EQ(map.m_windows.size(), 3u);

    // While the debugger is attached a window stays, with one message.
    m_view->m_debugState = [] { return CMapwrightclassicView::DebugState{true, true, false}; };
    {
        CModalScript script;
        script.ChooseMenuItem(ID_EDIT_DELETE_SELECTION);
        script.Answer(IDOK);
        RightClick(1);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text, DllLoadString(IDS_DETACH_BEFORE_DELETE));
    }
    EXPECT_EQ(map.m_windows.size(), 3u);
    m_view->m_debugState = nullptr;
}

TEST_F(CaptionMenuTest, OneInstanceEditorAWindowClosedWithIt)
{
    int nOpened = 0;
    std::vector<int> modes;
    CMapwrightclassicView::SetInstanceEditorOpener([&](CMapwrightclassicView& view, size_t, int nMode) -> CWnd* {
        auto* pEditor = new CEditorStandIn;
        if (!pEditor->Create(IDD_SET_CONSTANT, &view)) {
            delete pEditor;
            return nullptr;
        }
        ++nOpened;
        modes.push_back(nMode);
        return pEditor;
    });
    m_view->m_debugState = [] { return CMapwrightclassicView::DebugState{true, true, false}; };
    const auto choose = [this](size_t window, UINT nCommand) {
        CModalScript script;
        script.ChooseMenuItem(nCommand);
        RightClick(window);
    };
    choose(0, ID_MAP_EDIT_INSTANCE);
    ASSERT_EQ(nOpened, 1);
    CWnd* pEditor = m_view->GetInstanceEditor(0);
    ASSERT_NE(pEditor, nullptr);
    choose(0, ID_MAP_VIEW_INSTANCE);
    EXPECT_EQ(nOpened, 1) << "one editor a window";
    choose(2, ID_MAP_VIEW_INSTANCE);
    EXPECT_EQ(nOpened, 2) << "another window's own";
    EXPECT_EQ(modes, (std::vector<int>{1, 0}));

    // Closed by the person: the next command opens one again.
    m_view->OnInstanceEditorClosed(pEditor);
    pEditor->DestroyWindow();
    EXPECT_EQ(m_view->GetInstanceEditor(0), nullptr);
    choose(0, ID_MAP_EDIT_INSTANCE);
    EXPECT_EQ(nOpened, 3);

    // The window deleted: its editor goes with it, the other's stays.
    m_view->m_debugState = [] { return CMapwrightclassicView::DebugState{}; }; // detached
    const HWND hEditor = m_view->GetInstanceEditor(0)->GetSafeHwnd();
    const HWND hOther = m_view->GetInstanceEditor(2)->GetSafeHwnd();
    {
        CModalScript script;
        script.ChooseMenuItem(ID_EDIT_DELETE_SELECTION);
        script.Answer(IDOK);
        RightClick(0);
    }
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_TRUE(::IsWindow(hOther));
    EXPECT_EQ(m_view->GetInstanceEditor(1), CWnd::FromHandle(hOther)) << "the invoice is window 1 now";
}

// A right click on a destination row selects it and shows the rows' menu:
// its constant, its delete of the mapping (the flows stay) and the frame's
// links command reached through it; on the empty canvas it clears the
// selection as a click does and shows the canvas's menu, whose select-all
// selects every window and flow.
TEST_F(CaptionMenuTest, TheRowsAndTheCanvasHaveMenusOfTheirOwn)
{
    CNativeMapModel& map = m_doc->Model();
    CObjMapBODefAttr* street = map.m_windows[2]->m_pDef->GetAttr(2);
    const auto rightClickRow = [this](CObjMapBODefAttr* pAttr) {
        const CRect row = m_view->RowRect(pAttr);
        const CPoint p = m_view->CanvasToClient(CPoint(row.left + 20, (row.top + row.bottom) / 2));
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        AfxPumpMessages();
    };
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_SET_CONSTANT);
        script.NextDialog().SetText(IDC_CONSTANT_VALUE, "N/A").Press(IDOK);
        rightClickRow(street);
        ASSERT_EQ(script.GetMenus().size(), 1u);
        EXPECT_EQ(script.GetMenus()[0].front(), "&Delete Mapping");
    }
    EXPECT_EQ(m_view->GetSelectedAttrs(), std::vector<CObjMapBODefAttr*>{street});
    EXPECT_EQ(street->GetActionText(true), "=N/A");
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_LINKS);
        script.NextDialog().Press(IDCANCEL);
        rightClickRow(street);
        const std::vector<CModalScript::Record> dialogs = script.GetDialogs();
        ASSERT_EQ(dialogs.size(), 1u) << "the frame's command through the rows' menu";
        EXPECT_EQ(dialogs[0].templateId, static_cast<UINT>(IDD_LINKS));
    }
    const size_t links = map.m_links.size();
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_DELETE_MAPPING);
        script.Answer(IDOK);
        rightClickRow(street);
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
    EXPECT_TRUE(street->GetCode().IsEmpty());
    EXPECT_TRUE(street->GetActionText(false).IsEmpty());
    EXPECT_EQ(map.m_links.size(), links) << "the flows stay";

    // The empty canvas: the selection cleared, then select all.
    const CRect invoice = m_view->WindowRect(2);
    const CPoint empty = m_view->CanvasToClient(CPoint(invoice.right + 40, invoice.bottom + 300));
    ASSERT_EQ(m_view->HitTest(m_view->ClientToCanvas(empty)).part, CMapwrightclassicView::Part::None);
    {
        CModalScript script;
        script.ChooseMenuItem(0); // dismissed
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(empty.x, empty.y));
        AfxPumpMessages();
        ASSERT_EQ(script.GetMenus().size(), 1u);
        EXPECT_EQ(script.GetMenus()[0].back(), "&Map Properties...");
    }
    EXPECT_TRUE(m_view->GetSelectedAttrs().empty());
    EXPECT_FALSE(m_view->IsWindowSelected(2));
    {
        CModalScript script;
        script.ChooseMenuItem(ID_EDIT_SELECT_ALL);
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(empty.x, empty.y));
        AfxPumpMessages();
    }
    for (size_t w = 0; w < map.m_windows.size(); ++w)
        EXPECT_TRUE(m_view->IsWindowSelected(w)) << w;
    for (const CDataFlow* pFlow : map.m_links)
        EXPECT_TRUE(pFlow->m_bSelected);
}
