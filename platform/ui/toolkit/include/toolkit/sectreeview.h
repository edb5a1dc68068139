// SECTreeView: a document view that shows a multi-column tree. The tree is an
// SECTreeCtrl child filling the view; items, column texts and display indexes
// are the tree's, and its notifications (WM_NOTIFY from child kTreeId) reach
// the view's message map.
#pragma once

#include <afx/cview.h>
#include <toolkit/seclistclient.h>
#include <toolkit/sectreectrl.h>

class PLATFORMUI_EXPORT SECTreeView : public CView, public SECListClient {
    DECLARE_DYNCREATE(SECTreeView)
public:
    // The child id of the tree inside the view (its notifications carry it).
    static constexpr UINT kTreeId = 1;

    SECTreeView();
    ~SECTreeView() override;

    // The tree filling the view; its window exists while the view's does.
    SECTreeCtrl& GetTreeCtrl() { return m_tree; }
    const SECTreeCtrl& GetTreeCtrl() const { return m_tree; }

    // The list-client text: the tree's text of the item at that display index.
    CString GetItemText(int nIndex, int nCol) const override;
    HTREEITEM GetItemAt(int nIndex) const { return m_tree.GetItemAt(nIndex); }
    int ItemIndex(HTREEITEM hItem) const { return m_tree.ItemIndex(hItem); }

    void OnDraw(CDC*) override {}

protected:
    // The style of the tree created with the view.
    virtual DWORD GetTreeStyle() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    SECTreeCtrl m_tree;
};
