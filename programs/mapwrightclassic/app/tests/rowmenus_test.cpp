// The server tree's copy and the canvas's paste, the rows' menus and the
// in-place edit of a destination row's action cell, through the main
// frame's windows, offscreen, against the simulated server: a definition
// copied from the tree's menu pastes as the kind chosen where the canvas's
// menu was opened (a foreign copy, a name the server lacks and a logged-off
// canvas each refused with one box); the tree's refresh; a source row's menu
// (properties, links, delete); the destination rows' menu items by the row
// and the debugger, its code check and compile in the output pane; a double
// click on a destination row's action cell edits it in place, one on its
// name opens the code window.
#include "mainframefixture.h"

#include <mapwrightclassicapp/cfrmcode.h>
#include <mapwrightclassicapp/cserverwait.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/cservertreeview.h>
#include <mapwrightclassicapp/ctmpvariables.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/dragpayload.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include "mapwrightclassicres.h"

#include <utils/resourcedll.h>

#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/cpropertysheet.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace mapwrightclassic;

namespace {

// The clipboard holding the payload (or nothing).
void PutOnClipboard(CWnd& owner, const DragPayload* pPayload)
{
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on. With a null
    // payload the steps left are open, empty and close, so the clipboard ends up holding nothing.
    ASSERT_TRUE(OpenClipboard(owner.GetSafeHwnd()));
    EmptyClipboard();
    if (pPayload != nullptr) {
        const std::vector<BYTE> bytes = EncodeDragPayload(*pPayload);
        // The clipboard takes movable memory, which GHND gives, so the block has to be locked to
        // get an address to copy to and unlocked before it is handed over.
        HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
        std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
        GlobalUnlock(hMem);
        // Once SetClipboardData succeeds the clipboard owns the block, which is why there is no
        // GlobalFree here.
        EXPECT_NE(SetClipboardData(CMapwrightclassicView::BusObjFormat(), hMem), nullptr);
    }
    CloseClipboard();
}

// Runs each test on the sample order map. The tests reach its windows by index: 0 is the order, 1
// the customer, 2 the invoice and 3 the variables.
class RowMenusTest : public apptests::MainFrameTest {
protected:
    void SetUp() override
    {
        // The base comes first because it sets up the frame and the document that the lines below
        // use.
        apptests::MainFrameTest::SetUp();
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        mapsamples::BuildOrderMap(m_doc->Model());
        m_view->Invalidate();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        // Code windows are closed, and the messages this posts are handled, while the frame and
        // the document still stand; the base takes those down afterwards.
        CFrmCode::CloseAll();
        AfxPumpMessages();
        apptests::MainFrameTest::TearDown();
    }
    // Both indexes count from zero and neither is checked here. A nested row is not reached
    // directly: its parent's m_pChildDef is asked, as in Attr(2, 4)->m_pChildDef->GetAttr(0).
    CObjMapBODefAttr* Attr(size_t window, INT_PTR i) const
    {
        return m_doc->Model().m_windows[window]->m_pDef->GetAttr(i);
    }
    static CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // A point of the row (x from its left) in client coordinates.
    CPoint RowPoint(const CObjMapBODefAttr* pAttr, int x) const
    {
        // An empty rectangle fails the test under the row's name, since a click computed from it
        // would land somewhere unrelated. The result already takes the current scrolling into
        // account, so it has to be computed anew after the canvas moves.
        const CRect row = m_view->RowRect(pAttr);
        EXPECT_FALSE(row.IsRectEmpty()) << pAttr->GetName().GetString();
        return m_view->CanvasToClient(CPoint(row.left + x, Middle(row).y));
    }
    // The menu opens and is answered inside SendMessage, so a CModalScript with the choice has to
    // exist before this is called.
    void RightClick(CPoint client)
    {
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
        AfxPumpMessages(); // the command chosen is posted
    }
    std::vector<CString> Output() const { return m_frame->GetOutput()->GetLines(); }
    // Whether the popup's item at the position is on.
    static bool On(CMenu& popup, UINT nPos) { return (popup.GetMenuState(nPos, MF_BYPOSITION) & MF_GRAYED) == 0; }
    CMapwrightclassicView* m_view = nullptr;
};

// The server's tree over two definitions of its own.
class PasteTest : public RowMenusTest {
protected:
    // The definitions are saved to the server before Fill, because the tree shows what the server
    // had when it was filled. The base's order map is cleared so that the model starts with no
    // windows.
    void SetUp() override
    {
        RowMenusTest::SetUp();
        for (const char* name : {"Customer", "Order"})
            AddSpec(name);
        m_doc->Model().Clear();
        m_tree = m_frame->GetServerTree();
        ASSERT_NE(m_tree, nullptr);
        m_tree->Fill(m_dm->GetServer());
        m_view->Invalidate();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        // This needs the view as the clipboard's owner, so it comes before the base's TearDown.
        PutOnClipboard(*m_view, nullptr); // no copy left for the tests after
        RowMenusTest::TearDown();
    }
    // Saves a definition with a single attribute, "Id", which is the count of 1 that the paste
    // test expects on a new window. IsaveBO comes last, when the attribute is already in the
    // definition. The _var references release themselves at the end of the scope; in() only lends
    // them to the call.
    void AddSpec(const char* name)
    {
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(name);
        IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute("Id", 0);
        attr->IattrType("String");
        attr->Icardinality("1");
        spec->IaddAttribute(attr.in());
        session->IsaveBO(spec.in());
    }
    // Walks the top level only and keeps the tree's order, so the comparisons in the tests check
    // the order as well as the names.
    std::vector<CString> Listed()
    {
        std::vector<CString> names;
        CTreeCtrl& tree = m_tree->GetTree();
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
            names.push_back(tree.GetItemText(h));
        return names;
    }
    // Gives null when no top-level item has exactly this text.
    HTREEITEM Item(const char* name)
    {
        CTreeCtrl& tree = m_tree->GetTree();
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == name)
                return h;
        return nullptr;
    }
    // The tree's menu at the item, choosing the command.
    void TreeCommand(const char* item, UINT nCommand)
    {
        CRect rect;
        // TRUE asks for the rectangle of the text alone, so its middle falls on the label and not
        // on the blank part of the line.
        ASSERT_TRUE(m_tree->GetTree().GetItemRect(Item(item), &rect, TRUE)) << item;
        // The script is in place before the click because the menu is modal: RightClickAt returns
        // only after the menu has been answered. The command takes effect in the pump after it.
        CModalScript script;
        script.ChooseMenuItem(nCommand);
        m_tree->RightClickAt(Middle(rect));
        AfxPumpMessages();
        ASSERT_EQ(script.GetMenus().size(), 1u);
        EXPECT_EQ(script.GetMenus()[0].front(), "&Copy");
    }
    CServerTreeView* m_tree = nullptr;
};

} // namespace

