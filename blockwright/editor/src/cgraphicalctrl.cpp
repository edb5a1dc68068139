/*
 * Implements a canvas control that is used like a CWnd but is drawn as an item in a scene
 * belonging to a host window. The window calls are mapped to that item; for items placed directly
 * on the canvas the scroll position is added to turn window coordinates into scene coordinates.
 * m_ptOrigin holds the position at 100 %, and zooming and moving derive the item's place from it.
 * A change of position goes through SetWindowPos, which has the owner told first and then makes
 * the attached links follow. Mouse drags end up on the same path.
 */
#include <blockwright/cgraphicalctrl.h>

#include <blockwright/aemessages.h>
#include <blockwright/cactivityobject.h>
#include <blockwright/ccanvasedit.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/debugdisplay.h>

#include "ctrlscene_p.h"

#include <afx/cdc.h>
#include <afx/cedit.h>
#include <afx/cmenu.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QWidget>

#include <algorithm>
#include <vector>

namespace blockwright {

COLORREF ArgbToColorRef(unsigned argb)
{
    // Drops the alpha byte and swaps the order, because a COLORREF keeps red in the lowest byte:
    // 0xFF102030 becomes 0x00302010.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

IMPLEMENT_DYNAMIC(CGraphicalCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGraphicalCtrl, CWnd)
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

// Any derived part is already gone here, so virtual calls made from this body, also through
// DestroyWindow, reach this class's versions.
CGraphicalCtrl::~CGraphicalCtrl()
{
    // Destroyed here, while the owner can still be told who goes.
    if (IsCreated())
        DestroyWindow();
    // The links attached here must not keep this end.
    CArray<CGraphicalCtrl*, CGraphicalCtrl*> attached;
    attached.Copy(m_arrAttached);
    // Emptied before the others are told, so a DetachCtrl that comes back from one of them finds
    // nothing to remove and cannot disturb the loop, which runs on the copy.
    m_arrAttached.RemoveAll();
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) {
        if (attached[i] != nullptr)
            attached[i]->ForgetCtrl(this);
    }
}

void CGraphicalCtrl::ForgetCtrl(CGraphicalCtrl* pCtrl)
{
    // Called by a control that is being destroyed, for each control in its attached list; from
    // here on this side holds no pointer to it.
    DetachCtrl(pCtrl);
}

// Does nothing: the control is a scene item and needs no window class.
void CGraphicalCtrl::RegisterCtrlClass(LPCTSTR, bool) {}

BOOL CGraphicalCtrl::CreatePlain(LPCTSTR, LPCTSTR, DWORD, CWnd* pParent, const POINT* pPos, int cx, int cy)
{
    // A control has at most one item, so a second creation fails.
    if (m_pItem != nullptr || pParent == nullptr)
        return FALSE;
    CCtrlItem* pParentItem = nullptr;
    CCtrlScene* pScene = nullptr;
    // Inside another control the new item becomes a child of that control's item and its position
    // is relative to it. If the parent control has no item yet, there is no scene and creation
    // fails. For any other window the scene is the one belonging to that window.
    if (pParent->IsKindOf(RUNTIME_CLASS(CGraphicalCtrl))) {
        auto* pOwner = static_cast<CGraphicalCtrl*>(pParent);
        pParentItem = pOwner->m_pItem;
        pScene = pParentItem != nullptr ? pParentItem->Scene() : nullptr;
    } else {
        pScene = CCtrlScene::Of(pParent, true);
    }
    if (pScene == nullptr)
        return FALSE;
    m_pParentWnd = pParent;
    m_pItem = new CCtrlItem(this, pScene, pParentItem);
    const POINT pos = pPos != nullptr ? *pPos : POINT{0, 0};
    // Positions come in as seen in the window, but items directly on the canvas are kept in scene
    // coordinates. At (10, 20) with a scroll position of (0, 100) the item is set to (10, 120).
    const QPoint offset = pParentItem == nullptr ? pScene->Scroll() : QPoint(0, 0);
    m_pItem->setPos(pos.x + offset.x(), pos.y + offset.y());
    m_pItem->SetSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    pScene->RepaintItem(m_pItem);
    return TRUE;
}

CCtrlScene* CGraphicalCtrl::GetScene() const
{
    return m_pItem != nullptr ? m_pItem->Scene() : nullptr;
}

void CGraphicalCtrl::ItemGone()
{
    // Only forgets the item and deletes nothing; the null checks in this class then treat the
    // control as not created.
    m_pItem = nullptr;
}

// Empty here, as is PlaceEdit: this class opens no edit field itself, but calls both where an open
// field would have to close or move along.
void CGraphicalCtrl::EndEdit() {}

void CGraphicalCtrl::PlaceEdit() {}

BOOL CGraphicalCtrl::OpenEdit(CEdit* pEdit, UINT nID, DWORD dwStyle, const RECT& rectClient)
{
    CCtrlScene* pScene = GetScene();
    if (pEdit == nullptr || pScene == nullptr)
        return FALSE;
    // An edit field that is already open is left where it is, and the call counts as a success.
    if (pEdit->GetSafeHwnd() != nullptr)
        return TRUE;
    // Only one control per scene is in editing mode, so another one ends its editing before this
    // one starts.
    if (CGraphicalCtrl* pOther = pScene->EditingCtrl(); pOther != nullptr && pOther != this)
        pOther->EndEdit();
    // The edit field is a real child window of the host, so the rectangle is converted from this
    // control's client coordinates to the host's.
    POINT topLeft{rectClient.left, rectClient.top};
    ClientToHost(&topLeft);
    const RECT rect{topLeft.x, topLeft.y, topLeft.x + rectClient.right - rectClient.left,
                    topLeft.y + rectClient.bottom - rectClient.top};
    if (!pEdit->CreateEx(WS_EX_TRANSPARENT, "EDIT", "", WS_CHILD | dwStyle, rect, pScene->Host(), nID))
        return FALSE;
    if (auto* pCanvasEdit = dynamic_cast<CCanvasEdit*>(pEdit))
        pCanvasEdit->SetCtrl(this);
    pScene->SetEditingCtrl(this);
    return TRUE;
}

void CGraphicalCtrl::CloseEdit(CEdit* pEdit)
{
    if (pEdit == nullptr || pEdit->GetSafeHwnd() == nullptr)
        return;
    // What the edit says while it goes is nobody's business.
    if (auto* pCanvasEdit = dynamic_cast<CCanvasEdit*>(pEdit))
        pCanvasEdit->SetCtrl(nullptr);
    pEdit->DestroyWindow();
    // Cleared only if this control is still the registered one, so that another control's editing
    // is not cancelled by mistake.
    if (CCtrlScene* pScene = GetScene(); pScene != nullptr && pScene->EditingCtrl() == this)
        pScene->SetEditingCtrl(nullptr);
    // The area the edit field covered has to be painted by the control again.
    Invalidate(FALSE);
}

void CGraphicalCtrl::PlaceEditAt(CEdit* pEdit, const RECT& rectClient)
{
    if (pEdit == nullptr || pEdit->GetSafeHwnd() == nullptr)
        return;
    POINT topLeft{rectClient.left, rectClient.top};
    ClientToHost(&topLeft);
    // The flags keep the stacking order and do not activate the field, so following a move does
    // not take the user out of the text.
    pEdit->SetWindowPos(nullptr, topLeft.x, topLeft.y, rectClient.right - rectClient.left,
                        rectClient.bottom - rectClient.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CGraphicalCtrl::GetHostWnd() const
{
    CCtrlScene* pScene = GetScene();
    return pScene != nullptr ? pScene->Host() : nullptr;
}

BOOL CGraphicalCtrl::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags)
{
    if (m_pItem == nullptr)
        return FALSE;
    CCtrlScene* pScene = m_pItem->Scene();
    // The same conversion as in CreatePlain: x and y are window coordinates, the item on the
    // canvas holds scene coordinates.
    const QPoint offset = m_pItem->parentItem() == nullptr ? pScene->Scroll() : QPoint(0, 0);
    const QPoint oldPos = m_pItem->pos().toPoint();
    const QSize oldSize = m_pItem->Size();
    const QPoint newPos = (nFlags & SWP_NOMOVE) != 0 ? oldPos : QPoint(x, y) + offset;
    const QSize newSize = (nFlags & SWP_NOSIZE) != 0 ? oldSize : QSize(std::max(cx, 0), std::max(cy, 0));
    // Nothing to do means no repaint and no move messages either, which saves the links a needless
    // re-route.
    if (newPos == oldPos && newSize == oldSize)
        return TRUE;
    // Repainted before and after the change, so that both the area left behind and the new one are
    // refreshed.
    pScene->RepaintItem(m_pItem);
    m_pItem->SetSize(newSize);
    if (newPos != oldPos)
        m_pItem->setPos(newPos);
    pScene->RepaintItem(m_pItem);
    // A change of size alone sends nothing; only a new position moves the edit field and notifies
    // owner and links.
    if (newPos != oldPos) {
        PlaceEdit();
        OnCtrlMoved();
    }
    return TRUE;
}

void CGraphicalCtrl::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGraphicalCtrl::GetWindowRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    *lpRect = RECT{0, 0, 0, 0};
    // Without an item the caller gets the empty rectangle set above.
    if (m_pItem == nullptr)
        return;
    const QSize size = m_pItem->Size();
    POINT origin{0, 0};
    ClientToScreen(&origin);
    *lpRect = RECT{origin.x, origin.y, origin.x + size.width(), origin.y + size.height()};
}

void CGraphicalCtrl::GetClientRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    const QSize size = m_pItem != nullptr ? m_pItem->Size() : QSize();
    *lpRect = RECT{0, 0, size.width(), size.height()};
}

