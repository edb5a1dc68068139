/*
 * Shows ports as rows and verbs as columns, and marks the cells of the regular and the
 * compensation choice. Row 0 and column 0 hold the names, so cells count from 1 and the lists from
 * 0. Setup comes first, FillPorts builds the cells, MarkVerbs sets the marks and GetSelectedCell
 * turns the current cell back into names.
 */
#include <flowconvertapp/cgridportverb.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

namespace flowconvert {
namespace {} // namespace

CGridPortVerb::CGridPortVerb() = default;

CGridPortVerb::~CGridPortVerb() = default;

void CGridPortVerb::Setup()
{
    Initialize();
    EnableUndo(FALSE);
    SetRowCount(0);
    SetColCount(0);
    SetValueRange(CGridRange(0, 0), AppString(IDS_EVENTS_PORT_HEADER));
}

void CGridPortVerb::FillPorts(const std::vector<CString>& ports, const std::vector<CString>& verbs)
{
    // The read-only lock also holds for writes from code, so it is lifted until the cells are
    // filled.
    SetLockReadOnly(FALSE);
    SetRowCount(static_cast<ROWCOL>(ports.size()));
    SetColCount(static_cast<ROWCOL>(verbs.size()));
    SetValueRange(CGridRange(0, 0), AppString(IDS_EVENTS_PORT_HEADER));
    for (ROWCOL nCol = 1; nCol <= verbs.size(); ++nCol)
        SetValueRange(CGridRange(0, nCol), verbs[nCol - 1]);
    for (ROWCOL nRow = 1; nRow <= ports.size(); ++nRow) {
        SetValueRange(CGridRange(nRow, 0), ports[nRow - 1]);
        for (ROWCOL nCol = 1; nCol <= verbs.size(); ++nCol)
            SetStyleRange(CGridRange(nRow, nCol), CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetValue(""));
    }
    if (!ports.empty() && !verbs.empty())
        SetColWidth(0, 0, 80);
    SetLockReadOnly(TRUE);
}

// Writes only the cells whose mark is wrong and returns their number, so a second call with the
// same choices returns 0. Moving just the regular choice to an empty cell gives 2: the old cell is
// rewritten and the new one marked. One cell can be both choices.
int CGridPortVerb::MarkVerbs(const CString& strRegPort, const CString& strRegVerb, const CString& strCmpPort,
                             const CString& strCmpVerb)
{
    int nRewritten = 0;
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        const CString strPort = GetValueRowCol(nRow, 0);
        for (ROWCOL nCol = 1; nCol <= GetColCount(); ++nCol) {
            const CString strVerb = GetValueRowCol(0, nCol);
            const bool bRegular = strPort == strRegPort && strVerb == strRegVerb;
            const bool bCompensation = strPort == strCmpPort && strVerb == strCmpVerb;
            const char* pszMark = bRegular && bCompensation ? kMarkBoth
                                  : bRegular                ? kMarkRegular
                                  : bCompensation           ? kMarkCompensation
                                                            : "";
            if (GetValueRowCol(nRow, nCol) == pszMark)
                continue;
            SetLockReadOnly(FALSE);
            SetValueRange(CGridRange(nRow, nCol), pszMark);
            SetLockReadOnly(TRUE);
            ++nRewritten;
        }
    }
    return nRewritten;
}

bool CGridPortVerb::GetSelectedCell(CString& strPort, CString& strVerb, CString& strMark)
{
    strPort.Empty();
    strVerb.Empty();
    strMark.Empty();
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // An empty grid, a header cell and a current cell beyond the grid's present size all give
    // false, with the three strings empty.
    if (GetRowCount() == 0 || !GetCurrentCell(nRow, nCol) || nRow < 1 || nCol < 1 || nRow > GetRowCount() ||
        nCol > GetColCount())
        return false;
    strPort = GetValueRowCol(nRow, 0);
    strVerb = GetValueRowCol(0, nCol);
    strMark = GetValueRowCol(nRow, nCol);
    return true;
}

BOOL CGridPortVerb::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // The handler is not told the cell, so the clicked one is made current first for it to find.
    // Double clicks on headers go to the base.
    if (nRow >= 1 && nCol >= 1 && m_onDoubleClick) {
        SetCurrentCell(nRow, nCol);
        m_onDoubleClick();
        return TRUE;
    }
    return ZTGrid::OnLButtonDblClkRowCol(nRow, nCol, nFlags, pt);
}

} // namespace flowconvert
