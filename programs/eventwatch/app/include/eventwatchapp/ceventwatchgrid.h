// CEventwatchGrid: the console's read-only grid of failed events. Row i + 1
// shows element i of the owner's shown events, in seven columns (status,
// the event's two names, type and verb, detail, message, keys). Rows are
// selected whole, several at once; a click on a column's header button
// sorts the shown events by that column, ascending, then descending on the
// next click of the same column. Word wrap is one setting for the whole grid.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <utils/ztgrid.h>

#include <vector>

namespace srvlink {
class CEventInfo;
} // namespace srvlink

namespace eventwatch {

// Sent to the owner when the grid's selection changed (no parameters).
constexpr UINT WM_EVENTWATCH_SELCHANGED = 0x0400 + 15;

class EVENTWATCHAPP_EXPORT CEventwatchGrid : public ZTGrid {
public:
    static constexpr ROWCOL kColumns = 7;

    // pShown: the owner's shown events, which the grid shows and sorts;
    // pOwner hears of selection changes.
    CEventwatchGrid(std::vector<srvlink::CEventInfo*>* pShown, CWnd* pOwner);

    // Column count, widths, headers and their button control, whole-row
    // selection, word wrap on.
    void SetUpGrid();
    // Rebuilds all rows from the shown events (after a sort it keeps the
    // wrap setting, otherwise wrapping is on again).
    void FillGrid();
    // The column widths for a grid window nWidth wide.
    void ResizeColumns(int nWidth);
    // Sorts by a column (1..7) as a header click does.
    void SortByColumn(ROWCOL nCol);
    // The selected data rows in the order of the selection's ranges.
    std::vector<ROWCOL> GetSelectedEventRows() const;
    void SelectAllRows();
    bool IsWordWrapOn();
    // Turns word wrapping to the other setting (when rows exist).
    void ToggleWordWrap();
    // Re-selects the given rows (after some left the grid).
    void SelectRows(const std::vector<ROWCOL>& rows);

    ROWCOL GetLastSortColumn() const { return m_nLastSortCol; }
    bool IsDescending() const { return m_bDescending; }

    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    void OnChangedSelection() override;

private:
    void ApplyWrap(BOOL bWrap);
    std::vector<srvlink::CEventInfo*>* m_pShown;
    CWnd* m_pOwner;
    bool m_bSorting = false;
    // The grid's sort state: the last sorted column (0: none) and its direction.
    ROWCOL m_nLastSortCol = 0;
    bool m_bDescending = false;
};

} // namespace eventwatch
