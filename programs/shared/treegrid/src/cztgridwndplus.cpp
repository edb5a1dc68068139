/*
 * Keeps a tree in a flat grid: a row's record (value, pointer, level, parent, flags, path) lives
 * in the style of its column 0 cell, and its expand button or indentation is a control in column
 * 1. Subtrees are found by comparing levels with the rows below, so rows must stay in tree order,
 * parent before children. Parent numbers are stored too, and go stale when rows move until
 * RebuildParentRows derives them again from the levels. OnGridInitialUpdate registers the controls
 * that SetTreeControl later picks by base ID plus level.
 */
#include <suitetreegrid/cztgridwndplus.h>

#include <suitetreegrid/cgridcelleditctrls.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CZTGridWndPlus, CZTGridCommon)

BEGIN_MESSAGE_MAP(CZTGridWndPlus, CZTGridCommon)
END_MESSAGE_MAP()

CZTGridWndPlus::CZTGridWndPlus() = default;

CZTGridWndPlus::CZTGridWndPlus(const Options& options) : m_options(options) {}

CZTGridWndPlus::~CZTGridWndPlus() = default;

// ---- the row record ----

BOOL CZTGridWndPlus::InRange(ROWCOL nRow)
{
    // Rows count from 1. Row 0 is refused, and so is every row of an empty grid.
    return nRow >= 1 && nRow <= GetRowCount();
}

BOOL CZTGridWndPlus::SetRowValue(ROWCOL nRow, const CString& strValue)
{
    if (!InRange(nRow))
        return FALSE;
    CGridStyle style;
    // GetRowValue reads from the place this option names, so writer and reader must agree on it.
    // In ChoiceList mode the cell's own value is left alone.
    if (m_options.rowValue == RowValueStore::ChoiceList)
        style.SetChoiceList(strValue);
    else
        style.SetValue(strValue);
    return SetStyleRange(CGridRange(nRow, 0), style);
}

CString CZTGridWndPlus::GetRowValue(ROWCOL nRow)
{
    CGridStyle style;
    // A row that is out of range and a row without a value both read as an empty string, so the
    // result cannot tell them apart.
    if (!InRange(nRow) || !GetStyleRowCol(nRow, 0, style))
        return CString();
    if (m_options.rowValue == RowValueStore::ChoiceList)
        return style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
    return style.GetValue();
}

BOOL CZTGridWndPlus::SetRowData(ROWCOL nRow, void* pData)
{
    if (!InRange(nRow))
        return FALSE;
    // The style holds the bare pointer. Nothing here frees the object, so the caller keeps it
    // alive while the row refers to it.
    return SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetItemDataPtr(pData));
}

void* CZTGridWndPlus::GetRowData(ROWCOL nRow)
{
    CGridStyle style;
    if (!InRange(nRow) || !GetStyleRowCol(nRow, 0, style))
        return nullptr;
    return style.GetItemDataPtr();
}

CBitmapBtnEdit* CZTGridWndPlus::RowButton(ROWCOL nRow)
{
    if (!InRange(nRow) || GetColCount() < 1)
        return nullptr;
    // The control ID in column 1 decides: a row with an indent control, or with no tree control,
    // fails the cast and counts as having no button.
    return dynamic_cast<CBitmapBtnEdit*>(GetRegisteredControl(ComposeStyleRowCol(nRow, 1).GetControl()));
}

BOOL CZTGridWndPlus::HasRowButton(ROWCOL nRow)
{
    return RowButton(nRow) != nullptr;
}

// Expansion is not stored in the record but read off the button in column 1. A leaf gives FALSE
// just as a collapsed row does; HasRowButton tells them apart.
BOOL CZTGridWndPlus::IsRowExpanded(ROWCOL nRow)
{
    if (!HasRowButton(nRow))
        return FALSE;
    const CBitmapBtnEdit* pButton = RowButton(nRow);
    return pButton != nullptr && !pButton->IsCollapsed();
}

CString CZTGridWndPlus::ReadAttr(ROWCOL nRow, WORD nID)
{
    // The looked-up style: the items the cell inherits count.
    const CGridStyle style = ComposeStyleRowCol(nRow, 0);
    return style.GetIncludeUserAttribute(nID) ? style.GetUserAttribute(nID) : CString();
}

long CZTGridWndPlus::ReadLongAttr(ROWCOL nRow, WORD nID)
{
    // A missing attribute reads as "", which strtol turns into 0. A row that was never given a
    // level therefore counts as a root.
    return std::strtol(ReadAttr(nRow, nID).GetString(), nullptr, 10);
}

