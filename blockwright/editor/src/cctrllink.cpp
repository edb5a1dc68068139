#include <blockwright/cctrllink.h>

#include "ctrlpaint_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/linkroute.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace blockwright {

namespace {

constexpr const char* LINK_CLASS = "Graphical_LinkCtrl";
constexpr ARGB LINK_COLOR = 0x80000080;

// An end as the route needs it, in the coordinates of the link's parent.
LinkEnd MakeEnd(CGraphicalCtrl* pCtrl, CWnd* pParent)
{
    LinkEnd end;
    CPoint attach = pCtrl->GetAnchorPoint();
    CPoint approach = pCtrl->GetStubPoint();
    pParent->ScreenToClient(&attach);
    pParent->ScreenToClient(&approach);
    end.attach = attach;
    end.approach = approach;
    CRect rect;
    pCtrl->GetWindowRect(&rect);
    end.nHeight = rect.Height();
    return end;
}

} // namespace

IMPLEMENT_DYNAMIC(CCtrlLink, CGraphicalCtrl)

BEGIN_MESSAGE_MAP(CCtrlLink, CGraphicalCtrl)
    ON_MESSAGE(WM_AE_CTRLMOVED, OnEndMoved)
END_MESSAGE_MAP()

CCtrlLink::CCtrlLink(const CString& strId, CGraphicalCtrl* pFrom, CGraphicalCtrl* pTo)
    : CGraphicalCtrl(strId),
      m_pFrom(pFrom),
      m_pTo(pTo),
      m_pPath(std::make_unique<QPainterPath>()),
      m_pRegion(std::make_unique<QRegion>())
{
    m_nKind = KIND_LINK;
    m_pPath->setFillRule(Qt::OddEvenFill);
    RegisterCtrlClass(LINK_CLASS, false);
}

CCtrlLink::~CCtrlLink()
{
    if (IsCreated())
        DestroyWindow();
    if (m_pFrom != nullptr)
        m_pFrom->DetachCtrl(this);
    if (m_pTo != nullptr)
        m_pTo->DetachCtrl(this);
}

const QPainterPath& CCtrlLink::GetPath() const
{
    return *m_pPath;
}

bool CCtrlLink::IntersectsRect(const RECT& rect) const
{
    return LinkPathIntersectsRect(*m_pPath, rect);
}

BOOL CCtrlLink::CreateCtrlWindow(CWnd* pParent, const POINT*)
{
    const POINT origin{0, 0};
    if (!CreatePlain(LINK_CLASS, "Link", 0, pParent, &origin, 0, 0))
        return FALSE;
    if (m_pFrom != nullptr)
        m_pFrom->AttachCtrl(this);
    if (m_pTo != nullptr)
        m_pTo->AttachCtrl(this);
    Reroute();
    return TRUE;
}

void CCtrlLink::BuildRegion(CCtrlShape& shape)
{
    // The outline is the path's area, not rectangles (see ApplyShape).
    shape.Clear();
}

void CCtrlLink::Reroute()
{
    *m_pPath = QPainterPath();
    *m_pRegion = QRegion();
    CWnd* pParent = IsCreated() ? GetParent() : nullptr;
    if (pParent == nullptr || m_pFrom == nullptr || m_pTo == nullptr || !m_pFrom->IsCreated() || !m_pTo->IsCreated()) {
        ApplyShape();
        return;
    }
    const LinkEnd from = MakeEnd(m_pFrom, pParent);
    const LinkEnd to = MakeEnd(m_pTo, pParent);
    const LinkRoute route = RouteLink(&from, &to, false);
    QPainterPath path = MakeLinkPath(route, GetLinkWidth(m_bSelected, m_nZoom));
    // The window starts where the path does; the path is held in its coordinates.
    const QRectF bounds = path.boundingRect();
    const int x = static_cast<int>(std::floor(bounds.left()));
    const int y = static_cast<int>(std::floor(bounds.top()));
    path.translate(-x, -y);
    *m_pPath = path;
    // The region: the pixels the path covers, from the route's bands when
    // the line is one pixel wide, else painted.
    const QRect box = path.boundingRect().toAlignedRect();
    LinkRoute bands = route;
    bands.Offset(-x, -y);
    const bool bBands = GetLinkWidth(m_bSelected, m_nZoom) <= 1 && MakeLinkRegion(bands, *m_pRegion);
    if (!bBands && !box.isEmpty()) {
        QImage mask(box.right() + 1, box.bottom() + 1, QImage::Format_ARGB32);
        mask.fill(Qt::transparent);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(path, Qt::black);
        painter.end();
        *m_pRegion = QRegion(QBitmap::fromImage(mask.createAlphaMask()));
    }
    const QRect extent = m_pRegion->boundingRect();
    SetWindowPos(nullptr, x, y, extent.right() + 1, extent.bottom() + 1, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyShape();
}

void CCtrlLink::ApplyShape()
{
    // The region is the outline: hits beside the line pass through.
    if (IsCreated())
        Invalidate(FALSE);
}

void CCtrlLink::SetSelected(bool bSelect, int nFocus)
{
    const bool bChanged = bSelect != m_bSelected;
    CGraphicalCtrl::SetSelected(bSelect, nFocus);
    if (bChanged)
        Reroute();
}

bool CCtrlLink::SetZoom(int nPercent)
{
    const int nOld = m_nZoom;
    if (!CGraphicalCtrl::SetZoom(nPercent))
        return false;
    if (nOld != m_nZoom)
        Reroute();
    return true;
}

bool CCtrlLink::HitTest(POINT ptClient)
{
    return m_pRegion->contains(QPoint(ptClient.x, ptClient.y));
}

void CCtrlLink::ForgetCtrl(CGraphicalCtrl* pCtrl)
{
    if (pCtrl == m_pFrom)
        m_pFrom = nullptr;
    if (pCtrl == m_pTo)
        m_pTo = nullptr;
    if (IsCreated())
        Reroute();
}

void CCtrlLink::Paint(CDC* pDC)
{
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (pPainter == nullptr)
        return;
    const QColor colour = ArgbColor(LINK_COLOR);
    if (GetLinkWidth(m_bSelected, m_nZoom) > 1 || m_pRegion->isEmpty()) {
        pPainter->fillPath(*m_pPath, colour);
        return;
    }
    // A line one pixel wide covers its region's rectangles (the route's
    // bands) exactly: filled as rectangles of a few rows each, since the
    // raster engine hands a fill of many rows to its threads, which costs
    // more than the fill.
    constexpr int ROWS = 32;
    for (const QRect& rect : *m_pRegion)
        for (int y = rect.top(); y <= rect.bottom(); y += ROWS)
            pPainter->fillRect(QRect(rect.left(), y, rect.width(), std::min(ROWS, rect.bottom() + 1 - y)), colour);
}

LRESULT CCtrlLink::OnEndMoved(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString strId(reinterpret_cast<LPCTSTR>(wParam));
    if ((m_pFrom != nullptr && m_pFrom->GetId() == strId) || (m_pTo != nullptr && m_pTo->GetId() == strId)) {
        Reroute();
        return 1;
    }
    return 0;
}

} // namespace blockwright
