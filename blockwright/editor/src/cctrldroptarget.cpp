/*
 * Passes the OLE drag events of a window on to the graphical control under the pointer. Every
 * handler looks the control up again through CtrlAt except OnDragLeave, which is given no point
 * and so relies on m_pOver, the control that enter and over remembered.
 */
#include <blockwright/cctrldroptarget.h>

#include "ctrlscene_p.h"

#include <blockwright/cgraphicalctrl.h>

namespace blockwright {

// On success point is rewritten to the local position the scene reports; on nullptr it keeps the
// caller's value.
CGraphicalCtrl* CCtrlDropTarget::CtrlAt(CWnd* pWnd, CPoint& point)
{
    if (pWnd == nullptr || pWnd->IsKindOf(RUNTIME_CLASS(CGraphicalCtrl)))
        return nullptr;
    CCtrlScene* pScene = CCtrlScene::Of(pWnd, false);
    POINT local{0, 0};
    CGraphicalCtrl* pCtrl = pScene != nullptr ? pScene->CtrlAt(point, &local) : nullptr;
    if (pCtrl == nullptr || !pCtrl->IsDropTarget())
        return nullptr;
    point = local;
    return pCtrl;
}

DROPEFFECT CCtrlDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    m_pOver = CtrlAt(pWnd, point);
    return m_pOver != nullptr ? m_pOver->OnCtrlDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CCtrlDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlAt(pWnd, point);
    if (pCtrl != nullptr)
        m_pOver = pCtrl;
    return pCtrl != nullptr ? pCtrl->OnCtrlDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CCtrlDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    m_pOver = nullptr;
    CGraphicalCtrl* pCtrl = CtrlAt(pWnd, point);
    return pCtrl != nullptr ? pCtrl->OnCtrlDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CCtrlDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                     DROPEFFECT dropList, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlAt(pWnd, point);
    // In MFC, -1 from OnDropEx means not handled, and the framework then goes on to OnDrop.
    return pCtrl != nullptr ? pCtrl->OnCtrlDropEx(pDataObject, dropDefault, dropList, point)
                            : static_cast<DROPEFFECT>(-1);
}

void CCtrlDropTarget::OnDragLeave(CWnd*)
{
    // m_pOver is cleared before the call, so a handler that leads back here finds nothing to leave
    // a second time.
    CGraphicalCtrl* pCtrl = m_pOver;
    m_pOver = nullptr;
    if (pCtrl != nullptr)
        pCtrl->OnCtrlDragLeave();
}

DROPEFFECT CCtrlDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlAt(pWnd, point);
    return pCtrl != nullptr ? pCtrl->OnCtrlDragScroll(dwKeyState, point) : DROPEFFECT_NONE;
}

} // namespace blockwright
