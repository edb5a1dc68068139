#include <blockwright/cgraphicalctrl.h>

#include <blockwright/aemessages.h>
#include <blockwright/cactivityobject.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/debugdisplay.h>

#include <afx/cdc.h>
#include <afx/cmenu.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/wndclass.h>

#include <QRegion>
#include <QWidget>

namespace blockwright {

namespace {

// Vertical and horizontal redraw, double clicks, no close item.
constexpr UINT CTRL_CLASS_STYLE = 0x020B;

} // namespace

COLORREF ArgbToColorRef(unsigned argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

IMPLEMENT_DYNAMIC(CGraphicalCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGraphicalCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOVE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_AE_MOVELINKS, OnMoveLinks)
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoomMessage)
END_MESSAGE_MAP()

CGraphicalCtrl::CGraphicalCtrl(const CString& strId) : m_strId(strId) {}

CGraphicalCtrl::~CGraphicalCtrl()
{
    // Destroyed here, while the owner can still be told who goes.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // The links attached here must not keep this end.
    CArray<CGraphicalCtrl*, CGraphicalCtrl*> attached;
    attached.Copy(m_arrAttached);
    m_arrAttached.RemoveAll();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) {
        if (attached[i] != nullptr)
            attached[i]->ForgetCtrl(this);
    }
}

void CGraphicalCtrl::ForgetCtrl(CGraphicalCtrl* pCtrl)
{
    DetachCtrl(pCtrl);
}

void CGraphicalCtrl::RegisterCtrlClass(LPCTSTR lpszClassName, bool bArrow)
{
    WNDCLASS wc;
    if (GetClassInfo(nullptr, lpszClassName, &wc))
        return;
    wc.style = CTRL_CLASS_STYLE;
    wc.hCursor = bArrow ? ::LoadCursor(nullptr, IDC_ARROW) : nullptr;
    wc.lpszClassName = lpszClassName;
    if (!AfxRegisterClass(&wc))
        AfxThrowNotSupportedException();
}

BOOL CGraphicalCtrl::CreatePlain(LPCTSTR lpszClassName, LPCTSTR lpszTitle, DWORD dwExStyle, CWnd* pParent,
                                 const POINT* pPos, int cx, int cy)
{
    const POINT pos = pPos != nullptr ? *pPos : POINT{0, 0};
    return CreateEx(dwExStyle, lpszClassName, lpszTitle, WS_CHILD | WS_VISIBLE,
                    CRect(pos.x, pos.y, pos.x + cx, pos.y + cy), pParent, 0);
}

BOOL CGraphicalCtrl::CreateCtrl(CWnd* pParent, const POINT* pPos, int nZoom)
{
    // A control placed directly on the canvas keeps its origin at 100 %; one
    // inside another control (a parameter), and a link, are placed by others.
    m_bPlacedByOrigin = pParent != nullptr && !pParent->IsKindOf(RUNTIME_CLASS(CGraphicalCtrl)) &&
                        m_nKind != KIND_LINK && m_nKind != KIND_PARAM;
    if (!CreateCtrlWindow(pParent, pPos))
        return FALSE;
    if (m_pOwnerWnd == nullptr)
        m_pOwnerWnd = pParent;
    if (m_pViewWnd == nullptr)
        m_pViewWnd = pParent;
    SetZoom(nZoom);
    return TRUE;
}

void CGraphicalCtrl::GetCtrlRect(RECT* pRect)
{
    GetWindowRect(pRect);
}

CString CGraphicalCtrl::GetId() const
{
    return m_strId;
}

float CGraphicalCtrl::GetZoomFactor() const
{
    return ZoomFactor(m_nZoom);
}

POINT CGraphicalCtrl::GetAnchorPoint()
{
    CPoint pt(0, 0);
    if (GetSafeHwnd() != nullptr)
        ClientToScreen(&pt);
    return pt;
}

POINT CGraphicalCtrl::GetStubPoint()
{
    return GetAnchorPoint();
}

void CGraphicalCtrl::SetSelected(bool bSelect, int nFocus)
{
    if (bSelect == m_bSelected)
        return;
    m_bSelected = bSelect;
    if (GetSafeHwnd() == nullptr)
        return;
    if (nFocus == 1 || (nFocus == 0 && bSelect))
        SetFocus();
    Invalidate(FALSE);
}

