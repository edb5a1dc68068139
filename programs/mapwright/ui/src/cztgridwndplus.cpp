/*
 * Gives a grid window a tree of rows by passing row operations, with the window itself as the grid
 * core, to the treegridrows functions. A row's record, from its value and path to its level and
 * data pointer, lives in its column 0 cell, while its button or indent is the control of column 1.
 * Those controls are registered during the initial update, one set per level. The tree cells then
 * pick one by the row's stored level, so the level has to be stored before the button is chosen.
 */
#include <mapwrightui/cztgridwndplus.h>

#include "treegridrows_p.h"

#include <mapwrightui/cgridcelleditctrls.h>

IMPLEMENT_DYNAMIC(CZTGridWndPlus, ZTGrid)

BEGIN_MESSAGE_MAP(CZTGridWndPlus, ZTGrid)
END_MESSAGE_MAP()

CZTGridWndPlus::CZTGridWndPlus() : m_nIndentStep(10), m_nLevelLimit(50) {}

CZTGridWndPlus::~CZTGridWndPlus() = default;

BOOL CZTGridWndPlus::SetRowValue(ROWCOL nRow, const CString& strValue)
{
    return treegridrows::SetRowValue(*this, nRow, strValue);
}

CString CZTGridWndPlus::GetRowValue(ROWCOL nRow)
{
    return treegridrows::GetRowValue(*this, nRow);
}

BOOL CZTGridWndPlus::SetRowData(ROWCOL nRow, void* pData)
{
    return treegridrows::SetRowData(*this, nRow, pData);
}

void* CZTGridWndPlus::GetRowData(ROWCOL nRow)
{
    return treegridrows::GetRowData(*this, nRow);
}

BOOL CZTGridWndPlus::HasRowButton(ROWCOL nRow)
{
    return treegridrows::RowButton(*this, nRow) != nullptr;
}

// Open or closed is not stored in the row's record: it is read from the button control that column
// 1 names, so a row changes state when another control is set there. A row without a button counts
// as not expanded.
BOOL CZTGridWndPlus::IsRowExpanded(ROWCOL nRow)
{
    if (!HasRowButton(nRow))
        return FALSE;
    const CBitmapBtnEdit* pButton = treegridrows::RowButton(*this, nRow);
    return pButton != nullptr && !pButton->IsCollapsed();
}

int CZTGridWndPlus::GetRowLevel(ROWCOL nRow)
{
    return treegridrows::RowLevel(*this, nRow);
}

void CZTGridWndPlus::SetRowLevel(ROWCOL nRow, int nLevel)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_ROWLEVEL, nLevel);
}

ROWCOL CZTGridWndPlus::GetParentRow(ROWCOL nRow)
{
    return treegridrows::ParentRow(*this, nRow);
}

void CZTGridWndPlus::SetParentRow(ROWCOL nRow, ROWCOL nParentRow)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_PARENTROW, static_cast<long>(nParentRow));
}

// The flag is kept as text, and anything but exactly "true" reads as FALSE, including the empty
// text of a row without the attribute.
BOOL CZTGridWndPlus::IsRowContainer(ROWCOL nRow)
{
    return treegridrows::ReadAttr(*this, nRow, ZTGRID_UA_CONTAINER) == "true";
}

void CZTGridWndPlus::SetRowContainer(ROWCOL nRow, BOOL bContainer)
{
    treegridrows::StoreAttr(*this, nRow, ZTGRID_UA_CONTAINER, bContainer ? "true" : "false");
}

CString CZTGridWndPlus::GetRowPath(ROWCOL nRow)
{
    return treegridrows::ReadAttr(*this, nRow, ZTGRID_UA_ROWPATH);
}

BOOL CZTGridWndPlus::SetRowPath(ROWCOL nRow, const CString& strPath)
{
    treegridrows::StoreAttr(*this, nRow, ZTGRID_UA_ROWPATH, strPath);
    return TRUE;
}

int CZTGridWndPlus::GetRowAttrIndex(ROWCOL nRow)
{
    return static_cast<int>(treegridrows::ReadLongAttr(*this, nRow, ZTGRID_UA_ATTRINDEX));
}

void CZTGridWndPlus::SetRowAttrIndex(ROWCOL nRow, int nIndex)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_ATTRINDEX, nIndex);
}

int CZTGridWndPlus::GetRowTag(ROWCOL nRow)
{
    return static_cast<int>(treegridrows::ReadLongAttr(*this, nRow, ZTGRID_UA_ROWTAG));
}

void CZTGridWndPlus::SetRowTag(ROWCOL nRow, int nTag)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_ROWTAG, nTag);
}

