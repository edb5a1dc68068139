/*
 * Scrolls a view over a picture larger than its window, and builds a form view on top of that. The
 * scroll position is held once, in device units, and ScrollToDevicePosition is the one place that
 * changes it: it clamps the target, syncs the bars and shifts the child widgets. Bar movements
 * come back as scroll messages, which OnScroll turns into an offset for OnScrollBy. Sizes must be
 * set with SetScrollSizes before bars appear, and UpdateBars runs again whenever the sizes or the
 * window change. CFormView takes its total size from a dialog template.
 */
#include <afx/cformview.h>
#include <afx/cframewnd.h>
#include <afx/cdc.h>

#include "cwnd_p.h"
#include "dialogtemplate_p.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

// The bars are children of the view's widget, so Qt may destroy them first; QPointer then reads as
// null. The position does not depend on the bars and stays valid before they are created.
struct CScrollView::Bars {
    QPointer<QScrollBar> horizontal;
    QPointer<QScrollBar> vertical;
    QPoint position; // device units
};

namespace {

// Converts between logical and device units of a mapping mode on the screen.
CSize ToDevice(int nMapMode, SIZE size)
{
    CDC dc;
    dc.SetMapMode(nMapMode);
    dc.LPtoDP(&size);
    return CSize(size.cx, size.cy);
}

} // namespace

CScrollView::CScrollView() : m_bars(std::make_unique<Bars>()) {}

CScrollView::~CScrollView() = default;

// Keeps the total in logical units for GetTotalSize and everything else in device units for
// scrolling. A zero page becomes a tenth of the total and a zero line a tenth of the page, so a
// total of 1000 gives 100 and 10. The page defaults must come first, since the line defaults are
// taken from them.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = CSize(sizeTotal.cx, sizeTotal.cy);
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
    Invalidate(TRUE);
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(m_bars->position.x(), m_bars->position.y());
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    // In MM_TEXT, or before a mode is set, logical and device units are the same here and no
    // conversion is needed.
    if (m_nMapMode && m_nMapMode != MM_TEXT) {
        CDC dc;
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pt);
    }
    return pt;
}

CSize CScrollView::GetTotalSize() const
{
    return m_totalLog;
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode && m_nMapMode != MM_TEXT) {
        CDC dc;
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&pt);
    }
    ScrollToDevicePosition(pt);
}

// Size of the area the bars leave free, never negative. The test is isHidden rather than
// isVisible, because a bar that has been switched on also counts while the window around it is not
// yet shown.
CSize CScrollView::ViewSize() const
{
    QWidget* w = GetWidget();
    if (!w)
        return CSize();
    int cx = w->width();
    int cy = w->height();
    if (m_bars->vertical && !m_bars->vertical->isHidden())
        cx -= m_bars->vertical->width();
    if (m_bars->horizontal && !m_bars->horizontal->isHidden())
        cy -= m_bars->horizontal->height();
    return CSize(std::max(cx, 0), std::max(cy, 0));
}