TEST_F(PasteTest, ACopiedDefinitionPastesAsTheKindChosenWhereTheMenuWasOpened)
{
    // The clipboard is shared beyond this fixture, so the test makes its own starting state and
    // does not rely on finding it empty.
    PutOnClipboard(*m_view, nullptr);
    ASSERT_EQ(Listed(), (std::vector<CString>{"Customer", "Order"}));
    // Nothing copied, nothing selected: both menus' items off.
    {
        CMenu canvas, tree;
        ASSERT_TRUE(m_view->LoadCanvasMenu(canvas));
        EXPECT_EQ(canvas.GetSubMenu(0)->GetMenuItemID(4), static_cast<UINT>(ID_MAP_PASTE_SOURCE));
        EXPECT_EQ(canvas.GetSubMenu(0)->GetMenuItemID(5), static_cast<UINT>(ID_MAP_PASTE_DESTINATION));
        EXPECT_FALSE(On(*canvas.GetSubMenu(0), 4));
        EXPECT_FALSE(On(*canvas.GetSubMenu(0), 5));
        m_tree->GetTree().SelectItem(nullptr);
        ASSERT_TRUE(m_tree->LoadTreeMenu(tree));
        EXPECT_FALSE(On(*tree.GetSubMenu(0), 0)) << "no item selected";
    }
    // The click also selects the item under it, so Copy acts on "Order" although the selection was
    // cleared just before.
    TreeCommand("Order", ID_SERVER_COPY);
    EXPECT_EQ(m_tree->GetTree().GetItemText(m_tree->GetTree().GetSelectedItem()), "Order") << "the item clicked";
    // The check is static and looks at no view; without this copy the cases below would find both
    // paste items off.
    ASSERT_TRUE(CMapwrightclassicView::CanPaste());
    {
        CMenu canvas;
        ASSERT_TRUE(m_view->LoadCanvasMenu(canvas));
        EXPECT_TRUE(On(*canvas.GetSubMenu(0), 4));
        EXPECT_TRUE(On(*canvas.GetSubMenu(0), 5));
    }

    // The kind is the command's, whichever half; the window's corner where
    // the menu was opened, the canvas scrolled or not.
    CRect client;
    m_view->GetClientRect(&client);
    struct Case {
        const char* what;
        UINT nCommand;
        CPoint point; // client coordinates
        int nScroll;
        BYTE role;
    };
    // The windows pasted here stay on the canvas for the following cases, and a right click on a
    // row would bring up that row's menu, so the three points lie well apart. If the canvas
    // scrolls by the full 400, the last point (30, 60) is at (30, 460) on the canvas.
    const Case cases[] = {
        {"a destination on the left half", ID_MAP_PASTE_DESTINATION, CPoint(30, 40), 0, SlotDestination},
        {"a source on the right half", ID_MAP_PASTE_SOURCE, CPoint(client.Width() - 230, 300), 0, SlotSource},
        {"a source, the canvas scrolled", ID_MAP_PASTE_SOURCE, CPoint(30, 60), 400, SlotSource},
    };
    const CNativeMapModel& map = m_doc->Model();
    for (const Case& c : cases) {
        // The canvas scrolls before the click and stays there until the corner is checked, so
        // ClientToCanvas gives the test the same offset the paste had.
        m_view->ScrollToPosition(CPoint(0, c.nScroll));
        AfxPumpMessages();
        const size_t nBefore = map.m_windows.size();
        {
            CModalScript script;
            script.ChooseMenuItem(c.nCommand);
            RightClick(c.point);
        }
        // Stops the test when nothing was added, as back() below would then be the window of an
        // earlier case, or of no case.
        ASSERT_EQ(map.m_windows.size(), nBefore + 1) << c.what;
        const CBusObjWindowData& w = *map.m_windows.back();
        EXPECT_EQ(w.m_pDef->GetName(), "Order") << c.what;
        EXPECT_EQ(w.m_pDef->GetRole(), c.role) << c.what;
        EXPECT_EQ(CPoint(w.m_left, w.m_top), m_view->ClientToCanvas(c.point)) << c.what;
        EXPECT_EQ(w.m_pDef->GetAttrCount(), 1) << c.what;
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // What a paste refuses, each with one box and no window.
    DragPayload foreign{static_cast<std::uint32_t>(::getpid()) + 1, "Order"};
    DragPayload missing{static_cast<std::uint32_t>(::getpid()), "NoSuchObject"};
    struct Refusal {
        const char* what;
        const DragPayload* pPayload;
        bool bLoggedOff;
        CString text; // a part of the box's text
    };
    // The last two rows use the same payload and differ in the connection only. The box then
    // speaks of the log-on and not of the name, which shows that the log-on is looked at first.
    // This row ends the table because it disconnects.
    const Refusal refusals[] = {
        {"another process's copy", &foreign, false, MessageText(kIdsPayloadForeign)},
        {"a name the server does not have", &missing, false, "NoSuchObject"},
        {"no server logged on to", &missing, true, DllLoadString(IDS_NOT_LOGGED_ON)},
    };
    for (const Refusal& r : refusals) {
        PutOnClipboard(*m_view, r.pPayload);
        if (r.bLoggedOff)
            m_dm->Disconnect(false);
        const size_t nBefore = map.m_windows.size();
        // Boxes pile up over the cases, so the count is compared with the one before the paste and
        // the text is taken from the last box.
        const int nBoxes = m_boxes.GetCount();
        EXPECT_EQ(m_view->PasteBusObjAt(SlotSource, CPoint(40, 40)), nullptr) << r.what;
        EXPECT_EQ(map.m_windows.size(), nBefore) << r.what;
        ASSERT_EQ(m_boxes.GetCount(), nBoxes + 1) << r.what;
        EXPECT_NE(m_boxes.GetBoxes().back().text.Find(r.text), -1)
            << r.what << ": " << m_boxes.GetBoxes().back().text.GetString();
        if (r.bLoggedOff) { // logged on again for the fixture's end
            // The data manager is fetched again after Disconnect and m_dm is set to it, since the
            // fixture goes on using that member.
            m_dm = srvlink::CDataManager::InitInstance();
            ASSERT_EQ(
                m_dm->LogToServer(simharness::servers().serverName().c_str(), apptests::kUser, apptests::kPassword), 1);
        }
    }
}

// The definition of a paste (as of a drop) is read off the window thread:
// held silent, the window serves a posted event, one box tells within
// seconds, and no window is made.
TEST_F(PasteTest, APasteOnASilentServerIsToldInOneBoxAndMakesNoWindow)
{
    using Clock = std::chrono::steady_clock;
    // The server holds its answer 1.5 seconds longer than the wait's limit, so the wait has to end
    // by itself and not through an answer.
    const long nHeldMs = static_cast<long>(CServerWait::kLimitMs) + 1500;
    DragPayload order{static_cast<std::uint32_t>(::getpid()), "Order"};
    PutOnClipboard(*m_view, &order);
    // The calls under way when the posted event was served (-1: never).
    auto pServed = std::make_shared<int>(-1);
    // The timer fires one second into the wait and only then posts the event. What is tested is
    // therefore an event posted while the paste is waiting, not one already queued before it.
    QTimer::singleShot(1000, qApp, [pServed] {
        QMetaObject::invokeMethod(
            qApp, [pServed] { *pServed = CServerWait::Running(); }, Qt::QueuedConnection);
    });
    // Only the reading of the attributes is held; other calls to the server are answered at their
    // usual speed.
    simharness::control()->setDelay("IgetAllAttributes", nHeldMs);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(m_view->PasteBusObjAt(SlotSource, CPoint(40, 40)), nullptr);
    const auto waited = Clock::now() - start;
    simharness::control()->setDelay("IgetAllAttributes", 0);
    EXPECT_LT(waited, std::chrono::milliseconds(CServerWait::kLimitMs) + std::chrono::seconds(3));
    // 1 means the event ran while exactly the one read was under way; 0 would mean it ran with no
    // read pending, and -1 that it never ran.
    EXPECT_EQ(*pServed, 1) << "the window served its events while the read waited";
    EXPECT_TRUE(m_doc->Model().m_windows.empty());
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find("has not answered"), -1) << m_boxes.GetBoxes()[0].text.GetString();
    // The read given up ends when the servant answers; the server goes
    // only after.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(nHeldMs) + std::chrono::seconds(10);
    while (CServerWait::Running() > 0 && Clock::now() < until)
        AfxPumpMessages(), QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(CServerWait::Running(), 0);
    EXPECT_TRUE(m_doc->Model().m_windows.empty()) << "nor after the read ended";
}

