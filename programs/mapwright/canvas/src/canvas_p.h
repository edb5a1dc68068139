// Helpers the canvas library's files share.
#pragma once

#include <afx/crect.h>

namespace mapwright {

// Whether the point lies inside the ellipse inscribed in the rectangle
// (its edge included); an empty rectangle holds no point.
inline bool IsInEllipse(const CRect& rect, const CPoint& point)
{
    const double a = rect.Width() / 2.0;
    const double b = rect.Height() / 2.0;
    if (a <= 0 || b <= 0)
        return false;
    const double dx = (point.x - (rect.left + a)) / a;
    const double dy = (point.y - (rect.top + b)) / b;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace mapwright
