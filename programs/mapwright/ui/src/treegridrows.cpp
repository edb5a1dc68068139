/*
 * Keeps a tree in a flat grid: rows stand in display order, and a row's subtree is the run of rows
 * after it with a greater level. The level, parent number and other record items are stored in the
 * column 0 cell's style, and the level is what the rest is derived from. RebuildParentRows
 * computes the parent numbers from the levels, and SetTreeControl turns the level into a control
 * id in column 1. That id has to belong to a control that RegisterTreeControls made earlier with
 * the same level limit.
 */
#include "treegridrows_p.h"

#include <mapwrightui/cgridcelleditctrls.h>
#include <mapwrightui/treegridids.h>

#include <algorithm>
#include <cstdlib>

namespace treegridrows {

BOOL InRange(CGridCore& grid, ROWCOL nRow)
{
    return nRow >= 1 && nRow <= grid.GetRowCount();
}

BOOL SetRowValue(CGridCore& grid, ROWCOL nRow, const CString& strValue)
{
    if (!InRange(grid, nRow))
        return FALSE;
    // The style carries just the value, so the data pointer and user attributes in the same cell
    // are kept; the other setters rely on this too.
    return grid.SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetValue(strValue));
}

CString GetRowValue(CGridCore& grid, ROWCOL nRow)
{
    CGridStyle style;
    if (!InRange(grid, nRow) || !grid.GetStyleRowCol(nRow, 0, style))
        return CString();
    return style.GetValue();
}

BOOL SetRowData(CGridCore& grid, ROWCOL nRow, void* pData)
{
    if (!InRange(grid, nRow))
        return FALSE;
    return grid.SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetItemDataPtr(pData));
}

void* GetRowData(CGridCore& grid, ROWCOL nRow)
{
    CGridStyle style;
    if (!InRange(grid, nRow) || !grid.GetStyleRowCol(nRow, 0, style))
        return nullptr;
    return style.GetItemDataPtr();
}

// Goes from the composed style of column 1 to its control id and from there to the registered
// control. The dynamic_cast yields null for a control of another class, which is how a row without
// a button is told apart.
CBitmapBtnEdit* RowButton(CGridCore& grid, ROWCOL nRow)
{
    if (!InRange(grid, nRow) || grid.GetColCount() < 1)
        return nullptr;
    return dynamic_cast<CBitmapBtnEdit*>(grid.GetRegisteredControl(grid.ComposeStyleRowCol(nRow, 1).GetControl()));
}

CString ReadAttr(CGridCore& grid, ROWCOL nRow, WORD nID)
{
    // The looked-up style: the items the cell inherits count.
    const CGridStyle style = grid.ComposeStyleRowCol(nRow, 0);
    return style.GetIncludeUserAttribute(nID) ? style.GetUserAttribute(nID) : CString();
}

// A missing attribute reads as empty text, for which strtol returns 0. A row without a stored
// level is thus at level 0, and one without a stored parent has parent 0.
long ReadLongAttr(CGridCore& grid, ROWCOL nRow, WORD nID)
{
    return std::strtol(ReadAttr(grid, nRow, nID).GetString(), nullptr, 10);
}

void StoreAttr(CGridCore& grid, ROWCOL nRow, WORD nID, const CString& strValue)
{
    grid.SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(nID, strValue));
}

void StoreLongAttr(CGridCore& grid, ROWCOL nRow, WORD nID, long nValue)
{
    grid.SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(nID, nValue));
}

int RowLevel(CGridCore& grid, ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(grid, nRow, ZTGRID_UA_ROWLEVEL));
}

// Row 0 is the header row, so 0 can stand for no parent; negative numbers are treated the same
// way.
ROWCOL ParentRow(CGridCore& grid, ROWCOL nRow)
{
    const long nParent = ReadLongAttr(grid, nRow, ZTGRID_UA_PARENTROW);
    return nParent > 0 ? static_cast<ROWCOL>(nParent) : 0;
}

// Remembers in byDepth the latest row seen at each level and takes the entry one level up as the
// parent. Levels 0, 1, 2, 1 in rows 1 to 4 give the parents 1, 1, 2, 1. A top row is its own
// parent and starts the list afresh, so that no row is tied to an earlier tree.
void RebuildParentRows(CGridCore& grid)
{
    std::vector<ROWCOL> byDepth;
    const ROWCOL nRows = grid.GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const int nLevel = std::max(0, RowLevel(grid, nRow));
        if (nLevel == 0) {
            byDepth.assign(1, nRow);
            StoreLongAttr(grid, nRow, ZTGRID_UA_PARENTROW, static_cast<long>(nRow));
            continue;
        }
        const auto k = static_cast<size_t>(nLevel);
        // A level that jumps, such as 0 followed by 2, leaves a 0 in the gap, and the row then
        // gets parent 0.
        if (byDepth.size() < k + 1)
            byDepth.resize(k + 1, 0);
        byDepth[k] = nRow;
        StoreLongAttr(grid, nRow, ZTGRID_UA_PARENTROW, static_cast<long>(byDepth[k - 1]));
    }
}

