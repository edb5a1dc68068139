// CEventInfoDlg: the console's selection page, a child dialog over the query
// tabs. Its grid holds rows of four drop-down lists (point of failure,
// business object, verb, connector) that offer only the combinations the
// server knows, narrowed from left to right; the last row is always the
// empty row where a new selection is made. A combo box picks the event
// status. The page gives the console the query rows, the status, a
// description and its part of a stored query.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <eventwatchcore/cselectionmodel.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <utils/ztgrid.h>

#include <memory>
#include <vector>

namespace eventwatch {

class CEventInfoDlg;
class CMemStream;

// Sent to the console when a part of the query changed (no parameters).
constexpr UINT WM_EVENTWATCH_QUERYCHANGED = 0x0400 + 10;

class EVENTWATCHAPP_EXPORT CEventInfoGrid : public ZTGrid {
public:
    // The drop-down list control the page's cells use.
    static constexpr WORD kChoiceControl = 52529;

    explicit CEventInfoGrid(CEventInfoDlg* pPage) : m_pPage(pPage) {}
    // A pick in a cell's list is taken at once: the cascade follows it.
    void OnCellChanging(ROWCOL nRow, ROWCOL nCol, const CString& strEditText) override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    // The Delete key: the rows of the selection (or of the current cell)
    // leave the grid, all but the last, empty one; the page is told when
    // the row count changed. Nothing is cleared cell by cell.
    BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;

private:
    CEventInfoDlg* m_pPage;
};

class EVENTWATCHAPP_EXPORT CEventInfoDlg : public CDialog {
public:
    // The kinds of object whose name presets the first row.
    static constexpr int kCollaborationKind = 19;
    static constexpr int kConnectorKind = 20;

    // strObjectName and nObjectKind: the object the console watches.
    CEventInfoDlg(const CString& strObjectName, int nObjectKind, std::vector<CSelectionModel::Row> serverRows,
                  CWnd* pParent = nullptr);
    ~CEventInfoDlg() override;

    // Creates the page as a child of pParent.
    BOOL CreatePage(CWnd* pParent);

    // The query rows (an "any" field empty) and the server's status constant.
    void GetQueryParameters(std::vector<CSelectionModel::Row>& rows, long& nStatus);
    CString GetDescription();
    // One row of "any" in every field, status index 0, modified.
    void Reset();
    // The grid drop-down preference: on, a choice cell's list drops down as
    // its editor opens; off, it waits for the arrow. The grid is redrawn.
    void ApplyChoicePreference(bool bDropDown);
    bool IsModified() const { return m_bModified; }
    // Sets the flag; setting it tells the console.
    void SetModified(bool bModified);
    std::vector<CString> GetSecondFieldValues() const { return m_model.SecondFieldValues(); }

    // The page's part of a stored query; false when the stored part is
    // damaged (the page then keeps what it shows).
    void StoreQuery(CMemStream& stream);
    bool LoadQuery(CMemStream& stream);

    // The grid's rows as they stand (the empty last row included).
    std::vector<CSelectionModel::Row> GetGridRows();
    int GetStatusIndex();
    void SetStatusIndex(int nIndex);
    CEventInfoGrid& GetGrid() { return m_grid; }
    const CSelectionModel& GetModel() const { return m_model; }

    // The cell-changed steps for row nRow (the grid calls it).
    void OnCellChanged(ROWCOL nRow, ROWCOL nCol, bool bKeepValues = false);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnStatusChanged();
    DECLARE_MESSAGE_MAP()

private:
    void SetRow(ROWCOL nRow, const CSelectionModel::Row& row, const std::array<CString, 4>& choices);
    void ResizeColumns(int nWidth);
    CSelectionModel m_model;
    CString m_strObjectName;
    int m_nObjectKind;
    CEventInfoGrid m_grid;
    CComboBox m_status;
    bool m_bModified = true;
    bool m_bInCascade = false;
};

} // namespace eventwatch
