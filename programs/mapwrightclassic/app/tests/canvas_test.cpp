// The map canvas in process, offscreen, against the simulated server. The
// sample order map's business object windows are items of the one view:
// rows by depth, hit tests of caption, row and grip, moving and sizing kept
// inside the canvas. The keys' drop effects as a table. Rows dragged onto
// rows through the layer's scripted drag: Ctrl copies (the translator's
// code, "=ObjCustomer.CustomerId", one more flow), a plain drag links (a
// flow and no code), Alt opens the split dialog, a source row is no target, a conversion the person
// declines leaves nothing, a payload whose attribute is gone is refused
// with its message. The export's own name stays in the current folder.
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/cservertreeview.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/cobjtmp.h>
#include <mapwrightclassicmodel/dragpayload.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/cdoctemplate.h>
#include <afx/cdragscript.h>
#include <afx/cimagelist.h>
#include <afx/clistbox.h>
#include <afx/cmodalscript.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <win/globalmem.h>
#include <win/registry.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace mapwrightclassic;
using simharness::control;

namespace {

constexpr const char* kUser = "canvas";
constexpr const char* kPassword = "canvas-pw";
// The log-on dialog's fields (the common dialogs' resources).
constexpr int kLoginServer = 1002;
constexpr int kLoginUser = 1001;
constexpr int kLoginPassword = 1007;

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll"));
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
        m_template = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CMapwrightclassicDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMapwrightclassicView));
        m_doc = dynamic_cast<CMapwrightclassicDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        POSITION pos = m_doc->GetFirstViewPosition();
        CView* pFirst = m_doc->GetNextView(pos);
        ASSERT_NE(pFirst, nullptr);
        m_frame = pFirst->GetParentFrame();
        auto* pMain = dynamic_cast<CMainFrame*>(m_frame);
        ASSERT_NE(pMain, nullptr);
        m_view = pMain->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        m_frame->ShowWindow(SW_SHOWNORMAL);
        m_frame->GetWidget()->resize(900, 650);
        AfxPumpMessages();
        mapsamples::BuildOrderMap(m_doc->Model());
        m_view->Invalidate();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        if (m_doc != nullptr)
            m_doc->OnCloseDocument();
        m_dm->Disconnect(false);
    }
    CObjMapBODefAttr* Attr(size_t window, INT_PTR i) { return m_doc->Model().m_windows[window]->m_pDef->GetAttr(i); }
    CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // Drags the source's row onto the destination's row with the keys.
    DROPEFFECT DragRow(CObjMapBODefAttr* pSource, CObjMapBODefAttr* pDest, DWORD keys)
    {
        CDragScript script;
        script.NextDrag().Over(m_view, Middle(m_view->RowRect(pDest)), MK_LBUTTON | keys).Drop();
        return m_view->BeginRowDrag(pSource);
    }

    srvlink::CDataManager* m_dm = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CMapwrightclassicDoc* m_doc = nullptr;
    CMapwrightclassicView* m_view = nullptr;
    CFrameWnd* m_frame = nullptr;
    CMessageBoxScript m_boxes;
};

} // namespace

TEST_F(CanvasTest, WindowsAreItemsOfTheOneViewWithRowsCaptionsAndGrips)
{
    const CNativeMapModel& map = m_doc->Model();
    ASSERT_EQ(map.m_windows.size(), 4u);
    for (QWidget* pChild : m_view->GetWidget()->findChildren<QWidget*>())
        EXPECT_NE(qobject_cast<QScrollBar*>(pChild), nullptr) << "no widget per window or row, only the scroll bars";
    // Order: OrderId, FirstName, LastName, Address, Items and below it Sku, Quantity.
    const CRect order = m_view->WindowRect(0);
    struct Case {
        CPoint point;
        CMapwrightclassicView::Part part;
        CObjMapBODefAttr* attr;
    };
    CObjMapBODefAttr* items = Attr(0, 4);
    const Case cases[] = {
        {CPoint(order.left + 30, order.top + 5), CMapwrightclassicView::Part::Caption, nullptr},
        {CPoint(order.left + 30, order.top + CMapwrightclassicView::kCaptionHeight + 1),
         CMapwrightclassicView::Part::Row, Attr(0, 0)},
        {CPoint(order.left + 30, order.top + CMapwrightclassicView::kCaptionHeight + 5 * 18 + 2),
         CMapwrightclassicView::Part::Row, items->m_pChildDef->GetAttr(0)},
        {CPoint(order.right - 3, order.bottom - 3), CMapwrightclassicView::Part::Grip, nullptr},
        {CPoint(order.right + 50, order.top + 5), CMapwrightclassicView::Part::None, nullptr},
    };
    for (const Case& c : cases) {
        const CMapwrightclassicView::Hit hit = m_view->HitTest(c.point);
        EXPECT_EQ(hit.part, c.part) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.pAttr, c.attr) << c.point.x << "," << c.point.y;
    }
    // The caption dragged moves the window; past the canvas it stops at
    // the edge (the canvas's, not the window's: it scrolls); the grip sizes
    // it, never below the least size.
    const CSize canvas = m_view->CanvasSize();
    EXPECT_EQ(canvas, CSize(CMapwrightclassicView::kCanvasWidth, CMapwrightclassicView::kCanvasHeight));
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(order.left + 30, order.top + 5));
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(order.left + 130, order.top + 45));
    EXPECT_EQ(m_view->WindowRect(0), CRect(110, 50, 310, 250));
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(order.left - 200, order.top + 5000));
    EXPECT_EQ(m_view->WindowRect(0), CRect(0, canvas.cy - 200, 200, canvas.cy)) << "kept inside";
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    const CRect moved = m_view->WindowRect(0);
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(moved.right - 3, moved.bottom - 3));
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(moved.right - 500, moved.bottom - 500));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(m_view->WindowRect(0).Width(), CMapwrightclassicView::kMinWidth);
    EXPECT_EQ(m_view->WindowRect(0).Height(), CMapwrightclassicView::kMinHeight);
    EXPECT_EQ(m_doc->Model().m_windows[0]->m_left, m_view->WindowRect(0).left) << "the model keeps the place";
}

