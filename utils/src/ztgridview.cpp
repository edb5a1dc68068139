#include <utils/ztgridview.h>
#include <utils/ztgrid.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(ZTGridView, CGridView)

BEGIN_MESSAGE_MAP(ZTGridView, CGridView)
    ON_MESSAGE(ZTGM_GETROWCOUNT, OnGetRowCount)
    ON_MESSAGE(ZTGM_GETCOLCOUNT, OnGetColCount)
    ON_MESSAGE(ZTGM_SETCELLVALUE, OnSetCellValue)
    ON_MESSAGE(ZTGM_GETCELLVALUE, OnGetCellValue)
    ON_MESSAGE(ZTGM_GETCURRCELL, OnGetCurrCell)
    ON_MESSAGE(ZTGM_SETCURRCELL, OnSetCurrCell)
    ON_MESSAGE(ZTGM_GETCELLRECT, OnGetCellRect)
    ON_MESSAGE(ZTGM_GETGRIDRECT, OnGetGridRect)
    ON_MESSAGE(ZTGM_SELECTRANGE, OnSelectRange)
END_MESSAGE_MAP()

ZTGridView::ZTGridView() = default;

ZTGridView::~ZTGridView() = default;

#if !SUITE_EARLIER_GENERATION
void ZTGridView::OnGridInitialUpdate()
{
    CGridView::OnGridInitialUpdate();
    ZTGrid::ApplyCodePageFont(*this);
}
#endif

LRESULT ZTGridView::OnGetRowCount(WPARAM wParam, LPARAM)
{
    if (auto* count = reinterpret_cast<uint32_t*>(wParam))
        *count = GetRowCount();
    return 0;
}

LRESULT ZTGridView::OnGetColCount(WPARAM wParam, LPARAM)
{
    if (auto* count = reinterpret_cast<uint32_t*>(wParam))
        *count = GetColCount();
    return 0;
}

LRESULT ZTGridView::OnSetCellValue(WPARAM wParam, LPARAM lParam)
{
    const auto* cell = reinterpret_cast<const ZTGridCell*>(wParam);
    const auto* value = reinterpret_cast<const char*>(lParam);
    if (!cell || !value)
        return 1;
    // An edit in progress on the cell ends first, keeping what was typed.
    GetControl(cell->nRow, cell->nCol)->OnPrepareChange(TRUE);
    ScrollCellInView(cell->nRow, cell->nCol, GRID_UPDATENOW);
    SetStyleRange(CGridRange(cell->nRow, cell->nCol), CGridStyle().SetValue(value), gridOverride, GRID_UPDATENOW);
    return std::strcmp(static_cast<LPCTSTR>(GetValueRowCol(cell->nRow, cell->nCol)), value) == 0 ? 0 : 1;
}

LRESULT ZTGridView::OnGetCellValue(WPARAM wParam, LPARAM lParam)
{
    const auto* cell = reinterpret_cast<const ZTGridCell*>(wParam);
    auto* buffer = reinterpret_cast<ZTGridValueBuffer*>(lParam);
    if (!cell || !buffer)
        return 1;
    const CString& value = GetValueRowCol(cell->nRow, cell->nCol);
    const size_t length = static_cast<size_t>(value.GetLength());
    buffer->nNeeded = static_cast<uint32_t>(length + 1);
    if (!buffer->pszText || buffer->nSize == 0)
        return 1;
    const size_t copied = std::min<size_t>(length, buffer->nSize - 1);
    std::memcpy(buffer->pszText, static_cast<LPCTSTR>(value), copied);
    buffer->pszText[copied] = '\0';
    return copied == length ? 0 : 1;
}

LRESULT ZTGridView::OnGetCurrCell(WPARAM wParam, LPARAM lParam)
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    const BOOL has = GetCurrentCell(row, col);
    if (auto* pRow = reinterpret_cast<uint32_t*>(wParam))
        *pRow = row;
    if (auto* pCol = reinterpret_cast<uint32_t*>(lParam))
        *pCol = col;
    return has;
}

LRESULT ZTGridView::OnSetCurrCell(WPARAM wParam, LPARAM lParam)
{
    return SetCurrentCell(static_cast<ROWCOL>(wParam), static_cast<ROWCOL>(lParam), GRID_SCROLLINVIEW | GRID_UPDATENOW);
}

LRESULT ZTGridView::OnGetCellRect(WPARAM wParam, LPARAM lParam)
{
    const auto* cell = reinterpret_cast<const ZTGridCell*>(wParam);
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (cell && rect)
        *rect = CalcRectFromRowCol(cell->nRow, cell->nCol);
    return 0;
}

LRESULT ZTGridView::OnGetGridRect(WPARAM wParam, LPARAM)
{
    if (auto* rect = reinterpret_cast<RECT*>(wParam))
        *rect = GetGridRect();
    return 0;
}

LRESULT ZTGridView::OnSelectRange(WPARAM wParam, LPARAM)
{
    if (const auto* block = reinterpret_cast<const RECT*>(wParam))
        SelectRange(CGridRange(static_cast<ROWCOL>(block->top), static_cast<ROWCOL>(block->left),
                               static_cast<ROWCOL>(block->bottom), static_cast<ROWCOL>(block->right)));
    return 0;
}
