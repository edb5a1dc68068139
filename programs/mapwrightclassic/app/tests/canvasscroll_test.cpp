// The map canvas as a scroll view, through the main frame's windows,
// offscreen, against the simulated server: its area at least 1500 by 3000
// and grown to hold a window stored beyond it, the scroll bars from that
// area, clicks, drags and drops of a scrolled canvas landing where the
// canvas shows, the painted windows moving with the scroll, and a map shown
// anew back at the top-left corner with nothing selected. A press on one of
// several selected rows keeps them for the drag: the drop maps every
// selected row (a link from each, a join of all); a release without a drag
// leaves the row alone selected.
#include "mainframefixture.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/metaop.h>

#include "mapwrightclassicres.h"

#include <afx/cdragscript.h>
#include <afx/cmodalscript.h>
#include <afx/wingdi.h>

#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <vector>

using namespace mapwrightclassic;

namespace {

class CanvasScrollTest : public apptests::MainFrameTest {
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
    CObjMapBODefAttr* Attr(size_t window, INT_PTR i) { return m_doc->Model().m_windows[window]->m_pDef->GetAttr(i); }
    static CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // The canvas point where the client area shows it.
    CPoint OnScreen(CPoint canvas) const { return m_view->CanvasToClient(canvas); }
    void Press(UINT nMessage, CPoint canvas, UINT keys)
    {
        const CPoint p = OnScreen(canvas);
        m_view->SendMessage(nMessage, keys, MAKELPARAM(p.x, p.y));
    }
    void Click(CObjMapBODefAttr* pAttr, UINT keys = 0)
    {
        Press(WM_LBUTTONDOWN, Middle(m_view->RowRect(pAttr)), MK_LBUTTON | keys);
        Press(WM_LBUTTONUP, Middle(m_view->RowRect(pAttr)), keys);
    }
    QScrollBar* Bar(Qt::Orientation orientation) const
    {
        for (QScrollBar* pBar : m_view->GetWidget()->findChildren<QScrollBar*>())
            if (pBar->orientation() == orientation)
                return pBar;
        return nullptr;
    }
    // The sources of the flows into the attribute.
    std::vector<CObjMapBODefAttr*> FlowsInto(const CObjMapBODefAttr* pDest) const
    {
        std::vector<CObjMapBODefAttr*> sources;
        for (const CDataFlow* pFlow : m_doc->Model().m_links)
            if (pFlow->m_pDest == pDest)
                sources.push_back(pFlow->m_pSource);
        return sources;
    }
    CMapwrightclassicView* m_view = nullptr;
};

} // namespace