void CZTGridWndPlus::StoreAttr(ROWCOL nRow, WORD nID, const CString& strValue)
{
    // The row is not checked here as it is in SetRowValue, so callers pass a row that exists.
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(nID, strValue));
}

void CZTGridWndPlus::StoreLongAttr(ROWCOL nRow, WORD nID, long nValue)
{
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(nID, nValue));
}

int CZTGridWndPlus::GetRowLevel(ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(nRow, ZTGRID_UA_ROWLEVEL));
}

void CZTGridWndPlus::SetRowLevel(ROWCOL nRow, int nLevel)
{
    StoreLongAttr(nRow, ZTGRID_UA_ROWLEVEL, nLevel);
}

ROWCOL CZTGridWndPlus::GetParentRow(ROWCOL nRow)
{
    const long nParent = ReadLongAttr(nRow, ZTGRID_UA_PARENTROW);
    // 0 means no parent, whether the number is missing, zero or negative. A root handled by
    // RebuildParentRows holds its own row number instead.
    return nParent > 0 ? static_cast<ROWCOL>(nParent) : 0;
}

void CZTGridWndPlus::SetParentRow(ROWCOL nRow, ROWCOL nParentRow)
{
    StoreLongAttr(nRow, ZTGRID_UA_PARENTROW, static_cast<long>(nParentRow));
}

BOOL CZTGridWndPlus::IsRowContainer(ROWCOL nRow)
{
    // The comparison is exact and case-sensitive, so it depends on the spelling SetRowContainer
    // writes; a missing attribute gives FALSE.
    return ReadAttr(nRow, ZTGRID_UA_CONTAINER) == "true";
}

void CZTGridWndPlus::SetRowContainer(ROWCOL nRow, BOOL bContainer)
{
    StoreAttr(nRow, ZTGRID_UA_CONTAINER, bContainer ? "true" : "false");
}

int CZTGridWndPlus::GetRowFlag(ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(nRow, ZTGRID_UA_ROWFLAG));
}

void CZTGridWndPlus::SetRowFlag(ROWCOL nRow, int nFlag)
{
    StoreLongAttr(nRow, ZTGRID_UA_ROWFLAG, nFlag);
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
    StoreLongAttr(nRow, ZTGRID_UA_ATTRINDEX, nIndex);
}

int CZTGridWndPlus::GetRowTag(ROWCOL nRow)
{
    return static_cast<int>(ReadLongAttr(nRow, ZTGRID_UA_ROWTAG));
}

void CZTGridWndPlus::SetRowTag(ROWCOL nRow, int nTag)
{
    StoreLongAttr(nRow, ZTGRID_UA_ROWTAG, nTag);
}

