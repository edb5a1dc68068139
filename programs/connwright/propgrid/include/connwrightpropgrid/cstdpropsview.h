// The Standard Properties page: CStdPropGridCtrl shows the connector's
// visible standard properties (name, value in a cell chosen by the
// property's rules, update method), writes every change straight into the
// connector, and follows the two properties that change the window:
// "ApplicationName" (no second open connector of that name and broker
// kind) and "BrokerType" (the supported business objects move to the new
// broker's list and the broker pages are rebuilt). CStdPropsView is the page
// that hosts it and takes part in the window's saves.
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>
#include <connwrightpropgrid/cpropgridbase.h>

#include <connwrightpropgrid/cpropgridpage.h>

#include <functional>
#include <vector>

namespace connwright {

class CConnwrightDoc;

// Finds another open connector document by connector name (ignoring case)
// and broker kind; null when none. The default walks the application's
// document templates; the program may put its own in place.
using OpenDocumentFinder = std::function<CConnwrightDoc*(const CString& strName, int nBrokerType)>;
CONNWRIGHTPROPGRID_EXPORT void SetOpenDocumentFinder(OpenDocumentFinder finder);
CONNWRIGHTPROPGRID_EXPORT CConnwrightDoc* FindOpenDocument(const CString& strName, int nBrokerType);

class CONNWRIGHTPROPGRID_EXPORT CStdPropGridCtrl : public CPropGridBase {
public:
    // The value cell of a Memory property: an edit whose button opens the
    // memory size dialog.
    static constexpr WORD kCtrlMemoryEdit = 52530;

    CStdPropGridCtrl();

    // The page's document (the parent page's), or null.
    CConnwrightDoc* GetDoc() const;
    void OnGridInitialUpdate() override;
    // Rebuilds every row from the connector's visible standard properties.
    void Populate();
    // Sorts by nCol; with bToggle the direction turns descending for the
    // column sorted ascending last, else ascending; without it the last sort
    // is applied again.
    void SortByColumn(ROWCOL nCol, bool bToggle);
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    // The Delete key reaches the grid only in the value column; with whole
    // rows selected it deletes those that can go (DeleteSelectedRows).
    bool AcceptsDeleteKey() const;
    // A right click on a row outside the selection selects that row before
    // the context menu (Delete Rows) opens.
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

    // A row can go when it names none of the connector's standard
    // properties (a row typed in by hand): it was never the connector's.
    // The empty row of an empty list cannot.
    bool CanDeleteRow(ROWCOL nRow);
    // The rows Delete Rows takes: those of whole-row selections, else the
    // current cell's row; only the ones that can go.
    std::vector<ROWCOL> RowsToDelete();
    // Removes RowsToDelete; a grid left without rows gets its empty row
    // back. False when there was nothing to remove.
    bool DeleteSelectedRows();

    int GetSortDirection() const { return m_nSortDirection; }
    int GetBrokerType() const { return m_nBrokerType; }

    // Runs the memory size dialog: true with the new text on OK. Tests put
    // their own in place.
    std::function<bool(CString& strValue)> m_askMemorySize;

private:
    void StyleValueCell(ROWCOL nRow, void* pProperty);
    bool RefuseDuplicate(ROWCOL nRow, CConnwrightDoc* pDoc, CConnwrightDoc* pOther, const CString& strOldValue);
    void ChangeBroker(CConnwrightDoc* pDoc, int nNewBroker);

    int m_nSortDirection = 0;
    int m_nBrokerType = 0;
    bool HasWholeRowsSelected();

    bool m_bInModify = false;
};

class CONNWRIGHTPROPGRID_EXPORT CStdPropsView : public CPropGridPage {
    DECLARE_DYNCREATE(CStdPropsView)
public:
    CStdPropsView();
    ~CStdPropsView() override;

    void OnInitialUpdate() override;
    bool SaveToConnector(CConnwrightDoc* pDoc) override;
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    CStdPropGridCtrl& GetGrid() { return m_grid; }

protected:
    void DeleteRows() override;
    bool CanDeleteRows() override;

private:
    CStdPropGridCtrl m_grid;
};

} // namespace connwright
