#include <mapwrightui/cztgridwndplus.h>

#include <mapwrightui/cgridcelleditctrls.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CZTGridWndPlus, ZTGrid)

BEGIN_MESSAGE_MAP(CZTGridWndPlus, ZTGrid)
END_MESSAGE_MAP()

CZTGridWndPlus::CZTGridWndPlus() : m_nIndentStep(10), m_nLevelLimit(50) {}

CZTGridWndPlus::~CZTGridWndPlus() = default;

BOOL CZTGridWndPlus::InRange(ROWCOL nRow) const
{
    return nRow >= 1 && nRow <= GetRowCount();
}

BOOL CZTGridWndPlus::SetRowValue(ROWCOL nRow, const CString& strValue)
{
    if (!InRange(nRow))
        return FALSE;
    return SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetValue(strValue));
}

CString CZTGridWndPlus::GetRowValue(ROWCOL nRow)
{
    CGridStyle style;
    if (!InRange(nRow) || !GetStyleRowCol(nRow, 0, style))
        return CString();
    return style.GetValue();
}

BOOL CZTGridWndPlus::SetRowData(ROWCOL nRow, void* pData)
{
    if (!InRange(nRow))
        return FALSE;
    return SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetItemDataPtr(pData));
}

void* CZTGridWndPlus::GetRowData(ROWCOL nRow)
{
    CGridStyle style;
    if (!InRange(nRow) || !GetStyleRowCol(nRow, 0, style))
        return nullptr;
    return style.GetItemDataPtr();
}

BOOL CZTGridWndPlus::HasRowButton(ROWCOL nRow)
{
    if (!InRange(nRow) || GetColCount() < 1)
        return FALSE;
    return dynamic_cast<CBitmapBtnEdit*>(GetRegisteredControl(ComposeStyleRowCol(nRow, 1).GetControl())) != nullptr;
}

BOOL CZTGridWndPlus::IsRowExpanded(ROWCOL nRow)
{
    if (!HasRowButton(nRow))
        return FALSE;
    auto* pButton = dynamic_cast<CBitmapBtnEdit*>(GetRegisteredControl(ComposeStyleRowCol(nRow, 1).GetControl()));
    return !pButton->IsCollapsed();
}

CString CZTGridWndPlus::ReadAttr(ROWCOL nRow, WORD nID)
{
    // The looked-up style: the items the cell inherits count.
    const CGridStyle style = ComposeStyleRowCol(nRow, 0);
    return style.GetIncludeUserAttribute(nID) ? style.GetUserAttribute(nID) : CString();
}

long CZTGridWndPlus::ReadLongAttr(ROWCOL nRow, WORD nID)
{
    return std::strtol(ReadAttr(nRow, nID).GetString(), nullptr, 10);
}

void CZTGridWndPlus::StoreAttr(ROWCOL nRow, WORD nID, const CString& strValue)
{
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(nID, strValue));
}

int CZTGridWndPlus::GetRowLevel(ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(nRow, ZTGRID_UA_ROWLEVEL));
}

void CZTGridWndPlus::SetRowLevel(ROWCOL nRow, int nLevel)
{
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(ZTGRID_UA_ROWLEVEL, static_cast<long>(nLevel)));
}

ROWCOL CZTGridWndPlus::GetParentRow(ROWCOL nRow)
{
    const long nParent = ReadLongAttr(nRow, ZTGRID_UA_PARENTROW);
    return nParent > 0 ? static_cast<ROWCOL>(nParent) : 0;
}

void CZTGridWndPlus::SetParentRow(ROWCOL nRow, ROWCOL nParentRow)
{
    SetStyleRange(CGridRange(nRow, 0),
                  CGridStyle().SetUserAttribute(ZTGRID_UA_PARENTROW, static_cast<long>(nParentRow)));
}

BOOL CZTGridWndPlus::IsRowContainer(ROWCOL nRow)
{
    return ReadAttr(nRow, ZTGRID_UA_CONTAINER) == "true";
}

void CZTGridWndPlus::SetRowContainer(ROWCOL nRow, BOOL bContainer)
{
    StoreAttr(nRow, ZTGRID_UA_CONTAINER, bContainer ? "true" : "false");
}

CString CZTGridWndPlus::GetRowPath(ROWCOL nRow)
{
    return ReadAttr(nRow, ZTGRID_UA_ROWPATH);
}

BOOL CZTGridWndPlus::SetRowPath(ROWCOL nRow, const CString& strPath)
{
    StoreAttr(nRow, ZTGRID_UA_ROWPATH, strPath);
    return TRUE;
}

int CZTGridWndPlus::GetRowAttrIndex(ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(nRow, ZTGRID_UA_ATTRINDEX));
}

void CZTGridWndPlus::SetRowAttrIndex(ROWCOL nRow, int nIndex)
{
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(ZTGRID_UA_ATTRINDEX, static_cast<long>(nIndex)));
}

int CZTGridWndPlus::GetRowTag(ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(nRow, ZTGRID_UA_ROWTAG));
}

void CZTGridWndPlus::SetRowTag(ROWCOL nRow, int nTag)
{
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(ZTGRID_UA_ROWTAG, static_cast<long>(nTag)));
}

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

