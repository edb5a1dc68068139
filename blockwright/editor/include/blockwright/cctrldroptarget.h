// CCtrlDropTarget: the drop target of a window that shows canvas controls.
// The controls are items of the window, not windows, so they cannot take
// drops themselves; this target hands each drag event over a control that
// takes drops (CGraphicalCtrl::IsDropTarget) to that control's OnCtrl*
// operations, with the point in the control's client coordinates, and they
// decide what they take. Where no such control lies (or the window shows
// none) nothing is taken: no effect, FALSE, -1 for the extended drop.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/afxole.h>

namespace blockwright {

class CGraphicalCtrl;

class BLOCKWRIGHTEDITOR_EXPORT CCtrlDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    // The control that takes drops at a client point of pWnd, with the
    // point in its client coordinates; null where there is none.
    static CGraphicalCtrl* CtrlAt(CWnd* pWnd, CPoint& point);

private:
    CGraphicalCtrl* m_pOver = nullptr; // the control the drag was last over
};

} // namespace blockwright