void CGraphicalCtrl::ClientToHost(LPPOINT lpPoint) const
{
    if (lpPoint == nullptr || m_pItem == nullptr)
        return;
    // The scene position minus the scroll position gives the place in the host window. An item at
    // (10, 120) with scroll (0, 100) turns client point (5, 5) into (15, 25); HostToClient
    // reverses this.
    const QPoint at = m_pItem->scenePos().toPoint() - m_pItem->Scene()->Scroll();
    lpPoint->x += at.x();
    lpPoint->y += at.y();
}

void CGraphicalCtrl::HostToClient(LPPOINT lpPoint) const
{
    if (lpPoint == nullptr || m_pItem == nullptr)
        return;
    const QPoint at = m_pItem->scenePos().toPoint() - m_pItem->Scene()->Scroll();
    lpPoint->x -= at.x();
    lpPoint->y -= at.y();
}

void CGraphicalCtrl::ClientToScreen(LPPOINT lpPoint) const
{
    CWnd* pHost = GetHostWnd();
    // Without a host the point is left unchanged; the same holds for ScreenToClient.
    if (lpPoint == nullptr || pHost == nullptr)
        return;
    ClientToHost(lpPoint);
    pHost->ClientToScreen(lpPoint);
}

void CGraphicalCtrl::ClientToScreen(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    POINT a{lpRect->left, lpRect->top};
    POINT b{lpRect->right, lpRect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *lpRect = RECT{a.x, a.y, b.x, b.y};
}

void CGraphicalCtrl::ScreenToClient(LPPOINT lpPoint) const
{
    CWnd* pHost = GetHostWnd();
    if (lpPoint == nullptr || pHost == nullptr)
        return;
    pHost->ScreenToClient(lpPoint);
    HostToClient(lpPoint);
}

void CGraphicalCtrl::ScreenToClient(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    POINT a{lpRect->left, lpRect->top};
    POINT b{lpRect->right, lpRect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *lpRect = RECT{a.x, a.y, b.x, b.y};
}

void CGraphicalCtrl::Invalidate(BOOL)
{
    if (m_pItem != nullptr)
        m_pItem->Scene()->RepaintItem(m_pItem);
}

void CGraphicalCtrl::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (lpRect == nullptr || m_pItem == nullptr) {
        Invalidate(bErase);
        return;
    }
    // The scroll position is not subtracted here, unlike in ClientToHost, because the rectangle is
    // moved by the item's place in the scene.
    const QPoint at = m_pItem->scenePos().toPoint();
    m_pItem->Scene()->RepaintArea(
        QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top).translated(at));
}

