// CTestSrcGrid: the tree grid in which the user fills in the input of a
// test run. One top row per source variable of the open map (and a generic
// row last when a generic business object is chosen); below each top row
// the business object's verb, attributes, child objects and container
// entries. The objects belong to the map document, which stores one test
// input object per source variable name and one generic object; the grid
// reads and edits them in place and builds rows from them on expansion.
#pragma once

#include <mapwrightui/cztgridwndplus.h>
#include <mapwrightui/mapwrightui_export.h>

class BusinessObject;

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

    void OnGridInitialUpdate() override;
    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;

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
    afx_msg LRESULT OnFitColumns(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