long GetRootRow(CGridCore& grid, ROWCOL nRow)
{
    // A chain longer than the grid has rows is a cycle of stale numbers.
    ROWCOL nAt = nRow;
    for (ROWCOL nSteps = 0; nSteps <= grid.GetRowCount() + 1; ++nSteps) {
        // The level is tested before the step upwards because a top row names itself as parent and
        // would otherwise keep the walk in place.
        if (RowLevel(grid, nAt) == 0)
            return static_cast<long>(nAt);
        nAt = ParentRow(grid, nAt);
        if (nAt == 0)
            return -1;
    }
    return -1;
}

// For an expanded row the range covers all deeper rows, not just direct children. When there are
// none, nFirst is nRow + 1 and nLast is nRow, an empty range that still returns TRUE.
BOOL GetChildRange(CGridCore& grid, ROWCOL nRow, BOOL bExpanded, ROWCOL& nFirst, ROWCOL& nLast)
{
    if (!bExpanded) {
        nFirst = nLast = nRow;
        return FALSE;
    }
    const int nLevel = RowLevel(grid, nRow);
    nFirst = nRow + 1;
    nLast = nRow;
    const ROWCOL nRows = grid.GetRowCount();
    for (ROWCOL nAt = nRow + 1; nAt <= nRows && RowLevel(grid, nAt) > nLevel; ++nAt)
        nLast = nAt;
    return TRUE;
}

BOOL SetTreeControl(CGridCore& grid, ROWCOL nRow, WORD nBaseID, int nLevelLimit)
{
    const int nLevel = RowLevel(grid, nRow);
    // Each base id is followed by one id per level, so with a limit of 50 just the levels 0 to 49
    // are valid; a higher one would name an id beyond the block.
    if (nLevel < 0 || nLevel >= nLevelLimit)
        return FALSE;
    return grid.SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(static_cast<WORD>(nBaseID + nLevel)));
}

long FindRowByValue(CGridCore& grid, const CString& strValue, bool bNoCase)
{
    const ROWCOL nRows = grid.GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const CString strRow = GetRowValue(grid, nRow);
        if (bNoCase ? strRow.CompareNoCase(strValue) == 0 : strRow == strValue)
            return static_cast<long>(nRow);
    }
    return -1;
}

BOOL SelectRow(CGridCore& grid, ROWCOL nRow, BOOL bSelect, BOOL bAdd)
{
    // The old selection is cleared even when bSelect is FALSE, unless bAdd is set.
    if (!bAdd)
        grid.ClearSelection();
    grid.ScrollCellInView(nRow, 1, GRID_UPDATENOW);
    grid.SelectRange(CGridRange(nRow, 1, nRow, grid.GetColCount()), bSelect, GRID_UPDATENOW);
    return TRUE;
}

// Counts the rows at nRow's level from below the parent down to nRow, which must lie in that
// parent's subtree. With levels 1, 2, 1 in rows 3 to 5 under row 2, row 5 is the second at its
// level and gets index 1.
long GetSiblingIndex(CGridCore& grid, ROWCOL nRow, ROWCOL nParentRow)
{
    if (!InRange(grid, nRow) || !InRange(grid, nParentRow))
        return -1;
    const int nLevel = RowLevel(grid, nRow);
    long nCount = 0;
    for (ROWCOL nAt = nParentRow + 1; nAt <= nRow; ++nAt)
        if (RowLevel(grid, nAt) == nLevel)
            ++nCount;
    return nCount - 1;
}

// Makes three controls per level: expanded button, collapsed button and plain indent. With a step
// of 10, level 3 uses each base id plus 3 and an offset of 30. The base ids must lie at least
// nLevelLimit apart, or the blocks would share ids. A negative limit is taken as 0 and registers
// nothing.
void RegisterTreeControls(CGridCore& grid, int nLevelLimit, int nIndentStep, std::vector<CBitmapBtnEdit*>& expanded,
                          std::vector<CBitmapBtnEdit*>& collapsed, std::vector<CIndentEdit*>& indents)
{
    const auto nLimit = static_cast<size_t>(std::max(0, nLevelLimit));
    expanded.assign(nLimit, nullptr);
    collapsed.assign(nLimit, nullptr);
    indents.assign(nLimit, nullptr);
    for (size_t d = 0; d < nLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_EXPANDED + d);
        expanded[d] = new CBitmapBtnEdit(&grid, nID, false, static_cast<int>(d) * nIndentStep);
        grid.RegisterControl(nID, expanded[d]);
    }
    for (size_t d = 0; d < nLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_COLLAPSED + d);
        collapsed[d] = new CBitmapBtnEdit(&grid, nID, true, static_cast<int>(d) * nIndentStep);
        grid.RegisterControl(nID, collapsed[d]);
    }
    for (size_t d = 0; d < nLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_INDENT + d);
        indents[d] = new CIndentEdit(&grid, nID, static_cast<int>(d) * nIndentStep);
        grid.RegisterControl(nID, indents[d]);
    }
}

} // namespace treegridrows