// Creates the bars on first use, decides which are needed, then places them and sets their ranges.
// Does nothing until a widget exists and SetScrollSizes has set a mapping mode, so an early OnSize
// is harmless.
void CScrollView::UpdateBars()
{
    QWidget* w = GetWidget();
    if (!w || !m_nMapMode)
        return;
    // The lambda keeps the window handle, not the object, and reaches the view through its message
    // handlers.
    const HWND self = m_hWnd;
    auto makeBar = [w, self](Qt::Orientation orientation) {
        auto* bar = new QScrollBar(orientation, w);
        bar->hide();
        const UINT message = orientation == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        // A user's move of the bar arrives in OnHScroll or OnVScroll as thumb tracking. The zero
        // lParam stands for the view's own bar, as opposed to a scroll bar control.
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [self, message](int value) {
            ::SendMessage(self, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(value)), 0);
        });
        return bar;
    };
    if (!m_bars->horizontal)
        m_bars->horizontal = makeBar(Qt::Horizontal);
    if (!m_bars->vertical)
        m_bars->vertical = makeBar(Qt::Vertical);
    const int extent = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
    const int width = w->width();
    const int height = w->height();
    bool needH = m_totalDev.cx > width;
    bool needV = m_totalDev.cy > height;
    // One bar takes room from the other direction and may make the second necessary. With a 100 by
    // 100 window, a bar extent of 16 and a total of 120 by 90, the horizontal bar leaves 84 in
    // height, so the vertical one is needed too.
    if (needH && !needV)
        needV = m_totalDev.cy > height - extent;
    if (needV && !needH)
        needH = m_totalDev.cx > width - extent;
    const int viewCx = std::max(0, width - (needV ? extent : 0));
    const int viewCy = std::max(0, height - (needH ? extent : 0));
    QScrollBar* h = m_bars->horizontal;
    QScrollBar* v = m_bars->vertical;
    {
        // setRange can change the value. Unblocked, that would send a scroll message in the middle
        // of the layout; the closing ScrollToDevicePosition brings value and position together
        // instead.
        const QSignalBlocker blockH(h);
        const QSignalBlocker blockV(v);
        h->setGeometry(0, viewCy, viewCx, extent);
        // The maximum is the last start position: a total of 500 in a view of 184 gives 316.
        h->setRange(0, std::max(0, m_totalDev.cx - viewCx));
        // A page step is at most what is visible, so paging skips no content, and at least 1.
        h->setPageStep(std::max(1, std::min(static_cast<int>(m_pageDev.cx), viewCx)));
        h->setSingleStep(std::max(1, static_cast<int>(m_lineDev.cx)));
        h->setVisible(needH);
        v->setGeometry(viewCx, 0, extent, viewCy);
        v->setRange(0, std::max(0, m_totalDev.cy - viewCy));
        v->setPageStep(std::max(1, std::min(static_cast<int>(m_pageDev.cy), viewCy)));
        v->setSingleStep(std::max(1, static_cast<int>(m_lineDev.cy)));
        v->setVisible(needV);
        h->raise();
        v->raise();
    }
    // A window that grew may leave the old position past the end.
    ScrollToDevicePosition(GetDeviceScrollPosition());
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // The clamp uses the visible area, so bar visibility must be settled before this runs;
    // UpdateBars calls it last for that reason.
    const CSize view = ViewSize();
    const int maxX = std::max(0, static_cast<int>(m_totalDev.cx - view.cx));
    const int maxY = std::max(0, static_cast<int>(m_totalDev.cy - view.cy));
    const QPoint target(std::clamp(static_cast<int>(ptDev.x), 0, maxX), std::clamp(static_cast<int>(ptDev.y), 0, maxY));
    // Old minus new: going from 0 down to 30 gives -30, which moves the children up.
    const QPoint delta = m_bars->position - target;
    m_bars->position = target;
    if (m_bars->horizontal) {
        // Setting the value here must not send another scroll message for the same move.
        const QSignalBlocker block(m_bars->horizontal.data());
        m_bars->horizontal->setValue(target.x());
    }
    if (m_bars->vertical) {
        const QSignalBlocker block(m_bars->vertical.data());
        m_bars->vertical->setValue(target.y());
    }
    // This exit comes after the bars are set, because UpdateBars may have altered their values
    // even though the position is unchanged.
    if (delta.isNull())
        return;
    // The child windows move with the picture, as ScrollWindow moves them.
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The bars stay at the edges, and top-level children such as dialogs are placed on the
        // screen rather than in the view.
        if (child != m_bars->horizontal && child != m_bars->vertical && !child->isWindow())
            child->move(child->pos() + delta);
    }
    w->update();
}

// One call carries both directions: the low byte of nScrollCode is the horizontal code and the
// high byte the vertical one, with 0xFF for no movement. Thumb codes take nPos as the new
// position, and the others work from the current one. The results may lie outside the range, as
// SB_BOTTOM gives the whole total; ScrollToDevicePosition clamps them.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const CSize view = ViewSize();
    auto step = [](UINT code, int pos, int line, int page, int total) {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return total;
        case SB_LINEUP: return pos - line;
        case SB_LINEDOWN: return pos + line;
        case SB_PAGEUP: return pos - page;
        case SB_PAGEDOWN: return pos + page;
        default: return pos;
        }
    };
    const CPoint current = GetDeviceScrollPosition();
    int x = current.x;
    int y = current.y;
    const UINT hCode = LOBYTE(nScrollCode);
    const UINT vCode = HIBYTE(nScrollCode);
    if (hCode == SB_THUMBTRACK || hCode == SB_THUMBPOSITION)
        x = static_cast<int>(nPos);
    else if (hCode != 0xFF)
        x = step(hCode, x, m_lineDev.cx, std::min(m_pageDev.cx, view.cx), m_totalDev.cx);
    if (vCode == SB_THUMBTRACK || vCode == SB_THUMBPOSITION)
        y = static_cast<int>(nPos);
    else if (vCode != 0xFF)
        y = step(vCode, y, m_lineDev.cy, std::min(m_pageDev.cy, view.cy), m_totalDev.cy);
    return OnScrollBy(CSize(x - current.x, y - current.y), bDoScroll);
}

