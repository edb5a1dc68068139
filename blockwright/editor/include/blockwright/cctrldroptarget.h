// CCtrlDropTarget: the drop target of a canvas control. A window registers
// its own drop target object, so a control cannot take drops by deriving
// from one; this target hands each drag event to the OnCtrl* operations of
// the control it is registered on (CGraphicalCtrl), which decide what they
// take. A window that is not a canvas control takes nothing: no effect,
// FALSE, -1 for the extended drop.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/afxole.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CCtrlDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;
};

} // namespace blockwright
