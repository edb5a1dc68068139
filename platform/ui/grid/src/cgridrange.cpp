/*
 * Builds inclusive cell rectangles and tests cells against them. Whole rows, columns and the table
 * are stored with the largest ROWCOL value as their open end, so they cover rows and columns added
 * later; Expanded turns them into a plain cell range within given bounds.
 */
#include <gridkit/cgridrange.h>

#include <algorithm>
#include <limits>

CGridRange& CGridRange::SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r)
{
    // The corners may come in any order: rows 7 and 3 are stored as top 3, bottom 7.
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = std::min(l, r);
    right = std::max(l, r);
    m_kind = Kind::Cells;
    m_valid = true;
    return *this;
}

CGridRange& CGridRange::SetRows(ROWCOL t, ROWCOL b)
{
    SetCells(t, 0, b, std::numeric_limits<ROWCOL>::max());
    // Has to follow SetCells, which marks the range as Cells.
    m_kind = Kind::Rows;
    return *this;
}

CGridRange& CGridRange::SetCols(ROWCOL l, ROWCOL r)
{
    SetCells(0, l, std::numeric_limits<ROWCOL>::max(), r);
    m_kind = Kind::Cols;
    return *this;
}

CGridRange& CGridRange::SetTable()
{
    SetCells(0, 0, std::numeric_limits<ROWCOL>::max(), std::numeric_limits<ROWCOL>::max());
    m_kind = Kind::Table;
    return *this;
}

CGridRange CGridRange::Expanded(ROWCOL firstRow, ROWCOL firstCol, ROWCOL lastRow, ROWCOL lastCol) const
{
    CGridRange r = *this;
    if (IsRows() || IsTable()) {
        r.left = firstCol;
        r.right = lastCol;
    }
    if (IsCols() || IsTable()) {
        r.top = firstRow;
        r.bottom = lastRow;
    }
    // A range that misses the bounds ends up invalid: rows 12 to 20 cut to a last row of 10 give
    // top 12 and bottom 10.
    r.top = std::max(r.top, firstRow);
    r.left = std::max(r.left, firstCol);
    r.bottom = std::min(r.bottom, lastRow);
    r.right = std::min(r.right, lastCol);
    r.m_kind = Kind::Cells;
    r.m_valid = r.top <= r.bottom && r.left <= r.right;
    return r;
}

BOOL CGridRange::IsCellInRange(ROWCOL row, ROWCOL col) const
{
    return m_valid && row >= top && row <= bottom && col >= left && col <= right;
}

BOOL CGridRangeList::IsCellInList(ROWCOL row, ROWCOL col) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [&](const CGridRange& r) { return r.IsCellInRange(row, col); });
}
