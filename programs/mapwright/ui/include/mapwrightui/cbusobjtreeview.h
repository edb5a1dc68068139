// CBusObjTreeView: the business objects of the open map's project as a
// tree beside the mapping canvas: the project as the root, one child per
// business object. A business object is dragged from it onto the canvas
// (or copied to the clipboard) as a repository object record
// ("CF_RZOBJ", busobjdragdrop.h) to add it to the map.
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <suitetreegrid/ctreecombo.h>

#include <afx/cview.h>

namespace mapwright {

class MAPWRIGHTUI_EXPORT CBusObjTreeView : public CView {
    DECLARE_DYNCREATE(CBusObjTreeView)
public:
    CBusObjTreeView();
    ~CBusObjTreeView() override;

    // Item data of the root and of a business object.
    enum : DWORD_PTR { ITEM_PROJECT = 1, ITEM_BUSOBJ = 2 };
    enum : UINT { IDC_BOTREE = 107 };

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // Hint 2 empties the tree; hints 3 and 6 fill it again from the cached names.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void ClearTree();
    // Lists the business objects of the open map's project (refreshed from
    // the console or server first with bRefresh); nothing without a
    // console log-on or a project.
    void FillTree(bool bRefresh);
    CTreeComboCtrl& GetTree() { return m_tree; }
    // Drags the item's name as a repository object record (copy only); the
    // effect of the drop.
    DWORD DragItem(HTREEITEM hItem);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnRefresh();
    afx_msg void OnUpdateRefresh(CCmdUI* pCmdUI);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnProjectChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTreeComboCtrl m_tree;
};

} // namespace mapwright
