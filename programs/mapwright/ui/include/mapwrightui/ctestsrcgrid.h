// CTestSrcGrid: the tree grid in which the user fills in the input of a
// test run. One top row per source variable of the open map (and a generic
// row last when a generic business object is chosen); below each top row
// the business object's verb, attributes, child objects and container
// entries. The objects belong to the map document, which stores one test
// input object per source variable name and one generic object; the grid
// reads and edits them in place and builds rows from them on expansion.
#pragma once

#include <suitetreegrid/cztgridwndplus.h>
#include <mapwrightui/mapwrightui_export.h>

#include <vector>

class BusinessObject;
class BusObjContainer;
class CCmdUI;
class CMenu;

namespace mapwright {

class MAPWRIGHTUI_EXPORT CTestSrcGrid : public CZTGridWndPlus {
    DECLARE_DYNAMIC(CTestSrcGrid)
public:
    CTestSrcGrid();
    ~CTestSrcGrid() override;

    // Builds the whole grid for the open map: one new input object per
    // source variable (stored in the document), every top row expanded.
    BOOL Reload();
    BOOL AddSourceBusObj(const CString& strVarName);
    BOOL RemoveSourceBusObj(const CString& strVarName);
    // The generic row for a new object of that type; empty removes it.
    BOOL ChangeGenericBO(const CString& strType);
    // Selects the row of the identifier, expanding its ancestors; false
    // (and no current cell) when there is none.
    BOOL SelectPath(const CString& strPath, BOOL bSelect, BOOL bAdd);
    // Loads path i of the ";" list into the i-th top row (messages off).
    void ApplyTestDataList(const CString& strFiles);
    // Top rows only: a new empty object; the dialogs of saving and loading.
    BOOL NewTestData(ROWCOL nRow);
    BOOL SaveTestData(ROWCOL nRow);
    BOOL BrowseTestData(ROWCOL nRow);
    // Writes the top row's object to the file; false when nothing was written.
    BOOL SaveTestDataTo(ROWCOL nRow, const CString& strPath);
    // Reads the file into the top row; an object of another type leaves the
    // row as it was (reported) and still succeeds; false when nothing was read.
    BOOL LoadTestData(ROWCOL nRow, const CString& strPath, BOOL bMessage);
    BOOL FitColumns();

    BOOL ExpandRow(ROWCOL nRow);
    BOOL CollapseRow(ROWCOL nRow);
    void CollapseAll();
    void ExpandAllTopRows();
    BOOL RefreshRow(ROWCOL nRow);
    BOOL RefreshTopRow(ROWCOL nRow);
    // The generic row (the last top row) or 0 when there is none.
    ROWCOL FindGenericRow();
    // Commits the text of the cell being edited into its object.
    BOOL CommitCurrentCell();

    // Object attribute and container entry rows: a new child object (an
    // entry appended to the container, or the single child), removing one
    // (destroyed) and emptying a container row.
    BOOL AddInstance(ROWCOL nRow);
    BOOL RemoveInstance(ROWCOL nRow);
    BOOL RemoveAllInstances(ROWCOL nRow);
    // Loads the row's menu into menu with its items enabled or greyed and
    // answers the pop-up to show; null for the verb and value rows, row 0
    // and rows out of range.
    CMenu* PrepareContextMenu(ROWCOL nRow, CMenu& menu);
    // What the kit allows on the current cell: copying anywhere; cutting,
    // clearing and pasting in an editable cell of the value column.
    BOOL CanCopyCurrent();
    BOOL CanCutCurrent();
    BOOL CanPasteCurrent();

    void OnGridInitialUpdate() override;
    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    // The context menu of the cell's row; a double click outside the cells
    // refits the columns.
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;

    BOOL m_bGenericRow;
    CString m_strGenericSuffix;

protected:
    BOOL PopulateTopLevelRows();
    BOOL Populate(BOOL bChildren, ROWCOL nRow);
    BOOL PopulateBOInst(ROWCOL nRow);
    BOOL PopulateContainer(ROWCOL nRow);
    // Stores the object as the top row's input (generic or by variable name).
    void StoreTopRowObject(ROWCOL nRow, BusinessObject* pObject);
    void SetStaticCell(ROWCOL nRow, ROWCOL nCol, const CString& strText);
    void SetTreeCell(ROWCOL nRow, const CString& strText);
    // Writes the value cell's text (or the verb) into the parent row's object.
    void StoreCellValue(ROWCOL nRow);
    // After a cut or paste: the value cells whose text changed go into their
    // objects, and those rows are drawn again from the objects.
    void StoreChangedValues(const std::vector<CString>& before);
    std::vector<CString> ValueColumnTexts();
    // Appends a new entry to the container of a container row.
    BOOL AppendContainerEntry(ROWCOL nContainerRow);
    BusObjContainer* RowContainer(ROWCOL nRow);
    // The current cell's row; 0 without a current cell.
    ROWCOL CurrentRow();
    afx_msg LRESULT OnFitColumns(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnAddInstance();
    afx_msg void OnRemoveInstance();
    afx_msg void OnRemoveAllInstances();
    afx_msg void OnNewTestData();
    afx_msg void OnLoadTestData();
    afx_msg void OnSaveTestData();
    afx_msg void OnExpand();
    afx_msg void OnCollapse();
    afx_msg void OnEditClear();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