// The business object windows are the window layer's captioned frames
// holding its tree lists: the caption names role, type, number and
// variable; a click on a caption selects the window (Ctrl adds); a row's
// expand box and the caption's button fold the contained business object;
// a drag resting 400 ms over a folded row unfolds it; a drag's image names
// the selected rows of the selected windows, with Alt only the row dragged.
TEST_F(CanvasTest, TheWindowsAreTheLayersFramesWithListsThatFoldAndARestingDragUnfolds)
{
    const CObjMapBODef& order = *m_doc->Model().m_windows[0]->m_pDef;
    EXPECT_EQ(m_view->CaptionText(0), "Order (" + order.GetNumberText() + ":" + order.GetVarName() + ")");
    EXPECT_EQ(m_view->CaptionText(3), "Temporary") << "a temporary slot shows its type only";

    const auto click = [this](CPoint point, UINT flags = 0) {
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(point.x, point.y));
        m_view->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    };
    const auto caption = [this](size_t i) {
        return CPoint(m_view->WindowRect(i).left + 60, m_view->WindowRect(i).top + 8);
    };
    click(caption(1));
    EXPECT_TRUE(m_view->IsWindowSelected(1));
    EXPECT_FALSE(m_view->IsWindowSelected(0));
    click(caption(0), MK_CONTROL);
    EXPECT_TRUE(m_view->IsWindowSelected(0) && m_view->IsWindowSelected(1)) << "Ctrl adds";
    click(caption(0));
    EXPECT_TRUE(m_view->IsWindowSelected(0) && !m_view->IsWindowSelected(1));

    // Folded by the row's expand box: its rows go, the rows below move up.
    CObjMapBODefAttr* items = Attr(0, 4);
    CObjMapBODefAttr* sku = items->m_pChildDef->GetAttr(0);
    CTreeListItem* pList = m_view->ListOf(0);
    ASSERT_NE(pList, nullptr);
    const int itemsRow = pList->FindData(reinterpret_cast<DWORD_PTR>(items));
    ASSERT_FALSE(m_view->RowRect(sku).IsRectEmpty());
    click(pList->GetButtonRect(itemsRow).CenterPoint());
    EXPECT_TRUE(m_view->RowRect(sku).IsRectEmpty()) << "folded away";
    EXPECT_EQ(m_view->HitTest(Middle(m_view->RowRect(items)) + CSize(0, CMapwrightclassicView::kRowHeight)).part,
              CMapwrightclassicView::Part::None);
    // The caption's button unfolds and folds every contained business object.
    const CPoint fold(m_view->WindowRect(0).right - 10, m_view->WindowRect(0).top + 9);
    EXPECT_EQ(m_view->HitTest(fold).part, CMapwrightclassicView::Part::Button);
    click(fold);
    EXPECT_FALSE(m_view->RowRect(sku).IsRectEmpty()) << "unfolded by the caption's button";
    click(fold);
    EXPECT_TRUE(m_view->RowRect(sku).IsRectEmpty()) << "folded by it again";

    // A drag resting over the folded row unfolds it, not before 400 ms.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m_view->OnDragOver(nullptr, MK_LBUTTON, Middle(m_view->RowRect(items))), DROPEFFECT_NONE);
    EXPECT_TRUE(m_view->HoverTimer().IsArmed());
    qint64 unfoldedAt = -1;
    for (int i = 0; i < 2500 && unfoldedAt < 0 && clock.elapsed() < 5000; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!m_view->RowRect(sku).IsRectEmpty())
            unfoldedAt = clock.elapsed();
    }
    EXPECT_GE(unfoldedAt, static_cast<qint64>(CDragHoverTimer::kDelayMs)) << "unfolded, and not before its time";
    m_view->OnDragLeave();
    EXPECT_FALSE(m_view->HoverTimer().IsArmed());

    // The drag's names: the selected rows of the selected windows, then the
    // dragged row's own list when its window is not selected; Alt: the
    // dragged row alone.
    click(Middle(m_view->RowRect(Attr(0, 0))));
    click(Middle(m_view->RowRect(Attr(0, 2))), MK_CONTROL);
    struct Case {
        CObjMapBODefAttr* dragged;
        DWORD keys;
        std::vector<CString> names;
    } cases[] = {
        {Attr(0, 2), 0, {"OrderId", "LastName"}},
        {Attr(0, 2), MK_ALT, {"LastName"}},
        {Attr(1, 0), 0, {"OrderId", "LastName"}},
        {Attr(1, 0), MK_ALT, {"CustomerId"}},
    };
    for (const Case& c : cases) {
        CStringArray names;
        m_view->DragNames(c.dragged, c.keys, names);
        std::vector<CString> got;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            got.push_back(names[i]);
        EXPECT_EQ(got, c.names) << c.dragged->GetName().GetString() << " " << c.keys;
    }
    // A drag ends its image whether or not it was dropped.
    CDragScript script;
    script.NextDrag().Over(m_view, Middle(m_view->RowRect(Attr(2, 0))), MK_LBUTTON).Cancel();
    EXPECT_EQ(m_view->BeginRowDrag(Attr(0, 0)), DROPEFFECT_NONE);
    EXPECT_EQ(CImageList::GetDragImage(nullptr, nullptr), nullptr);

    // A window that goes while it is moved (the map read again) is moved
    // no more, and a drag resting over its list does nothing later.
    const CPoint grab = caption(1);
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    m_view->OnDragOver(nullptr, MK_LBUTTON, Middle(m_view->RowRect(Attr(0, 0))));
    m_doc->Model().Clear();
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 40, grab.y + 40));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grab.x + 40, grab.y + 40));
    EXPECT_FALSE(m_view->HoverTimer().IsArmed());
    EXPECT_EQ(m_view->HitTest(grab).part, CMapwrightclassicView::Part::None);
}