TEST_F(CanvasScrollTest, TheAreaHoldsEveryWindowAndTheBarsScrollToIt)
{
    const CSize least(CMapwrightclassicView::kCanvasWidth, CMapwrightclassicView::kCanvasHeight);
    EXPECT_EQ(m_view->CanvasSize(), least);
    CRect client;
    m_view->GetClientRect(&client);
    ASSERT_LT(client.Width(), least.cx);
    QScrollBar* pHorizontal = Bar(Qt::Horizontal);
    QScrollBar* pVertical = Bar(Qt::Vertical);
    ASSERT_NE(pHorizontal, nullptr);
    ASSERT_NE(pVertical, nullptr);
    EXPECT_TRUE(pHorizontal->isVisible() && pVertical->isVisible());
    const int nLeastRange = pHorizontal->maximum();
    EXPECT_GT(nLeastRange, 0);

    // A wide map: the invoice stored far right. The area grows to it, the
    // horizontal bar's range with it; moved back, the area is the least
    // again.
    const CRect invoice = m_view->WindowRect(2);
    m_doc->Model().m_windows[2]->m_left = 2400;
    m_doc->Model().m_windows[2]->m_right = 2400 + invoice.Width();
    m_view->Invalidate();
    AfxPumpMessages();
    EXPECT_EQ(m_view->CanvasSize(), CSize(2400 + invoice.Width(), least.cy));
    EXPECT_EQ(pHorizontal->maximum(), nLeastRange + (2400 + invoice.Width() - least.cx));

    // Scrolled to it, the canvas's points move with the scroll: the
    // client's point over the window's caption is the window's caption.
    const CRect wide = m_view->WindowRect(2);
    m_view->ScrollIntoView(wide);
    const CPoint scroll = m_view->GetDeviceScrollPosition();
    const CSize visible = m_view->VisibleSize();
    EXPECT_EQ(visible.cx, client.Width() - pVertical->width());
    EXPECT_EQ(scroll.x, wide.right - visible.cx) << "its right edge just in view";
    EXPECT_EQ(pHorizontal->value(), scroll.x);
    const CPoint caption(wide.left + 60, wide.top + 8);
    EXPECT_EQ(m_view->ClientToCanvas(OnScreen(caption)), caption);
    Press(WM_LBUTTONDOWN, caption, MK_LBUTTON);
    Press(WM_LBUTTONUP, caption, 0);
    EXPECT_TRUE(m_view->IsWindowSelected(2)) << "the click lands where the canvas shows";
    EXPECT_FALSE(m_view->IsWindowSelected(0));

    // The paint: the selected window's caption in the active caption colour
    // where the client shows it, nothing of it where it stood before.
    m_view->Invalidate();
    AfxPumpMessages();
    const QImage image = m_view->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const QRgb activeRgb = qRgb(GetRValue(active), GetGValue(active), GetBValue(active));
    const CPoint shown = OnScreen(CPoint(wide.left + 100, wide.top + 4));
    EXPECT_EQ(image.pixel(shown.x, shown.y), activeRgb);
    // Scrolled 40 pixels back, the picture moves 40 pixels right.
    const auto activeFrom = [&activeRgb](const QImage& picture, int y) {
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == activeRgb)
                return x;
        return -1;
    };
    const int nLeft = activeFrom(image, shown.y);
    ASSERT_GE(nLeft, 0);
    m_view->ScrollToPosition(CPoint(scroll.x - 40, scroll.y));
    AfxPumpMessages();
    const QImage moved = m_view->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(activeFrom(moved, shown.y), nLeft + 40);
    m_view->ScrollToPosition(scroll);

    // The caption dragged on the scrolled canvas moves the window by the
    // mouse's way, in canvas coordinates.
    Press(WM_LBUTTONDOWN, caption, MK_LBUTTON);
    Press(WM_MOUSEMOVE, caption + CSize(-30, 40), MK_LBUTTON);
    Press(WM_LBUTTONUP, caption + CSize(-30, 40), 0);
    EXPECT_EQ(m_view->WindowRect(2), CRect(wide.left - 30, wide.top + 40, wide.right - 30, wide.bottom + 40));

    // A map shown anew: back at the top-left corner, nothing selected.
    m_doc->UpdateAllViews(nullptr);
    AfxPumpMessages();
    EXPECT_EQ(m_view->GetDeviceScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(m_view->IsWindowSelected(2));
    EXPECT_TRUE(m_view->GetSelectedAttrs().empty());
}