DROPEFFECT CGraphicalCtrl::OnCtrlDragEnter(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT CGraphicalCtrl::OnCtrlDragOver(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void CGraphicalCtrl::OnCtrlDragLeave() {}

BOOL CGraphicalCtrl::OnCtrlDrop(COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT CGraphicalCtrl::OnCtrlDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT CGraphicalCtrl::OnCtrlDragScroll(DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void CGraphicalCtrl::ApplyShape()
{
    CCtrlShape shape;
    BuildRegion(shape);
    m_zoomedShape = shape.Zoomed(m_nZoom);
    if (GetSafeHwnd() == nullptr)
        return;
    const RECT bounds = m_zoomedShape.GetBounds();
    // The outline starts at the client origin: the window reaches to the
    // bounds' right and bottom edges.
    SetWindowPos(nullptr, 0, 0, bounds.right, bounds.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    QRegion region;
    for (const RECT& r : m_zoomedShape.GetRects())
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (QWidget* widget = GetWidget()) {
        // An empty outline still masks everything (an empty mask would be none).
        widget->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
        widget->update();
    }
}

bool CGraphicalCtrl::SetZoom(int nPercent)
{
    if (nPercent < ZOOM_MIN || nPercent > ZOOM_MAX)
        return false;
    if (nPercent == m_nZoom)
        return true;
    const int nOld = m_nZoom;
    m_nZoom = nPercent;
    if (GetSafeHwnd() != nullptr)
        SendMessageToDescendants(WM_AE_SETZOOM, static_cast<WPARAM>(nPercent), 0, TRUE);
    ApplyShape();
    if (GetSafeHwnd() != nullptr && m_bPlacedByOrigin) {
        // The window stands at the zoomed origin minus the scroll position;
        // the scroll position follows from where it stood before.
        CRect rect;
        GetWindowRect(&rect);
        if (CWnd* pParent = GetParent())
            pParent->ScreenToClient(&rect);
        const int scrollX = ZoomLength(m_ptOrigin.x, nOld) - rect.left;
        const int scrollY = ZoomLength(m_ptOrigin.y, nOld) - rect.top;
        PlaceWindow(POINT{scrollX, scrollY});
    }
    if (GetSafeHwnd() != nullptr)
        SendToOwner(WM_AE_CTRLZOOMED);
    return true;
}

bool CGraphicalCtrl::HitTest(POINT ptClient)
{
    return m_zoomedShape.HitTest(ptClient);
}

bool CGraphicalCtrl::HitGrip(POINT)
{
    return false;
}

void CGraphicalCtrl::ResizeFromGrip(int, int) {}

CWnd* CGraphicalCtrl::GetViewWnd()
{
    if (m_pViewWnd != nullptr)
        return m_pViewWnd;
    for (CWnd* pWnd = GetSafeHwnd() != nullptr ? GetParent() : nullptr; pWnd != nullptr; pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            m_pViewWnd = pWnd;
            break;
        }
    }
    return m_pViewWnd;
}

void CGraphicalCtrl::AttachCtrl(CGraphicalCtrl* pCtrl)
{
    if (pCtrl != nullptr && FindAttached(pCtrl) < 0)
        m_arrAttached.Add(pCtrl);
}

void CGraphicalCtrl::DetachCtrl(CGraphicalCtrl* pCtrl)
{
    const int nIndex = FindAttached(pCtrl);
    if (nIndex >= 0)
        m_arrAttached.RemoveAt(nIndex);
}

int CGraphicalCtrl::FindAttached(CGraphicalCtrl* pCtrl) const
{
    if (pCtrl == nullptr)
        return -1;
    for (INT_PTR i = 0; i < m_arrAttached.GetSize(); ++i) {
        CGraphicalCtrl* pEntry = m_arrAttached[i];
        if (pEntry == nullptr)
            continue;
        // The same window, or the same object before its window exists.
        if (pEntry == pCtrl || (pEntry->GetSafeHwnd() != nullptr && pEntry->GetSafeHwnd() == pCtrl->GetSafeHwnd()))
            return static_cast<int>(i);
    }
    return -1;
}

void CGraphicalCtrl::StoreToObject()
{
    if (m_pObject != nullptr && m_bPlacedByOrigin)
        m_pObject->SetRect(GetModelRect());
}

SIZE CGraphicalCtrl::GetModelSize()
{
    CCtrlShape shape;
    BuildRegion(shape);
    const RECT bounds = shape.GetBounds();
    return SIZE{bounds.right, bounds.bottom};
}

RECT CGraphicalCtrl::GetModelRect()
{
    const SIZE size = GetModelSize();
    return MakeRect(m_ptOrigin.x, m_ptOrigin.y, size.cx, size.cy);
}

void CGraphicalCtrl::PlaceWindow(POINT ptScroll)
{
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowPos(nullptr, ZoomLength(m_ptOrigin.x, m_nZoom) - ptScroll.x,
                 ZoomLength(m_ptOrigin.y, m_nZoom) - ptScroll.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGraphicalCtrl::MoveBy(int dx, int dy)
{
    const POINT old = m_ptOrigin;
    m_ptOrigin.x += UnzoomLength(dx, m_nZoom);
    m_ptOrigin.y += UnzoomLength(dy, m_nZoom);
    if (GetSafeHwnd() != nullptr) {
        CRect rect;
        GetWindowRect(&rect);
        if (CWnd* pParent = GetParent())
            pParent->ScreenToClient(&rect);
        const int x = rect.left + ZoomLength(m_ptOrigin.x, m_nZoom) - ZoomLength(old.x, m_nZoom);
        const int y = rect.top + ZoomLength(m_ptOrigin.y, m_nZoom) - ZoomLength(old.y, m_nZoom);
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    StoreToObject();
}

void CGraphicalCtrl::ShowDebugLabel()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    ShowDebugText(GetId(), origin.x, origin.y);
}

void CGraphicalCtrl::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pOwnerWnd == nullptr || m_pOwnerWnd->GetSafeHwnd() == nullptr)
        return;
    if (wParam == 0) {
        const CString strId = GetId();
        m_pOwnerWnd->SendMessage(message, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)), lParam);
    } else {
        m_pOwnerWnd->SendMessage(message, wParam, lParam);
    }
}

void CGraphicalCtrl::NotifyChanged()
{
    SendToOwner(WM_AE_CTRLMOVED);
}

void CGraphicalCtrl::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

BOOL CGraphicalCtrl::OnEraseBkgnd(CDC*)
{
    // The outline and the control's own painting cover the window.
    return TRUE;
}

void CGraphicalCtrl::OnMove(int x, int y)
{
    CWnd::OnMove(x, y);
    if (GetSafeHwnd() == nullptr)
        return;
    SendToOwner(WM_AE_CTRLMOVED);
    // The links of this control and of the controls inside it follow.
    SendMessage(WM_AE_MOVELINKS);
    SendMessageToDescendants(WM_AE_MOVELINKS, 0, 0, TRUE);
}

LRESULT CGraphicalCtrl::OnMoveLinks(WPARAM, LPARAM)
{
    if (m_arrAttached.IsEmpty())
        return 0;
    const POINT anchor = GetAnchorPoint();
    const CString strId = GetId();
    // A copy: a link may detach itself while it re-routes.
    CArray<CGraphicalCtrl*, CGraphicalCtrl*> attached;
    attached.Copy(m_arrAttached);
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) {
        if (attached[i] != nullptr && attached[i]->GetSafeHwnd() != nullptr)
            attached[i]->SendMessage(WM_AE_CTRLMOVED, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)),
                                     MAKELPARAM(anchor.x, anchor.y));
    }
    return 0;
}

