#include <blockwright/cctrldroptarget.h>

#include <blockwright/cgraphicalctrl.h>

namespace blockwright {

namespace {

// The canvas control a drag event is for, or null (checked by run-time class).
CGraphicalCtrl* CtrlOf(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CGraphicalCtrl)) ? static_cast<CGraphicalCtrl*>(pWnd)
                                                                            : nullptr;
}

} // namespace

DROPEFFECT CCtrlDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlOf(pWnd);
    return pCtrl != nullptr ? pCtrl->OnCtrlDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CCtrlDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlOf(pWnd);
    return pCtrl != nullptr ? pCtrl->OnCtrlDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CCtrlDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlOf(pWnd);
    return pCtrl != nullptr ? pCtrl->OnCtrlDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CCtrlDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                     DROPEFFECT dropList, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlOf(pWnd);
    return pCtrl != nullptr ? pCtrl->OnCtrlDropEx(pDataObject, dropDefault, dropList, point)
                            : static_cast<DROPEFFECT>(-1);
}

void CCtrlDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (CGraphicalCtrl* pCtrl = CtrlOf(pWnd))
        pCtrl->OnCtrlDragLeave();
}

DROPEFFECT CCtrlDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    CGraphicalCtrl* pCtrl = CtrlOf(pWnd);
    return pCtrl != nullptr ? pCtrl->OnCtrlDragScroll(dwKeyState, point) : DROPEFFECT_NONE;
}

} // namespace blockwright
