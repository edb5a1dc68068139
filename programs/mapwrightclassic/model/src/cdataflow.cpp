/*
 * Keeps a link between two map attributes, its stored paths and its cached screen position, and
 * supplies the geometry for clipping lines and shaping arrow heads. A link read from an archive
 * starts as two paths and gains its attributes through the load context. UpdatePosition asks the
 * locator for both rows and caches the result, which GetPosition hands out unchanged. The cached
 * position is therefore only as fresh as the last UpdatePosition call.
 */
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/maploadcontext.h>

#include "blockcache_p.h"

#include <afx/carchive.h>

#include <cmath>
#include <utility>

namespace mapwrightclassic {

IMPLEMENT_SERIAL(CDataFlow, CObject, 0)

void* CDataFlow::operator new(std::size_t nSize)
{
    // The size goes along with the block both here and on delete, so an object of another size
    // falls through to the global allocator.
    return BlocksOf<CDataFlow>().Allocate(nSize);
}

void CDataFlow::operator delete(void* p, std::size_t nSize) noexcept
{
    BlocksOf<CDataFlow>().Free(p, nSize);
}

// Stores the two ends and computes the position, but does not enter the link in either attribute's
// flow lists.
CDataFlow::CDataFlow(CObjMapBODefAttr* pSource, CObjMapBODefAttr* pDest, const FlowRowLocator* pLocator)
    : m_pSource(pSource),
      m_pDest(pDest)
{
    UpdatePosition(pLocator);
}

// Takes the link out of both attributes' lists, so an attribute still set here must be alive when
// the link is deleted.
CDataFlow::~CDataFlow()
{
    if (m_pSource)
        m_pSource->RemoveFlowOut(this);
    if (m_pDest)
        m_pDest->RemoveFlowIn(this);
}

void CDataFlow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (MapLoadContext* pContext = MapLoadContext::Of(ar)) {
            // Each path is written before the next is asked for, because both calls may return the
            // same buffer of the context. An unattached end writes the path it was read with, so
            // the link keeps its text across a load and a save.
            ar << pContext->PathOf(m_pSource, m_strSourcePath);
            ar << pContext->PathOf(m_pDest, m_strDestPath);
        } else {
            ar << (m_pSource ? m_pSource->GetPath(false, false) : m_strSourcePath)
               << (m_pDest ? m_pDest->GetPath(false, false) : m_strDestPath);
        }
        return;
    }
    ar >> m_strSourcePath >> m_strDestPath;
    // The result can be ignored: a link whose paths are not both found stays unattached and keeps
    // its path texts.
    if (MapLoadContext* pContext = MapLoadContext::Of(ar))
        pContext->AttachFlow(*this);
}

bool CDataFlow::GetEndPoints(const FlowRowLocator* pLocator, int& x1, int& y1, int& x2, int& y2, bool* pSameList) const
{
    // Zeroed first, so that a link that cannot be placed leaves no old coordinates in the caller's
    // variables.
    x1 = y1 = x2 = y2 = 0;
    if (pSameList)
        *pSameList = false;
    if (!m_pSource || !m_pDest || !pLocator)
        return false;
    FlowRect sourceRow, sourceWnd, destRow, destWnd;
    if (!pLocator->Locate(*m_pSource, sourceRow, sourceWnd) || !pLocator->Locate(*m_pDest, destRow, destWnd))
        return false;
    // Each end sits at the middle of its row: a row from 10 to 30 gives y 20.
    y1 = (sourceRow.top + sourceRow.bottom) / 2;
    y2 = (destRow.top + destRow.bottom) / 2;
    // Within one list both ends lie on the right edge. Otherwise the link joins the facing edges
    // of the two windows, and equal left edges take the last branch.
    if (pLocator->SameList(*m_pSource, *m_pDest)) {
        x1 = x2 = sourceWnd.right;
        if (pSameList)
            *pSameList = true;
    } else if (sourceWnd.left < destWnd.left) {
        x1 = sourceWnd.right;
        x2 = destWnd.left;
    } else {
        x1 = sourceWnd.left;
        x2 = destWnd.right;
    }
    return true;
}