void CGraphicalCtrl::UpdateWindow()
{
    if (CWnd* pHost = GetHostWnd())
        pHost->UpdateWindow();
}

CWnd* CGraphicalCtrl::SetFocus()
{
    CCtrlScene* pScene = GetScene();
    if (pScene == nullptr)
        return nullptr;
    // Two levels work together: the host window has the real keyboard focus, and the scene
    // remembers which control it is meant for.
    CWnd* pHost = pScene->Host();
    CWnd* pOld = CWnd::GetFocus();
    // Worked out before anything changes, so that setting the focus again on the same control does
    // not send WM_AE_CTRLFOCUSED twice.
    const bool bAlready = pScene->FocusCtrl() == this && pOld == pHost;
    if (pOld != pHost)
        pHost->SetFocus();
    pScene->SetFocusCtrl(this);
    // The focus came here, as a window's focus does: only in the active window.
    QWidget* widget = pHost->GetWidget();
    if (!bAlready && widget != nullptr && widget->isActiveWindow())
        SendToOwner(WM_AE_CTRLFOCUSED);
    return pOld;
}

bool CGraphicalCtrl::HasFocus() const
{
    CCtrlScene* pScene = GetScene();
    // Both levels must agree: the scene may still remember this control while the focus is in
    // another window.
    return pScene != nullptr && pScene->FocusCtrl() == this && CWnd::GetFocus() == pScene->Host();
}

