// What a window's own layout code uses when it is resized: a child's
// rectangle in its parent's client coordinates, and a child moved to a
// rectangle given by its edges, never to a size of zero or less.
#pragma once

#include <afx/crect.h>
#include <afx/cwnd.h>

// Empty without the child or its window.
inline CRect ChildRectOf(const CWnd& parent, const CWnd* pChild)
{
    CRect rect;
    if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr) {
        pChild->GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
    }
    return rect;
}

inline void PlaceChild(CWnd* pChild, int nLeft, int nTop, int nRight, int nBottom)
{
    if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr)
        pChild->MoveWindow(nLeft, nTop, nRight > nLeft ? nRight - nLeft : 1, nBottom > nTop ? nBottom - nTop : 1);
}
