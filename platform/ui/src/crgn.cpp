/*
 * Keeps a GDI-style region on top of a QRegion, turning GDI's half-open rectangles into Qt's
 * inclusive ones and back. The create calls build a QRegion and hand it to CreateFromQRegion,
 * which takes one region per object; SetRectRgn works on new and existing objects alike. m_hObject
 * marks an object as created, and combining, moving, hit testing and the box query refuse to work
 * without it. Combining and moving end in Kind, which sorts the result into empty, one rectangle
 * or several.
 */
#include <afx/crgn.h>

#include <QPolygon>
#include <QRegion>

#include <vector>

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// GDI leaves the right and bottom edges out while QRect's corner constructor counts them in, hence
// the minus one: 0 and 10 give pixels 0 to 9, a width of 10. normalized() keeps corners given in
// reverse order from producing a negative size.
QRect RectFromCorners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized();
}

} // namespace

CRgn::CRgn() : m_region(std::make_unique<QRegion>()) {}

CRgn::~CRgn() = default;

// The cast gives null when the handle belongs to another kind of GDI object.
CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return dynamic_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

BOOL CRgn::CreateFromQRegion(const QRegion& region)
{
    if (m_hObject)
        return FALSE; // a GDI object is created once
    *m_region = region;
    MarkCreated();
    return TRUE;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return CreateFromQRegion(QRegion(RectFromCorners(x1, y1, x2, y2)));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return lpRect && CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return CreateFromQRegion(QRegion(RectFromCorners(x1, y1, x2, y2), QRegion::Ellipse));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return lpRect && CreateEllipticRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// Fewer than two points are refused before anything is created. A mode other than WINDING fills by
// the odd-even rule.
BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
    if (!lpPoints || nCount < 2)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < nCount; ++i)
        polygon << QPoint(lpPoints[i].x, lpPoints[i].y);
    return CreateFromQRegion(QRegion(polygon, nPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // The rectangle less its four corners, each a quarter of an x3 by y3 ellipse.
    const QRect r = RectFromCorners(x1, y1, x2, y2);
    // The ellipse is held between 0 and the rectangle's own size. If either side comes out as 0 or
    // 1 there is no corner to cut and the plain rectangle stays.
    const int cw = std::min(std::max(x3, 0), r.width());
    const int ch = std::min(std::max(y3, 0), r.height());
    QRegion region(r);
    if (cw > 1 && ch > 1) {
        const QRect corners[] = {QRect(r.left(), r.top(), cw, ch), QRect(r.right() - cw + 1, r.top(), cw, ch),
                                 QRect(r.left(), r.bottom() - ch + 1, cw, ch),
                                 QRect(r.right() - cw + 1, r.bottom() - ch + 1, cw, ch)};
        for (const QRect& c : corners) {
            QRect quarter = c;
            if (c.left() == r.left())
                quarter.setWidth(cw / 2);
            else
                quarter.setLeft(c.left() + cw / 2);
            if (c.top() == r.top())
                quarter.setHeight(ch / 2);
            else
                quarter.setTop(c.top() + ch / 2);
            // Removes what lies in the outer quarter but outside the ellipse. For a rectangle from
            // 0 to 100 and x3 of 20, the right corner box starts at 80 and its quarter at 90.
            region -= QRegion(quarter) - QRegion(c, QRegion::Ellipse);
        }
    }
    return CreateFromQRegion(region);
}

int CRgn::Kind() const
{
    if (m_region->isEmpty())
        return NULLREGION;
    return m_region->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    if (!m_hObject || !pRgn1 || !pRgn1->m_hObject)
        return RGN_ERROR;
    if (nCombineMode == RGN_COPY) {
        *m_region = *pRgn1->m_region;
        return Kind();
    }
    if (!pRgn2 || !pRgn2->m_hObject)
        return RGN_ERROR;
    // Either may be this object's own region. Each operator builds a new QRegion before the
    // assignment, so combining a region into itself works.
    const QRegion& a = *pRgn1->m_region;
    const QRegion& b = *pRgn2->m_region;
    switch (nCombineMode) {
    case RGN_AND: *m_region = a & b; break;
    case RGN_OR: *m_region = a | b; break;
    case RGN_XOR: *m_region = a ^ b; break;
    case RGN_DIFF: *m_region = a - b; break;
    default: return RGN_ERROR;
    }
    return Kind();
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (!m_hObject)
        MarkCreated();
    *m_region = QRegion(RectFromCorners(x1, y1, x2, y2));
}

int CRgn::OffsetRgn(int x, int y)
{
    if (!m_hObject)
        return RGN_ERROR;
    m_region->translate(x, y);
    return Kind();
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_hObject && m_region->contains(QPoint(x, y));
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return m_hObject && lpRect &&
           m_region->intersects(RectFromCorners(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom));
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    if (!m_hObject || !lpRect)
        return RGN_ERROR;
    // Adds one to Qt's inclusive edges: pixels 0 to 9 come back as 0 and 10.
    const QRect box = m_region->boundingRect();
    *lpRect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return Kind();
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return pRgn && *m_region == *pRgn->m_region;
}

const QRegion& CRgn::GetQRegion() const
{
    return *m_region;
}