TEST_F(CanvasTest, TheRowListsShowTheSelectionOfSeveralRowsInItsOrder)
{
    // A click selects a row alone, Ctrl with a click adds one (its window
    // with it); a Ctrl-click on a selected row takes it away only at the
    // button's release, so a drag started from it takes every selected row.
    // The lists draw what the view keeps, step by step.
    enum Press { DownUp, Down, Up };
    struct Step {
        CObjMapBODefAttr* row;
        UINT keys;
        Press press;
        std::vector<CObjMapBODefAttr*> selected;
    };
    const Step steps[] = {
        {Attr(0, 0), 0, DownUp, {Attr(0, 0)}},
        {Attr(0, 2), MK_CONTROL, DownUp, {Attr(0, 0), Attr(0, 2)}},
        {Attr(1, 0), MK_CONTROL, DownUp, {Attr(0, 0), Attr(0, 2), Attr(1, 0)}},
        {Attr(0, 0), MK_CONTROL, Down, {Attr(0, 0), Attr(0, 2), Attr(1, 0)}},
        {Attr(0, 0), MK_CONTROL, Up, {Attr(0, 2), Attr(1, 0)}},
        {Attr(2, 1), 0, DownUp, {Attr(2, 1)}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        const CPoint point = Middle(m_view->RowRect(step.row));
        ASSERT_FALSE(m_view->RowRect(step.row).IsRectEmpty()) << i;
        if (step.press != Up)
            m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | step.keys, MAKELPARAM(point.x, point.y));
        if (step.press != Down)
            m_view->SendMessage(WM_LBUTTONUP, step.keys, MAKELPARAM(point.x, point.y));
        EXPECT_EQ(m_view->GetSelectedAttrs(), step.selected) << "step " << i;
        for (size_t w = 0; w < m_doc->Model().m_windows.size(); ++w) {
            const CTreeListItem* pList = m_view->ListOf(w);
            ASSERT_NE(pList, nullptr);
            for (int r = 0; r < pList->GetRowCount(); ++r) {
                auto* pAttr = reinterpret_cast<CObjMapBODefAttr*>(pList->GetItemData(r));
                const bool bKept = std::find(step.selected.begin(), step.selected.end(), pAttr) != step.selected.end();
                EXPECT_EQ(pList->IsSelected(r), bKept) << "step " << i << " " << pAttr->GetName().GetString();
            }
        }
    }
    EXPECT_TRUE(m_view->IsWindowSelected(2));
    EXPECT_FALSE(m_view->IsWindowSelected(0)) << "a plain click leaves its window alone selected";
    // Its window unselected by a Ctrl-click on its caption, a row is no
    // longer among the selected.
    const CRect invoice = m_view->WindowRect(2);
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(invoice.left + 60, invoice.top + 8));
    m_view->SendMessage(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(invoice.left + 60, invoice.top + 8));
    EXPECT_FALSE(m_view->IsWindowSelected(2));
    EXPECT_TRUE(m_view->GetSelectedAttrs().empty());
}

