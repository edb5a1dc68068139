// CGridRange: a block of cells (first/last row and column), or whole rows,
// whole columns or the whole table. CGridRangeList: an ordered list of
// ranges, as a selection is.
#pragma once

#include <gridkit/cgridstyle.h>

#include <vector>

class PLATFORMUI_EXPORT CGridRange {
public:
    CGridRange() = default;
    CGridRange(ROWCOL row, ROWCOL col) { SetCells(row, col, row, col); }
    CGridRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) { SetCells(top, left, bottom, right); }

    CGridRange& SetCells(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    CGridRange& SetRows(ROWCOL top, ROWCOL bottom);
    CGridRange& SetRows(ROWCOL row) { return SetRows(row, row); }
    CGridRange& SetCols(ROWCOL left, ROWCOL right);
    CGridRange& SetCols(ROWCOL col) { return SetCols(col, col); }
    CGridRange& SetTable();

    BOOL IsCells() const { return m_kind == Kind::Cells; }
    BOOL IsRows() const { return m_kind == Kind::Rows; }
    BOOL IsCols() const { return m_kind == Kind::Cols; }
    BOOL IsTable() const { return m_kind == Kind::Table; }
    BOOL IsValid() const { return m_valid; }
    // A concrete block of cells within rows 0..lastRow and columns 0..lastCol
    // (whole rows, columns and table become those bounds). firstRow/firstCol
    // bound whole-column and whole-row ranges from above.
    CGridRange Expanded(ROWCOL firstRow, ROWCOL firstCol, ROWCOL lastRow, ROWCOL lastCol) const;
    BOOL IsCellInRange(ROWCOL row, ROWCOL col) const;
    ROWCOL GetHeight() const { return bottom - top + 1; }
    ROWCOL GetWidth() const { return right - left + 1; }
    bool operator==(const CGridRange&) const = default;

    ROWCOL top = 0;
    ROWCOL left = 0;
    ROWCOL bottom = 0;
    ROWCOL right = 0;

private:
    enum class Kind { Cells, Rows, Cols, Table };
    Kind m_kind = Kind::Cells;
    bool m_valid = false;
};

class PLATFORMUI_EXPORT CGridRangeList {
public:
    void AddTail(const CGridRange& range) { m_ranges.push_back(range); }
    int GetCount() const { return static_cast<int>(m_ranges.size()); }
    BOOL IsEmpty() const { return m_ranges.empty(); }
    CGridRange& GetAt(int index) { return m_ranges.at(static_cast<size_t>(index)); }
    const CGridRange& GetAt(int index) const { return m_ranges.at(static_cast<size_t>(index)); }
    void RemoveAll() { m_ranges.clear(); }
    BOOL IsCellInList(ROWCOL row, ROWCOL col) const;
    auto begin() const { return m_ranges.begin(); }
    auto end() const { return m_ranges.end(); }
    auto begin() { return m_ranges.begin(); }
    auto end() { return m_ranges.end(); }

private:
    std::vector<CGridRange> m_ranges;
};
