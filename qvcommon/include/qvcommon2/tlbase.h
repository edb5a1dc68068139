// CTLBase: the tree list with cell editing (a slow second click on the
// selected row, or a double click, edits the cell under the mouse), and
// CEditInplace, the edit a derived class places over a cell.
#pragma once

#include <qvcommon2/treelist.h>

#include <afx/cedit.h>

class QVCOMMON2_EXPORT CTLBase : public CTreeList {
public:
    // The timer of a pending single-click edit, and its delay.
    static constexpr UINT_PTR kEditTimer = 99;
    static constexpr UINT kEditDelay = 400;

    CTLBase() = default;

    // A derived class starts its editor here; the base does nothing.
    virtual void DoInplaceEditing(HTREEITEM hItem, int nCol);
    // Edits the cell under the mouse in the selected row.
    virtual void DoInplaceEditing();
    // An edited text coming back; the base shows it (SetItem).
    virtual int UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText);

    // Edits the cell of the selected row under a point in client coordinates:
    // the first column whose span (both ends included) holds x, with y
    // strictly inside the row. Nothing happens outside every column.
    void DoInplaceEditingAt(CPoint point);

    int m_bPendingEdit = 0;

protected:
    HTREEITEM AddItem(HTREEITEM hParent, LPCTSTR lpszText, DWORD_PTR dwData);
    afx_msg void OnDblclk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

// The edit over one cell. It commits its text when it loses the focus or on
// Return, cancels on Escape, and deletes itself after its window is gone:
// create it with new.
class QVCOMMON2_EXPORT CEditInplace : public CEdit {
public:
    CEditInplace(CTLBase* pOwner, HTREEITEM hItem, int nCol);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Deletes the selection, or the character after the caret.
    void OnEditDelete();

    int m_nAnchor = -1;
    int m_bCancelled = 0;
    HTREEITEM m_hItem;
    CTLBase* m_pOwner;
    int m_nCol;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // Commits once (unless cancelled) and destroys the window.
    void Finish();
    bool m_bDone = false;
};