BOOL CZTGridWndPlus::RebuildParentRows()
{
    std::vector<ROWCOL> byDepth;
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const int nLevel = std::max(0, GetRowLevel(nRow));
        if (nLevel == 0) {
            byDepth.assign(1, nRow);
            SetParentRow(nRow, nRow);
            continue;
        }
        const auto k = static_cast<size_t>(nLevel);
        if (byDepth.size() < k + 1)
            byDepth.resize(k + 1, 0);
        byDepth[k] = nRow;
        SetParentRow(nRow, byDepth[k - 1]);
    }
    return TRUE;
}

long CZTGridWndPlus::GetRootRow(ROWCOL nRow)
{
    // A chain longer than the grid has rows is a cycle of stale numbers.
    ROWCOL nAt = nRow;
    for (ROWCOL nSteps = 0; nSteps <= GetRowCount() + 1; ++nSteps) {
        if (GetRowLevel(nAt) == 0)
            return static_cast<long>(nAt);
        nAt = GetParentRow(nAt);
        if (nAt == 0)
            return -1;
    }
    return -1;
}

BOOL CZTGridWndPlus::GetChildRange(ROWCOL nRow, ROWCOL& nFirst, ROWCOL& nLast)
{
    if (!IsRowExpanded(nRow)) {
        nFirst = nLast = nRow;
        return FALSE;
    }
    const int nLevel = GetRowLevel(nRow);
    nFirst = nRow + 1;
    nLast = nRow;
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nAt = nRow + 1; nAt <= nRows && GetRowLevel(nAt) > nLevel; ++nAt)
        nLast = nAt;
    return TRUE;
}

BOOL CZTGridWndPlus::SetTreeControl(ROWCOL nRow, WORD nBaseID)
{
    const int nLevel = GetRowLevel(nRow);
    if (nLevel < 0 || nLevel >= m_nLevelLimit)
        return FALSE;
    return SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(static_cast<WORD>(nBaseID + nLevel)));
}

BOOL CZTGridWndPlus::SetRowExpandedButton(ROWCOL nRow)
{
    return SetTreeControl(nRow, ZTGRID_IDC_EXPANDED);
}

BOOL CZTGridWndPlus::SetRowCollapsedButton(ROWCOL nRow)
{
    return SetTreeControl(nRow, ZTGRID_IDC_COLLAPSED);
}

BOOL CZTGridWndPlus::SetRowLeafIndent(ROWCOL nRow)
{
    return SetTreeControl(nRow, ZTGRID_IDC_INDENT);
}

long CZTGridWndPlus::FindRowByValue(const CString& strValue)
{
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow)
        if (GetRowValue(nRow) == strValue)
            return static_cast<long>(nRow);
    return -1;
}

BOOL CZTGridWndPlus::SelectRow(ROWCOL nRow, BOOL bSelect, BOOL bAdd)
{
    if (!bAdd)
        ClearSelection();
    ScrollCellInView(nRow, 1, GRID_UPDATENOW);
    SelectRange(CGridRange(nRow, 1, nRow, GetColCount()), bSelect, GRID_UPDATENOW);
    return TRUE;
}

BOOL CZTGridWndPlus::SelectRowByValue(const CString& strValue, BOOL bSelect, BOOL bAdd)
{
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow)
        if (GetRowValue(nRow).CompareNoCase(strValue) == 0)
            return SelectRow(nRow, bSelect, bAdd);
    return FALSE;
}

long CZTGridWndPlus::GetSiblingIndex(ROWCOL nRow, ROWCOL nParentRow)
{
    if (!InRange(nRow) || !InRange(nParentRow))
        return -1;
    const int nLevel = GetRowLevel(nRow);
    long nCount = 0;
    for (ROWCOL nAt = nParentRow + 1; nAt <= nRow; ++nAt)
        if (GetRowLevel(nAt) == nLevel)
            ++nCount;
    return nCount - 1;
}

void CZTGridWndPlus::RegisterTreeControls()
{
    const auto nLimit = static_cast<size_t>(m_nLevelLimit);
    m_expandedButtons.assign(nLimit, nullptr);
    m_collapsedButtons.assign(nLimit, nullptr);
    m_indentControls.assign(nLimit, nullptr);
    for (int d = 0; d < m_nLevelLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_EXPANDED + d);
        m_expandedButtons[static_cast<size_t>(d)] = new CBitmapBtnEdit(this, nID, false, d * m_nIndentStep);
        RegisterControl(nID, m_expandedButtons[static_cast<size_t>(d)]);
    }
    for (int d = 0; d < m_nLevelLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_COLLAPSED + d);
        m_collapsedButtons[static_cast<size_t>(d)] = new CBitmapBtnEdit(this, nID, true, d * m_nIndentStep);
        RegisterControl(nID, m_collapsedButtons[static_cast<size_t>(d)]);
    }
    for (int d = 0; d < m_nLevelLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_INDENT + d);
        m_indentControls[static_cast<size_t>(d)] = new CIndentEdit(this, nID, d * m_nIndentStep);
        RegisterControl(nID, m_indentControls[static_cast<size_t>(d)]);
    }
}

void CZTGridWndPlus::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    EnableUndo(FALSE);
    RegisterTreeControls();
}

void CZTGridWndPlus::OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style)
{
    ZTGrid::OnGetDrawStyle(nRow, nCol, style);
    if (nRow > 0 && nCol > 0 && IsCellSelected(nRow, nCol))
        style.SetInterior(RGB(0, 0, 160)).SetTextColor(RGB(255, 255, 255));
}