TEST_F(CanvasTest, TheRowsShowTheDebuggersMarksTheSelectionAndTheVariablesColumns)
{
    CObjMapBODefAttr* pBreak = Attr(0, 0);
    CObjMapBODefAttr* pHalt = Attr(0, 1);
    CObjMapBODefAttr* pChosen = Attr(0, 2);
    CObjMapBODefAttr* pPlain = Attr(0, 3);
    // A variable without an action: only the columns put its type right
    // of its short name.
    CObjMapBODef& tmp = *m_doc->Model().m_windows[3]->m_pDef;
    CObjMapBODefAttr* pVar = new CObjTmpVar("v", "int", &tmp);
    tmp.AddAttr(pVar);
    pBreak->m_nBreakpoint = 1;
    pHalt->m_nBreakpoint = 2;
    const CPoint chosen = Middle(m_view->RowRect(pChosen));
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(chosen.x, chosen.y));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(chosen.x, chosen.y));
    m_view->Invalidate();
    AfxPumpMessages();
    const QImage image = m_view->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto count = [&image](const CRect& r, QRgb colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const QRgb red = qRgb(200, 0, 0), yellow = qRgb(255, 236, 128), blue = qRgb(204, 220, 245);
    struct Case {
        CObjMapBODefAttr* row;
        bool bRed, bYellow, bBlue;
    } cases[] = {
        {pBreak, true, false, false},
        {pHalt, true, true, false},
        {pChosen, false, false, true},
        {pPlain, false, false, false},
    };
    for (const Case& c : cases) {
        const CRect row = m_view->RowRect(c.row);
        ASSERT_FALSE(row.IsRectEmpty()) << c.row->GetName().GetString();
        EXPECT_EQ(count(row, red) > 0, c.bRed) << c.row->GetName().GetString();
        EXPECT_EQ(count(row, yellow) > 0, c.bYellow) << c.row->GetName().GetString();
        EXPECT_EQ(count(row, blue) > 0, c.bBlue) << c.row->GetName().GetString();
    }
    // A temporary variable's name and type each in its column (the type
    // where a double click edits it).
    const CRect var = m_view->RowRect(pVar);
    ASSERT_FALSE(var.IsRectEmpty());
    const int typeLeft = var.left + CMapwrightclassicView::kTmpColumns[0];
    ASSERT_EQ(m_view->CellColumnAt(3, typeLeft + 5), 1);
    const QRgb white = image.pixel(var.right - 2, var.top + 1);
    const CRect nameCell(var.left, var.top, typeLeft, var.bottom);
    const CRect typeCell(typeLeft, var.top, typeLeft + CMapwrightclassicView::kTmpColumns[1], var.bottom);
    const auto ink = [&](const CRect& r) { return r.Width() * r.Height() - count(r, white); };
    EXPECT_GT(ink(nameCell), 0);
    EXPECT_GT(ink(typeCell), 0) << "the type in its column";
}

