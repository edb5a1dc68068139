#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/flowdrawing.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/wingdi.h>

#include <algorithm>

namespace mapwrightclassic {

const FlowPens& FlowPens::Standard()
{
    static CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    static CPen selectedPen(PS_SOLID, 3, RGB(0, 0, 255));
    static CBrush brush(RGB(0, 0, 255));
    static CBrush selectedBrush(RGB(0, 0, 255));
    static const FlowPens pens{&pen, &selectedPen, &brush, &selectedBrush};
    return pens;
}

void DrawFlowArrow(CDC* pDC, const FlowPens& pens, bool bSelected, int x1, int y1, int x2, int y2, bool bLine)
{
    CPen* pOldPen = pDC->SelectObject(bSelected ? pens.pSelectedPen : pens.pPen);
    CBrush* pOldBrush = pDC->SelectObject(bSelected ? pens.pSelectedBrush : pens.pBrush);
    if (bLine) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    }
    int xs[3], ys[3];
    ArrowHeadPoints(x1, y1, x2, y2, xs, ys);
    POINT head[3] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}};
    pDC->Polygon(head, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void DrawFlowArc(CDC* pDC, const FlowPens& pens, bool bSelected, int x1, int y1, int x2, int y2)
{
    CPen* pOldPen = pDC->SelectObject(bSelected ? pens.pSelectedPen : pens.pPen);
    CBrush* pOldBrush = pDC->SelectObject(bSelected ? pens.pSelectedBrush : pens.pBrush);
    const int left = std::min(x1, x2) - 25;
    const int right = std::max(x1, x2) + 25;
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    pDC->Arc(left, top, right, bottom, x1, bottom, x2, top);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void DrawFlow(CDC* pDC, const FlowPens& pens, const CDataFlow& flow)
{
    if (!flow.m_bVisible)
        return;
    const bool bSelected = flow.m_bSelected != 0;
    if (!flow.m_bSameList) {
        DrawFlowArrow(pDC, pens, bSelected, flow.m_x1, flow.m_y1, flow.m_x2, flow.m_y2, true);
        return;
    }
    DrawFlowArc(pDC, pens, bSelected, flow.m_x1, flow.m_y1, flow.m_x2, flow.m_y2);
    const int d = flow.m_y2 < flow.m_y1 ? 12 : flow.m_y2 > flow.m_y1 ? -12 : 0;
    DrawFlowArrow(pDC, pens, bSelected, flow.m_x2 + 25, flow.m_y2 + d, flow.m_x2, flow.m_y2, false);
}

} // namespace mapwrightclassic
