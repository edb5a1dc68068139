// The pieces the test input and result grids share.
#include "testgrids_p.h"

#include <suitetreegrid/cztgridwndplus.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>

#include <afx/cfiledialog.h>
#include <afx/cmenu.h>
#include <gridkit/cgridcontrol.h>
#include <utils/busobj.h>

#include "mapwrightres.h"

#include <typeinfo>

namespace mapwright::testgrids {
namespace {

constexpr DWORD kFileDialogFlags = OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

} // namespace

bool TypeExists(const CString& strType)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    return !strType.IsEmpty() && server.IsConnected() && server.BusObjExists(strType, false);
}

// The null test has to come first, because typeid on a dereferenced null pointer throws. Comparing
// type_info also turns away classes derived from the wanted kind, which a dynamic_cast would let
// through.
bool IsShownVariable(const CBusObjBase* pVar, const std::type_info& kind)
{
    return pVar != nullptr && typeid(*pVar) == kind && TypeExists(pVar->m_strBOType);
}

ROWCOL CurrentRow(CZTGridWndPlus& grid)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!grid.GetCurrentCell(nRow, nCol) || nRow == 0 || nRow > grid.GetRowCount())
        return 0;
    return nRow;
}

// The range is tested before the level is read, since GetRowLevel does no range check itself. A
// row whose level was not stored reads as level 0 and so counts as a top row.
bool IsTopRow(CZTGridWndPlus& grid, ROWCOL nRow)
{
    return nRow >= 1 && nRow <= grid.GetRowCount() && grid.GetRowLevel(nRow) == 0;
}

void SetStaticCell(CZTGridWndPlus& grid, ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    grid.SetStyleRange(
        CGridRange(nRow, nCol),
        CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE).SetInterior(kGrey).SetValue(strText));
}

// Names no control, unlike SetStaticCell, so the button or indent chosen for column 1 stays in
// place when the text is refreshed.
void SetTreeCell(CZTGridWndPlus& grid, ROWCOL nRow, const CString& strText)
{
    grid.SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetReadOnly(TRUE).SetInterior(kGrey).SetValue(strText));
}

void SetVerbLabelCells(CZTGridWndPlus& grid, ROWCOL nRow)
{
    grid.SetStyleRange(CGridRange(nRow, 1), CGridStyle()
                                                .SetReadOnly(TRUE)
                                                .SetInterior(kGrey)
                                                .SetTextColor(kBlue)
                                                .SetFont(CGridFont().SetItalic(TRUE))
                                                .SetValue(CMiscUtils::LoadResString(IDS_DISPLAY_VERB)));
    SetStaticCell(grid, nRow, 2, "String");
}

// An object type "Item" with cardinality n gives "Item [n]". A simple type gets no suffix, even
// when it is multiple.
CString AttrTypeText(const BOAttrType& desc)
{
    CString strType = desc.getTypeName();
    if (desc.isObjectType() && desc.isMultipleCard())
        strType += CString(" [") + desc.getCardinality() + "]";
    return strType;
}

// The value is read as zero-terminated text, so a pointer to a nested object must not be passed
// here.
CString AttrValueText(const void* pValue)
{
    return pValue != nullptr && !BusinessObject::isBlankValue(pValue) ? static_cast<const char*>(pValue) : "";
}

CString EntryLabel(CZTGridWndPlus& grid, ROWCOL nParent, int nIndex)
{
    CString strLabel;
    strLabel.Format("%s [%d]", grid.GetValueRowCol(nParent, 1).GetString(), nIndex);
    return strLabel;
}

// Builds on the parent's row value, where EntryLabel builds on its visible text in column 1. A
// parent value "Order.Items" and index 2 give "Order.Items[2]"; because the parent's value begins
// the child's, FindPathRow can find its way down.
CString EntryValue(CZTGridWndPlus& grid, ROWCOL nParent, int nIndex)
{
    CString strValue;
    strValue.Format("%s[%d]", grid.GetRowValue(nParent).GetString(), nIndex);
    return strValue;
}

// Keeps positions in the container, not a running count: with objects at 0 and 2 and nothing at 1
// the result is 0, 2. The indexes therefore still fit getObject.
std::vector<int> ContainerEntries(const BusObjContainer& container)
{
    std::vector<int> entries;
    for (int i = 0; i < container.getObjectCount(); ++i)
        if (container.getObject(i) != nullptr)
            entries.push_back(i);
    return entries;
}

std::vector<int> VerbAndAttrIndexes(int nCount)
{
    std::vector<int> indexes;
    for (int i = -1; i < nCount; ++i)
        indexes.push_back(i);
    return indexes;
}

