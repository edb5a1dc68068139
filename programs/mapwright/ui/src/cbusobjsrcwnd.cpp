/*
 * Lists attributes and types in a read-only two-column grid built on CBusObjWnd, and clears the
 * canvas selection before the base class handles a cell click.
 */
#include <mapwrightui/cbusobjsrcwnd.h>

#include "mapwrightui_p.h"
#include "mapwrightuires.h"

#include <afx/wingdi.h>

namespace mapwright {

IMPLEMENT_DYNAMIC(CBusObjSrcWnd, CBusObjWnd)

BEGIN_MESSAGE_MAP(CBusObjSrcWnd, CBusObjWnd)
END_MESSAGE_MAP()

CBusObjSrcWnd::CBusObjSrcWnd(CBusObjBase* pVariable, CWnd* pParent) : CBusObjWnd(pVariable, pParent) {}

CBusObjSrcWnd::~CBusObjSrcWnd() = default;

void CBusObjSrcWnd::InitGrid()
{
    CBusObjWnd::InitGrid();
    SetColCount(2);
    SetStyleRange(CGridRange(0, 1), CGridStyle().SetValue(LoadUiString(IDS_COL_ATTRIBUTE)));
    SetStyleRange(CGridRange(0, 2), CGridStyle().SetValue(LoadUiString(IDS_COL_TYPE)));
    SetStyleRange(CGridRange().SetCols(1, 2),
                  CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetInterior(RGB(231, 231, 231)).SetReadOnly(TRUE));
    ApplyColumnWidths();
}

void CBusObjSrcWnd::ApplyColumnWidths()
{
    // A width of zero or less leaves the columns as they are. A width of 200 gives 140 and 59, one
    // pixel short of the full width.
    const int nWidth = GridClientWidth();
    if (nWidth <= 0)
        return;
    SetColWidth(1, 1, static_cast<int>(nWidth * 0.7));
    SetColWidth(2, 2, static_cast<int>(nWidth * 0.3) - 1);
}

BOOL CBusObjSrcWnd::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (m_pCanvas != nullptr) {
        m_pCanvas->SetWindowsSelected(FALSE);
        m_pCanvas->SelectAllLinks(FALSE);
        m_pCanvas->RepaintCanvas();
    }
    return CBusObjWnd::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjSrcWnd::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // A double-click that hits no part of the grid fits the columns to the current width again,
    // before the base class sees the click.
    if (HitTest(pt, &nRow, &nCol) == GRID_HT_NOHIT)
        ApplyColumnWidths();
    return CBusObjWnd::DoLButtonDblClk(nFlags, pt);
}

} // namespace mapwright