TEST_F(PasteTest, TheTreesRefreshListsTheServersDefinitionsAgain)
{
    // Saved after SetUp filled the tree, so it shows up only once the tree asks the server again.
    AddSpec("Shipment");
    EXPECT_EQ(Listed(), (std::vector<CString>{"Customer", "Order"})) << "as listed before";
    TreeCommand("Customer", ID_SERVER_REFRESH);
    EXPECT_EQ(Listed(), (std::vector<CString>{"Customer", "Order", "Shipment"}));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(RowMenusTest, ASourceRowsMenuActsOnItsWindow)
{
    CNativeMapModel& map = m_doc->Model();
    CObjMapBODefAttr* first = Attr(0, 1);
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_SLOT_PROPERTIES);
        // The whole course of the sheet is laid down before the click, since the sheet runs
        // modally inside the command. GetActivePage gives the active page alone, so page 0 is made
        // active before its field is set.
        script.NextDialog()
            .Do([](CWnd& wnd) {
                auto& sheet = static_cast<CPropertySheet&>(wnd);
                sheet.SetActivePage(0);
                sheet.GetActivePage()->SetDlgItemText(IDC_SLOT_VARNAME, "ObjPurchase");
            })
            .Press(IDOK);
        RightClick(RowPoint(first, 20));
        ASSERT_EQ(script.GetMenus().size(), 1u);
        EXPECT_EQ(script.GetMenus()[0].front(), "&Properties...");
        EXPECT_EQ(script.GetMenus()[0].back(), "&Delete");
    }
    // The right click selects the row and its window too, so the menu's commands need no earlier
    // left click.
    EXPECT_EQ(m_view->GetSelectedAttrs(), std::vector<CObjMapBODefAttr*>{first});
    EXPECT_TRUE(m_view->IsWindowSelected(0));
    EXPECT_EQ(map.m_windows[0]->m_pDef->GetVarName(), "ObjPurchase");
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_LINKS);
        script.NextDialog().Press(IDCANCEL);
        RightClick(RowPoint(first, 20));
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].templateId, static_cast<UINT>(IDD_LINKS));
    }
    // Delete: the row's window with its flows, after one question.
    const CBusObjWindowData* pOrder = map.m_windows[0];
    // Counted before the deletion, while pOrder still points to a living window. Each comparison
    // adds 0 or 1 to the sum.
    size_t nOrderFlows = 0;
    for (const CDataFlow* pFlow : map.m_links)
        nOrderFlows += pFlow->m_pSource->m_pOwner == pOrder->m_pDef;
    const size_t nFlows = map.m_links.size();
    {
        CModalScript script;
        script.ChooseMenuItem(ID_EDIT_DELETE_SELECTION);
        script.Answer(IDOK);
        RightClick(RowPoint(first, 20));
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text, DllLoadString(IDS_DELETE_WINDOWS));
    }
    // The later windows move up by one: Customer goes from index 1 to 0, so indexes taken before
    // the deletion no longer fit.
    ASSERT_EQ(map.m_windows.size(), 3u);
    EXPECT_EQ(map.m_windows[0]->m_pDef->GetName(), "Customer");
    EXPECT_EQ(map.m_links.size(), nFlows - nOrderFlows);
    // Makes sure the order had flows at all; with none, the comparison above would hold without
    // anything being deleted.
    EXPECT_EQ(nOrderFlows, 5u);
}