LRESULT CGraphicalCtrl::OnSetZoomMessage(WPARAM wParam, LPARAM)
{
    return SetZoom(static_cast<int>(wParam)) ? 1 : 0;
}

void CGraphicalCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (GetSafeHwnd() != nullptr)
        SendToOwner(WM_AE_CTRLFOCUSED);
}

void CGraphicalCtrl::OnDestroy()
{
    SendToOwner(WM_AE_CTRLDESTROYED);
    CWnd::OnDestroy();
}

void CGraphicalCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys pressed on any control reach the canvas view.
    if (CWnd* pView = GetViewWnd(); pView != nullptr && pView != this && pView->GetSafeHwnd() != nullptr) {
        const MSG* pMsg = GetCurrentMessage();
        if (pMsg != nullptr)
            pView->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGraphicalCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (!m_bMovable) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_drag = HitGrip(point) ? Drag::Resize : Drag::Move;
    CPoint screen = point;
    ClientToScreen(&screen);
    m_ptDragStart = screen;
    m_ptDragOrigin = m_ptOrigin;
    CRect client;
    GetClientRect(&client);
    m_dragSize = SIZE{client.Width(), client.Height()};
    SetCapture();
}

void CGraphicalCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_drag == Drag::None || (nFlags & MK_LBUTTON) == 0) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    const int dx = screen.x - m_ptDragStart.x;
    const int dy = screen.y - m_ptDragStart.y;
    if (m_drag == Drag::Move) {
        // Move so that the origin is the drag's start plus the distance.
        const int nTargetX = ZoomLength(m_ptDragOrigin.x, m_nZoom) + dx;
        const int nTargetY = ZoomLength(m_ptDragOrigin.y, m_nZoom) + dy;
        MoveBy(nTargetX - ZoomLength(m_ptOrigin.x, m_nZoom), nTargetY - ZoomLength(m_ptOrigin.y, m_nZoom));
    } else {
        ResizeFromGrip(m_dragSize.cx + dx, m_dragSize.cy + dy);
    }
}

void CGraphicalCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_drag == Drag::None) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    m_drag = Drag::None;
    ReleaseCapture();
    StoreToObject();
    NotifyChanged();
}

void CGraphicalCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    CSessionProfile* pProfile = GetSessionProfile();
    if ((nFlags & MK_CONTROL) != 0 && pProfile != nullptr && pProfile->IsAppDebugMode())
        ShowDebugLabel();
}

} // namespace blockwright
