// CAssocMapsView: the Associated Maps page of a server-broker connector:
// one row per supported business object with the map the server is to use
// for it (chosen from "<None>" and the project's maps of that business
// object) and the association's switch. The grid is filled at the first
// activation and again after a save or command 1093; the choices go into
// the connector's associated-map table only when the page is stored.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

#include <utils/ztgridcommon.h>

namespace connwright {

class CAssocMapsView;

// The grid of the page: column 1 the business object, 2 the map, 3 the
// map type (hidden), 4 the switch (a check box: "1" on, "0" off).
class CONNWRIGHTPAGES_EXPORT CAssocMapsGrid : public CZTGridCommon {
public:
    static constexpr ROWCOL kCols = 4;
    // The grid's own cell controls: the header buttons and the map choice.
    static constexpr WORD kHeaderButton = 61446;
    static constexpr WORD kMapChoice = 61447;

    void OnGridInitialUpdate() override;
    // Rebuilds the rows from the connector's supported business objects and
    // its associated-map table, then sorts them by business object.
    void Fill();
    // Sorts by the column: ascending unless the same column was sorted
    // ascending last.
    void SortByColumn(ROWCOL nCol);
    // The switch of the row enables or greys its map cell.
    void RestyleMapCell(ROWCOL nRow);

    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

    ROWCOL m_nLastSortCol = 0; // 0: not sorted yet
    bool m_bLastAscending = false;

private:
    CAssocMapsView* Page();
};

class CONNWRIGHTPAGES_EXPORT CAssocMapsView : public CPagesView {
    DECLARE_DYNCREATE(CAssocMapsView)
public:
    CAssocMapsView();
    ~CAssocMapsView() override;

    void OnInitialUpdate() override;
    // Fills the grid when the page comes to the front with its refill flag set.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Stores every row's association; a row switched on without a map is
    // reported and refuses the save. The message broker has no maps.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;

    CAssocMapsGrid m_grid;
    bool m_bRefill = true;

protected:
    CGridCore* GetPrintGrid() override { return &m_grid; }
    afx_msg void OnRefillMaps();
    DECLARE_MESSAGE_MAP()
};

} // namespace connwright