TEST_F(RowMenusTest, TheRowMenusItemsFollowTheRowAndTheDebugger)
{
    using State = CMapwrightclassicView::DebugState;
    CObjMapBODefAttr* invoiceId = Attr(2, 0);
    CObjMapBODefAttr* sku = Attr(2, 4)->m_pChildDef->GetAttr(0); // no code
    CObjMapBODefAttr* var = Attr(3, 0);
    struct Case {
        const char* what;
        CObjMapBODefAttr* pRow;
        bool bAttached;
        bool bCheck, bCompile, bBreakpoint;
    };
    // Check depends on the code alone, compile needs code and no debugger attached, and the
    // breakpoint needs the debugger. The first two cases use the same row, so only the debugger
    // can make the difference.
    const Case cases[] = {
        {"a row with code", invoiceId, false, true, true, false},
        {"the same, the debugger attached", invoiceId, true, true, false, true},
        {"a row without code", sku, false, false, false, false},
        {"a variable with code", var, false, true, true, false},
    };
    // Indexed by the position in the popup; the 0 at position 4 marks an entry whose id is not
    // compared.
    const UINT ids[] = {ID_MAP_DELETE_MAPPING,     ID_MAP_SET_CONSTANT, ID_MAP_CHECK_CODE, ID_MAP_COMPILE_ATTR, 0,
                        ID_DEBUG_TOGGLE_BREAKPOINT};
    for (const Case& c : cases) {
        m_view->m_debugState = [&c] { return State{c.bAttached, false, false}; };
        {
            CModalScript script;
            script.ChooseMenuItem(0); // the row selected, the menu dismissed
            RightClick(RowPoint(c.pRow, 20));
        }
        // LoadRowMenu is given no row, so the selection has to be right before the item states
        // mean anything.
        ASSERT_EQ(m_view->SelectedTargetRow(), c.pRow) << c.what;
        CMenu menu;
        ASSERT_TRUE(m_view->LoadRowMenu(menu));
        CMenu& popup = *menu.GetSubMenu(0);
        for (UINT i = 0; i < 6; ++i) {
            if (ids[i] != 0) {
                EXPECT_EQ(popup.GetMenuItemID(static_cast<int>(i)), ids[i]) << i;
            }
        }
        EXPECT_TRUE(On(popup, 0)) << c.what;
        EXPECT_EQ(On(popup, 2), c.bCheck) << c.what;
        EXPECT_EQ(On(popup, 3), c.bCompile) << c.what;
        EXPECT_EQ(On(popup, 5), c.bBreakpoint) << c.what;
        // The command's own state as its handler tells it.
        m_frame->GetOutput()->AddLine("before");
        // Sending the command directly goes past the greyed menu item. A compile that runs
        // replaces the pane's text, so "before" stays the last line exactly when the handler
        // declined.
        m_view->SendMessage(WM_COMMAND, ID_MAP_COMPILE_ATTR);
        EXPECT_EQ(Output().back() == "before", !c.bCompile) << c.what << ": nothing compiled while it is off";
    }
    // The hook refers to an entry of the local table, so it is emptied before the table goes out
    // of scope.
    m_view->m_debugState = {};
}