TEST_F(CanvasScrollTest, DragsAndDropsOfAScrolledCanvasLandWhereItShows)
{
    // The invoice far down: its rows show only scrolled.
    CBusObjWindowData& invoice = *m_doc->Model().m_windows[2];
    const LONG height = invoice.m_bottom - invoice.m_top;
    invoice.m_top = 1600;
    invoice.m_bottom = 1600 + height;
    CObjMapBODefAttr* dest = Attr(2, 0);   // ObjInvoice.InvoiceId
    CObjMapBODefAttr* source = Attr(0, 2); // ObjOrder.LastName
    m_view->ScrollToAttr(dest);
    const CPoint scroll = m_view->GetDeviceScrollPosition();
    ASSERT_GT(scroll.y, 0);
    const std::vector<CObjMapBODefAttr*> before = FlowsInto(dest);
    {
        CDragScript script;
        script.NextDrag().Over(m_view, OnScreen(Middle(m_view->RowRect(dest))), MK_LBUTTON).Drop();
        EXPECT_EQ(m_view->BeginRowDrag(source), DROPEFFECT_LINK);
    }
    std::vector<CObjMapBODefAttr*> expected = before;
    expected.push_back(source);
    EXPECT_EQ(FlowsInto(dest), expected);

    // A temporary slot at the mouse: where the client shows the canvas;
    // outside the client, at (10, 10) of it.
    CRect client;
    m_view->GetClientRect(&client);
    struct Case {
        CPoint clientPoint;
        CPoint at; // the new window's top-left corner on the canvas
    } cases[] = {
        {CPoint(300, 200), CPoint(300, 200) + CSize(scroll.x, scroll.y)},
        {CPoint(client.right + 50, 20), CPoint(10, 10) + CSize(scroll.x, scroll.y)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(m_view->AddTemporary(c.clientPoint), nullptr);
        const CRect placed = m_view->WindowRect(m_doc->Model().m_windows.size() - 1);
        EXPECT_EQ(placed.TopLeft(), c.at) << c.clientPoint.x << "," << c.clientPoint.y;
    }
}

// A press on one of several selected rows keeps them all for the drag that
// follows: a plain drag links each, a Ctrl-drag joins them all; a press on
// a row not selected drags it alone; Alt splits the dragged row alone.
TEST_F(CanvasScrollTest, ADragFromOneOfSeveralSelectedRowsMapsEverySelectedRow)
{
    CObjMapBODefAttr* first = Attr(0, 1);    // ObjOrder.FirstName
    CObjMapBODefAttr* last = Attr(0, 2);     // ObjOrder.LastName
    CObjMapBODefAttr* customer = Attr(1, 0); // ObjCustomer.CustomerId
    CObjMapBODefAttr* address = Attr(0, 3);  // ObjOrder.Address
    struct Case {
        const char* what;
        CObjMapBODefAttr* dest;
        CObjMapBODefAttr* pressed; // the row the drag starts from
        UINT pressKeys;
        DWORD dragKeys;
        bool bJoin;                             // the code there is replaced (a question), then the join dialog
        std::vector<CObjMapBODefAttr*> sources; // the new flows' sources, in order
        const char* action;                     // the action after the drop (null: as before)
    };
    const Case cases[] = {
        {"plain drag from a selected row", Attr(2, 0), last, 0, 0, false, {first, last, customer}, nullptr},
        {"Ctrl-drag from a selected row",
         Attr(2, 2),
         customer,
         MK_CONTROL,
         MK_CONTROL,
         true,
         {first, last, customer},
         "=JOIN(ObjOrder.FirstName,ObjOrder.LastName,ObjCustomer.CustomerId)"},
        {"a row not selected", Attr(2, 1), address, 0, 0, false, {address}, nullptr},
    };
    for (const Case& c : cases) {
        CObjMapBODefAttr* dest = c.dest;
        // Three rows of two windows selected, the last window by Ctrl.
        Click(first);
        Click(last, MK_CONTROL);
        Click(customer, MK_CONTROL);
        ASSERT_EQ(m_view->GetSelectedAttrs(), (std::vector<CObjMapBODefAttr*>{first, last, customer})) << c.what;
        const std::vector<CObjMapBODefAttr*> before = FlowsInto(dest);
        const CString action = dest->GetActionText(false);
        CModalScript dialogs;
        if (c.bJoin) {
            dialogs.Answer(IDYES);
            dialogs.NextDialog().Press(IDOK); // the join as the dialog shows it
        }
        CDragScript script;
        script.NextDrag().Over(m_view, OnScreen(Middle(m_view->RowRect(dest))), MK_LBUTTON | c.dragKeys).Drop();
        const CPoint from = Middle(m_view->RowRect(c.pressed));
        Press(WM_LBUTTONDOWN, from, MK_LBUTTON | c.pressKeys);
        Press(WM_MOUSEMOVE, from + CSize(CMapwrightclassicView::kDragDistance + 6, 0), MK_LBUTTON | c.pressKeys);
        Press(WM_LBUTTONUP, from, c.pressKeys);
        std::vector<CObjMapBODefAttr*> expected = before;
        expected.insert(expected.end(), c.sources.begin(), c.sources.end());
        EXPECT_EQ(FlowsInto(dest), expected) << c.what;
        EXPECT_EQ(dest->GetActionText(false), c.action != nullptr ? CString(c.action) : action) << c.what;
        ASSERT_EQ(script.GetDrags().size(), 1u) << c.what << ": the drag ran";
        EXPECT_EQ(dialogs.GetPendingSteps() + dialogs.GetPendingAnswers(), 0) << c.what;
    }

    // A press and release without a drag leaves the row alone selected.
    Click(first);
    Click(last, MK_CONTROL);
    Click(last);
    EXPECT_EQ(m_view->GetSelectedAttrs(), std::vector<CObjMapBODefAttr*>{last});
}
