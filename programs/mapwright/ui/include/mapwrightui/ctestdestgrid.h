// CTestDestGrid: the tree grid of a test run's results. One top row per
// destination variable of the open map; below each, the result object's
// verb, attributes, child objects and container entries (or, without a
// result, the same tree from the type's definition, without values).
// Beside each attribute: the operation that writes it, its sources and its
// comment. The tree cell shows the breakpoint and the debugger's stop in
// place of the tree button. The rows point into the results the map
// document stores; the owning view reloads the grid whenever they change.
#pragma once

#include <suitetreegrid/cztgridwndplus.h>
#include <mapwrightui/mapwrightui_export.h>

#include <vector>

class CBitmapIndentEdit;
class CCmdUI;
class CMenu;
class CView;

namespace mapwright {

// Control ids of the tree-cell markers of depth d and of the operation cell.
enum : WORD {
    DESTGRID_IDC_BREAKPOINT = 1801,
    DESTGRID_IDC_BREAKPOINT_STOP = 1901,
    DESTGRID_IDC_STOP = 2001,
    DESTGRID_IDC_OPERATION = 321,
};

class MAPWRIGHTUI_EXPORT CTestDestGrid : public CZTGridWndPlus {
    DECLARE_DYNAMIC(CTestDestGrid)
public:
    CTestDestGrid();
    ~CTestDestGrid() override;

    // Builds the top rows from the stored results and expands each once.
    BOOL Reload();
    BOOL Populate(BOOL bChildren, ROWCOL nRow);
    BOOL ExpandRow(ROWCOL nRow);
    BOOL CollapseRow(ROWCOL nRow);
    void ExpandTopRows();
    BOOL RefreshRow(ROWCOL nRow);
    BOOL RefreshTopRow(ROWCOL nRow);
    // Refreshes the first row whose value is the text; false when none.
    BOOL RefreshRowByValue(const CString& strValue);
    // The tree cell: stop and breakpoint markers, else the tree control.
    BOOL UpdateRowMarker(ROWCOL nRow);
    void RefreshOperationCells(ROWCOL nRow);
    // Selects the row of the identifier, expanding its ancestors; false
    // (and no selection) when there is none.
    BOOL SelectPath(const CString& strPath, BOOL bSelect, BOOL bAdd);
    BOOL AddResultObject(const CString& strVarName);
    BOOL RemoveResultObject(const CString& strVarName);
    BOOL SetBreakpointAtRow(ROWCOL nRow);
    BOOL ClearBreakpointAtRow(ROWCOL nRow);
    void ToggleBreakpoint();
    // Writes a top row's result object to the file; false when nothing was written.
    BOOL SaveResultTo(ROWCOL nRow, const CString& strPath);
    BOOL SaveResultAsTestData(ROWCOL nRow);
    void ClearGrid();
    BOOL HasResults();
    BOOL FitColumns();

    BOOL HasRowButton(ROWCOL nRow) override;
    BOOL IsRowExpanded(ROWCOL nRow) override;
    void OnGridInitialUpdate() override;
    // Values can be selected and copied, never edited.
    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    // The context menu of a cell's row; a double click on an operation
    // cell edits the operation, one outside the cells refits the columns.
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;
    // Loads the row's menu into menu with its items enabled or greyed and
    // answers the pop-up to show; null for row 0 and rows out of range.
    CMenu* PrepareContextMenu(ROWCOL nRow, CMenu& menu);
    BOOL EditRowOperation(ROWCOL nRow, ROWCOL nCol);
    // The current cell's row exists and the selection (or the current
    // cell) has something to copy.
    BOOL CanCopyCurrent();
    BOOL CanToggleBreakpoint();

    CView* m_pResultView;
    std::vector<CBitmapIndentEdit*> m_breakpointMarkers;
    std::vector<CBitmapIndentEdit*> m_currentBreakpointMarkers;
    std::vector<CBitmapIndentEdit*> m_currentMarkers;
    bool m_bShowsRunData;
    CString m_strNoValue;

protected:
    BOOL PopulateResultObjects();
    BOOL PopulateBOInst(ROWCOL nRow);
    BOOL PopulateBOContainer(ROWCOL nRow);
    BOOL PopulateDefinition(ROWCOL nRow);
    BOOL InsertChildRows(ROWCOL nRow, int nCount);
    BOOL RefreshDefinitionRow(ROWCOL nRow, ROWCOL nParent, int nDepth, int nIndex);
    void FillTopRow(ROWCOL nRow, const CString& strVarName, const CString& strType);
    void RegisterMarkerControls();
    void SetStaticCell(ROWCOL nRow, ROWCOL nCol, const CString& strText);
    void SetNoValueCell(ROWCOL nRow, const CString& strText);
    void EnableSaveButton(BOOL bEnable);
    afx_msg LRESULT OnFitColumns(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetBreakpoint();
    afx_msg void OnClearBreakpoint();
    afx_msg void OnExpand();
    afx_msg void OnCollapse();
    afx_msg void OnSaveTestData();
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
