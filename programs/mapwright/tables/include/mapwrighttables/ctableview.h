// CTableView: the open map's operations as a table, one row block per
// operation (as many rows as it has sources, at least one): execution
// order, source paths and their types, destination and its type, the
// operation's type and its comment, then one new row in which a further
// operation starts. Operations with a destination belong to the map
// document, which the view changes through its operations and notices;
// an operation still without a destination belongs to the view until the
// document takes it over. The view sorts by a header click, keeps
// execution orders unique while they are typed, moves whole rows, finds
// and replaces in the comments and prints its rows.
#pragma once

#include <mapwrightdoc/mapwrightmsgs.h>
#include <mapwrighttables/mapwrighttables_export.h>

#include <mapwrightdoc/cmaptablerows.h>
#include <mapwrightdoc/cmaptablesearch.h>

#include <utils/ztgridview.h>

#include <afx/commctrl.h>
#include <afx/cstring.h>

#include <set>
#include <vector>

class CMapStringToString;
class COperationBase;
class CTreeComboCtrl;

namespace mapwright {

class CMapwrightDoc;

// Posted by the table to itself: edit the operation of a row (wParam MAKELONG(row, column)).
inline constexpr UINT UWM_TABLE_EDIT_OPERATION = 7599;

// The table's columns.
enum : ROWCOL {
    TABLE_COL_ORDER = 1,
    TABLE_COL_SOURCE = 2,
    TABLE_COL_SOURCE_TYPE = 3,
    TABLE_COL_DEST = 4,
    TABLE_COL_DEST_TYPE = 5,
    TABLE_COL_OPERATION = 6,
    TABLE_COL_COMMENT = 7,
    TABLE_COL_COUNT = 7,
};

// Its registered cell controls and the row header's drag mark.
enum : WORD {
    TABLE_CTRL_HEADER = 304,
    TABLE_CTRL_TREECOMBO = 305,
    TABLE_CTRL_TREECOMBO_BUTTON = 311,
    TABLE_CTRL_NEW_ROW = 307,
    TABLE_CTRL_ROW_HEADER = 308, // the row headers: dragging selected rows
    TABLE_UA_DRAGMARK = 306,
};

// Whether a goes before b when the table is sorted by the column: a strict
// weak order (equal keys are equal, so a stable sort keeps their order).
MAPWRIGHTTABLES_EXPORT bool OperationLess(const COperationBase& a, const COperationBase& b, ROWCOL nCol);
// Sorts by the column, ascending or descending, keeping equal keys in order.
MAPWRIGHTTABLES_EXPORT void SortOperations(std::vector<COperationBase*>& operations, ROWCOL nCol, bool bAscending);
// The integer value at the start of a text (leading blanks and a sign
// allowed), 0 when it does not begin with digits, -1 for an empty text.
MAPWRIGHTTABLES_EXPORT int ExecOrderFromText(const CString& strText);

class MAPWRIGHTTABLES_EXPORT CTableView : public ZTGridView, public CMapTableRows, public CMapTableSearch {
    DECLARE_DYNCREATE(CTableView)
public:
    CTableView();
    ~CTableView() override;

    void OnGridInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- rows ----

    // Rebuilds the rows from the document's operations in display order;
    // operations the view holds keep their places.
    void Populate();
    // The operation of the row's block; null for the header, the new row
    // and rows beyond the table.
    COperationBase* GetRowOperation(ROWCOL nRow) const;
    // The first and last row of the row's block (the row itself outside blocks).
    ROWCOL GetBlockTop(ROWCOL nRow) const;
    ROWCOL GetBlockBottom(ROWCOL nRow) const;
    // The operations in table order.
    const std::vector<COperationBase*>& GetTableOperations() const { return m_operations; }
    int GetOperationCount() const { return static_cast<int>(m_operations.size()); }
    // The trailing new row (the last row).
    ROWCOL GetNewRow() const { return GetRowCount(); }
    // Whether the view holds the operation (it has no destination yet).
    bool HoldsOperation(const COperationBase* pOperation) const { return m_heldOperations.count(pOperation) != 0; }
    void FillRow(ROWCOL nRow);
    void NumberRows();
    void SyncDisplayOrder();
    void SetColumnWidths();
    // The block of the row takes as many rows as its operation has sources.
    void AdjustRowsToSources(ROWCOL nRow);
    // Starts a new operation in the new row (as entering the new row does).
    bool StartNewOperation();
    // A new operation before the current row's block; false without a current cell.
    bool InsertOperation();
    // Asks (781), then deletes the operations of the selected rows.
    bool DeleteOperations();
    // Clears the cell of a data row: a source, the destination, the type.
    void ClearCell(ROWCOL nRow, ROWCOL nCol);

    // ---- execution order ----

    // Whether the row's operation may take the value; other operations at
    // or above a value already taken move up by one (each told to the views).
    bool AdjustExecOrder(ROWCOL nRow, int nValue);
    int GetMaxExecOrder() const { return m_nMaxExecOrder; }
    void RecomputeMaxExecOrder();

    // ---- sorting and moving rows ----