CWnd* CGraphicalCtrl::SetCapture()
{
    CCtrlScene* pScene = GetScene();
    if (pScene == nullptr)
        return nullptr;
    // The mouse is assigned within the scene instead of through a window capture, so there is no
    // previous window to return.
    pScene->SetMouseCtrl(this);
    return nullptr;
}

BOOL CGraphicalCtrl::ShowWindow(int nCmdShow)
{
    if (m_pItem == nullptr)
        return FALSE;
    const BOOL bWasVisible = m_pItem->isVisible() ? TRUE : FALSE;
    const bool bShow = nCmdShow != SW_HIDE;
    // An edit field is a window of the host and would stay on screen when the item is hidden.
    if (!bShow)
        EndEdit();
    // Any command except SW_HIDE shows the control. As with a real window, the result is the
    // visibility before the call.
    if (bShow != m_pItem->isVisible()) {
        m_pItem->setVisible(bShow);
        m_pItem->Scene()->RepaintItem(m_pItem);
    }
    return bWasVisible;
}

BOOL CGraphicalCtrl::IsWindowVisible() const
{
    CWnd* pHost = GetHostWnd();
    return m_pItem != nullptr && m_pItem->isVisible() && pHost != nullptr && pHost->IsWindowVisible() ? TRUE : FALSE;
}

CWnd* CGraphicalCtrl::GetParent() const
{
    return m_pItem != nullptr ? m_pParentWnd : nullptr;
}

CWnd* CGraphicalCtrl::GetTopLevelParent() const
{
    CWnd* pHost = GetHostWnd();
    return pHost != nullptr ? pHost->GetTopLevelParent() : nullptr;
}

