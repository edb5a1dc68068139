// CSuppBOView: the Supported Business Objects page of a server-broker
// connector: a grid with one row per business object and whether it needs
// a map, always ending with an empty row for a new one, and the
// connector's maximum transaction level. Inside a project the names are
// chosen from the project's business objects not used in another row;
// outside one they are typed. The rows go back into the connector when the
// page is stored.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

#include <utils/ztgridcommon.h>

#include <afx/ccombobox.h>

class CCmdUI;

namespace connwright {

class CSuppBOView;

// The grid of the page: column 1 the name, column 2 the mapping flag (the
// kit's check box: "1" means a map is required). Rows are tied to the
// connector's records by name only, so no row outlives the record it was
// filled from.
class CONNWRIGHTPAGES_EXPORT CSuppBOGrid : public CZTGridCommon {
public:
    static constexpr ROWCOL kCols = 2;
    static constexpr int kMaxName = 80;
    static constexpr WORD kHeaderButton = 61446;
    static constexpr WORD kNameChoice = 52528;

    void OnGridInitialUpdate() override;
    // Fills the rows from the connector's server-broker list.
    void Populate();
    // Asks the project for its business objects and offers each name cell
    // the names no other row uses; false outside a project, on failure or
    // when the project has none.
    bool RefreshChoiceLists();
    // The cell's text (the editor's while it is being edited).
    CString GetCellText(ROWCOL nRow, ROWCOL nCol) { return GetValueRowCol(nRow, nCol); }
    void AppendNewRow();
    // Removes the selected rows (the current cell's row without a
    // selection), each with its own business object once.
    void DeleteSelectedRows();
    bool CanDeleteRows();
    // Sorts the rows above the new row by the column.
    void SortByColumn(ROWCOL nCol, bool bDescending);

    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

    CString m_strChoiceList;
    ROWCOL m_nSortCol = 0;
    bool m_bSortDescending = false;
    bool m_bProjectMode = false;

private:
    CSuppBOView* Page();
    void MarkModified();
    void ApplyChoiceList();
    void HeaderClicked(ROWCOL nCol);
};

class CONNWRIGHTPAGES_EXPORT CSuppBOView : public CPagesView {
    DECLARE_DYNCREATE(CSuppBOView)
public:
    CSuppBOView();
    ~CSuppBOView() override;

    // Lists the four transaction levels and selects the stored one.
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Replaces the connector's records by the named rows and stores the level.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;

    CSuppBOGrid m_wndGrid;
    CComboBox m_cbTransLevel;
    bool m_bRefill = true;

protected:
    CGridCore* GetPrintGrid() override { return &m_wndGrid; }
    afx_msg void OnDeleteRows();
    afx_msg void OnUpdateDeleteRows(CCmdUI* pCmdUI);
    afx_msg void OnRefreshList();
    afx_msg void OnSaveFile() { OnFileSave(); }
    DECLARE_MESSAGE_MAP()
};

} // namespace connwright
