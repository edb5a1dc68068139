#include <mapwrightui/cztgridviewplus.h>

#include "treegridrows_p.h"

#include <mapwrightui/cgridcelleditctrls.h>

IMPLEMENT_DYNAMIC(CZTGridViewPlus, ZTGridView)

CZTGridViewPlus::CZTGridViewPlus() : m_nIndentStep(10), m_nLevelLimit(50) {}

CZTGridViewPlus::~CZTGridViewPlus() = default;

BOOL CZTGridViewPlus::SetRowValue(ROWCOL nRow, const CString& strValue)
{
    return treegridrows::SetRowValue(*this, nRow, strValue);
}

CString CZTGridViewPlus::GetRowValue(ROWCOL nRow)
{
    return treegridrows::GetRowValue(*this, nRow);
}

BOOL CZTGridViewPlus::SetRowData(ROWCOL nRow, void* pData)
{
    return treegridrows::SetRowData(*this, nRow, pData);
}

void* CZTGridViewPlus::GetRowData(ROWCOL nRow)
{
    return treegridrows::GetRowData(*this, nRow);
}

BOOL CZTGridViewPlus::HasRowButton(ROWCOL nRow)
{
    return treegridrows::RowButton(*this, nRow) != nullptr;
}

BOOL CZTGridViewPlus::IsRowExpanded(ROWCOL nRow)
{
    if (!HasRowButton(nRow))
        return FALSE;
    const CBitmapBtnEdit* pButton = treegridrows::RowButton(*this, nRow);
    return pButton != nullptr && !pButton->IsCollapsed();
}

int CZTGridViewPlus::GetRowLevel(ROWCOL nRow)
{
    return treegridrows::RowLevel(*this, nRow);
}

void CZTGridViewPlus::SetRowLevel(ROWCOL nRow, int nLevel)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_ROWLEVEL, nLevel);
}

ROWCOL CZTGridViewPlus::GetParentRow(ROWCOL nRow)
{
    return treegridrows::ParentRow(*this, nRow);
}

void CZTGridViewPlus::SetParentRow(ROWCOL nRow, ROWCOL nParentRow)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_PARENTROW, static_cast<long>(nParentRow));
}

BOOL CZTGridViewPlus::IsRowContainer(ROWCOL nRow)
{
    return treegridrows::ReadAttr(*this, nRow, ZTGRID_UA_CONTAINER) == "true";
}

void CZTGridViewPlus::SetRowContainer(ROWCOL nRow, BOOL bContainer)
{
    treegridrows::StoreAttr(*this, nRow, ZTGRID_UA_CONTAINER, bContainer ? "true" : "false");
}

CString CZTGridViewPlus::GetRowPath(ROWCOL nRow)
{
    return treegridrows::ReadAttr(*this, nRow, ZTGRID_UA_ROWPATH);
}

BOOL CZTGridViewPlus::SetRowPath(ROWCOL nRow, const CString& strPath)
{
    treegridrows::StoreAttr(*this, nRow, ZTGRID_UA_ROWPATH, strPath);
    return TRUE;
}

int CZTGridViewPlus::GetRowAttrIndex(ROWCOL nRow)
{
    return static_cast<int>(treegridrows::ReadLongAttr(*this, nRow, ZTGRID_UA_ATTRINDEX));
}

void CZTGridViewPlus::SetRowAttrIndex(ROWCOL nRow, int nIndex)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_ATTRINDEX, nIndex);
}

int CZTGridViewPlus::GetRowTag(ROWCOL nRow)
{
    return static_cast<int>(treegridrows::ReadLongAttr(*this, nRow, ZTGRID_UA_ROWTAG));
}

void CZTGridViewPlus::SetRowTag(ROWCOL nRow, int nTag)
{
    treegridrows::StoreLongAttr(*this, nRow, ZTGRID_UA_ROWTAG, nTag);
}

void CZTGridViewPlus::SetRowInfo(ROWCOL nRow, const CString& strValue, const CString& strPath, ROWCOL nParentRow,
                                 int nLevel, BOOL bContainer, void* pData)
{
    SetRowValue(nRow, strValue);
    SetRowPath(nRow, strPath);
    SetParentRow(nRow, nParentRow);
    SetRowLevel(nRow, nLevel);
    SetRowContainer(nRow, bContainer);
    SetRowData(nRow, pData);
}

void CZTGridViewPlus::GetRowInfo(ROWCOL nRow, CString& strValue, CString& strPath, ROWCOL& nParentRow, int& nLevel,
                                 BOOL& bContainer, void*& pData)
{
    strValue = GetRowValue(nRow);
    strPath = GetRowPath(nRow);
    nParentRow = GetParentRow(nRow);
    nLevel = GetRowLevel(nRow);
    bContainer = IsRowContainer(nRow);
    pData = GetRowData(nRow);
}

BOOL CZTGridViewPlus::RebuildParentRows()
{
    treegridrows::RebuildParentRows(*this);
    return TRUE;
}

long CZTGridViewPlus::GetRootRow(ROWCOL nRow)
{
    return treegridrows::GetRootRow(*this, nRow);
}

BOOL CZTGridViewPlus::GetChildRange(ROWCOL nRow, ROWCOL& nFirst, ROWCOL& nLast)
{
    return treegridrows::GetChildRange(*this, nRow, IsRowExpanded(nRow), nFirst, nLast);
}

BOOL CZTGridViewPlus::SetRowExpandedButton(ROWCOL nRow)
{
    return treegridrows::SetTreeControl(*this, nRow, ZTGRID_IDC_EXPANDED, m_nLevelLimit);
}

BOOL CZTGridViewPlus::SetRowCollapsedButton(ROWCOL nRow)
{
    return treegridrows::SetTreeControl(*this, nRow, ZTGRID_IDC_COLLAPSED, m_nLevelLimit);
}

BOOL CZTGridViewPlus::SetRowLeafIndent(ROWCOL nRow)
{
    return treegridrows::SetTreeControl(*this, nRow, ZTGRID_IDC_INDENT, m_nLevelLimit);
}

long CZTGridViewPlus::FindRowByValue(const CString& strValue)
{
    return treegridrows::FindRowByValue(*this, strValue, false);
}

BOOL CZTGridViewPlus::SelectRow(ROWCOL nRow, BOOL bSelect, BOOL bAdd)
{
    return treegridrows::SelectRow(*this, nRow, bSelect, bAdd);
}

BOOL CZTGridViewPlus::SelectRowByValue(const CString& strValue, BOOL bSelect, BOOL bAdd)
{
    const long nRow = treegridrows::FindRowByValue(*this, strValue, true);
    return nRow > 0 ? SelectRow(static_cast<ROWCOL>(nRow), bSelect, bAdd) : FALSE;
}

long CZTGridViewPlus::GetSiblingIndex(ROWCOL nRow, ROWCOL nParentRow)
{
    return treegridrows::GetSiblingIndex(*this, nRow, nParentRow);
}

void CZTGridViewPlus::RegisterTreeControls()
{
    treegridrows::RegisterTreeControls(*this, m_nLevelLimit, m_nIndentStep, m_expandedButtons, m_collapsedButtons,
                                       m_indentControls);
}

void CZTGridViewPlus::OnGridInitialUpdate()
{
    ZTGridView::OnGridInitialUpdate();
    EnableUndo(FALSE);
    RegisterTreeControls();
}