void CGraphicalCtrl::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    if (m_pItem == nullptr)
        return;
    // The children in the order they were made, each before its own.
    std::vector<CGraphicalCtrl*> children;
    for (QGraphicsItem* pChild : m_pItem->childItems())
        if (auto* pItem = static_cast<CCtrlItem*>(pChild); pItem->Ctrl() != nullptr)
            children.push_back(pItem->Ctrl());
    // Sorted by Order because childItems follows the stacking, which need not be the order of
    // creation.
    std::sort(children.begin(), children.end(),
              [](CGraphicalCtrl* a, CGraphicalCtrl* b) { return a->m_pItem->Order() < b->m_pItem->Order(); });
    for (CGraphicalCtrl* pChild : children) {
        pChild->SendMessage(message, wParam, lParam);
        // The message may have destroyed the child's item, so it is checked again before going
        // deeper.
        if (bDeep && pChild->m_pItem != nullptr)
            pChild->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

BOOL CGraphicalCtrl::DestroyWindow()
{
    if (m_pItem == nullptr)
        return FALSE;
    // The order matters: editing ends while the item still exists, then the control and after it
    // its descendants get WM_DESTROY, so handlers can still use their items. Only then is the item
    // deleted.
    EndEdit();
    SendMessage(WM_DESTROY);
    SendMessageToDescendants(WM_DESTROY, 0, 0, TRUE);
    // A handler may have removed the item already; deleting it again must not happen.
    if (m_pItem == nullptr)
        return TRUE;
    CCtrlItem* pItem = m_pItem;
    // The area must be marked while the item can still say where it is.
    pItem->Scene()->RepaintItem(pItem);
    delete pItem; // the children's items go with it
    m_pItem = nullptr;
    return TRUE;
}

BOOL CGraphicalCtrl::CreateCtrl(CWnd* pParent, const POINT* pPos, int nZoom)
{
    // A control placed directly on the canvas keeps its origin at 100 %; one
    // inside another control (a parameter), and a link, are placed by others.
    m_bPlacedByOrigin = pParent != nullptr && !pParent->IsKindOf(RUNTIME_CLASS(CGraphicalCtrl)) &&
                        m_nKind != KIND_LINK && m_nKind != KIND_PARAM;
    if (!CreateCtrlWindow(pParent, pPos))
        return FALSE;
    // Owner and view default to the parent unless they were set before creation. The owner gets
    // the control's messages, the view gets its keys.
    if (m_pOwnerWnd == nullptr)
        m_pOwnerWnd = pParent;
    if (m_pViewWnd == nullptr)
        m_pViewWnd = pParent;
    // The outline is what hits are tested against: shaped at once, also at
    // the zoom the control already has (unless making it shaped it).
    if (nZoom != m_nZoom)
        SetZoom(nZoom);
    else if (m_zoomedShape.IsEmpty())
        ApplyShape();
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
    // A screen position, or (0, 0) while the control has not been created.
    CPoint pt(0, 0);
    if (IsCreated())
        ClientToScreen(&pt);
    return pt;
}

POINT CGraphicalCtrl::GetStubPoint()
{
    return GetAnchorPoint();
}

void CGraphicalCtrl::SetSelected(bool bSelect, int nFocus)
{
    // An unchanged selection returns at once and therefore does not move the focus either.
    if (bSelect == m_bSelected)
        return;
    m_bSelected = bSelect;
    if (!IsCreated())
        return;
    // With nFocus 0 only selecting takes the focus, with 1 deselecting does too, and other values
    // leave the focus alone.
    if (nFocus == 1 || (nFocus == 0 && bSelect))
        SetFocus();
    Invalidate(FALSE);
}

DROPEFFECT CGraphicalCtrl::OnCtrlDragEnter(COleDataObject*, DWORD, CPoint)
{
    // The base control takes no drops: the drag methods all answer that nothing can be dropped
    // here.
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
    // In MFC, -1 from a drop-ex handler means "not handled" and leads to the plain drop call,
    // which refuses in this class.
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT CGraphicalCtrl::OnCtrlDragScroll(DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void CGraphicalCtrl::ApplyShape()
{
    // The outline is built at 100 % and then scaled from there, so repeated zooming does not add
    // up rounding errors. It is stored even before the control is created.
    CCtrlShape shape;
    BuildRegion(shape);
    m_zoomedShape = shape.Zoomed(m_nZoom);
    if (!IsCreated())
        return;
    const RECT bounds = m_zoomedShape.GetBounds();
    // The outline starts at the client origin: the item reaches to the
    // bounds' right and bottom edges; hits outside the outline pass through.
    SetWindowPos(nullptr, 0, 0, bounds.right, bounds.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos returns early when the size is the same, but the outline may still have changed
    // within it.
    Invalidate(FALSE);
}

bool CGraphicalCtrl::SetZoom(int nPercent)
{
    // A value outside the limits is refused and the old zoom stays; a value equal to the current
    // zoom succeeds without any work.
    if (nPercent < ZOOM_MIN || nPercent > ZOOM_MAX)
        return false;
    if (nPercent == m_nZoom)
        return true;
    const int nOld = m_nZoom;
    m_nZoom = nPercent;
    // Each child passes the zoom on through its own SetZoom, so deeper controls get the message
    // again from this deep send; the equality check above ends those repeats at once.
    if (IsCreated())
        SendMessageToDescendants(WM_AE_SETZOOM, static_cast<WPARAM>(nPercent), 0, TRUE);
    ApplyShape();
    if (IsCreated() && m_bPlacedByOrigin) {
        // The control stands at the zoomed origin minus the scroll position;
        // the scroll position follows from where it stood before.
        const RECT rect = RectInParent();
        // ApplyShape left the position alone, so the rectangle still shows the old place. Origin
        // 200 at 100 % standing at 150 means a scroll of 50; at 200 % the control then goes to 400
        // - 50 = 350.
        const int scrollX = ZoomLength(m_ptOrigin.x, nOld) - rect.left;
        const int scrollY = ZoomLength(m_ptOrigin.y, nOld) - rect.top;
        PlaceWindow(POINT{scrollX, scrollY});
    }
    if (IsCreated())
        SendToOwner(WM_AE_CTRLZOOMED);
    return true;
}

bool CGraphicalCtrl::HitTest(POINT ptClient)
{
    // The point is in zoomed client coordinates, as is the stored outline, so no conversion is
    // needed.
    return m_zoomedShape.HitTest(ptClient);
}

bool CGraphicalCtrl::HitGrip(POINT)
{
    // No grip in this class, so a press on a movable control starts a move and not a resize.
    return false;
}

void CGraphicalCtrl::ResizeFromGrip(int, int) {}

CWnd* CGraphicalCtrl::GetViewWnd()
{
    // CreateCtrl normally fills this in. Otherwise the nearest CView from the host upwards is
    // found once and remembered; null means there is none.
    if (m_pViewWnd != nullptr)
        return m_pViewWnd;
    for (CWnd* pWnd = GetHostWnd(); pWnd != nullptr; pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            m_pViewWnd = pWnd;
            break;
        }
    }
    return m_pViewWnd;
}

void CGraphicalCtrl::AttachCtrl(CGraphicalCtrl* pCtrl)
{
    // Null and duplicates are kept out, which is why DetachCtrl needs to remove only one entry.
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
        if (pEntry == pCtrl)
            return static_cast<int>(i);
    }
    return -1;
}

void CGraphicalCtrl::StoreToObject()
{
    // Only a control placed by its origin writes back; for a link, a parameter or a nested control
    // m_ptOrigin does not describe where it stands.
    if (m_pObject != nullptr && m_bPlacedByOrigin)
        m_pObject->SetRect(GetModelRect());
}

SIZE CGraphicalCtrl::GetModelSize()
{
    CCtrlShape shape;
    BuildRegion(shape);
    // Taken from the outline at 100 %, so the stored size does not depend on the zoom. Right and
    // bottom serve as width and height because the outline starts at the client origin.
    const RECT bounds = shape.GetBounds();
    return SIZE{bounds.right, bounds.bottom};
}

RECT CGraphicalCtrl::GetModelRect()
{
    const SIZE size = GetModelSize();
    return MakeRect(m_ptOrigin.x, m_ptOrigin.y, size.cx, size.cy);
}

RECT CGraphicalCtrl::RectInParent() const
{
    RECT rect{0, 0, 0, 0};
    if (m_pItem == nullptr)
        return rect;
    // Takes off the scroll position that CreatePlain and SetWindowPos added, so the result can be
    // passed to SetWindowPos again.
    const QPoint offset = m_pItem->parentItem() == nullptr ? m_pItem->Scene()->Scroll() : QPoint(0, 0);
    const QPoint at = m_pItem->pos().toPoint() - offset;
    const QSize size = m_pItem->Size();
    return RECT{at.x(), at.y(), at.x() + size.width(), at.y() + size.height()};
}

void CGraphicalCtrl::PlaceWindow(POINT ptScroll)
{
    if (!IsCreated())
        return;
    // Origin 120 at 150 % is 180; with a scroll of 30 the control stands at 150.
    SetWindowPos(nullptr, ZoomLength(m_ptOrigin.x, m_nZoom) - ptScroll.x,
                 ZoomLength(m_ptOrigin.y, m_nZoom) - ptScroll.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGraphicalCtrl::MoveBy(int dx, int dy)
{
    const POINT old = m_ptOrigin;
    // The distance comes in zoomed pixels while the origin is kept at 100 % in whole units.
    m_ptOrigin.x += UnzoomLength(dx, m_nZoom);
    m_ptOrigin.y += UnzoomLength(dy, m_nZoom);
    if (IsCreated()) {
        const RECT rect = RectInParent();
        // The control moves by the difference between the two zoomed origins, not by dx, so that
        // it stays in line with its rounded origin. At 200 %, a dx of 3 becomes an origin step of
        // 1 or 2 and the control moves 2 or 4 pixels.
        const int x = rect.left + ZoomLength(m_ptOrigin.x, m_nZoom) - ZoomLength(old.x, m_nZoom);
        const int y = rect.top + ZoomLength(m_ptOrigin.y, m_nZoom) - ZoomLength(old.y, m_nZoom);
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Runs after SetWindowPos, so owner and links hear of the move before the object has its new
    // rectangle.
    StoreToObject();
}

void CGraphicalCtrl::ShowDebugLabel()
{
    if (!IsCreated())
        return;
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    ShowDebugText(GetId(), origin.x, origin.y);
}

void CGraphicalCtrl::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pOwnerWnd == nullptr || m_pOwnerWnd->GetSafeHwnd() == nullptr)
        return;
    // A wParam of 0 stands for "this control" and is replaced by a pointer to its ID. The string
    // is a local, so the pointer is valid only while the message is handled and a receiver that
    // keeps it must copy the text.
    if (wParam == 0) {
        const CString strId = GetId();
        m_pOwnerWnd->SendMessage(message, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)), lParam);
    } else {
        m_pOwnerWnd->SendMessage(message, wParam, lParam);
    }
}

void CGraphicalCtrl::NotifyChanged()
{
    // Uses the same message as a move, so the owner needs no separate case for the end of a drag
    // or resize.
    SendToOwner(WM_AE_CTRLMOVED);
}

void CGraphicalCtrl::OnCtrlMoved()
{
    if (!IsCreated())
        return;
    // The owner hears first, before any link re-routes.
    SendToOwner(WM_AE_CTRLMOVED);
    // The links of this control and of the controls inside it follow.
    SendMessage(WM_AE_MOVELINKS);
    SendMessageToDescendants(WM_AE_MOVELINKS, 0, 0, TRUE);
}

LRESULT CGraphicalCtrl::OnMoveLinks(WPARAM, LPARAM)
{
    if (m_arrAttached.IsEmpty())
        return 0;
    // The anchor is a screen position and goes out packed into two 16-bit halves. Left of the main
    // monitor it can be negative, so a receiver must read each half as signed.
    const POINT anchor = GetAnchorPoint();
    const CString strId = GetId();
    // A copy: a link may detach itself while it re-routes.
    CArray<CGraphicalCtrl*, CGraphicalCtrl*> attached;
    attached.Copy(m_arrAttached);
    for (INT_PTR i = 0; i < attached.GetSize(); ++i) {
        if (attached[i] != nullptr && attached[i]->IsCreated())
            attached[i]->SendMessage(WM_AE_CTRLMOVED, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)),
                                     MAKELPARAM(anchor.x, anchor.y));
    }
    return 0;
}

