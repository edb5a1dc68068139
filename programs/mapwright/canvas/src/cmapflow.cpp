/*
 * Works out where the line linking a source row to a destination row runs and draws it, and
 * separately cuts line segments to a rectangle. Layout fetches both row anchors from the canvas,
 * picks the edges to join and stores the two end points. Draw runs Layout again before it paints,
 * while GetGeometry just hands out what was stored, so it needs a Layout or Draw before it. The
 * clipper shares nothing with the links and keeps just its four bounds.
 */
#include <mapwrightcanvas/cmapflow.h>
#include <mapwrightcanvas/clinkcanvas.h>

#include <mapwrightui/cmiscutilsui.h>

#include <afx/cdc.h>

#include <utility>

namespace mapwright {

// ---- CMapFlow ----

CMapFlow::CMapFlow(const CString& strSourceId, const CString& strDestId, CLinkCanvas* pCanvas)
    : m_strSourceId(strSourceId),
      m_strDestId(strDestId),
      m_pCanvas(pCanvas),
      m_strSourceVar(VariableOf(strSourceId)),
      m_strDestVar(VariableOf(strDestId))
{}

CMapFlow::~CMapFlow() = default;

// Cuts the id at the first dot or bracket: "Customer.Name" gives "Customer", and an id with
// neither comes back whole.
CString CMapFlow::VariableOf(const CString& strId)
{
    const int nCut = strId.FindOneOf(".[");
    return nCut < 0 ? strId : strId.Left(nCut);
}

bool CMapFlow::HasAnchors() const
{
    return m_pCanvas != nullptr && m_pCanvas->HasAnchor(m_strSourceId) && m_pCanvas->HasAnchor(m_strDestId);
}

// The stored points change only for Straight and Arc. With NoAnchor or Overlapping the method
// returns early, and the points and m_bLaidOut of an earlier call stay as they were.
CMapFlow::Shape CMapFlow::Layout()
{
    const CRowAnchor* pSource = m_pCanvas != nullptr ? m_pCanvas->GetAnchor(m_strSourceId) : nullptr;
    const CRowAnchor* pDest = m_pCanvas != nullptr ? m_pCanvas->GetAnchor(m_strDestId) : nullptr;
    if (pSource == nullptr || pDest == nullptr)
        return Shape::NoAnchor;
    const CRowAnchor& a = *pSource;
    const CRowAnchor& b = *pDest;
    // One right edge must lie strictly inside the other's span: 0..100 and 50..150 overlap because
    // 100 lies between 50 and 150.
    const bool bOverlap = (b.m_ptRight.x > a.m_ptLeft.x && b.m_ptRight.x < a.m_ptRight.x) ||
                          (a.m_ptRight.x > b.m_ptLeft.x && a.m_ptRight.x < b.m_ptRight.x);
    if (bOverlap)
        return Shape::Overlapping;
    if (a.m_ptRight.x < b.m_ptLeft.x) {
        m_ptFirst = a.m_ptRight;
        m_ptSecond = b.m_ptLeft;
        m_bStraight = true;
    } else if (b.m_ptRight.x < a.m_ptLeft.x) {
        m_ptFirst = a.m_ptLeft;
        m_ptSecond = b.m_ptRight;
        m_bStraight = true;
    } else {
        // Left for spans that touch or share a right edge, such as 0..100 and 100..200. Both ends
        // then sit on right edges, which a straight line would not suit.
        m_ptFirst = a.m_ptRight;
        m_ptSecond = b.m_ptRight;
        m_bStraight = false;
    }
    m_bLaidOut = true;
    return m_bStraight ? Shape::Straight : Shape::Arc;
}

bool CMapFlow::Draw(CDC* pDC)
{
    const Shape shape = Layout();
    if (shape == Shape::NoAnchor)
        return false;
    // True means both anchors exist, even when nothing is painted; only a lacking anchor gives
    // false.
    if (shape == Shape::Overlapping || pDC == nullptr)
        return true;
    if (shape == Shape::Straight) {
        CMiscUtilsUi::DrawArrow(pDC, m_bHighlight, m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y, true);
        return true;
    }
    // The arc runs from the lower point to the upper one so that it bulges
    // to the right; the head points from a little right of its end.
    const bool bFirstLower = m_ptFirst.y > m_ptSecond.y;
    const CPoint& ptLow = bFirstLower ? m_ptFirst : m_ptSecond;
    const CPoint& ptHigh = bFirstLower ? m_ptSecond : m_ptFirst;
    CMiscUtilsUi::DrawArc(pDC, m_bHighlight, ptLow.x, ptLow.y, ptHigh.x, ptHigh.y);
    int nFromY = m_ptSecond.y;
    // The head starts 12 units on the side the arc comes from: with the first point at y 40 and
    // the second at 100, it runs from 88 down to 100. At equal heights it comes in level.
    if (m_ptFirst.y < m_ptSecond.y)
        nFromY -= 12;
    else if (m_ptFirst.y > m_ptSecond.y)
        nFromY += 12;
    CMiscUtilsUi::DrawArrow(pDC, m_bHighlight, m_ptSecond.x + kArcWidening, nFromY, m_ptSecond.x, m_ptSecond.y, false);
    return true;
}

bool CMapFlow::GetGeometry(CPoint& ptFirst, CPoint& ptSecond, bool& bStraight) const
{
    ptFirst = m_ptFirst;
    ptSecond = m_ptSecond;
    bStraight = m_bStraight;
    return m_bLaidOut;
}

// ---- CLineClipper ----

CLineClipper::CLineClipper(int nLeft, int nTop, int nRight, int nBottom)
    : m_fLeft(static_cast<float>(nLeft)),
      m_fTop(static_cast<float>(nTop)),
      m_fRight(static_cast<float>(nRight)),
      m_fBottom(static_cast<float>(nBottom))
{}

// Zero means inside or exactly on an edge; a point beyond a corner sets two bits.
int CLineClipper::OutCode(float x, float y) const
{
    int nCode = 0;
    if (x < m_fLeft)
        nCode |= OUT_LEFT;
    else if (x > m_fRight)
        nCode |= OUT_RIGHT;
    if (y < m_fTop)
        nCode |= OUT_TOP;
    else if (y > m_fBottom)
        nCode |= OUT_BOTTOM;
    return nCode;
}

bool CLineClipper::Clip(int x1, int y1, int x2, int y2, int& nOutX1, int& nOutY1, int& nOutX2, int& nOutY2) const
{
    float fx1 = static_cast<float>(x1);
    float fy1 = static_cast<float>(y1);
    float fx2 = static_cast<float>(x2);
    float fy2 = static_cast<float>(y2);
    float fSlope = 1.0f;
    bool bVertical = false;
    // Each pass moves an outside point onto an edge, so a few passes end
    // it; the bound only guards against rounding that would not settle.
    for (int nPass = 0; nPass < 16; ++nPass) {
        int c1 = OutCode(fx1, fy1);
        const int c2 = OutCode(fx2, fy2);
        if (c1 == 0 && c2 == 0) {
            nOutX1 = static_cast<int>(fx1);
            nOutY1 = static_cast<int>(fy1);
            nOutX2 = static_cast<int>(fx2);
            nOutY2 = static_cast<int>(fy2);
            return true;
        }
        // Both ends lie beyond the same edge, so no part of the segment can be inside.
        if ((c1 & c2) != 0)
            break;
        // The steps below move only the first point, so the outside one is swapped into its place.
        // The result can therefore come out with its ends exchanged.
        if (c1 == 0) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
            c1 = c2;
        }
        if (fx1 == fx2)
            bVertical = true;
        else
            fSlope = (fy2 - fy1) / (fx2 - fx1);
        if ((c1 & OUT_LEFT) != 0) {
            // y is computed before x is overwritten, since it needs the old x. With the left edge
            // at 0, a line from (-10, 0) to (10, 20) has slope 1 and enters at (0, 10).
            fy1 = (m_fLeft - fx1) * fSlope + fy1;
            fx1 = m_fLeft;
        } else if ((c1 & OUT_RIGHT) != 0) {
            fy1 = (m_fRight - fx1) * fSlope + fy1;
            fx1 = m_fRight;
        } else if ((c1 & OUT_TOP) != 0) {
            if (!bVertical)
                fx1 = (m_fTop - fy1) / fSlope + fx1;
            fy1 = m_fTop;
        } else if ((c1 & OUT_BOTTOM) != 0) {
            if (!bVertical)
                fx1 = (m_fBottom - fy1) / fSlope + fx1;
            fy1 = m_fBottom;
        }
    }
    nOutX1 = nOutY1 = nOutX2 = nOutY2 = 0;
    return false;
}

} // namespace mapwright