void CZTGridWndPlus::SetRowInfo(ROWCOL nRow, const CString& strValue, const CString& strPath, ROWCOL nParentRow,
                                int nLevel, BOOL bContainer, void* pData)
{
    // These calls write to the same cell one after another and count on each keeping what the
    // others stored. The row's flag, tag and attribute index are not touched.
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

void CZTGridWndPlus::SetRowInfo(ROWCOL nRow, const CString& strValue, ROWCOL nParentRow, int nLevel, void* pData,
                                int nFlag)
{
    // Path and container mark are not written by this overload; a reused row keeps its old ones.
    SetRowValue(nRow, strValue);
    SetParentRow(nRow, nParentRow);
    SetRowLevel(nRow, nLevel);
    SetRowData(nRow, pData);
    SetRowFlag(nRow, nFlag);
}

CZTGridWndPlus::RowInfo CZTGridWndPlus::GetRowInfo(ROWCOL nRow)
{
    RowInfo info;
    info.value = GetRowValue(nRow);
    info.parent = GetParentRow(nRow);
    info.level = GetRowLevel(nRow);
    info.data = GetRowData(nRow);
    info.flag = GetRowFlag(nRow);
    return info;
}

// ---- the tree ----

BOOL CZTGridWndPlus::RebuildParentRows()
{
    // byDepth[k] is the last row seen at level k, so a row's parent is the entry one level up.
    // Levels 0, 1, 2, 1 in rows 1 to 4 give the parents 1, 1, 2, 1.
    std::vector<ROWCOL> byDepth;
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const int nLevel = std::max(0, GetRowLevel(nRow));
        if (nLevel == 0) {
            // A new root drops the deeper entries, so rows of the previous tree cannot become
            // parents in this one.
            byDepth.assign(1, nRow);
            SetParentRow(nRow, nRow);
            continue;
        }
        const auto k = static_cast<size_t>(nLevel);
        // Skipped depths are filled with 0: levels 0, 2 in rows 1 and 2 leave row 2 with parent 0.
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
        // The level is tested before the parent is followed, because a root may name itself as its
        // parent. A chain that reaches parent 0 at a deeper level gives -1.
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
    // The range covers all descendants, not just direct children: with levels 0, 1, 2, 0, row 1
    // gets 2 to 3. An expanded row without children gives nFirst = nLast + 1, an empty range, and
    // still TRUE.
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
    // Beyond the limit, base plus level would be an ID that RegisterTreeControls never registered
    // for this base. The level must be stored first, since SetRowLevel alone does not change the
    // control.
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

// Takes the first exact match, while SelectRowByValue ignores case, so the two can settle on
// different rows.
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
    // Without bAdd the whole selection goes first, even when bSelect is FALSE. With bAdd and no
    // bSelect, this row alone is deselected.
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
    // Counts rows at nRow's level below the parent, then makes it zero-based: for levels 0, 1, 2,
    // 1 from row 1, row 4 under row 1 has index 1. If nRow is not below nParentRow the loop does
    // not run and the result is -1.
    for (ROWCOL nAt = nParentRow + 1; nAt <= nRow; ++nAt)
        if (GetRowLevel(nAt) == nLevel)
            ++nCount;
    return nCount - 1;
}

void CZTGridWndPlus::RegisterTreeControls()
{
    // A negative limit would become a huge size_t, so it is raised to 0 and no controls are made.
    const auto nLimit = static_cast<size_t>(std::max(0, m_nLevelLimit));
    m_expandedButtons.assign(nLimit, nullptr);
    m_collapsedButtons.assign(nLimit, nullptr);
    m_indentControls.assign(nLimit, nullptr);
    for (size_t d = 0; d < nLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_EXPANDED + d);
        // ID and indentation both grow with the depth: with a step of 10, depth 3 gets base ID + 3
        // and an indentation of 30.
        m_expandedButtons[d] = NewTreeButtonEdit(this, nID, false, static_cast<int>(d) * m_nIndentStep);
        RegisterControl(nID, m_expandedButtons[d]);
    }
    for (size_t d = 0; d < nLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_COLLAPSED + d);
        m_collapsedButtons[d] = NewTreeButtonEdit(this, nID, true, static_cast<int>(d) * m_nIndentStep);
        RegisterControl(nID, m_collapsedButtons[d]);
    }
    for (size_t d = 0; d < nLimit; ++d) {
        const auto nID = static_cast<WORD>(ZTGRID_IDC_INDENT + d);
        m_indentControls[d] = new CIndentEdit(this, nID, static_cast<int>(d) * m_nIndentStep);
        RegisterControl(nID, m_indentControls[d]);
    }
}

// ---- the grid ----

void CZTGridWndPlus::OnGridInitialUpdate()
{
    // Calls ZTGrid directly, passing over CZTGridCommon.
    ZTGrid::OnGridInitialUpdate();
    EnableUndo(FALSE);
    // The level limit and indent step must be final by now. SetTreeControl checks the limit again
    // later, so raising it afterwards would let through IDs without a control.
    RegisterTreeControls();
}

void CZTGridWndPlus::OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style)
{
    CZTGridCommon::OnGetDrawStyle(nRow, nCol, style);
    // Done after the base class so that the selection colours win; row 0 and column 0 keep theirs.
    if (nRow > 0 && nCol > 0 && IsCellSelected(nRow, nCol))
        style.SetInterior(RGB(0, 0, 160)).SetTextColor(RGB(255, 255, 255));
}

BOOL CZTGridWndPlus::PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target)
{
    // Paste, cut and clear choose by the same option: CZTGridCommon's handling or, bypassing it,
    // ZTGrid's. Keep the three in step.
    if (m_options.clipboard == ClipboardRules::ProtectReadOnly)
        return CZTGridCommon::PasteTextFromBuffer(psz, size, target);
    return ZTGrid::PasteTextFromBuffer(psz, size, target);
}

BOOL CZTGridWndPlus::CutRange(CGridRangeList& selection, BOOL bStyleOrValue)
{
    if (m_options.clipboard == ClipboardRules::ProtectReadOnly)
        return CZTGridCommon::CutRange(selection, bStyleOrValue);
    return ZTGrid::CutRange(selection, bStyleOrValue);
}

BOOL CZTGridWndPlus::ClearCells(CGridRangeList& selection, BOOL bStyleOrValue)
{
    if (m_options.clipboard == ClipboardRules::ProtectReadOnly)
        return CZTGridCommon::ClearCells(selection, bStyleOrValue);
    return ZTGrid::ClearCells(selection, bStyleOrValue);
}
