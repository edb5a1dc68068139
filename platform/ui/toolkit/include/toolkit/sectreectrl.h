// SECTreeCtrl: a tree control whose items carry text in several columns and
// can be reached by display index (pre-order position among all items). With
// columns inserted it is a tree list: a header above the columns, each
// item's texts beside its label.
#pragma once

#include <afx/ctreectrl.h>
#include <platformui/platformui_export.h>
#include <toolkit/seclistclient.h>

#include <map>
#include <memory>
#include <vector>

class CEdit;

// In-place editing of a tree list's cell (SECTreeCtrl::EditCell): the parent
// hears SECTVN_BEGINCELLEDIT before the edit opens (a non-zero answer
// refuses it) and SECTVN_ENDCELLEDIT when it ends (pszText null when
// cancelled; a non-zero answer makes the text the cell's). Both carry an
// SECNMTVCELLEDIT.
#define SECTVN_BEGINCELLEDIT (0U - 1410U)
#define SECTVN_ENDCELLEDIT (0U - 1411U)

struct SECNMTVCELLEDIT {
    NMHDR hdr;
    HTREEITEM hItem;
    int iCol;
    LPCTSTR pszText; // the cell's text at the beginning, the typed text at the end
    LPARAM lParam;   // the item's data
};

class PLATFORMUI_EXPORT SECTreeCtrl : public CTreeCtrl, public SECListClient {
    DECLARE_DYNAMIC(SECTreeCtrl)
public:
    SECTreeCtrl();
    ~SECTreeCtrl() override;

    using CTreeCtrl::GetItemText;
    using CTreeCtrl::SetItemText;
    // Column 0 is the item's label; further columns are kept beside it.
    BOOL SetItemText(HTREEITEM hItem, int nCol, LPCTSTR lpszText);
    CString GetItemString(HTREEITEM hItem, int nCol) const;
    // The list-client text of the item at a display index.
    CString GetItemText(int nIndex, int nCol) const override;

    // Columns shown as a tree list, in order of their index (column 0 holds
    // the labels; an index past the last appends). Width -1: the heading's.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = 0 /* LVCFMT_LEFT */, int nWidth = -1);
    int GetColumnCount() const;
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;

    HTREEITEM GetItemAt(int nIndex) const;
    int ItemIndex(HTREEITEM hItem) const;
    // Expands hItem and every item below it.
    void ExpandCompletely(HTREEITEM hItem);
    // A disabled item is drawn greyed and cannot be selected.
    BOOL EnableItem(HTREEITEM hItem, BOOL bEnable = TRUE);
    BOOL IsItemEnabled(HTREEITEM hItem) const;

    // Multi-selection: Control and Shift clicks (and SetItemState with
    // TVIS_SELECTED) add items to the selection, which keeps the order in which
    // its items were selected. Call after the window is created.
    BOOL EnableMultiSelect(BOOL bEnable = TRUE);
    BOOL IsMultiSelect() const { return m_bMultiSelect; }
    // The selected items: without multi-selection the one selected item.
    UINT GetSelectedCount() const;
    // The first selected item (in selection order with multi-selection); null when none.
    HTREEITEM GetFirstSelectedItem() const;
    // The selected item selected after hItem; null after the last.
    HTREEITEM GetNextSelectedItem(HTREEITEM hItem) const;

    // Opens an edit over the cell of column nCol (column 0: EditLabel, with
    // its notifications) after asking the parent; Enter or the edit losing
    // the focus ends it with the typed text, Escape cancels it. In a tree
    // with TVS_EDITLABELS a double click on a cell of another column than
    // the first opens that cell's edit (and expands nothing). Null when
    // refused, for no item or for a column the tree does not have.
    CEdit* EditCell(HTREEITEM hItem, int nCol);
    // The open cell edit (of a column past the first), or null.
    CEdit* GetCellEdit() const { return m_pCellEdit.get(); }
    int GetCellEditColumn() const { return m_pCellEdit ? m_nCellCol : -1; }
    // Ends the open cell edit as Enter (or, with bCancel, Escape) would;
    // FALSE when none is open.
    BOOL EndCellEditNow(BOOL bCancel);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EndCellEdit(bool bCancel);
    void Collect(HTREEITEM hFirst, std::vector<HTREEITEM>& out) const;
    std::vector<HTREEITEM> SelectedInOrder() const;
    BOOL m_bMultiSelect = FALSE;
    int m_nColumns = 0; // inserted with InsertColumn
    std::unique_ptr<CEdit> m_pCellEdit;
    std::unique_ptr<CEdit> m_pEndedCellEdit; // deleted when the next one ends (its event may be on the stack)
    HTREEITEM m_hCellItem = nullptr;
    int m_nCellCol = -1;
    bool m_bEndingCell = false;
};