TEST_F(CanvasTest, TheKeyMapOfTheProfileChoosesTheDropEffect)
{
    // The defaults (no profile), then a profile that swaps the copy and the
    // split keys and makes Shift link: keys the map does not name drop
    // nothing, and of two entries with the same key the earlier wins.
    RegDeleteTreeA(HKEY_CURRENT_USER, CClassicPreferences::kProfileKey);
    CClassicPreferences defaults;
    defaults.Read();
    CClassicPreferences swapped;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER,
                              (std::string(CClassicPreferences::kProfileKey) + "\\Preferences").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (auto [name, value] :
         {std::pair<const char*, DWORD>{"MoveKey", MK_SHIFT}, {"CopyJoinKey", MK_ALT}, {"SplitKey", MK_CONTROL}})
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    swapped.Read();
    CClassicPreferences same;
    same.Read();
    same.m_keys[1].nKey = MK_ALT; // copy and split on one key
    RegDeleteTreeA(HKEY_CURRENT_USER, CClassicPreferences::kProfileKey);
    struct Case {
        const CClassicPreferences* prefs;
        DWORD keys;
        DROPEFFECT effect;
    } cases[] = {
        {&defaults, MK_LBUTTON, DROPEFFECT_LINK},
        {&defaults, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY},
        {&defaults, MK_LBUTTON | MK_ALT, DROPEFFECT_MOVE},
        {&defaults, MK_CONTROL, DROPEFFECT_COPY},
        {&defaults, MK_LBUTTON | MK_SHIFT, DROPEFFECT_NONE},
        {&defaults, MK_LBUTTON | MK_CONTROL | MK_ALT, DROPEFFECT_NONE},
        {&swapped, MK_LBUTTON, DROPEFFECT_NONE},
        {&swapped, MK_LBUTTON | MK_SHIFT, DROPEFFECT_LINK},
        {&swapped, MK_LBUTTON | MK_ALT, DROPEFFECT_COPY},
        {&swapped, MK_LBUTTON | MK_CONTROL, DROPEFFECT_MOVE},
        {&same, MK_LBUTTON | MK_ALT, DROPEFFECT_COPY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMapwrightclassicView::GetDropEffect(c.keys, *c.prefs), c.effect)
            << (c.prefs == &defaults  ? "defaults "
                : c.prefs == &swapped ? "swapped "
                                      : "same ")
            << c.keys;
    // Without a program of its own the canvas takes the defaults.
    EXPECT_EQ(CMapwrightclassicView::GetDropEffect(MK_LBUTTON | MK_ALT), DROPEFFECT_MOVE);
}

TEST_F(CanvasTest, RowsDraggedOntoRowsMapLinkOrAreRefused)
{
    CObjMapBODefAttr* customerId = Attr(1, 0);
    CObjMapBODefAttr* street = Attr(2, 2);
    CObjMapBODefAttr* invoiceId = Attr(2, 0);
    const size_t links = m_doc->Model().m_links.size();

    // Ctrl copies: the translator's code, the action, one more flow; the
    // street had code already, so the person is asked first.
    m_boxes.Answer(IDYES);
    EXPECT_EQ(DragRow(customerId, street, MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_EQ(street->GetCode(), "ObjInvoice.set(\"Street\", ObjCustomer.getString(\"CustomerId\"));");
    EXPECT_EQ(street->GetActionText(true), "=ObjCustomer.CustomerId");
    EXPECT_EQ(street->m_op.m_nKind, OpCopy);
    EXPECT_EQ(m_doc->Model().m_links.size(), links + 1);
    EXPECT_EQ(m_boxes.GetCount(), 1) << "the question to replace the code, nothing else";

    // A plain drag links: the flow, no code.
    CObjMapBODefAttr* lastName = Attr(0, 2);
    const CString before = invoiceId->GetCode();
    EXPECT_EQ(DragRow(lastName, invoiceId, 0), DROPEFFECT_LINK);
    EXPECT_EQ(invoiceId->GetCode(), before);
    EXPECT_EQ(m_doc->Model().m_links.size(), links + 2);

    // Alt opens the split dialog: OK stays off until both fields hold
    // text; its delimiter and piece 2 give the split at index 1. Cancel
    // leaves the attribute as it was.
    CObjMapBODefAttr* name = Attr(2, 1);
    const CString nameCode = name->GetCode();
    {
        CModalScript script;
        script.Answer(IDYES);
        script.NextDialog().Press(IDCANCEL);
        EXPECT_EQ(DragRow(Attr(0, 3), name, MK_ALT), DROPEFFECT_NONE);
        EXPECT_EQ(name->GetCode(), nameCode);
    }
    {
        CModalScript script;
        script.Answer(IDYES);
        bool bOkAtStart = true;
        script.NextDialog()
            .Do([&bOkAtStart](CWnd& dlg) { bOkAtStart = dlg.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; })
            .SetText(IDC_SPLIT_DELIMITER, ",")
            .SetText(IDC_SPLIT_POSITION, "2")
            .Press(IDOK);
        EXPECT_EQ(DragRow(Attr(0, 3), name, MK_ALT), DROPEFFECT_MOVE);
        EXPECT_FALSE(bOkAtStart) << "no delimiter yet";
    }
    EXPECT_EQ(name->GetCode(), "ObjInvoice.set(\"Name\", ZuvString.split(ObjOrder.getString(\"Address\"), \",\", 1));");
    EXPECT_EQ(name->GetActionText(true), "=SPLIT(ObjOrder.Address)");
    EXPECT_EQ(name->m_op.m_nSplitPos, 1);
    EXPECT_EQ(m_doc->Model().m_links.size(), links + 3);

    // A source row takes no drop.
    EXPECT_EQ(DragRow(customerId, lastName, MK_CONTROL), DROPEFFECT_NONE);
    EXPECT_EQ(m_doc->Model().m_links.size(), links + 3);
}

TEST_F(CanvasTest, ADeclinedConversionOrAGoneSourceLeavesNothing)
{
    // A temporary attribute of type Integer from a String: the translator's
    // level 1 asks; No clears the operation, and no flow is made.
    CObjMapBODef& tmp = *m_doc->Model().m_windows[3]->m_pDef;
    auto* number = new CObjTmpVar("nCount", "Integer", &tmp);
    number->m_strCardinality = "1";
    tmp.AddAttr(number);
    m_view->Invalidate();
    const size_t links = m_doc->Model().m_links.size();
    m_boxes.Answer(IDNO);
    EXPECT_EQ(DragRow(Attr(0, 1), number, MK_CONTROL), DROPEFFECT_NONE);
    EXPECT_EQ(number->m_op.m_nKind, OpNone);
    EXPECT_TRUE(number->GetCode().IsEmpty());
    EXPECT_EQ(m_doc->Model().m_links.size(), links);
    EXPECT_EQ(m_boxes.GetCount(), 1) << "one question";

    // A payload of another process, or one whose attribute is gone (a
    // refresh took it): refused, with its one message.
    struct Case {
        const char* what;
        std::uint32_t process;
        const char* path;
        UINT message;
    };
    const Case cases[] = {
        {"another process", static_cast<std::uint32_t>(::getpid()) + 1, "ObjOrder.Address", kIdsPayloadForeign},
        {"gone", static_cast<std::uint32_t>(::getpid()), "ObjOrder.NoSuchAttribute", kIdsPayloadGone},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        DragPayload payload;
        payload.nProcessId = c.process;
        payload.strPath = c.path;
        const std::vector<BYTE> bytes = EncodeDragPayload(payload);
        HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
        std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
        GlobalUnlock(hMem);
        COleDataSource source;
        source.CacheGlobalData(CMapwrightclassicView::AttributeFormat(), hMem);
        CDragScript script;
        script.NextDrag().Over(m_view, Middle(m_view->RowRect(Attr(2, 1))), MK_LBUTTON | MK_CONTROL).Drop();
        EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE) << c.what;
        ASSERT_EQ(boxes.GetCount(), 1) << c.what;
        EXPECT_EQ(boxes.GetBoxes()[0].text, MessageText(c.message)) << c.what;
    }
    EXPECT_EQ(m_doc->Model().m_links.size(), links);
}

// The main frame's commands through the real dialogs (the layer's modal
// script fills them): the log-on dialog logs on off the window thread and
// says so in the output pane; the open-map dialog lists the server's
// native maps with their versions and opens the one chosen; the check of
// the mapping actions writes its result into the output pane, a failed
// check one box as well.
TEST_F(CanvasTest, TheFramesCommandsLogOnOpenAMapAndCheckIt)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(m_frame);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pFrame->GetOutput(), nullptr);
    m_dm->Disconnect(false); // a new data manager after it
    m_dm = srvlink::CDataManager::InitInstance();
    ASSERT_EQ(m_dm->GetServer(), nullptr);

    CModalScript script;
    script.NextDialog()
        .SetText(kLoginServer, simharness::servers().serverName().c_str())
        .SetText(kLoginUser, kUser)
        .SetText(kLoginPassword, kPassword)
        .Press(IDOK);
    pFrame->OnLogOn();
    m_dm = srvlink::CDataManager::InitInstance();
    ASSERT_NE(m_dm->GetServer(), nullptr);
    const std::vector<CString>& lines = pFrame->GetOutput()->GetLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().Find("Logged on"), -1) << lines.back().GetString();

    // A native map on the server with the sample's client data.
    CNativeMapModel sample;
    mapsamples::BuildOrderMap(sample);
    const std::vector<BYTE> bytes = sample.ToBytes();
    IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
    IdlStubs::IReposNativeMapDefinition_var def =
        session->IcreateEmptyNativeMapDefinition("OrderToInvoice", CNativeMapDocument::kMapVersion);
    def->IsetStructureVersion("1.0.0");
    IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("OrderToInvoice_map");
    IdlStubs::IByteArray data;
    data.length(static_cast<CORBA::ULong>(bytes.size()));
    for (CORBA::ULong i = 0; i < data.length(); ++i)
        data[i] = bytes[i];
    model->IsetClientData(-1, data);

    std::vector<CString> listed;
    script.NextDialog()
        .Do([&listed](CWnd& dlg) {
            auto* pList = dynamic_cast<CListBox*>(dlg.GetDlgItem(IDC_MAP_LIST));
            ASSERT_NE(pList, nullptr);
            for (int i = 0; i < pList->GetCount(); ++i) {
                CString text;
                pList->GetText(i, text);
                listed.push_back(text);
            }
        })
        .SelectString(IDC_MAP_LIST, "OrderToInvoice  2.0.0")
        .Press(IDOK);
    m_doc->Model().Clear();
    pFrame->OnOpenMap();
    EXPECT_EQ(listed, std::vector<CString>{"OrderToInvoice  2.0.0"});
    EXPECT_EQ(m_doc->Map().Title(), "OrderToInvoice");
    EXPECT_EQ(m_doc->Model().m_windows.size(), 4u);

    // The check: its result in the output pane; a gap in the numbers is a
    // box as well.
    pFrame->OnCheck();
    EXPECT_EQ(pFrame->GetOutput()->GetLines().back(), MessageText(kIdsCheckPassed));
    m_doc->Model().m_windows[1]->m_pDef->m_nNumber = 7;
    CMessageBoxScript boxes;
    pFrame->OnCheck();
    EXPECT_EQ(pFrame->GetOutput()->GetLines().back(), MessageText(kIdsIndexGap));
    EXPECT_EQ(boxes.GetCount(), 1);
}

