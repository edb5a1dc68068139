// What the program's windows share to lay out their controls when resized:
// a child's rectangle in its parent's client coordinates, and a move that
// never gives a control a size of zero or less.
#pragma once

#include <afx/crect.h>
#include <afx/cwnd.h>

namespace flowconvert {

inline CRect ChildRectOf(CWnd& parent, CWnd* pChild)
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

} // namespace flowconvert