// The new rows directly follow nRow: for row 2 at level 0 and the indexes -1, 0, 1 they are rows
// 3, 4 and 5 at level 1. The refresh callback must not insert or remove rows, because the next
// child's number is computed from nRow and k.
void InsertChildRows(CZTGridWndPlus& grid, ROWCOL nRow, const std::vector<int>& indexes,
                     const std::function<void(ROWCOL)>& refresh)
{
    grid.InsertRows(nRow + 1, static_cast<ROWCOL>(indexes.size()));
    for (size_t k = 0; k < indexes.size(); ++k) {
        const ROWCOL nChild = nRow + 1 + static_cast<ROWCOL>(k);
        // Parent, level and index are stored before the refresh, so that the callback can read
        // them from the row.
        grid.SetParentRow(nChild, nRow);
        grid.SetRowLevel(nChild, grid.GetRowLevel(nRow) + 1);
        grid.SetRowAttrIndex(nChild, indexes[k]);
        refresh(nChild);
    }
    // The insertion moved the rows below, so the parent numbers stored in them and in their
    // children may be out of date.
    grid.RebuildParentRows();
}

BOOL SaveTopRowTo(CZTGridWndPlus& grid, ROWCOL nRow, const CString& strPath)
{
    if (!IsTopRow(grid, nRow))
        return FALSE;
    // The data pointer carries no type, so a top row's data must be a BusinessObject or null; the
    // cast does not check it.
    const auto* pObject = static_cast<const BusinessObject*>(grid.GetRowData(nRow));
    return pObject != nullptr && CMapwrightDoc::GetDoc()->SaveTestData(strPath, pObject);
}

bool AskSavePath(CZTGridWndPlus& grid, ROWCOL nRow, CString& strPath)
{
    if (!IsTopRow(grid, nRow) || grid.GetRowData(nRow) == nullptr)
        return false;
    CFileDialog dialog(FALSE, "bo", grid.GetRowPath(nRow) + ".bo", kFileDialogFlags,
                       CMiscUtils::LoadResString(IDS_TEST_FILE_FILTER), &grid);
    // The dialog structure holds just a pointer to the title, so the string is kept in a local
    // that lives until DoModal has returned.
    const CString strTitle = CMiscUtils::LoadResString(IDS_TEST_SAVE_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle;
    if (dialog.DoModal() != IDOK)
        return false;
    strPath = dialog.GetPathName();
    return true;
}

// Shares are cut down to whole pixels. A width of 400 with the shares 0.5, 0.25 and 0.25 gives
// columns of 200, 100 and 99 pixels.
BOOL FitColumnShares(CZTGridWndPlus& grid, std::initializer_list<double> shares)
{
    const int nWidth = grid.GetGridRect().Width();
    if (nWidth <= 0)
        return FALSE;
    // Column 0 holds the row records, which are data and not meant for display here; hiding it
    // leaves them readable.
    grid.HideCols(0, 0);
    ROWCOL nCol = 1;
    for (const double share : shares) {
        const int nLast = nCol == shares.size() ? 1 : 0;
        grid.SetColWidth(nCol, nCol, static_cast<int>(nWidth * share) - nLast);
        ++nCol;
    }
    return TRUE;
}

// TrackPopupMenu expects screen coordinates, and the grid as owner window receives the chosen
// command.
void TrackRowMenu(CZTGridWndPlus& grid, CMenu& popup, CPoint pt)
{
    CPoint screen = pt;
    grid.ClientToScreen(&screen);
    popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, &grid);
}

bool IsOutsideCells(CZTGridWndPlus& grid, CPoint pt)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    return grid.HitTest(pt, &nRow, &nCol) == GRID_HT_NOHIT || nRow > grid.GetRowCount() || nCol > grid.GetColCount();
}

// One pass from top to bottom is enough, because the row count is read again on each turn and the
// rows that expand inserts below the current one are visited next. For "Order.Items[2]" it opens
// "Order", then "Order.Items", then meets the entry. Rows opened on the way stay open even when
// nothing is found.
ROWCOL FindPathRow(CZTGridWndPlus& grid, const CString& strPath, const std::function<void(ROWCOL)>& expand)
{
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
        const CString strValue = grid.GetRowValue(nRow);
        if (strValue == strPath)
            return nRow;
        // An empty value would begin every path, so it is ruled out. The comparison is purely
        // textual and ignores case, while the final match above is exact.
        if (!strValue.IsEmpty() && strPath.GetLength() > strValue.GetLength() &&
            strPath.Left(strValue.GetLength()).CompareNoCase(strValue) == 0 && grid.HasRowButton(nRow) &&
            !grid.IsRowExpanded(nRow))
            expand(nRow);
    }
    return 0;
}

} // namespace mapwright::testgrids
