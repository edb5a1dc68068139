/*
 * Shows the owner's events as read-only rows under button headers that sort them. The event vector
 * is the owner's and is shared through a pointer: sorting reorders it in place, and grid row r
 * stands for element r - 1, so a change to the vector needs a FillGrid before rows and events
 * match again. SetUpGrid comes first, as filling relies on its columns and styles. Header clicks
 * end in SortByColumn, which refills the grid, and selection changes go to the owner as a message.
 */
#include <eventwatchapp/ceventwatchgrid.h>
#include <eventwatchapp/cheaderbtncontrol.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <srvlink/ceventinfo.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <gridkit/cgridunlock.h>

#include <algorithm>

namespace eventwatch {

namespace {

// The columns' headers and shares of the grid's width (less 30).
struct Column {
    UINT header;
    double share;
};
constexpr Column kColumnTable[CEventwatchGrid::kColumns] = {
    {IDS_COL_STATUS, 0.10},  {IDS_COL_POINT, 0.12},   {IDS_COL_SECOND, 0.10}, {IDS_COL_BUSOBJ, 0.112},
    {IDS_COL_DETAIL, 0.095}, {IDS_COL_MESSAGE, 0.33}, {IDS_COL_KEYS, 0.143}};
constexpr int kRowHeaderWidth = 18;
// The header cell that holds the grid's wrap setting.
constexpr ROWCOL kWrapCol = 6;

} // namespace

CEventwatchGrid::CEventwatchGrid(std::vector<srvlink::CEventInfo*>* pShown, CWnd* pOwner)
    : m_pShown(pShown),
      m_pOwner(pOwner)
{}

void CEventwatchGrid::SetUpGrid()
{
    LockUpdate(TRUE);
    SetRowCount(0);
    SetColCount(kColumns);
    EnableRowSelection(TRUE);
    EnableUndo(FALSE);
    // Registered before the next call names it as the control of row 0.
    RegisterControl(CHeaderBtnControl::kControlId, new CHeaderBtnControl(this));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(CHeaderBtnControl::kControlId));
    for (ROWCOL c = 1; c <= kColumns; ++c)
        SetValueRange(CGridRange(0, c), EventwatchString(kColumnTable[c - 1].header));
    SetStyleRange(CGridRange(0, kWrapCol), CGridStyle().SetWrapText(TRUE));
    SetStyleRange(CGridRange().SetTable(), CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE));
    LockUpdate(FALSE);
    CRect client;
    GetClientRect(&client);
    ResizeColumns(client.Width());
}

void CEventwatchGrid::ResizeColumns(int nWidth)
{
    // With nWidth 1030 the shares apply to 1000, so column 6 gets 330 pixels and column 1 gets
    // 100. With nWidth 90, column 5 would get 5 of the 60 pixels and takes the minimum of 8
    // instead.
    const int width = std::max(nWidth - 30, 0);
    SetColWidth(0, 0, kRowHeaderWidth);
    for (ROWCOL c = 1; c <= kColumns; ++c)
        SetColWidth(c, c, std::max(static_cast<int>(width * kColumnTable[c - 1].share), 8));
}

bool CEventwatchGrid::IsWordWrapOn()
{
    CGridStyle style;
    GetStyleRowCol(0, kWrapCol, style);
    return style.GetWrapText() != FALSE;
}

void CEventwatchGrid::ApplyWrap(BOOL bWrap)
{
    {
        // The range starts at row 0, so the header cell that IsWordWrapOn reads takes the setting
        // too. The inner scope ends the unlock before the row heights are fitted.
        CGridUnlock unlock(*this);
        SetStyleRange(CGridRange(0, 0, GetRowCount(), kColumns), CGridStyle().SetWrapText(bWrap));
    }
    if (GetRowCount() > 0)
        ResizeRowHeightsToFit(CGridRange().SetRows(1, GetRowCount()));
}

void CEventwatchGrid::FillGrid()
{
    // Only a refill during a sort keeps the wrap setting; a fill with new events turns wrapping
    // on.
    const BOOL wrap = GetRowCount() > 0 && m_bSorting ? IsWordWrapOn() : TRUE;
    // The earlier lock state is put back at the end, so a caller's own lock outlasts the fill.
    const BOOL locked = LockUpdate(TRUE);
    SetLockReadOnly(FALSE);
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount());
    const auto count = static_cast<ROWCOL>(m_pShown->size());
    SetRowCount(count);
    for (ROWCOL r = 1; r <= count; ++r) {
        const srvlink::CEventInfo& event = *(*m_pShown)[r - 1];
        for (ROWCOL c = 1; c <= kColumns; ++c)
            if (CGridStyle* cell = PrepareCellStyle(r, c))
                cell->SetValue(EventCellText(event, static_cast<int>(c)));
    }
    SetLockReadOnly(TRUE);
    LockUpdate(locked);
    ApplyWrap(wrap);
}

void CEventwatchGrid::SortByColumn(ROWCOL nCol)
{
    if (nCol < 1 || nCol > kColumns)
        return;
    m_bSorting = true;
    // Must run before m_nLastSortCol is updated. Clicks on columns 5, 5, 5 and 3 sort ascending,
    // descending, ascending and ascending.
    m_bDescending = nCol == m_nLastSortCol && !m_bDescending;
    m_nLastSortCol = nCol;
    SetSortState(nCol, m_bDescending ? FALSE : TRUE);
    const int col = static_cast<int>(nCol);
    const bool descending = m_bDescending;
    std::stable_sort(m_pShown->begin(), m_pShown->end(),
                     [col, descending](const srvlink::CEventInfo* a, const srvlink::CEventInfo* b) {
                         const int order = EventSortKey(*a, col).CompareNoCase(EventSortKey(*b, col));
                         // Turning the comparison round, rather than reversing the result, leaves
                         // equal events in their earlier order in both directions.
                         return descending ? order > 0 : order < 0;
                     });
    FillGrid();
    Redraw();
    m_bSorting = false;
}

BOOL CEventwatchGrid::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // A click on the corner cell ends here and does not reach the base class.
    if (nRow == 0 && nCol == 0)
        return TRUE;
    if (nRow == 0 && nCol >= 1 && nCol <= kColumns)
        SortByColumn(nCol);
    return ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CEventwatchGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow == 0 && nCol >= 1 && nCol <= kColumns) {
        SortByColumn(nCol);
        return TRUE;
    }
    return ZTGrid::OnClickedButtonRowCol(nRow, nCol);
}

void CEventwatchGrid::OnChangedSelection()
{
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SendMessage(WM_EVENTWATCH_SELCHANGED, 0, 0);
}

std::vector<ROWCOL> CEventwatchGrid::GetSelectedEventRows() const
{
    return GetSelectedRows();
}

void CEventwatchGrid::SelectAllRows()
{
    ClearSelection();
    if (GetRowCount() > 0)
        SelectRange(CGridRange().SetRows(1, GetRowCount()));
}

void CEventwatchGrid::SelectRows(const std::vector<ROWCOL>& rows)
{
    ClearSelection();
    // Rows outside 1 to the row count are skipped, so a list taken before rows were removed is
    // accepted.
    for (ROWCOL row : rows)
        if (row >= 1 && row <= GetRowCount())
            SelectRange(CGridRange().SetRows(row));
}

void CEventwatchGrid::ToggleWordWrap()
{
    if (GetRowCount() == 0)
        return;
    ApplyWrap(IsWordWrapOn() ? FALSE : TRUE);
}

} // namespace eventwatch
