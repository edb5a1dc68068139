// Drawing of links on the map canvas: the arrow of a link between two
// lists, the loop of a link within one list, with the thin or the thick
// blue pen and brush.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

class CBrush;
class CDC;
class CPen;

namespace mapwrightclassic {

class CDataFlow;

// The four drawing objects of links: pure blue, 1 pixel for links, 3 for
// selected ones; made on first use and kept for the process.
struct FlowPens {
    CPen* pPen;
    CPen* pSelectedPen;
    CBrush* pBrush;
    CBrush* pSelectedBrush;
    MAPWRIGHTCLASSICMODEL_EXPORT static const FlowPens& Standard();
};

// The line (when bLine) and the filled head at (x2, y2); the previous pen
// and brush are restored.
MAPWRIGHTCLASSICMODEL_EXPORT void DrawFlowArrow(CDC* pDC, const FlowPens& pens, bool bSelected, int x1, int y1, int x2,
                                                int y2, bool bLine);
// The arc of the ellipse in the two points' rectangle widened by 25 on
// both sides, counter-clockwise from (x1, the larger y) to (x2, the smaller).
MAPWRIGHTCLASSICMODEL_EXPORT void DrawFlowArc(CDC* pDC, const FlowPens& pens, bool bSelected, int x1, int y1, int x2,
                                              int y2);
// A visible link: the arrow between two lists, or within one list the loop
// and a head from (x2 + 25, y2 + d), d 12 up, -12 down, 0 level.
MAPWRIGHTCLASSICMODEL_EXPORT void DrawFlow(CDC* pDC, const FlowPens& pens, const CDataFlow& flow);

} // namespace mapwrightclassic