TEST_F(RowMenusTest, CheckAndCompileOfARowTellTheOutputPane)
{
    CObjMapBODefAttr* invoiceId = Attr(2, 0);
    // Two brackets are opened and one is closed, and the quote on the second line is never closed.
    const CString unbalanced = "ObjInvoice.set(\"InvoiceId\", ObjOrder.getString(\"OrderId\");\n\"open";
    const CString prefix = invoiceId->GetPath(false, false) + " <10>: ";
    const auto lastIsNot = [](const std::vector<CString>& lines, const CString& text) {
        return lines.empty() || lines.back() != text;
    };
    struct Case {
        const char* what;
        UINT nCommand;
        const char* code;      // the row's code (null: as the map has it)
        const char* duplicate; // the invoice's variable name made this
        std::vector<CString> lines;
        bool bFindings; // lines of findings instead
        bool bModified;
        size_t nBoxes;
    };
    // The row's code is set afresh for each case, but a changed variable name is not put back, so
    // the case with the duplicate name has to stay last.
    const Case cases[] = {
        {"check, balanced",
         ID_MAP_CHECK_CODE,
         nullptr,
         nullptr,
         {DllLoadString(IDS_CHECK_CODE_CLEAN)},
         false,
         false,
         0},
        {"check, unbalanced", ID_MAP_CHECK_CODE, unbalanced.GetString(), nullptr, {}, true, false, 0},
        {"compile",
         ID_MAP_COMPILE_ATTR,
         nullptr,
         nullptr,
         {MessageText(kIdsCheckPassed), DllLoadString(IDS_COMPILE_NOT_STORED)},
         false,
         true,
         0},
        {"compile, the check fails", ID_MAP_COMPILE_ATTR, nullptr, "ObjOrder", {}, false, false, 1},
    };
    const CString code = invoiceId->GetCode();
    for (const Case& c : cases) {
        invoiceId->SetCode(c.code != nullptr ? CString(c.code) : code);
        if (c.duplicate != nullptr)
            m_doc->Model().m_windows[2]->m_pDef->SetVarName(c.duplicate);
        // Cleared after the code and the name are set, so a flag found later comes from the
        // command and not from this preparation.
        m_doc->SetModifiedFlag(FALSE);
        m_frame->GetOutput()->AddLine("an earlier line");
        size_t nBoxes = 0;
        {
            CModalScript script;
            script.ChooseMenuItem(c.nCommand);
            RightClick(RowPoint(invoiceId, 20));
            // Read inside the block because the script, and its record of the boxes with it, is
            // gone at the closing brace.
            nBoxes = script.GetBoxes().size();
        }
        const std::vector<CString> lines = Output();
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_NE(lines.front(), "an earlier line") << c.what << ": the pane emptied first";
        // Three ways to check: findings are tested line by line for their prefix and number, given
        // lines must match exactly, and with neither only the last line is compared.
        if (c.bFindings) {
            for (const CString& line : lines) {
                EXPECT_EQ(line.Left(prefix.GetLength()), prefix) << c.what;
                EXPECT_EQ(COutputView::AttributeNumberOf(line), 10) << c.what;
            }
            EXPECT_TRUE(lastIsNot(lines, DllLoadString(IDS_CHECK_CODE_CLEAN))) << c.what;
        } else if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.what;
        } else {
            EXPECT_EQ(lines.back(), DllLoadString(IDS_COMPILE_CHECK_FAILED)) << c.what;
        }
        EXPECT_EQ(m_doc->IsModified() != FALSE, c.bModified) << c.what;
        EXPECT_EQ(nBoxes, c.nBoxes) << c.what << ": the check's own box";
        EXPECT_EQ(invoiceId->GetCode(), c.code != nullptr ? CString(c.code) : code) << c.what << ": the code stays";
    }
}