// Leaves the attribute index, the tag and the tree cell alone. A button or indent is set
// afterwards, because the methods for it read the level stored here.
void CZTGridWndPlus::SetRowInfo(ROWCOL nRow, const CString& strValue, const CString& strPath, ROWCOL nParentRow,
                                int nLevel, BOOL bContainer, void* pData)
{
    SetRowValue(nRow, strValue);
    SetRowPath(nRow, strPath);
    SetParentRow(nRow, nParentRow);
    SetRowLevel(nRow, nLevel);
    SetRowContainer(nRow, bContainer);
    SetRowData(nRow, pData);
}

void CZTGridWndPlus::GetRowInfo(ROWCOL nRow, CString& strValue, CString& strPath, ROWCOL& nParentRow, int& nLevel,
                                BOOL& bContainer, void*& pData)
{
    strValue = GetRowValue(nRow);
    strPath = GetRowPath(nRow);
    nParentRow = GetParentRow(nRow);
    nLevel = GetRowLevel(nRow);
    bContainer = IsRowContainer(nRow);
    pData = GetRowData(nRow);
}

// Needed after rows are inserted, removed or given other levels, because parents are stored as
// absolute row numbers that do not move with the rows.
BOOL CZTGridWndPlus::RebuildParentRows()
{
    treegridrows::RebuildParentRows(*this);
    return TRUE;
}

long CZTGridWndPlus::GetRootRow(ROWCOL nRow)
{
    return treegridrows::GetRootRow(*this, nRow);
}

// A leaf or collapsed row gives the range nRow to nRow and FALSE, so the result must be tested
// before the range is taken as children.
BOOL CZTGridWndPlus::GetChildRange(ROWCOL nRow, ROWCOL& nFirst, ROWCOL& nLast)
{
    return treegridrows::GetChildRange(*this, nRow, IsRowExpanded(nRow), nFirst, nLast);
}

BOOL CZTGridWndPlus::SetRowExpandedButton(ROWCOL nRow)
{
    return treegridrows::SetTreeControl(*this, nRow, ZTGRID_IDC_EXPANDED, m_nLevelLimit);
}

BOOL CZTGridWndPlus::SetRowCollapsedButton(ROWCOL nRow)
{
    return treegridrows::SetTreeControl(*this, nRow, ZTGRID_IDC_COLLAPSED, m_nLevelLimit);
}

BOOL CZTGridWndPlus::SetRowLeafIndent(ROWCOL nRow)
{
    return treegridrows::SetTreeControl(*this, nRow, ZTGRID_IDC_INDENT, m_nLevelLimit);
}

long CZTGridWndPlus::FindRowByValue(const CString& strValue)
{
    return treegridrows::FindRowByValue(*this, strValue, false);
}

BOOL CZTGridWndPlus::SelectRow(ROWCOL nRow, BOOL bSelect, BOOL bAdd)
{
    return treegridrows::SelectRow(*this, nRow, bSelect, bAdd);
}

// Ignores case, unlike FindRowByValue. A failed search gives -1, which has to be caught before the
// cast to ROWCOL.
BOOL CZTGridWndPlus::SelectRowByValue(const CString& strValue, BOOL bSelect, BOOL bAdd)
{
    const long nRow = treegridrows::FindRowByValue(*this, strValue, true);
    return nRow > 0 ? SelectRow(static_cast<ROWCOL>(nRow), bSelect, bAdd) : FALSE;
}

long CZTGridWndPlus::GetSiblingIndex(ROWCOL nRow, ROWCOL nParentRow)
{
    return treegridrows::GetSiblingIndex(*this, nRow, nParentRow);
}

void CZTGridWndPlus::RegisterTreeControls()
{
    treegridrows::RegisterTreeControls(*this, m_nLevelLimit, m_nIndentStep, m_expandedButtons, m_collapsedButtons,
                                       m_indentControls);
}

void CZTGridWndPlus::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    EnableUndo(FALSE);
    // The control ids depend on m_nLevelLimit and the offsets on m_nIndentStep as they are now; a
    // later change to either does not reach the controls registered here.
    RegisterTreeControls();
}

void CZTGridWndPlus::OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style)
{
    // The base class fills the style first, so that the colours of a selected cell override what
    // it set. Row 0 and column 0 are left as the base class drew them.
    ZTGrid::OnGetDrawStyle(nRow, nCol, style);
    if (nRow > 0 && nCol > 0 && IsCellSelected(nRow, nCol))
        style.SetInterior(RGB(0, 0, 160)).SetTextColor(RGB(255, 255, 255));
}