LRESULT CGraphicalCtrl::OnSetZoomMessage(WPARAM wParam, LPARAM)
{
    // Lets a parent control zoom its children by message; 1 means the zoom is now in effect, 0
    // that it was out of range.
    return SetZoom(static_cast<int>(wParam)) ? 1 : 0;
}

void CGraphicalCtrl::OnDestroy()
{
    // DestroyWindow sends WM_DESTROY before it deletes the item, so the owner can still ask the
    // control for its data here.
    SendToOwner(WM_AE_CTRLDESTROYED);
    CWnd::OnDestroy();
}

void CGraphicalCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys pressed on any control reach the canvas view.
    if (CWnd* pView = GetViewWnd(); pView != nullptr && pView != this && pView->GetSafeHwnd() != nullptr) {
        // The view gets the original message with its parameters. The flag in the scene marks the
        // key as coming from a control while the view handles it, and the earlier value is put
        // back so that nested calls keep their own state.
        const MSG* pMsg = GetCurrentMessage();
        CCtrlScene* pScene = GetScene();
        const bool bWasFrom = pScene != nullptr && pScene->IsKeyFromCtrl();
        if (pScene != nullptr)
            pScene->SetKeyFromCtrl(true);
        if (pMsg != nullptr)
            pView->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        // The scene outlives the key; the control may not (Delete).
        if (pScene != nullptr)
            pScene->SetKeyFromCtrl(bWasFrom);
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
    // The start is kept in screen coordinates, because client coordinates shift as the control
    // moves under the mouse.
    CPoint screen = point;
    ClientToScreen(&screen);
    m_ptDragStart = screen;
    m_ptDragOrigin = m_ptOrigin;
    RECT client;
    GetClientRect(&client);
    // The size on screen at the start, already zoomed; ResizeFromGrip gets it plus the mouse
    // distance.
    m_dragSize = SIZE{client.right, client.bottom};
    SetCapture();
}

void CGraphicalCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // A move without the left button held is not a drag, even if m_drag is still set.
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
        // Each step aims at the drag's start plus the whole distance, so rounding in MoveBy does
        // not build up. Origin 50 at 100 % dragged 20 pixels ends at 70, however many moves lie
        // between.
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
    // Also runs after a click without movement. A resize is written to the object here at the
    // latest, as it does not pass through MoveBy.
    StoreToObject();
    NotifyChanged();
}

void CGraphicalCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    CSessionProfile* pProfile = GetSessionProfile();
    // Only Ctrl with the right button, and only in debug mode, shows the control's ID at its top
    // left corner.
    if ((nFlags & MK_CONTROL) != 0 && pProfile != nullptr && pProfile->IsAppDebugMode())
        ShowDebugLabel();
}

} // namespace blockwright