void CDataFlow::UpdatePosition(const FlowRowLocator* pLocator)
{
    bool bSame = false;
    m_bVisible = GetEndPoints(pLocator, m_x1, m_y1, m_x2, m_y2, &bSame) ? 1 : 0;
    m_bSameList = bSame ? 1 : 0;
}

void CDataFlow::GetPosition(int& x1, int& y1, int& x2, int& y2) const
{
    x1 = m_x1;
    y1 = m_y1;
    x2 = m_x2;
    y2 = m_y2;
}

// --- CClipRect ---

CClipRect::CClipRect(int left, int top, int right, int bottom)
    : m_left(static_cast<float>(left)),
      m_top(static_cast<float>(top)),
      m_right(static_cast<float>(right)),
      m_bottom(static_cast<float>(bottom))
{}

// One bit for each side the point lies beyond: 1 left, 2 right, 4 above, 8 below. A point on an
// edge counts as inside, so a point just moved onto an edge loses that bit.
void CClipRect::OutCode(float x, float y, int& code) const
{
    code = 0;
    if (y > m_bottom)
        code = 8;
    else if (y < m_top)
        code = 4;
    if (x > m_right)
        code += 2;
    else if (x < m_left)
        code += 1;
}

int CClipRect::ClipLine(int x1, int y1, int x2, int y2, int& ox1, int& oy1, int& ox2, int& oy2) const
{
    float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    // A vertical line has no finite slope. Its x stays as it is when it is cut at the top or
    // bottom.
    const bool bVertical = fx1 == fx2;
    float m = bVertical ? 0.0f : (fy2 - fy1) / (fx2 - fx1);
    // Each pass moves one outside point onto an edge line; four edges and
    // two points need at most eight passes (the bound also guards against
    // float rounding that keeps a point just outside).
    for (int pass = 0; pass < 16; ++pass) {
        int c1 = 0, c2 = 0;
        OutCode(fx1, fy1, c1);
        OutCode(fx2, fy2, c2);
        if (c1 == 0 && c2 == 0) {
            ox1 = static_cast<int>(fx1);
            oy1 = static_cast<int>(fy1);
            ox2 = static_cast<int>(fx2);
            oy2 = static_cast<int>(fy2);
            return 1;
        }
        // Both points lie beyond the same edge, so no part of the line can cross the rectangle.
        if (c1 & c2)
            break;
        // The steps below move only the first point, so an outside second point is swapped into
        // its place. The ends may thus come back exchanged: in a rectangle from 0 to 100, the line
        // (50,50) to (150,50) returns (100,50) and (50,50).
        if (c1 == 0) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
            std::swap(c1, c2);
        }
        if (c1 & 1) {
            // The new y needs the old x, so it is computed before x is overwritten.
            fy1 = (m_left - fx1) * m + fy1;
            fx1 = m_left;
        } else if (c1 & 2) {
            fy1 = (m_right - fx1) * m + fy1;
            fx1 = m_right;
        } else if (c1 & 4) {
            if (!bVertical && m != 0.0f)
                fx1 = (m_top - fy1) / m + fx1;
            fy1 = m_top;
        } else if (c1 & 8) {
            if (!bVertical && m != 0.0f)
                fx1 = (m_bottom - fy1) / m + fx1;
            fy1 = m_bottom;
        }
    }
    ox1 = oy1 = ox2 = oy2 = 0;
    return 0;
}

// The tip is (x2, y2), and the other two corners lie 14 back along the line, turned by about 10
// degrees to either side. For (0,0) to (100,0) they are (86,-2) and (86,2) after truncation.
void ArrowHeadPoints(int x1, int y1, int x2, int y2, int outX[3], int outY[3])
{
    constexpr double kHalfAngle = 0.17453292222222222;
    constexpr double kLength = 14.0;
    const double a = std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));
    outX[0] = x2;
    outY[0] = y2;
    outX[1] = static_cast<int>(x2 - kLength * std::cos(a + kHalfAngle));
    outY[1] = static_cast<int>(y2 - kLength * std::sin(a + kHalfAngle));
    outX[2] = static_cast<int>(x2 - kLength * std::cos(a - kHalfAngle));
    outY[2] = static_cast<int>(y2 - kLength * std::sin(a - kHalfAngle));
}

} // namespace mapwrightclassic