    // A header click: ascending, or descending when the column was sorted
    // last and the alternation flag is set; the flag flips with every sort.
    void SortByColumn(ROWCOL nCol);
    ROWCOL GetLastSortedColumn() const { return m_nLastSortedCol; }
    // The drag marks: the rows of the selected whole-row ranges get 1.
    void MarkSelectedRows();
    // Whether the row lies in a selected range of whole rows.
    bool IsRowInWholeRowSelection(ROWCOL nRow);
    bool IsRowMarked(ROWCOL nRow);
    // Whether marked rows may be dropped at the row: before the new row,
    // and at a block's top row only.
    bool CanDropAt(ROWCOL nTarget) const;
    // Moves the marked rows before the target's block, in their order.
    bool DropRowsAt(ROWCOL nTarget);

    // ---- for the document and the dialogs ----

    void RemoveIncompleteRows() override;
    void CollectUnmappedOperations() override;
    bool ReportUnknownOperations(bool bReport) override;
    void RenameVariables(const CMapStringToString& newNames) override;
    bool FindText(const CString& strText, bool bMatchCase);
    bool ReplaceText(const CString& strText, bool bMatchCase, const CString& strReplace);
    bool ReplaceAll(const CString& strText, bool bMatchCase, const CString& strReplace);
    // The replace dialog's search: the next comment holding the text after
    // the one found last, the replacement of the one found, and every one.
    bool FindNextInTable(const CString& strFind, bool bMatchCase) override;
    bool ReplaceInTable(const CString& strFind, const CString& strReplace, bool bMatchCase) override;
    int ReplaceAllInTable(const CString& strFind, const CString& strReplace, bool bMatchCase) override;
    // Sends the change to the other views (kinds 0, 1, 3, 4: hints 7, 8, 9, 10).
    void NotifyOperationChange(int nKind, int nNumber, const CString& strId);
    // Selects the source and destination cells of the attribute.
    void SelectAttribute(const CString& strId);
    // Runs the operation's dialog for the row (column 6).
    bool EditOperationAt(ROWCOL nRow, ROWCOL nCol);

    // ---- the choice lists of the tree-combo cells ----

    bool FillSourceTree(CTreeComboCtrl* pTree, ROWCOL nRow);
    bool FillDestinationTree(CTreeComboCtrl* pTree, ROWCOL nRow);
    bool FillOperationTypeTree(CTreeComboCtrl* pTree, ROWCOL nRow);
    bool ExpandAttributeItem(CTreeComboCtrl* pTree, HTREEITEM hItem, ROWCOL nRow, ROWCOL nCol);
    bool ApplySourceChoice(CTreeComboCtrl* pTree, ROWCOL nRow);
    bool ApplyDestinationChoice(CTreeComboCtrl* pTree, ROWCOL nRow);
    bool ApplyOperationTypeChoice(CTreeComboCtrl* pTree, ROWCOL nRow);

    // ---- grid notices ----

    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;

    int m_nMaxExecOrder = 0;
    bool m_bFound = false;
    CString m_strNewRowMark;

protected:
    afx_msg LRESULT OnTableEditOperation(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTreeComboBitmap(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectAttributeMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTreeComboFill(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTreeComboExpand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTreeComboChosen(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInsertOperation();
    afx_msg void OnDeleteOperations();
    afx_msg void OnEditClear();
    afx_msg void OnToggleBreakpoint();
    afx_msg void OnUpdateInsertOperation(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCutPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateToggleBreakpoint(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CMapwrightDoc* Doc() const;
    // Clears the rows and lays the operations out again, block after block,
    // with the new row last; the current cell stays where it was.
    void RebuildRows();
    int BlockIndexOfRow(ROWCOL nRow) const;
    ROWCOL BlockTopOf(int nIndex) const;
    int FindBlockById(const CString& strId) const;
    void SetPathCell(ROWCOL nRow, ROWCOL nCol, const CString& strPath, bool bVerb);
    void SetTypeCell(ROWCOL nRow, ROWCOL nCol, const COperationBase* pOperation, int nSource);
    // The operation gives way to another one in the same place (the document's new object).
    void ReplaceOperation(COperationBase* pOld, COperationBase* pNew);
    void RemoveBlock(int nIndex, bool bDeleteHeld);
    void DropHeldOperations();
    bool IsWholeRowSelection();
    bool IsWholeRowRange(const CGridRange& range) const;
    void StoreCellValue(ROWCOL nRow, ROWCOL nCol);
    void AddDocumentOperation(const CString& strId);
    void RefreshOperation(const CString& strId);
    bool ReplaceInComment(ROWCOL nRow, const CString& strText, bool bMatchCase, const CString& strReplace, bool bAll);

    std::vector<COperationBase*> m_operations; // in table order
    std::vector<ROWCOL> m_blockTops;           // the top row of each block
    std::vector<CString> m_blockIds;           // each block's identifier when it was laid out
    std::set<const COperationBase*> m_heldOperations;
    ROWCOL m_nLastSortedCol = 0;
    bool m_bSortAlternate = false;
    bool m_bRebuilding = false;
    ROWCOL m_nChoiceRow = 0; // the row whose choice list is open
    ROWCOL m_nChoiceCol = 0;
};

} // namespace mapwright
