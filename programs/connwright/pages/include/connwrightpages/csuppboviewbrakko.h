// CSuppBOViewBrakko: the Supported Business Objects page of a message-broker
// or application-server connector. A message-broker connector lists its
// business objects with a message set id each (CSuppBOGridBrakko) and loads
// them from message set files; an application-server connector lists names
// alone (CSuppBOGridHalvex), chosen from the project's business objects
// inside a project and typed outside one. Both grids end with an empty row
// for a new business object.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

#include <srvlink2/connbo.h>
#include <utils/ztgridcommon.h>

#include <afx/clist.h>

#include <set>

class CCmdUI;

namespace srvlink2 {
class CRZConnectorXML;
} // namespace srvlink2

namespace connwright {

class CSuppBOViewBrakko;

// What the two grids share: rows tied to the records of one list of the
// connector (the name cell carries its record, checked against the list
// before use), the new row kept last by sorting, deletion of whole rows each
// with its own record once, re-linking by name after the records were
// replaced, and pasted cells handled as edited.
class CONNWRIGHTPAGES_EXPORT CSuppBORecordGrid : public CZTGridCommon {
public:
    static constexpr int kMaxName = 80;
    static constexpr WORD kHeaderButton = 61446;

    // The cell's text (the editor's while the cell is being edited).
    CString GetCellText(ROWCOL nRow, ROWCOL nCol);
    // Fills the rows from the connector's list.
    virtual void Populate() = 0;
    // Adds the empty row for a new business object after the last row.
    virtual void AppendNewRow() = 0;
    // Removes the selected rows (the current cell's row without a
    // selection), each with its own record once.
    virtual void DeleteSelectedRows() = 0;
    // Whole rows are selected and the grid has more than one row.
    bool CanDeleteRows();
    // Sorts the rows above the new row by the column.
    void SortByColumn(ROWCOL nCol, bool bDescending);
    // Ties every named row to a record of its name, in row order (the
    // n-th row of a name to the n-th record of it); the others to none.
    void Relink();
    // The record the row's name cell carries; null when it has none or the
    // record is no longer in the list.
    srvlink2::_S_ConnBO_Brakko* RecordOfRow(ROWCOL nRow);

    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target) override;
    // The Delete key (which the grid kit turns into clearing the selection's
    // values) deletes the selected rows; a cut still clears its cells.
    BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;
    BOOL CutRange(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;

    ROWCOL m_nSortCol = 0;
    bool m_bSortDescending = false;

protected:
    // The connector's list the rows stand for.
    virtual CList<srvlink2::_S_ConnBO_Brakko*>* Records() = 0;
    // Whether the row is the empty row for a new business object.
    virtual bool IsNewRow(ROWCOL nRow);
    CSuppBOViewBrakko* Page();
    srvlink2::CRZConnectorXML* Connector();
    void MarkModified();
    // Columns 0 to nCols with their titles and widths, header buttons.
    void SetUpColumns(ROWCOL nCols, const UINT* pTitles, const int* pWidths);
    void LinkRow(ROWCOL nRow, srvlink2::_S_ConnBO_Brakko* pRecord);
    // Takes the row's own record out of the list and frees it.
    void RemoveRecordOfRow(ROWCOL nRow);
    // The rows a deletion takes, bottom up left to the caller.
    std::set<ROWCOL> RowsToDelete();
    // Removes the rows bottom up, each but the new row with its own record,
    // and clears the selection.
    void RemoveRowsWithRecords(const std::set<ROWCOL>& rows);
    // Fills row nRow from a record (name, and the id in column 2 when the
    // grid has one) and ties it to the record.
    void FillRow(ROWCOL nRow, srvlink2::_S_ConnBO_Brakko* pRecord);
    // Puts a cut text into the cell and its open editor.
    void PutCutText(ROWCOL nRow, ROWCOL nCol, const CString& strText);

private:
    bool m_bCutting = false;
};

// The message-broker grid: column 1 the name (at most 80 characters),
// column 2 the message set id (at most 255).
class CONNWRIGHTPAGES_EXPORT CSuppBOGridBrakko : public CSuppBORecordGrid {
public:
    static constexpr ROWCOL kCols = 2;
    static constexpr int kMaxMsgId = 255;

    void OnGridInitialUpdate() override;
    void Populate() override;
    void AppendNewRow() override;
    void DeleteSelectedRows() override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

protected:
    CList<srvlink2::_S_ConnBO_Brakko*>* Records() override;
};

// The application-server grid: column 1 the name, chosen from the project's
// business objects not used in another row (project mode) or typed (at
// most 80 characters).
class CONNWRIGHTPAGES_EXPORT CSuppBOGridHalvex : public CSuppBORecordGrid {
public:
    static constexpr ROWCOL kCols = 1;
    static constexpr WORD kNameChoice = 52528;

    void OnGridInitialUpdate() override;
    void Populate() override;
    void AppendNewRow() override;
    void DeleteSelectedRows() override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    // Asks the project for its business objects and offers each name cell
    // the names no other row uses; false outside a project, on failure or
    // when the project has none.
    bool RefreshChoiceLists();
    void ApplyChoiceList();

    CString m_strChoiceList;
    bool m_bProjectMode = false;

protected:
    CList<srvlink2::_S_ConnBO_Brakko*>* Records() override;
};

class CONNWRIGHTPAGES_EXPORT CSuppBOViewBrakko : public CPagesView {
    DECLARE_DYNCREATE(CSuppBOViewBrakko)
public:
    CSuppBOViewBrakko();
    ~CSuppBOViewBrakko() override;

    // Chooses the grid by the connector's broker kind (the load button only
    // for the message broker).
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Replaces the connector's list by the named rows; false for a
    // server-broker document.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;
    // The message-broker rows: names and ids present and unique.
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    bool ValidateMessageSets();
    // The grid the page shows (null before initialisation).
    CSuppBORecordGrid* GetGrid();
    // Prints the grid the page shows, below the connector's name.
    CGridCore* GetPrintGrid() override;

    // Loads message set files chosen by the user into the message-broker
    // list, asking which id a business object in conflict keeps.
    afx_msg void OnLoadMessageSets();

    CSuppBOGridBrakko m_wndGridBrakko;
    CSuppBOGridHalvex m_wndGridHalvex;
    bool m_bRefill = true;

protected:
    afx_msg void OnDeleteRows();
    afx_msg void OnUpdateDeleteRows(CCmdUI* pCmdUI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    void SetUpLayout(int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

} // namespace connwright