TEST_F(RowMenusTest, ADoubleClickOnTheActionCellEditsItTheNameOpensTheCodeWindow)
{
    CObjMapBODefAttr* street = Attr(2, 2);
    CObjMapBODefAttr* sku = Attr(2, 4)->m_pChildDef->GetAttr(0);
    // Ten units past the name column, so the point is inside the action cell; the x of 20 in the
    // last case stays within the name.
    const int cell = CMapwrightclassicView::kDestinationNameWidth + 10;
    const CString code = street->GetCode();
    const LONG nKind = street->m_op.m_nKind;
    struct Case {
        const char* what;
        CObjMapBODefAttr* pRow;
        int x;
        const char* typed; // null: no editor expected
        UINT vk;
        CString action; // afterwards
        size_t nFrames;
    };
    // The cases build on each other. Escape has to leave the text that Return stored in the first
    // case, and the click on the name expects the same text again. The name comes last because its
    // code window stays open and would raise the later counts.
    const Case cases[] = {
        {"the action cell, Return", street, cell, "=SPLIT(ObjOrder.Address)+1", VK_RETURN, "=SPLIT(ObjOrder.Address)+1",
         0},
        {"the action cell, Escape", street, cell, "=x", VK_ESCAPE, "=SPLIT(ObjOrder.Address)+1", 0},
        {"a nested row's action cell", sku, cell, "=\"none\"", VK_RETURN, "=\"none\"", 0},
        {"the name", street, 20, nullptr, 0, "=SPLIT(ObjOrder.Address)+1", 1},
    };
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        const CString before = c.pRow->GetActionText(false);
        const CPoint at = RowPoint(c.pRow, c.x);
        // Windows sends a double click as down, up, double click, up, so the view first gets the
        // ordinary click that comes before it.
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(CFrmCode::OpenFrames().size(), c.nFrames) << c.what;
        CCellEdit* pEdit = m_view->GetCellEdit();
        // An editor has to be there exactly when the case has text to type; the case of the name
        // ends here.
        ASSERT_EQ(pEdit != nullptr, c.typed != nullptr) << c.what;
        if (pEdit == nullptr)
            continue;
        CString shown;
        pEdit->GetWindowText(shown);
        EXPECT_EQ(shown, before) << c.what << ": the whole action text";
        pEdit->SetWindowText(c.typed);
        // The key is handed straight to PreTranslateMessage, where the edit takes Return and
        // Escape before normal dispatch. The edit may be gone once the events have run, so pEdit
        // is not used after that.
        MSG msg{pEdit->GetSafeHwnd(), WM_KEYDOWN, c.vk, 0, 0, {0, 0}};
        EXPECT_TRUE(pEdit->PreTranslateMessage(&msg));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_view->GetCellEdit(), nullptr) << c.what;
        EXPECT_EQ(c.pRow->GetActionText(false), c.action) << c.what;
        // Return stores the text and marks the document as changed; Escape does neither.
        EXPECT_EQ(m_doc->IsModified() != FALSE, c.vk == VK_RETURN) << c.what;
    }
    EXPECT_EQ(street->GetCode(), code) << "the code stays";
    EXPECT_EQ(street->m_op.m_nKind, nKind) << "the operation stays";

    // The row's menu reaches both: the cell's edit and the code window.
    CFrmCode::CloseAll();
    AfxPumpMessages();
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_EDIT_ACTION);
        RightClick(RowPoint(street, 20));
    }
    EXPECT_NE(m_view->GetCellEdit(), nullptr);
    {
        CModalScript script;
        script.ChooseMenuItem(ID_MAP_CODE_WINDOW);
        RightClick(RowPoint(street, 20));
    }
    // The window opened by the double click on the name was closed above, so this single one comes
    // from the menu.
    ASSERT_EQ(CFrmCode::OpenFrames().size(), 1u);
    EXPECT_EQ(CFrmCode::OpenFrames()[0]->GetRow(), street);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The menus and the cell's edit as a person sees them (kept beside the