// Without bDoScroll the answer says whether a movement was asked for, and nothing moves. Otherwise
// it says whether the position changed after clamping, so scrolling further at the end returns
// FALSE.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const CPoint before = GetDeviceScrollPosition();
    if (!bDoScroll)
        return sizeScroll.cx != 0 || sizeScroll.cy != 0;
    ScrollToDevicePosition(CPoint(before.x + sizeScroll.cx, before.y + sizeScroll.cy));
    const CPoint after = GetDeviceScrollPosition();
    return after.x != before.x || after.y != before.y;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC) {
        pDC->SetMapMode(m_nMapMode ? m_nMapMode : MM_TEXT);
        if (!pDC->IsPrinting()) {
            const CPoint pos = GetDeviceScrollPosition();
            // The origin moves against the scroll: at position 40 the picture starts 40 device
            // units above the window. When printing, the origin is left alone so the screen
            // position does not shift the page.
            pDC->SetViewportOrg(-pos.x, -pos.y);
        }
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A scroll bar control placed in the view is not the view's own bar, so its message goes to
    // the base class and leaves the position alone.
    if (pScrollBar) {
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Three lines a notch, as the system's default; the vertical bar first.
    const bool vertical = m_bars->vertical && !m_bars->vertical->isHidden();
    const bool horizontal = m_bars->horizontal && !m_bars->horizontal->isHidden();
    if (!vertical && !horizontal)
        return FALSE;
    // A notch is 120. Turning away from the user gives +120 and thus -3 lines, towards the top;
    // the opposite turn gives +3.
    const int lines = -zDelta * 3 / 120;
    if (vertical)
        return OnScrollBy(CSize(0, lines * m_lineDev.cy));
    return OnScrollBy(CSize(lines * m_lineDev.cx, 0));
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    QWidget* w = GetWidget();
    QWidget* frameWidget = frame ? frame->GetWidget() : nullptr;
    if (!w || !frameWidget)
        return;
    // A maximised or minimised frame keeps its size: resizing it would take
    // it (and the maximised children beside it) out of that state.
    if (frame->IsZoomed() || frame->IsIconic())
        return;
    // Works with differences, so borders and bars of the frame keep their room: a total of 400 in
    // a view of 300 widens the frame by 100, whatever its own width.
    int dx = m_totalDev.cx - w->width();
    int dy = m_totalDev.cy - w->height();
    if (bShrinkOnly) {
        // Dropping positive differences lets the frame get smaller but not larger.
        dx = std::min(dx, 0);
        dy = std::min(dy, 0);
    }
    frameWidget->resize(frameWidget->width() + dx, frameWidget->height() + dy);
}

// ---------------------------------------------------------------------------
// CFormView

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

BOOL CFormView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    // The template is loaded before the window is created, so a missing template fails without
    // leaving a window behind.
    const std::optional<afxui::DialogTemplate> t = afxui::LoadDialogTemplate(m_nIDTemplate);
    if (!t)
        return FALSE;
    if (!CScrollView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext))
        return FALSE;
    QWidget* w = GetWidget();
    // The size after building the controls is taken as the form's size. The widget then returns to
    // the geometry it was created with, and any excess is reached by scrolling.
    const QRect geometry = w->geometry();
    int baseX = 0;
    int baseY = 0;
    afxui::BuildDialogControls(*t, w, baseX, baseY);
    const QSize formSize = w->size();
    w->setGeometry(geometry);
    // Qt does not show a child added to a parent that is already visible. Those with WS_VISIBLE
    // are shown here, and the rest stay hidden.
    if (w->isVisible()) {
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (afxui::StyleOf(c) & WS_VISIBLE)
                c->show();
        }
    }
    SetScrollSizes(MM_TEXT, CSize(formSize.width(), formSize.height()));
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    // FALSE moves data from the members to the controls, so they are filled before the base class
    // continues.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

// The form is made up of child controls, so there is no picture to draw.
void CFormView::OnDraw(CDC*) {}
