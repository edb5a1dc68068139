/*
 * Wraps a QScrollBar behind the Windows scroll bar calls. The calls look up the Qt widget anew and
 * fall back to zero or FALSE when there is none. Two range conventions meet here: a Windows
 * maximum includes the page, while Qt's maximum is the last reachable position, so the range and
 * info calls convert by page - 1. Setters block Qt signals, so a change made by code is not
 * reported as a user's scroll.
 */
#include <afx/cscrollbar.h>

#include "cwnd_p.h"

#include <QScrollBar>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

// Gives null when the window has no widget or when the widget is not a QScrollBar.
QScrollBar* ScrollBarOf(const CWnd* w)
{
    return qobject_cast<QScrollBar*>(w->GetWidget());
}

} // namespace

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", "", dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const
{
    QScrollBar* b = ScrollBarOf(this);
    return b ? b->value() : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL)
{
    QScrollBar* b = ScrollBarOf(this);
    if (!b)
        return 0;
    const int old = b->value();
    const QSignalBlocker block(b);
    b->setValue(nPos);
    return old;
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const
{
    QScrollBar* b = ScrollBarOf(this);
    *lpMinPos = b ? b->minimum() : 0;
    *lpMaxPos = b ? b->maximum() + (b->pageStep() > 1 ? b->pageStep() - 1 : 0) : 0;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL)
{
    if (QScrollBar* b = ScrollBarOf(this)) {
        const QSignalBlocker block(b);
        // With a page of 1 the two conventions agree, so nMaxPos can go to Qt unchanged.
        b->setPageStep(1);
        b->setRange(nMinPos, nMaxPos);
    }
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL)
{
    QScrollBar* b = ScrollBarOf(this);
    if (!b || !lpScrollInfo)
        return FALSE;
    const QSignalBlocker block(b);
    int minimum = b->minimum();
    // Start from the present state in Windows terms, so that a part missing from fMask keeps its
    // value.
    int maximum = b->maximum() + (b->pageStep() > 1 ? b->pageStep() - 1 : 0);
    int page = b->pageStep();
    if (lpScrollInfo->fMask & SIF_RANGE) {
        minimum = lpScrollInfo->nMin;
        maximum = lpScrollInfo->nMax;
    }
    if (lpScrollInfo->fMask & SIF_PAGE)
        page = std::max(1, static_cast<int>(lpScrollInfo->nPage));
    // The Windows range covers the page; Qt's maximum is the last position.
    b->setPageStep(page);
    // Range 0 to 99 with page 10 gives a Qt maximum of 90. The range must be set before the
    // position, because Qt clamps a value to the range in force.
    b->setRange(minimum, std::max(minimum, maximum - page + 1));
    if (lpScrollInfo->fMask & SIF_POS)
        b->setValue(lpScrollInfo->nPos);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    QScrollBar* b = ScrollBarOf(this);
    if (!b || !lpScrollInfo)
        return FALSE;
    lpScrollInfo->fMask = nMask;
    lpScrollInfo->nMin = b->minimum();
    lpScrollInfo->nMax = b->maximum() + b->pageStep() - 1;
    lpScrollInfo->nPage = static_cast<UINT>(b->pageStep());
    lpScrollInfo->nPos = b->value();
    lpScrollInfo->nTrackPos = b->sliderPosition();
    return TRUE;
}

int CScrollBar::GetScrollLimit() const
{
    QScrollBar* b = ScrollBarOf(this);
    return b ? b->maximum() : 0;
}