// test's output).
TEST_F(RowMenusTest, PicturesOfTheMenusAndTheActionCellsEdit)
{
    const char* pDir = std::getenv("SUITE_SCREENSHOT_DIR");
    if (pDir == nullptr)
        GTEST_SKIP() << "SUITE_SCREENSHOT_DIR not set";
    const QString dir = QString::fromUtf8(pDir) + "/";
    CObjMapBODefAttr* invoiceId = Attr(2, 0);
    {
        // Selects the invoice's row, which LoadRowMenu works on; choosing 0 closes the menu
        // without a command.
        CModalScript script;
        script.ChooseMenuItem(0);
        RightClick(RowPoint(invoiceId, 20));
    }
    const auto save = [&dir](CMenu& menu, const char* name) {
        // The popup is the first submenu of the loaded menu. It is never shown here, so it has to
        // be styled and sized by hand before it can be grabbed.
        QMenu* pMenu = menu.GetSubMenu(0)->GetQMenu();
        pMenu->ensurePolished();
        pMenu->adjustSize();
        EXPECT_TRUE(pMenu->grab().save(dir + name));
    };
    CMenu row, source, canvas, tree;
    ASSERT_TRUE(m_view->LoadRowMenu(row));
    save(row, "menu-destination-row.png");
    ASSERT_TRUE(m_view->LoadSourceRowMenu(source));
    save(source, "menu-source-row.png");
    ASSERT_TRUE(m_view->LoadCanvasMenu(canvas));
    save(canvas, "menu-canvas.png");
    ASSERT_TRUE(m_frame->GetServerTree()->LoadTreeMenu(tree));
    save(tree, "menu-server-tree.png");
    m_frame->GetWidget()->resize(1100, 650);
    AfxPumpMessages();
    // Read after the resize has been handled. The next line changes only the width, to 330, and
    // keeps the left, top and bottom edges.
    const CRect invoice = m_view->WindowRect(2);
    m_view->PlaceWindow(2, CRect(invoice.left, invoice.top, invoice.left + 330, invoice.bottom));
    AfxPumpMessages();
    ASSERT_TRUE(m_view->EditCell(Attr(2, 2), 2));
    m_view->Invalidate();
    // Lets the edit and the repaint take effect before the frame is grabbed.
    AfxPumpMessages();
    EXPECT_TRUE(m_frame->GetWidget()->grab().save(dir + "action-cell-edit.png"));
}