// A flow is selected by a click on its line; Delete asks once for the
// flows (361) and then, per selected flow whose destination has a mapping,
// whether the mapping goes too (360), each answer for its own flow; Cancel
// at any question keeps everything.
TEST_F(CanvasTest, DeletingFlowsAsksForEachMappingOnItsOwn)
{
    CNativeMapModel& map = m_doc->Model();
    m_view->UpdateFlowPositions();
    // The flows into InvoiceId and into Name (the join's first source).
    auto flowInto = [&](CObjMapBODefAttr* pDest) -> CDataFlow* {
        for (CDataFlow* p : map.m_links)
            if (p->m_pDest == pDest)
                return p;
        return nullptr;
    };
    CObjMapBODefAttr* invoiceId = Attr(2, 0);
    CObjMapBODefAttr* street = Attr(2, 2);
    CDataFlow* first = flowInto(invoiceId);
    CDataFlow* second = flowInto(street);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto click = [&](CDataFlow* pFlow, UINT keys) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        pFlow->GetPosition(x1, y1, x2, y2);
        const CPoint middle((x1 + x2) / 2, (y1 + y2) / 2);
        ASSERT_EQ(m_view->FlowAt(middle), pFlow) << "the click lands on the flow";
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(middle.x, middle.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    };
    const size_t links = map.m_links.size();

    // Cancel at the mapping's question keeps both.
    click(first, 0);
    click(second, MK_CONTROL);
    EXPECT_TRUE(first->m_bSelected && second->m_bSelected);
    m_boxes.Answer(IDOK);
    m_boxes.Answer(IDCANCEL);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_DELETE_SELECTION, 0);
    EXPECT_EQ(map.m_links.size(), links);
    EXPECT_EQ(m_boxes.GetCount(), 2);

    // OK, then No for the street (asked first: the later flow), Yes for the
    // invoice id: each flow goes, only the invoice id's mapping with it.
    m_boxes.Answer(IDOK);
    m_boxes.Answer(IDNO);
    m_boxes.Answer(IDYES);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_DELETE_SELECTION, 0);
    EXPECT_EQ(map.m_links.size(), links - 2);
    EXPECT_EQ(m_boxes.GetCount(), 5) << "one for the flows, one per mapping";
    const std::vector<MessageBoxRequest> boxes = m_boxes.GetBoxes();
    EXPECT_NE(boxes[3].text.Find("ObjInvoice.Street"), -1) << boxes[3].text.GetString();
    EXPECT_NE(boxes[4].text.Find("ObjInvoice.InvoiceId"), -1) << boxes[4].text.GetString();
    EXPECT_TRUE(invoiceId->GetCode().IsEmpty());
    EXPECT_TRUE(invoiceId->GetActionText(false).IsEmpty());
    EXPECT_FALSE(street->GetCode().IsEmpty()) << "No keeps the street's mapping";
}

// Business objects dragged from the server's tree (its definitions by name):
// Customer onto the left
// half becomes a source window, Order onto the right half a destination
// window, each with its attributes from the server; a Ctrl-drag of
// Customer.Name onto Order.CustomerName then gives "=ObjCustomer.Name", the
// translator's code and one flow. A name the server does not know makes no
// window, and the one box the server access library's.
TEST_F(CanvasTest, BusinessObjectsDroppedOnTheHalvesMapByDragging)
{
    IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
    const std::pair<const char*, std::vector<const char*>> specs[] = {{"Customer", {"CustomerId", "Name"}},
                                                                      {"Order", {"OrderId", "CustomerName"}}};
    for (const auto& [name, attrs] : specs) {
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(name);
        for (size_t i = 0; i < attrs.size(); ++i) {
            IdlStubs::IReposBusObjSpecAttr_var attr =
                spec->IcreateEmptyAttribute(attrs[i], static_cast<CORBA::Long>(i));
            attr->IattrType("String");
            attr->Icardinality("1");
            spec->IaddAttribute(attr.in());
        }
        session->IsaveBO(spec.in());
    }
    m_doc->Model().Clear();
    CRect client;
    m_view->GetClientRect(&client);
    auto dropBusObj = [&](const char* name, CPoint point) {
        DragPayload payload;
        payload.nProcessId = static_cast<std::uint32_t>(::getpid());
        payload.strPath = name;
        const std::vector<BYTE> bytes = EncodeDragPayload(payload);
        HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
        std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
        GlobalUnlock(hMem);
        COleDataSource source;
        source.CacheGlobalData(CMapwrightclassicView::BusObjFormat(), hMem);
        CDragScript script;
        script.NextDrag().Over(m_view, point, MK_LBUTTON).Drop();
        return source.DoDragDrop(DROPEFFECT_COPY);
    };
    // The server's tree lists them by name; Customer is dragged from it.
    auto* pFrame = dynamic_cast<CMainFrame*>(m_frame);
    ASSERT_NE(pFrame, nullptr);
    CServerTreeView* pTree = pFrame->GetServerTree();
    ASSERT_NE(pTree, nullptr);
    pTree->Fill(m_dm->GetServer());
    std::vector<CString> listed;
    for (HTREEITEM h = pTree->GetTree().GetRootItem(); h != nullptr; h = pTree->GetTree().GetNextSiblingItem(h))
        listed.push_back(pTree->GetTree().GetItemText(h));
    EXPECT_EQ(listed, (std::vector<CString>{"Customer", "Order"}));
    {
        CDragScript script;
        script.NextDrag().Over(m_view, CPoint(client.Width() / 2, 20), MK_LBUTTON).Drop();
        EXPECT_EQ(pTree->BeginBusObjDrag(listed[0]), DROPEFFECT_COPY) << "at half: a source";
    }
    EXPECT_EQ(dropBusObj("Order", CPoint(client.Width() / 2 + 1, 260)), DROPEFFECT_COPY) << "right of it";
    const CNativeMapModel& map = m_doc->Model();
    ASSERT_EQ(map.m_windows.size(), 2u);
    EXPECT_EQ(map.m_windows[0]->m_pDef->GetRole(), SlotSource);
    EXPECT_EQ(map.m_windows[1]->m_pDef->GetRole(), SlotDestination);
    ASSERT_EQ(map.m_windows[0]->m_pDef->GetAttrCount(), 2);
    ASSERT_EQ(map.m_windows[1]->m_pDef->GetAttrCount(), 2);

    CObjMapBODefAttr* name = Attr(0, 1);
    CObjMapBODefAttr* customerName = Attr(1, 1);
    EXPECT_EQ(DragRow(name, customerName, MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_EQ(customerName->GetActionText(true), "=ObjCustomer.Name");
    EXPECT_EQ(customerName->GetCode(), "ObjOrder.set(\"CustomerName\", ObjCustomer.getString(\"Name\"));");
    EXPECT_EQ(map.m_links.size(), 1u);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    EXPECT_EQ(dropBusObj("NoSuchObject", CPoint(client.Width() - 40, client.Height() - 40)), DROPEFFECT_NONE);
    EXPECT_EQ(map.m_windows.size(), 2u);
    ASSERT_EQ(m_boxes.GetCount(), 1) << m_boxes.GetBoxes()[0].text.GetString();
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find("NoSuchObject"), -1) << m_boxes.GetBoxes()[0].text.GetString();
}

// The name the export takes without one given: the map's name with ".xml",
// path separators and ".." taken out, so that it stays in the current folder.
TEST(ExportName, StaysInTheCurrentFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"OrderMap", "OrderMap.xml"},
        {"../../etc/passwd", "etcpasswd.xml"},
        {"a\\b/c", "abc.xml"},
        {"..", "map.xml"},
        {"", "map.xml"},
        {"My.Map", "My.Map.xml"},
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(CMapwrightclassicDoc::ExportName(name), expected) << name;
}
