// The mapping table: its rows and blocks, the cells of an operation, the
// new row, inserting and deleting, execution orders, sorting, moving rows,
// the document's notices and printing. The choice lists of the tree-combo
// columns are in tablechoices.cpp.
#include <mapwrighttables/ctableview.h>

#include "tables_p.h"
#include "mapwrighttablesres.h"
#include "mapwrightres.h"

#include <mapwrightui/cmiscutilsui.h>
#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>

#include <utils/cheaderbtncontrol.h>
#include <utils/operation.h>
#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cmapstringtostring.h>
#include <afx/cmenu.h>
#include <afx/winmsg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace mapwright {
namespace {

// Lays the operations of the open map out as blocks of grid rows, one row per source, and writes
// edited orders and comments back to them. m_operations gives the order of the blocks; m_blockTops
// and m_blockIds run parallel to it, and RebuildRows derives both again and numbers the blocks.
// Operations in m_heldOperations belong to the view, which deletes them; the others belong to the
// document. After blocks are added, removed or moved RebuildRows must run, while FillRow is enough
// if the number of sources stayed the same. Changes leave through NotifyOperationChange and arrive
// through OnUpdate.
constexpr COLORREF kTableRed = RGB(255, 0, 0);
constexpr COLORREF kTableBlack = RGB(0, 0, 0);
constexpr COLORREF kTableBlue = RGB(0, 0, 255);
constexpr COLORREF kTableWhite = RGB(255, 255, 255);
constexpr COLORREF kTableGrey = RGB(231, 231, 231);
constexpr int kTableRowHeight = 20;
constexpr int kTableHeaderColWidth = 25;

// The widths of columns 1-7 as parts of the width left beside the row headers.
constexpr double kTableColumnShares[TABLE_COL_COUNT] = {0.08, 0.18, 0.09, 0.18, 0.09, 0.18, 0.20};

// The height comes from a string resource. Digits at its start are enough, so "12px" counts as 12;
// an empty string, one without leading digits or a height below 1 gives 14. The product is taken
// before the division: a height of 14 left in lfHeight makes 14 * 3 / 4 = 10, and the size does
// not drop below 1.
CGridFont TableFont(UINT nIdHeight)
{
    const CString strHeight = LoadTablesString(nIdHeight);
    char* pEnd = nullptr;
    const long nHeight = std::strtol(strHeight.GetString(), &pEnd, 10);
    const bool bNumber = !strHeight.IsEmpty() && pEnd != strHeight.GetString() && nHeight >= 1;
    LOGFONT lf;
    CMiscUtilsUi::FillLogFont(lf, bNumber ? static_cast<int>(nHeight) : 14);
    CGridFont font;
    // The font height is in pixels; the grid's sizes are points.
    font.SetSize(std::max(1, static_cast<int>(lf.lfHeight) * 3 / 4));
    return font;
}

// The type label of the operation's class, and what its class allows.
CString TableTypeLabel(const COperationBase& operation, bool& bSetValue, bool& bUntyped)
{
    bSetValue = false;
    bUntyped = false;
    // The comparison is with the exact class of the object: a class derived from one of those
    // tested here would not match and would end as untyped.
    const std::type_info& type = typeid(operation);
    if (type == typeid(COperationCopy))
        return LoadTablesString(IDS_TABLE_COPY);
    if (type == typeid(COperationJoin))
        return LoadTablesString(IDS_TABLE_JOIN);
    if (type == typeid(COperationSplit))
        return LoadTablesString(IDS_TABLE_SPLIT);
    if (type == typeid(COperationIdentity))
        return "Cross Reference";
    if (type == typeid(COperationSubMap))
        return FormatTablesString(IDS_TABLE_SUBMAP, static_cast<const COperationSubMap&>(operation).m_strSubMapName);
    if (type == typeid(COperationSetValue)) {
        // FillRow reads this flag to grey and lock the source cells of the block.
        bSetValue = true;
        const auto& setValue = static_cast<const COperationSetValue&>(operation);
        // Quotes mark a string value, so the text 5 shows as "5" in quotes and the number 5
        // without them.
        const CString strValue = setValue.m_bValueIsString ? "\"" + setValue.m_strValue + "\"" : setValue.m_strValue;
        return FormatTablesString(IDS_TABLE_SET_VALUE, strValue);
    }
    if (type == typeid(COperationCustom))
        return LoadTablesString(IDS_TABLE_CUSTOM);
    // An untyped operation has an empty label, and FillRow chooses the combo without the extra
    // button by that emptiness.
    bUntyped = true;
    return CString();
}

// The attribute type as the type columns show it.
CString TableTypeText(const COperationBase::BOAttrPath& path)
{
    if (path.m_bVerb)
        return CString();
    CString strType = path.m_strAttrType;
    // Both flags are needed for the suffix: a path of type Order then reads "Order [N]", with one
    // of them missing just "Order".
    if (path.m_bBusObj && path.m_bMultiple)
        strType += " [N]";
    return strType;
}

// The row header of the new row: the new row's picture.
class CNewRowMark : public CGridStatic {
public:
    explicit CNewRowMark(CGridCore* pGrid) : CGridStatic(pGrid, TABLE_CTRL_NEW_ROW)
    {
        HINSTANCE hModule = GetTablesResourceModule();
        if (hModule != nullptr) {
            // The swap lasts to the end of this block, so the bitmap must be loaded inside it.
            // Without a module of its own the picture is looked up with the resource handle
            // current at the time.
            CResSwap swap(hModule);
            m_bitmap.LoadBitmap(IDB_TABLE_NEW_ROW);
        } else {
            m_bitmap.LoadBitmap(IDB_TABLE_NEW_ROW);
        }
    }
    BOOL HasOwnDraw() const override { return TRUE; }
    void Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGridStyle&, const CGridStyle*) override
    {
        // The background is painted before the tests, so the cell is filled even when the bitmap
        // did not load or no memory context can be had.
        pDC->FillSolidRect(rect, RGB(240, 240, 240));
        if (m_bitmap.GetSafeHandle() == nullptr)
            return;
        CDC memDC;
        if (!memDC.CreateCompatibleDC(pDC))
            return;
        CBitmap* pOld = memDC.SelectObject(&m_bitmap);
        // Centres the 16 by 16 picture: in a cell 25 wide and 20 high it starts 4 pixels from the
        // left and 2 from the top.
        pDC->BitBlt(rect.left + (rect.Width() - 16) / 2, rect.top + (rect.Height() - 16) / 2, 16, 16, &memDC, 0, 0,
                    SRCCOPY);
        // The bitmap must leave the memory context before that is destroyed, since a bitmap can be
        // selected into one context at a time and the next Draw selects it again.
        memDC.SelectObject(pOld);
    }

private:
    CBitmap m_bitmap;
};

// The row headers of data rows: a press on a row of the selected whole
// rows starts dragging them; the release over a row header drops them there.
class CRowHeaderDrag : public CGridStatic {
public:
    explicit CRowHeaderDrag(CTableView* pView) : CGridStatic(pView, TABLE_CTRL_ROW_HEADER), m_pView(pView) {}
    BOOL LButtonDown(UINT, CPoint, UINT) override
    {
        const ROWCOL nRow = GetRow();
        // The column header and rows outside a selection of whole rows start no drag, and
        // m_bDragging stays false.
        if (nRow < 1 || !m_pView->IsRowInWholeRowSelection(nRow))
            return FALSE;
        // The rows to move are recorded at the press as marks in their header cells. DropRowsAt
        // goes by these marks and not by the selection at the release.
        m_pView->MarkSelectedRows();
        m_bDragging = true;
        return TRUE;
    }
    BOOL MouseMove(UINT, CPoint, UINT) override { return m_bDragging ? TRUE : FALSE; }
    BOOL LButtonUp(UINT, CPoint pt, UINT) override
    {
        if (!m_bDragging)
            return FALSE;
        // Reset before the drop is tried, so a release over a place that takes no rows ends the
        // drag as well.
        m_bDragging = false;
        ROWCOL nRow = 0;
        ROWCOL nCol = 0;
        // HitTest fills in nRow, so it has to stand before CanDropAt in the condition.
        if (m_pView->HitTest(pt, &nRow, &nCol) != GRID_HT_NOHIT && m_pView->CanDropAt(nRow))
            m_pView->DropRowsAt(nRow);
        return TRUE;
    }

private:
    CTableView* m_pView;
    bool m_bDragging = false;
};

// Compares byte by byte and with regard to case, so "Zeta" comes before "alpha". Callers may rely
// on the sign of the result and not on its size.
int CompareTexts(const CString& a, const CString& b)
{
    return std::strcmp(a.GetString(), b.GetString());
}

// -1, 0 or 1 by the column's key; operations without sources come first
// in the source columns.
int CompareByColumn(const COperationBase& a, const COperationBase& b, ROWCOL nCol)
{
    switch (nCol) {
    case TABLE_COL_ORDER:
        // An unset order is -1 and therefore comes before 0 when ascending.
        return a.m_nExecutionOrder < b.m_nExecutionOrder ? -1 : (a.m_nExecutionOrder > b.m_nExecutionOrder ? 1 : 0);
    case TABLE_COL_SOURCE:
    case TABLE_COL_SOURCE_TYPE: {
        const bool bA = a.m_sources.GetSize() > 0;
        const bool bB = b.m_sources.GetSize() > 0;
        if (bA != bB)
            return bA ? 1 : -1;
        if (!bA)
            return 0;
        // The first source decides for the whole operation; further sources do not break a tie.
        return nCol == TABLE_COL_SOURCE ? CompareTexts(a.m_sources[0].m_strPath, b.m_sources[0].m_strPath)
                                        : CompareTexts(a.m_sources[0].m_strAttrType, b.m_sources[0].m_strAttrType);
    }
    case TABLE_COL_DEST: return CompareTexts(a.m_destination.m_strPath, b.m_destination.m_strPath);
    case TABLE_COL_DEST_TYPE: return CompareTexts(a.m_destination.m_strAttrType, b.m_destination.m_strAttrType);
    case TABLE_COL_OPERATION: return CompareTexts(a.GetOperationName(), b.GetOperationName());
    case TABLE_COL_COMMENT: return CompareTexts(a.m_strComment, b.m_strComment);
    default: return 0;
    }
}

// Where the text occurs in the comment from nStart, -1 when not.
int FindInText(const CString& strIn, const CString& strText, bool bMatchCase, int nStart)
{
    // An empty text must count as not found. Find would report it at the start position, and
    // replacing all occurrences in ReplaceInComment would then go on without end.
    if (strText.IsEmpty())
        return -1;
    if (bMatchCase)
        return strIn.Find(strText, nStart);
    // The search runs on lowered copies, but the position found is applied to the original text by
    // ReplaceInComment.
    CString strLower = strIn;
    CString strWanted = strText;
    strLower.MakeLower();
    strWanted.MakeLower();
    return strLower.Find(strWanted, nStart);
}

} // namespace

bool OperationLess(const COperationBase& a, const COperationBase& b, ROWCOL nCol)
{
    return CompareByColumn(a, b, nCol) < 0;
}

// Operations with equal keys keep their present order in both directions, because descending swaps
// the two arguments and does not negate the result. Orders 2, 1, 2 sorted descending give the
// first 2, the second 2, then 1. Negating would also call equal operations less than each other,
// which std::stable_sort does not allow.
void SortOperations(std::vector<COperationBase*>& operations, ROWCOL nCol, bool bAscending)
{
    std::stable_sort(operations.begin(), operations.end(), [nCol, bAscending](COperationBase* a, COperationBase* b) {
        return bAscending ? OperationLess(*a, *b, nCol) : OperationLess(*b, *a, nCol);
    });
}

// Blank text means no order and gives -1. Otherwise the leading number counts: " 12x" gives 12 and
// "abc" gives 0. A typed "-1" gives -1 too, so a caller that must tell it from blank text has to
// look at the text itself.
int ExecOrderFromText(const CString& strText)
{
    CString strTrimmed = strText;
    strTrimmed.Trim();
    if (strTrimmed.IsEmpty())
        return -1;
    return static_cast<int>(std::strtol(strTrimmed.GetString(), nullptr, 10));
}

IMPLEMENT_DYNCREATE(CTableView, ZTGridView)

BEGIN_MESSAGE_MAP(CTableView, ZTGridView)
    ON_MESSAGE(UWM_TABLE_EDIT_OPERATION, OnTableEditOperation)
    ON_MESSAGE(WM_TC_BITMAPCLICKED, OnTreeComboBitmap)
    ON_MESSAGE(UWM_SELECT_ATTRIBUTE, OnSelectAttributeMsg)
    ON_MESSAGE(WM_DM_REFRESHMSG, OnRefresh)
    ON_MESSAGE(WM_TC_FILL, OnTreeComboFill)
    ON_MESSAGE(WM_TC_EXPAND, OnTreeComboExpand)
    ON_MESSAGE(WM_TC_CHOSEN, OnTreeComboChosen)
    ON_COMMAND(ID_TABLE_INSERT_OPERATION, OnInsertOperation)
    ON_COMMAND(ID_TABLE_DELETE_OPERATIONS, OnDeleteOperations)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_COMMAND(ID_TABLE_TOGGLE_BREAKPOINT, OnToggleBreakpoint)
    ON_UPDATE_COMMAND_UI(ID_TABLE_INSERT_OPERATION, OnUpdateInsertOperation)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCutPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditCutPaste)
    ON_UPDATE_COMMAND_UI(ID_TABLE_TOGGLE_BREAKPOINT, OnUpdateToggleBreakpoint)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CTableView::CTableView()
{
    // OnMovedCurrentCell recognises the new row by the first four characters of this text, so the
    // two must change together.
    m_strNewRowMark.Format("#BMP(%d)", IDB_TABLE_NEW_ROW);
}

CTableView::~CTableView()
{
    DropHeldOperations();
}

CMapwrightDoc* CTableView::Doc() const
{
    // Asks for the document through a static function, and the result can be null: callers test it
    // before use.
    return CMapwrightDoc::GetDoc();
}

void CTableView::OnGridInitialUpdate()
{
    ZTGridView::OnGridInitialUpdate();
    // The controls and the user attribute are registered first, since the styles set below refer
    // to them by their ids.
    RegisterControl(TABLE_CTRL_HEADER, new CHeaderBtnControl(this));
    RegisterControl(TABLE_CTRL_TREECOMBO, new CTreeCombo(this, TABLE_CTRL_TREECOMBO));
    RegisterControl(TABLE_CTRL_TREECOMBO_BUTTON,
                    new CTreeCombo(this, TABLE_CTRL_TREECOMBO_BUTTON, IDB_TREE_COMBO, IDB_TREE_COMBO));
    RegisterControl(TABLE_CTRL_NEW_ROW, new CNewRowMark(this));
    RegisterControl(TABLE_CTRL_ROW_HEADER, new CRowHeaderDrag(this));
    AddUserAttribute(TABLE_UA_DRAGMARK, "DragMark");

    const CGridFont cellFont = TableFont(IDS_TABLE_CELL_FONT);
    const CGridFont headerFont = TableFont(IDS_TABLE_HEADER_FONT);
    ChangeStandardStyle(CGridStyle()
                            .SetFont(cellFont)
                            .SetVerticalAlignment(DT_VCENTER)
                            .SetHorizontalAlignment(DT_LEFT)
                            .SetWrapText(FALSE)
                            .SetInterior(kTableWhite));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle()
                                               .SetControl(TABLE_CTRL_HEADER)
                                               .SetInterior(kTableWhite)
                                               .SetFont(headerFont)
                                               .SetVerticalAlignment(DT_VCENTER)
                                               .SetHorizontalAlignment(DT_LEFT)
                                               .SetWrapText(FALSE));
    SetColCount(TABLE_COL_COUNT);
    // The drag mark starts as 0 for the whole header column; MarkSelectedRows sets it to 1 on
    // single rows.
    SetStyleRange(CGridRange().SetCols(0), CGridStyle()
                                               .SetFont(headerFont)
                                               .SetVerticalAlignment(DT_VCENTER)
                                               .SetHorizontalAlignment(DT_CENTER)
                                               .SetControl(TABLE_CTRL_ROW_HEADER)
                                               .SetUserAttribute(TABLE_UA_DRAGMARK, 0L));
    SetStyleRange(CGridRange().SetCols(TABLE_COL_ORDER),
                  CGridStyle().SetHorizontalAlignment(DT_CENTER).SetMaxLength(10).SetWrapText(FALSE));
    SetStyleRange(CGridRange().SetCols(TABLE_COL_SOURCE), CGridStyle().SetControl(TABLE_CTRL_TREECOMBO));
    SetStyleRange(CGridRange().SetCols(TABLE_COL_DEST), CGridStyle().SetControl(TABLE_CTRL_TREECOMBO));
    // These cells show what the operation says and take no input. As they are read-only, the
    // view's own writes to them must lift the grid's lock first.
    for (ROWCOL nCol : {ROWCOL{TABLE_COL_SOURCE_TYPE}, ROWCOL{TABLE_COL_DEST_TYPE}})
        SetStyleRange(CGridRange().SetCols(nCol),
                      CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE).SetInterior(kTableGrey));
    // The order must follow the column constants: column n takes headers[n - 1].
    const UINT headers[TABLE_COL_COUNT] = {IDS_TABLE_COL_ORDER,  IDS_TABLE_COL_SOURCE,    IDS_TABLE_COL_SOURCE_TYPE,
                                           IDS_TABLE_COL_DEST,   IDS_TABLE_COL_DEST_TYPE, IDS_TABLE_COL_OPERATION,
                                           IDS_TABLE_COL_COMMENT};
    // The type columns are read-only, their headers too.
    SetLockReadOnly(FALSE);
    for (ROWCOL nCol = 1; nCol <= TABLE_COL_COUNT; ++nCol)
        SetValueRange(CGridRange(0, nCol), LoadTablesString(headers[nCol - 1]));
    // From here on a method that writes cells saves the lock state, lifts it and puts the saved
    // state back, so that such methods can call one another.
    SetLockReadOnly(TRUE);
    SetDefaultRowHeight(kTableRowHeight);
    EnableCellTips(TRUE);
    SetPrintLandscape(TRUE);
    // Comes last because filling the rows needs the controls, the column count and the column
    // styles.
    Populate();
}

// ---- rows ----

void CTableView::DropHeldOperations()
{
    // The objects are reached through m_operations, so a held operation must be in that list too
    // or it would not be deleted here. Operations of the document are left alone. The grid's rows
    // are not touched: a caller that goes on using the grid has to rebuild or remove them.
    for (COperationBase* pOperation : m_operations)
        if (m_heldOperations.count(pOperation) != 0)
            delete pOperation;
    m_heldOperations.clear();
    m_operations.clear();
    m_blockTops.clear();
    m_blockIds.clear();
}

// Reads the document's list anew and merges the held operations into it, since the document does
// not know these. It ends with fresh rows and column widths.
void CTableView::Populate()
{
    CMapwrightDoc* pDoc = Doc();
    // The operations the view holds keep their places among the document's.
    std::vector<COperationBase*> held;
    // Collected before m_operations is cleared, as the set alone does not tell their order.
    for (COperationBase* pOperation : m_operations)
        if (m_heldOperations.count(pOperation) != 0)
            held.push_back(pOperation);
    m_operations.clear();
    m_nMaxExecOrder = 0;
    if (pDoc != nullptr && pDoc->IsMapOpen()) {
        COperations& operations = pDoc->GetOperations();
        if (!operations.IsEmpty()) {
            // Sorted by execution order just to read the highest from the last element, then put
            // back into display order, which is the order the blocks take.
            operations.SortByExecOrder();
            m_nMaxExecOrder = std::max(0, operations[operations.GetSize() - 1]->m_nExecutionOrder);
            operations.SortByDisplayOrder();
        }
        for (INT_PTR i = 0; i < operations.GetSize(); ++i)
            m_operations.push_back(operations[i]);
    }
    for (COperationBase* pOperation : held) {
        // Goes before the first operation with a higher display order. With 1, 2 and 4 from the
        // document a held 3 lands between 2 and 4; with equal numbers the held one comes after.
        const auto pos = std::find_if(m_operations.begin(), m_operations.end(), [pOperation](COperationBase* p) {
            return p->m_nDisplayOrder > pOperation->m_nDisplayOrder;
        });
        m_operations.insert(pos, pOperation);
    }
    // The value read above covers the document's operations alone; this one counts the held ones
    // as well.
    RecomputeMaxExecOrder();
    RebuildRows();
    SetColumnWidths();
}

// Builds the rows from m_operations from scratch: block tops and ids first, then the contents,
// then numbers and display orders. A change in the number of sources shifts the blocks below it,
// which is why the whole table is redone. The current cell is put back by its row number and so
// may come to stand on another operation.
void CTableView::RebuildRows()
{
    ROWCOL nCurRow = 0;
    ROWCOL nCurCol = 0;
    const bool bHadCurrent = GetCurrentCell(nCurRow, nCurCol) != FALSE;
    // The old value is kept so that a nested rebuild does not end the outer one's protection.
    // While the flag is set OnMovedCurrentCell starts no operation; otherwise putting the current
    // cell back on the new row would add one and rebuild again.
    const bool bWasRebuilding = m_bRebuilding;
    m_bRebuilding = true;
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount()); // the covered blocks go with them
    ROWCOL nRows = 0;
    m_blockTops.clear();
    m_blockIds.clear();
    for (COperationBase* pOperation : m_operations) {
        // Tops count from 1. With 2, 0 and 1 sources the tops are 1, 3 and 4, nRows ends at 4, and
        // the new row is row 5.
        m_blockTops.push_back(nRows + 1);
        m_blockIds.push_back(pOperation->GetUniqueIdentifier());
        // An operation without sources still needs a row for its destination.
        nRows += static_cast<ROWCOL>(std::max<INT_PTR>(1, pOperation->m_sources.GetSize()));
    }
    SetRowCount(nRows + 1);
    // A second loop is needed because FillRow finds the end of a block from the next block's top
    // and, for the last block, from the row count. Both must be final before the first block is
    // filled.
    for (size_t i = 0; i < m_operations.size(); ++i) {
        SetStyleRange(CGridRange(m_blockTops[i], 0), CGridStyle().SetItemDataPtr(m_operations[i]));
        FillRow(m_blockTops[i]);
    }
    SetStyleRange(CGridRange(nRows + 1, 0), CGridStyle()
                                                .SetValue(m_strNewRowMark)
                                                .SetControl(TABLE_CTRL_NEW_ROW)
                                                .SetVerticalAlignment(DT_VCENTER)
                                                .SetUserAttribute(TABLE_UA_DRAGMARK, 0L));
    SetLockReadOnly(bLock);
    // The numbers must be in the header cells before SyncDisplayOrder, which reads them from
    // there.
    NumberRows();
    SyncDisplayOrder();
    // If the table became too short for the old row, the current cell is not set again.
    if (bHadCurrent && nCurRow <= GetRowCount())
        SetCurrentCell(nCurRow, nCurCol);
    m_bRebuilding = bWasRebuilding;
    Redraw();
}

// Finds the block a row belongs to, or -1 for the column header, the new row and an empty table.
// The tops must be ascending, as the search is binary.
int CTableView::BlockIndexOfRow(ROWCOL nRow) const
{
    if (nRow < 1 || m_blockTops.empty())
        return -1;
    // Finds the first top beyond the row; the block before it is the candidate. With tops 1, 3, 4
    // and five rows, row 2 finds top 3 and so block 0. Row 5 leads to block 2, which ends before
    // row 5, and gives -1.
    const auto it = std::upper_bound(m_blockTops.begin(), m_blockTops.end(), nRow);
    if (it == m_blockTops.begin())
        return -1;
    const int nIndex = static_cast<int>(it - m_blockTops.begin()) - 1;
    // The block reaches to the next block's top, the last one to the new row.
    const ROWCOL nNext = static_cast<size_t>(nIndex) + 1 < m_blockTops.size()
                             ? m_blockTops[static_cast<size_t>(nIndex) + 1]
                             : GetRowCount();
    return nRow < nNext ? nIndex : -1;
}

// Gives 0 for an index outside the table. That is the column header's row, so a caller must not
// take it for a block.
ROWCOL CTableView::BlockTopOf(int nIndex) const
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_blockTops.size() ? m_blockTops[static_cast<size_t>(nIndex)]
                                                                           : 0;
}

// Null for the column header, the new row and rows past the end; callers use this as their test
// for a data row.
COperationBase* CTableView::GetRowOperation(ROWCOL nRow) const
{
    const int nIndex = BlockIndexOfRow(nRow);
    return nIndex >= 0 ? m_operations[static_cast<size_t>(nIndex)] : nullptr;
}

// A row outside the blocks is returned as it is, so CanDropAt has to rule out the new row on its
// own.
ROWCOL CTableView::GetBlockTop(ROWCOL nRow) const
{
    const int nIndex = BlockIndexOfRow(nRow);
    return nIndex >= 0 ? BlockTopOf(nIndex) : nRow;
}

ROWCOL CTableView::GetBlockBottom(ROWCOL nRow) const
{
    const int nIndex = BlockIndexOfRow(nRow);
    if (nIndex < 0)
        return nRow;
    const size_t nNext = static_cast<size_t>(nIndex) + 1;
    // The last block ends just above the new row, hence the row count stands in for a next top.
    return (nNext < m_blockTops.size() ? m_blockTops[nNext] : GetRowCount()) - 1;
}

// Searches the ids as they were when the blocks were last filled, without regard to case. The
// objects are not touched, so this works even when the document has already deleted the operation.
int CTableView::FindBlockById(const CString& strId) const
{
    // Several operations may have an empty id at once, so an empty one identifies nothing.
    if (strId.IsEmpty())
        return -1;
    for (size_t i = 0; i < m_blockIds.size(); ++i)
        if (m_blockIds[i].CompareNoCase(strId) == 0)
            return static_cast<int>(i);
    return -1;
}

// The cell shows a display path, shortened if the preference is off, while the tooltip attribute
// carries the identifier of the full path. ClearCell and SelectAttribute read that attribute back
// as the id, so it is more than a hint for the user and must not be shortened.
void CTableView::SetPathCell(ROWCOL nRow, ROWCOL nCol, const CString& strPath, bool bVerb)
{
    const bool bShort = !TablesPreference("ShowFullAttrPath");
    SetStyleRange(CGridRange(nRow, nCol),
                  CGridStyle()
                      .SetValue(CMiscUtilsUi::MakeDisplayPath(strPath, bVerb, bShort))
                      .SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT,
                                        COperationBase::BOAttrPath::MakeUniqueIdentifer(strPath, bVerb)));
}

// nSource -1: the destination in column 5; else that source in column 3.
void CTableView::SetTypeCell(ROWCOL nRow, ROWCOL nCol, const COperationBase* pOperation, int nSource)
{
    const COperationBase::BOAttrPath& path = nSource < 0 ? pOperation->m_destination : pOperation->m_sources[nSource];
    const CString strType = TableTypeText(path);
    // The type cell takes its colour from m_bValid2 and the path cell from m_bValid1, so one can
    // be red while the other is black.
    SetStyleRange(CGridRange(nRow, nCol), CGridStyle()
                                              .SetValue(strType)
                                              .SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, strType)
                                              .SetTextColor(path.m_bValid2 ? kTableBlack : kTableRed));
}

// Takes any row of a block and writes the whole block anew from its operation. It uses the block's
// present size: if the number of sources has changed, RebuildRows is needed instead.
void CTableView::FillRow(ROWCOL nRow)
{
    const int nIndex = BlockIndexOfRow(nRow);
    if (nIndex < 0)
        return;
    COperationBase* pOperation = m_operations[static_cast<size_t>(nIndex)];
    const ROWCOL nTop = BlockTopOf(nIndex);
    const ROWCOL nBottom = GetBlockBottom(nTop);
    CMapwrightDoc* pDoc = Doc();
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    // The id may have changed since the rows were built, and FindBlockById must find the block
    // under the new one.
    m_blockIds[static_cast<size_t>(nIndex)] = pOperation->GetUniqueIdentifier();

    CString strOrder;
    // A negative order means unset and shows as an empty cell.
    if (pOperation->m_nExecutionOrder >= 0)
        strOrder.Format("%d", pOperation->m_nExecutionOrder);
    SetValueRange(CGridRange(nTop, TABLE_COL_ORDER), strOrder);
    SetStyleRange(CGridRange(nTop, TABLE_COL_COMMENT),
                  CGridStyle()
                      .SetValue(pOperation->m_strComment)
                      .SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, pOperation->m_strComment));

    SetPathCell(nTop, TABLE_COL_DEST, pOperation->m_destination.m_strPath, pOperation->m_destination.m_bVerb);
    SetStyleRange(CGridRange(nTop, TABLE_COL_DEST),
                  CGridStyle().SetTextColor(pOperation->m_destination.m_bValid1 ? kTableBlack : kTableRed));
    SetTypeCell(nTop, TABLE_COL_DEST_TYPE, pOperation, -1);

    const INT_PTR nSources = pOperation->m_sources.GetSize();
    for (ROWCOL r = nTop; r <= nBottom; ++r) {
        // The first row shows source 0, the next source 1, and so on.
        const INT_PTR i = static_cast<INT_PTR>(r - nTop);
        if (i < nSources) {
            const COperationBase::BOAttrPath& source = pOperation->m_sources[i];
            SetPathCell(r, TABLE_COL_SOURCE, source.m_strPath, source.m_bVerb);
            SetStyleRange(CGridRange(r, TABLE_COL_SOURCE),
                          CGridStyle().SetTextColor(source.m_bValid1 ? kTableBlack : kTableRed));
            SetTypeCell(r, TABLE_COL_SOURCE_TYPE, pOperation, static_cast<int>(i));
        } else {
            // Reached for a block without sources. The tooltip is cleared with the text, or
            // SelectAttribute would still find the former path here.
            SetStyleRange(CGridRange(r, TABLE_COL_SOURCE),
                          CGridStyle().SetValue("").SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, CString()));
            SetStyleRange(CGridRange(r, TABLE_COL_SOURCE_TYPE),
                          CGridStyle().SetValue("").SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, CString()));
        }
    }
    // These five cells are covered down the block because they belong to the operation as a whole.
    // The two source columns stay uncovered, as their rows hold different sources.
    if (nBottom > nTop)
        for (ROWCOL nCol : {ROWCOL{TABLE_COL_ORDER}, ROWCOL{TABLE_COL_DEST}, ROWCOL{TABLE_COL_DEST_TYPE},
                            ROWCOL{TABLE_COL_OPERATION}, ROWCOL{TABLE_COL_COMMENT}})
            SetCoveredCellsRowCol(nTop, nCol, nBottom, nCol);

    bool bSetValue = false;
    bool bUntyped = false;
    const CString strLabel = TableTypeLabel(*pOperation, bSetValue, bUntyped);
    // Written for both cases, so a cell that was grey becomes white and editable again when the
    // operation is no longer a set value.
    for (ROWCOL r = nTop; r <= nBottom; ++r)
        SetStyleRange(CGridRange(r, TABLE_COL_SOURCE),
                      CGridStyle().SetReadOnly(bSetValue).SetInterior(bSetValue ? kTableGrey : kTableWhite));
    const CString strId = pOperation->GetUniqueIdentifier();
    const bool bBreakpoint = pDoc != nullptr && !strId.IsEmpty() && pDoc->IsBreakpointSet(strId);
    CGridFont typeFont;
    // Italics and blue text stand for an operation with m_bAutoUpgrade off, the underline for a
    // breakpoint. The two are independent and can appear together.
    typeFont.SetItalic(!pOperation->m_bAutoUpgrade).SetUnderline(bBreakpoint);
    SetStyleRange(CGridRange(nTop, TABLE_COL_OPERATION),
                  CGridStyle()
                      .SetValue(strLabel)
                      .SetControl(strLabel.IsEmpty() ? TABLE_CTRL_TREECOMBO : TABLE_CTRL_TREECOMBO_BUTTON)
                      .SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, strLabel)
                      .SetFont(typeFont)
                      .SetTextColor(pOperation->m_bAutoUpgrade ? GetSysColor(COLOR_WINDOWTEXT) : kTableBlue));
    // Without an id the operation and comment cells are locked and grey. They open when a later
    // fill finds an id.
    for (ROWCOL nCol : {ROWCOL{TABLE_COL_OPERATION}, ROWCOL{TABLE_COL_COMMENT}})
        SetStyleRange(
            CGridRange(nTop, nCol),
            CGridStyle().SetReadOnly(strId.IsEmpty()).SetInterior(strId.IsEmpty() ? kTableGrey : kTableWhite));
    // The verdict on the whole operation colours the row number. Without a document it counts as
    // invalid.
    const bool bValid = pDoc != nullptr && pDoc->IsValidOperation(pOperation);
    SetStyleRange(CGridRange(nTop, 0), CGridStyle().SetTextColor(bValid ? kTableBlack : kTableRed));
    SetLockReadOnly(bLock);
}

// Numbers the blocks, not the rows: with tops 1, 3 and 4 those rows read 1, 2 and 3, and row 2
// stays blank.
void CTableView::NumberRows()
{
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    for (size_t i = 0; i < m_blockTops.size(); ++i) {
        CString strNumber;
        strNumber.Format("%d", static_cast<int>(i) + 1);
        SetValueRange(CGridRange(m_blockTops[i], 0), strNumber);
        // The further rows of a block show no number of their own.
        for (ROWCOL r = m_blockTops[i] + 1; r <= GetBlockBottom(m_blockTops[i]); ++r)
            SetValueRange(CGridRange(r, 0), "");
    }
    SetLockReadOnly(bLock);
}

// Takes the display order from the numbers in the row headers, so NumberRows must have run for the
// present blocks. Display orders then run from 1 without gaps, in the order of m_operations.
void CTableView::SyncDisplayOrder()
{
    for (size_t i = 0; i < m_blockTops.size(); ++i)
        m_operations[i]->m_nDisplayOrder = std::atoi(GetValueRowCol(m_blockTops[i], 0).GetString());
}

void CTableView::SetColumnWidths()
{
    CRect rect;
    GetClientRect(&rect);
    const int nWidth = rect.Width() - kTableHeaderColWidth;
    SetColWidth(0, 0, kTableHeaderColWidth);
    // A window too narrow for anything beside the row headers keeps the widths it had.
    if (nWidth <= 0)
        return;
    // The widths are cut to whole pixels: 550 pixels give the source type column 49.5, so 49. A
    // few pixels may therefore stay free at the right.
    for (ROWCOL nCol = 1; nCol <= TABLE_COL_COUNT; ++nCol)
        SetColWidth(nCol, nCol, static_cast<int>(nWidth * kTableColumnShares[nCol - 1]));
}

// Any row of the block will do. The whole table is rebuilt because the blocks below move as well.
void CTableView::AdjustRowsToSources(ROWCOL nRow)
{
    if (GetRowOperation(nRow) != nullptr)
        RebuildRows();
}

// Starts from 0, so a table that is empty or has just unset orders gives 0 and the next new
// operation gets 1. It looks at the operations alone and does not need current rows.
void CTableView::RecomputeMaxExecOrder()
{
    int nMax = 0;
    for (const COperationBase* pOperation : m_operations)
        nMax = std::max(nMax, pOperation->m_nExecutionOrder);
    m_nMaxExecOrder = nMax;
}

// Appends an operation that the view owns, with the next free execution order. The former new row
// becomes its row and a further new row appears below, so the current cell ends up on the new
// operation.
bool CTableView::StartNewOperation()
{
    CMapwrightDoc* pDoc = Doc();
    if (pDoc == nullptr || !pDoc->IsMapOpen())
        return false;
    auto* pOperation = new COperationBase;
    pDoc->InitNewOperation(pOperation);
    pOperation->m_nExecutionOrder = ++m_nMaxExecOrder;
    pOperation->m_nDisplayOrder = static_cast<int>(m_operations.size()) + 1;
    m_operations.push_back(pOperation);
    // The document's list does not contain the operation yet, so without this entry nobody would
    // delete it.
    m_heldOperations.insert(pOperation);
    RebuildRows();
    pDoc->SetModifiedFlag(TRUE);
    return true;
}

// Like StartNewOperation, but places the operation before the block of the current cell. It needs
// a current cell, on which the insert command's enabling depends too.
bool CTableView::InsertOperation()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    CMapwrightDoc* pDoc = Doc();
    if (!GetCurrentCell(nRow, nCol) || pDoc == nullptr || !pDoc->IsMapOpen())
        return false;
    int nIndex = BlockIndexOfRow(nRow);
    if (nIndex < 0)
        nIndex = static_cast<int>(m_operations.size()); // the new row: before it
    auto* pOperation = new COperationBase;
    pDoc->InitNewOperation(pOperation);
    // The new operation runs last although it stands in the middle: position and execution order
    // are separate.
    pOperation->m_nExecutionOrder = ++m_nMaxExecOrder;
    // The display order is not set here; RebuildRows assigns it to this operation and to those it
    // pushed down.
    m_operations.insert(m_operations.begin() + nIndex, pOperation);
    m_heldOperations.insert(pOperation);
    RebuildRows();
    pDoc->SetModifiedFlag(TRUE);
    return true;
}

// Whole rows: selected as rows, or cells across every column (the row headers' selection).
bool CTableView::IsWholeRowRange(const CGridRange& range) const
{
    // A cell range may start in column 1 or in the header column 0 and must reach the last column.
    return range.IsRows() || (range.IsCells() && range.left <= 1 && range.right >= GetColCount());
}

bool CTableView::IsWholeRowSelection()
{
    for (const CGridRange& range : GetSelectedRanges())
        if (IsWholeRowRange(range))
            return true;
    return false;
}

bool CTableView::IsRowInWholeRowSelection(ROWCOL nRow)
{
    // Ranges of single cells are passed over, so a row counts only when it was selected in full.
    for (const CGridRange& range : GetSelectedRanges())
        if (IsWholeRowRange(range) && nRow >= range.top && nRow <= range.bottom)
            return true;
    return false;
}

// Takes the block out of the three parallel lists but leaves the grid's rows and the later tops as
// they were, so the caller has to run RebuildRows afterwards. Other blocks can be removed before
// that if it goes from the bottom up.
void CTableView::RemoveBlock(int nIndex, bool bDeleteHeld)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_operations.size())
        return;
    COperationBase* pOperation = m_operations[static_cast<size_t>(nIndex)];
    m_operations.erase(m_operations.begin() + nIndex);
    m_blockTops.erase(m_blockTops.begin() + nIndex);
    m_blockIds.erase(m_blockIds.begin() + nIndex);
    // The entry in the held set goes in either case. The object is deleted just when the view held
    // it and the caller asks for it; one of the document's is left for the document.
    if (m_heldOperations.erase(pOperation) != 0 && bDeleteHeld)
        delete pOperation;
}

bool CTableView::DeleteOperations()
{
    if (CMiscUtils::MessageBoxText(this, LoadTablesString(IDS_TABLE_DELETE_CONFIRM),
                                   MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        return false;
    CMapwrightDoc* pDoc = Doc();
    // A set, because several selected rows or ranges can hit the same block, and its order allows
    // walking the blocks backwards.
    std::set<int> blocks;
    for (const CGridRange& range : GetSelectedRanges()) {
        // A selection of the whole table is taken as rows 1 to the end without reading its own
        // limits. Other ranges are cut to the existing rows.
        const ROWCOL nTop = range.IsTable() ? 1 : range.top;
        const ROWCOL nBottom = range.IsTable() ? GetRowCount() : std::min(range.bottom, GetRowCount());
        for (ROWCOL r = std::max<ROWCOL>(nTop, 1); r <= nBottom; ++r)
            if (const int nIndex = BlockIndexOfRow(r); nIndex >= 0)
                blocks.insert(nIndex);
    }
    // Happens when just the new row or the column header is selected.
    if (blocks.empty())
        return false;
    // The ranges refer to rows that are about to go.
    ClearSelection();
    // From the bottom, so the indexes of the blocks still to go stay.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        COperationBase* pOperation = m_operations[static_cast<size_t>(*it)];
        // Copied now, as the notice needs it after the operation has been deleted.
        const CString strId = pOperation->GetUniqueIdentifier();
        if (m_heldOperations.count(pOperation) == 0 && pDoc != nullptr) {
            // Both the search and the view's removal come before the document deletes the object,
            // so the view's lists hold no pointer to it at that moment.
            const int nDocIndex = pDoc->FindOperationIndex(pOperation);
            RemoveBlock(*it, false);
            if (nDocIndex >= 0 && pDoc->DeleteOperationAt(nDocIndex))
                NotifyOperationChange(0, NOTICE_REMOVED, strId);
        } else {
            RemoveBlock(*it, true);
        }
    }
    RebuildRows();
    RecomputeMaxExecOrder();
    return true;
}

// Swaps the pointer in place, so the block keeps its position and its rows. The old object is not
// deleted, and the new one is not entered as held: the caller does both where they apply.
void CTableView::ReplaceOperation(COperationBase* pOld, COperationBase* pNew)
{
    for (COperationBase*& pOperation : m_operations)
        if (pOperation == pOld)
            pOperation = pNew;
    m_heldOperations.erase(pOld);
}

// Empties one cell, with a different effect by column. For the source, destination and operation
// columns the operation itself changes, and the rows are rebuilt when that succeeds.
void CTableView::ClearCell(ROWCOL nRow, ROWCOL nCol)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    if (pOperation == nullptr || pDoc == nullptr)
        return;
    const CString strId = pOperation->GetUniqueIdentifier();
    // True for an operation the document owns and has in its list; the other views are told about
    // such operations.
    const bool bMapped = m_heldOperations.count(pOperation) == 0 && pDoc->FindOperationIndex(pOperation) >= 0;
    switch (nCol) {
    case TABLE_COL_ORDER:
    case TABLE_COL_COMMENT:
        // Only while the cell is edited: the Delete key's work, on the whole text.
        if (IsActiveCurrentCell() && IsCurrentCell(nRow, nCol))
            SetEditText(CString());
        break;
    case TABLE_COL_SOURCE: {
        // The full identifier is read from the tooltip attribute because the visible text may be
        // shortened.
        const CString strSource = ComposeStyleRowCol(nRow, nCol).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT);
        if (strSource.IsEmpty() || !pDoc->RemoveSourcePath(strSource, pOperation))
            break;
        if (bMapped)
            NotifyOperationChange(0, NOTICE_CHANGED, strId);
        RebuildRows();
        break;
    }
    case TABLE_COL_DEST: {
        if (strId.IsEmpty())
            break;
        // The copy is made before the user is asked; if the answer is no, the smart pointer frees
        // it and the table stays as it was.
        std::unique_ptr<COperationBase> pCopy(CMapwrightDoc::ConvertOperation(pOperation, &typeid(COperationBase)));
        if (!pCopy || !pDoc->ConfirmLoseCustomCode(strId))
            break;
        pCopy->m_destination.Empty();
        pCopy->m_strComment.Empty();
        // Ownership passes from the smart pointer to the view: the copy takes the old operation's
        // place and is entered as held, since the document does not have it.
        COperationBase* pNew = pCopy.release();
        ReplaceOperation(pOperation, pNew);
        m_heldOperations.insert(pNew);
        // An operation in the document's list is removed through the document, and the other views
        // are told. One that is not in the list is deleted directly. In both cases the view
        // already points to the copy.
        if (bMapped) {
            if (pDoc->DeleteOperationAt(pDoc->FindOperationIndex(pOperation)))
                NotifyOperationChange(0, NOTICE_REMOVED, strId);
        } else {
            delete pOperation;
        }
        RebuildRows();
        break;
    }
    case TABLE_COL_OPERATION: {
        // Clearing the type needs an id, a type to clear and an operation in the document's list.
        // The question to the user comes last, so it is not asked in vain.
        if (strId.IsEmpty() || typeid(*pOperation) == typeid(COperationBase) || !bMapped ||
            !pDoc->ConfirmLoseCustomCode(strId))
            break;
        bool bOpenCode = false;
        if (!pDoc->ChangeOperationType(strId, &typeid(COperationBase), bOpenCode))
            break;
        // The new object is fetched by the id, and the old pointer serves just for comparison,
        // without being followed.
        ReplaceOperation(pOperation, pDoc->GetOperationByDest(strId)); // the old one is gone
        NotifyOperationChange(0, NOTICE_REMOVED, strId);
        NotifyOperationChange(0, NOTICE_ADDED, strId);
        RebuildRows();
        break;
    }
    default: break;
    }
}

// ---- execution order ----

bool CTableView::AdjustExecOrder(ROWCOL nRow, int nValue)
{
    COperationBase* pOwn = GetRowOperation(nRow);
    if (nValue < 0 || pOwn == nullptr)
        return false;
    // The own operation is left out, since its present order becomes free.
    int nMaxOther = 0;
    bool bTaken = false;
    for (const COperationBase* pOperation : m_operations) {
        if (pOperation == pOwn)
            continue;
        nMaxOther = std::max(nMaxOther, pOperation->m_nExecutionOrder);
        bTaken = bTaken || pOperation->m_nExecutionOrder == nValue;
    }
    // At most one past the highest of the others: with 1, 2 and 3 a 4 is accepted and a 5 refused.
    if (nValue > nMaxOther + 1)
        return false;
    // A free number needs no shift, even if higher ones exist.
    if (bTaken) {
        const BOOL bLock = IsLockReadOnly();
        SetLockReadOnly(FALSE);
        for (size_t i = 0; i < m_operations.size(); ++i) {
            COperationBase* pOperation = m_operations[i];
            // Orders below the value stay, and so do unset ones, as -1 is below any accepted
            // value.
            if (pOperation == pOwn || pOperation->m_nExecutionOrder < nValue)
                continue;
            ++pOperation->m_nExecutionOrder;
            CString strOrder;
            strOrder.Format("%d", pOperation->m_nExecutionOrder);
            SetValueRange(CGridRange(m_blockTops[i], TABLE_COL_ORDER), strOrder);
            const CString strId = pOperation->GetUniqueIdentifier();
            if (!strId.IsEmpty())
                NotifyOperationChange(0, NOTICE_CHANGED, strId);
        }
        SetLockReadOnly(bLock);
        // The shift can raise the highest order, and the next new operation must go above it.
        RecomputeMaxExecOrder();
    }
    return true;
}

// ---- editing ----

BOOL CTableView::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    // Checked before anything is converted, so a locked cell cannot change the operation's type.
    if (IsCellProtected(nRow, nCol))
        return FALSE;
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    if (nCol == TABLE_COL_COMMENT && pOperation != nullptr && pDoc != nullptr &&
        typeid(*pOperation) == typeid(COperationBase)) {
        const CString strId = pOperation->GetUniqueIdentifier();
        const int nDocIndex = pDoc->FindOperationIndex(pOperation);
        // An operation without an id or not in the document's list stays untyped and is edited as
        // it is.
        if (!strId.IsEmpty() && nDocIndex >= 0) {
            // A comment makes an untyped operation with a destination a custom one.
            COperationBase* pCustom = CMapwrightDoc::ConvertOperation(pOperation, &typeid(COperationCustom));
            if (pCustom != nullptr) {
                // The view switches to the new object before the document deletes the old one. The
                // new object is not held, because AddOperation hands it to the document.
                ReplaceOperation(pOperation, pCustom);
                if (pDoc->DeleteOperationAt(nDocIndex))
                    NotifyOperationChange(0, NOTICE_REMOVED, strId);
                pDoc->AddOperation(pCustom);
                NotifyOperationChange(0, NOTICE_ADDED, strId);
                // Shows the new type label and its button before the editing begins.
                FillRow(nRow);
            }
        }
    }
    return ZTGridView::OnStartEditing(nRow, nCol);
}

BOOL CTableView::OnValidateCell(ROWCOL nRow, ROWCOL nCol)
{
    // Other columns, and this one with the preference off, get the grid's ordinary check. In that
    // case orders are not shifted and two operations can share one.
    if (nCol != TABLE_COL_ORDER || !TablesPreference("AutoAdjustExecOrder"))
        return ZTGridView::OnValidateCell(nRow, nCol);
    COperationBase* pOperation = GetRowOperation(nRow);
    CString strText;
    if (pOperation == nullptr || !GetEditText(strText))
        return TRUE;
    // Both blank text and "-1" give -1 here. The text tells them apart: blank passes, while "-1"
    // goes on to AdjustExecOrder, which refuses negative values.
    const int nValue = ExecOrderFromText(strText);
    // An emptied cell unsets the order; it takes no place among the others.
    if (nValue == -1 && strText.Trim().IsEmpty())
        return TRUE;
    // An unchanged number must not be looked up among the others, or it could shift operations
    // that share it.
    if (nValue == pOperation->m_nExecutionOrder)
        return TRUE;
    // The others are shifted during the check, before this operation gets its value in
    // StoreCellValue.
    return AdjustExecOrder(nRow, nValue) ? TRUE : FALSE;
}

// Carries the text of an order or comment cell into the operation; other columns are ignored. It
// reads the grid's stored value, so an edit must have ended or the cell must have been written
// before the call, as ReplaceInComment does.
void CTableView::StoreCellValue(ROWCOL nRow, ROWCOL nCol)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    if (pOperation == nullptr || pDoc == nullptr)
        return;
    const CString strId = pOperation->GetUniqueIdentifier();
    const CString strValue = GetValueRowCol(nRow, nCol);
    if (nCol == TABLE_COL_ORDER) {
        const int nValue = ExecOrderFromText(strValue);
        if (nValue == pOperation->m_nExecutionOrder)
            return;
        pOperation->m_nExecutionOrder = nValue;
        // The highest order can just rise here. A lowered one leaves it as it is until the next
        // recomputation.
        m_nMaxExecOrder = std::max(m_nMaxExecOrder, nValue);
        if (!strId.IsEmpty())
            NotifyOperationChange(0, NOTICE_CHANGED, strId);
        // Shows the number as it was understood: after "12x" the cell reads 12.
        FillRow(nRow);
    } else if (nCol == TABLE_COL_COMMENT) {
        if (strValue == pOperation->m_strComment)
            return;
        pOperation->m_strComment = strValue;
        if (!strId.IsEmpty() && pDoc->IsDestMapped(strId))
            NotifyOperationChange(0, NOTICE_CHANGED, strId);
        // Needed in addition to the notice, which is not sent for an operation whose destination
        // is not mapped.
        pDoc->SetModifiedFlag(TRUE);
        FillRow(nRow);
    }
}

BOOL CTableView::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    // The base class checks the text and puts it into the cell first. If it refuses, the operation
    // keeps its value.
    if (!ZTGridView::OnEndEditing(nRow, nCol))
        return FALSE;
    StoreCellValue(nRow, nCol);
    return TRUE;
}

void CTableView::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGridView::OnMovedCurrentCell(nRow, nCol);
    // Moves made by RebuildRows when it puts the current cell back must not start an operation.
    if (m_bRebuilding || nRow != GetNewRow())
        return;
    // Entering the new row starts a further operation there.
    if (GetValueRowCol(nRow, 0).Left(4).CompareNoCase("#BMP") == 0)
        StartNewOperation();
}

// ---- sorting and moving rows ----

void CTableView::SortByColumn(ROWCOL nCol)
{
    if (nCol < 1 || nCol > TABLE_COL_COUNT)
        return;
    // Descending needs the same column as last time and the alternate flag set; another column
    // starts ascending.
    const bool bAscending = !(nCol == m_nLastSortedCol && m_bSortAlternate);
    m_nLastSortedCol = nCol;
    // A pending edit belongs to the row it was typed in, so it is stored before the operations
    // change places.
    EndEditing();
    SortOperations(m_operations, nCol, bAscending);
    // Set here so that the document's list can be sorted to match below. Held operations are
    // numbered too, which leaves gaps among the document's own numbers.
    for (size_t i = 0; i < m_operations.size(); ++i)
        m_operations[i]->m_nDisplayOrder = static_cast<int>(i) + 1;
    if (CMapwrightDoc* pDoc = Doc(); pDoc != nullptr) {
        pDoc->GetOperations().SortByDisplayOrder();
        if (!m_operations.empty())
            pDoc->SetModifiedFlag(TRUE);
    }
    RebuildRows();
    SetSortState(nCol, bAscending);
    m_bSortAlternate = !m_bSortAlternate;
}

void CTableView::MarkSelectedRows()
{
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    // Marks of an earlier drag are wiped first, or those rows would move along with the new ones.
    for (ROWCOL r = 1; r <= GetRowCount(); ++r)
        SetStyleRange(CGridRange(r, 0), CGridStyle().SetUserAttribute(TABLE_UA_DRAGMARK, 0L));
    for (const CGridRange& range : GetSelectedRanges()) {
        if (!IsWholeRowRange(range))
            continue;
        for (ROWCOL r = std::max<ROWCOL>(range.top, 1); r <= std::min(range.bottom, GetRowCount()); ++r)
            SetStyleRange(CGridRange(r, 0), CGridStyle().SetUserAttribute(TABLE_UA_DRAGMARK, 1L));
    }
    SetLockReadOnly(bLock);
}

bool CTableView::IsRowMarked(ROWCOL nRow)
{
    // The mark is stored as a number but read back as text.
    return ComposeStyleRowCol(nRow, 0).GetUserAttribute(TABLE_UA_DRAGMARK) == "1";
}

// Just the first row of a block accepts a drop, so no block is split. With tops 1, 3, 4 and the
// new row 5, rows 1, 3 and 4 qualify and 2 and 5 do not.
bool CTableView::CanDropAt(ROWCOL nTarget) const
{
    return nTarget >= 1 && nTarget < GetNewRow() && GetBlockTop(nTarget) == nTarget;
}

bool CTableView::DropRowsAt(ROWCOL nTarget)
{
    if (!CanDropAt(nTarget))
        return false;
    const int nTargetIndex = BlockIndexOfRow(nTarget);
    std::vector<COperationBase*> moved;
    std::vector<COperationBase*> rest;
    // The mark on the first row of a block decides for the whole block. The order within the moved
    // and the remaining blocks is kept.
    for (size_t i = 0; i < m_operations.size(); ++i)
        (IsRowMarked(m_blockTops[i]) ? moved : rest).push_back(m_operations[i]);
    if (moved.empty())
        return false;
    // The target block keeps its place if it was marked itself: the moved
    // rows go before the first unmarked block from the target down.
    size_t nInsert = rest.size();
    // Blocks A, B, C, D with A and C marked and dropped on C: B and D remain, C is not among them,
    // so D at place 1 is the insertion point and the result is B, A, C, D. If nothing unmarked
    // follows the target, the moved blocks go to the end.
    for (size_t i = static_cast<size_t>(nTargetIndex); i < m_operations.size(); ++i) {
        const auto it = std::find(rest.begin(), rest.end(), m_operations[i]);
        if (it != rest.end()) {
            nInsert = static_cast<size_t>(it - rest.begin());
            break;
        }
    }
    std::vector<COperationBase*> order(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(nInsert));
    order.insert(order.end(), moved.begin(), moved.end());
    order.insert(order.end(), rest.begin() + static_cast<std::ptrdiff_t>(nInsert), rest.end());
    // Compared before the assignment; a drop that changes nothing leaves the document unmodified
    // and returns false.
    const bool bChanged = order != m_operations;
    m_operations = order;
    ClearSelection();
    // Must come before the document's sort below, because it is here that the operations get their
    // new display orders.
    RebuildRows();
    if (bChanged)
        if (CMapwrightDoc* pDoc = Doc(); pDoc != nullptr) {
            pDoc->GetOperations().SortByDisplayOrder();
            pDoc->SetModifiedFlag(TRUE);
        }
    return bChanged;
}

// ---- for the document and the dialogs ----

void CTableView::RemoveIncompleteRows()
{
    CMapwrightDoc* pDoc = Doc();
    bool bSeen = false;
    // From the bottom up, so that removing a block does not shift those still to be visited.
    for (int i = static_cast<int>(m_operations.size()) - 1; i >= 0; --i) {
        COperationBase* pOperation = m_operations[static_cast<size_t>(i)];
        if (typeid(*pOperation) != typeid(COperationBase))
            continue;
        bSeen = true;
        // An untyped operation that has an id stays.
        if (!pOperation->GetUniqueIdentifier().IsEmpty())
            continue;
        // The owner decides how it is deleted: the view for a held operation, otherwise the
        // document.
        if (m_heldOperations.count(pOperation) != 0) {
            RemoveBlock(i, true);
        } else {
            // Handed to the document's list before: the document deletes it.
            RemoveBlock(i, false);
            if (pDoc != nullptr)
                pDoc->DeleteOperationAt(pDoc->FindOperationIndex(pOperation));
        }
    }
    if (!bSeen)
        return;
    RebuildRows();
    RecomputeMaxExecOrder();
    if (pDoc != nullptr)
        pDoc->OutputLine(LoadTablesString(IDS_TABLE_INCOMPLETE_REMOVED));
}

// Hands the operations without an id to the document's list. The objects stay in m_operations as
// well, so the rows need no change.
void CTableView::CollectUnmappedOperations()
{
    CMapwrightDoc* pDoc = Doc();
    if (pDoc == nullptr)
        return;
    for (COperationBase* pOperation : m_operations) {
        // The search in the document's list keeps a second call from adding the same object again.
        if (!pOperation->GetUniqueIdentifier().IsEmpty() || pDoc->FindOperationIndex(pOperation) >= 0)
            continue;
        // The document's list owns it from now on.
        pDoc->GetOperations().Add(pOperation);
        // Without this both the view and the document would delete the object.
        m_heldOperations.erase(pOperation);
    }
}

// Tells whether the table has untyped operations. Without bReport the first one settles it; with
// it the loop runs on and writes a line for each of them.
bool CTableView::ReportUnknownOperations(bool bReport)
{
    CMapwrightDoc* pDoc = Doc();
    bool bFound = false;
    for (const COperationBase* pOperation : m_operations) {
        if (typeid(*pOperation) != typeid(COperationBase))
            continue;
        bFound = true;
        if (!bReport)
            break;
        if (pDoc != nullptr) {
            CString strLine;
            // The resource text serves as a format and must have exactly one place for an integer,
            // the block's number.
            strLine.Format(LoadTablesString(IDS_TABLE_UNTYPED_LINE).GetString(), pOperation->m_nDisplayOrder);
            pDoc->OutputLine(strLine);
        }
    }
    return bFound;
}

// Applies the new names to the sources of operations without an id and skips the rest.
void CTableView::RenameVariables(const CMapStringToString& newNames)
{
    for (size_t i = 0; i < m_operations.size(); ++i) {
        COperationBase* pOperation = m_operations[i];
        if (!pOperation->GetUniqueIdentifier().IsEmpty())
            continue;
        bool bChanged = false;
        for (INT_PTR s = 0; s < pOperation->m_sources.GetSize(); ++s) {
            COperationBase::BOAttrPath& source = pOperation->m_sources[s];
            const CString strVar = source.GetBOVarName();
            CString strNew;
            if (!newNames.Lookup(strVar, strNew))
                continue;
            // Replaces the variable name at the start of the path and keeps what follows: if Order
            // becomes Purchase, "Order.Id" turns into "Purchase.Id".
            source.m_strPath = strNew + source.m_strPath.Mid(strVar.GetLength());
            bChanged = true;
        }
        // The number of sources is unchanged, so refilling the block is enough.
        if (bChanged)
            FillRow(m_blockTops[i]);
    }
}

void CTableView::NotifyOperationChange(int nKind, int nNumber, const CString& strId)
{
    // Indexed by nKind. The 0 marks a kind without a hint, for which nothing is sent.
    static const LPARAM kHints[] = {HINT_OPERATION, HINT_VARIABLE, 0, HINT_BREAKPOINT, HINT_DEBUGGER};
    CMapwrightDoc* pDoc = Doc();
    if (pDoc == nullptr || nKind < 0 || nKind > 4 || kHints[nKind] == 0)
        return;
    CMapHint hint(nNumber, strId);
    // The view names itself as the sender, so its own OnUpdate ignores the notice. The hint lives
    // on the stack and is valid just during this call.
    pDoc->UpdateViews(this, kHints[nKind], &hint);
    // An added or removed operation does not set the flag here.
    if (nKind == 0 && nNumber == NOTICE_CHANGED)
        pDoc->SetModifiedFlag(TRUE);
}

// Selects the source and destination cells whose full identifier equals strId, with regard to
// case, and scrolls to the first of them.
void CTableView::SelectAttribute(const CString& strId)
{
    if (strId.IsEmpty())
        return;
    ClearSelection();
    bool bFirst = true;
    for (ROWCOL r = 1; r < GetNewRow(); ++r) {
        for (ROWCOL nCol : {ROWCOL{TABLE_COL_SOURCE}, ROWCOL{TABLE_COL_DEST}}) {
            if (ComposeStyleRowCol(r, nCol).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT) != strId)
                continue;
            SelectRange(CGridRange(r, nCol));
            if (bFirst)
                ScrollCellInView(r, nCol);
            bFirst = false;
        }
    }
}

// Replaces the first or, with bAll, each occurrence in the comment of the row's block, and stores
// the result in the operation. Returns whether the text occurred, even if the replacement is equal
// to it.
bool CTableView::ReplaceInComment(ROWCOL nRow, const CString& strText, bool bMatchCase, const CString& strReplace,
                                  bool bAll)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    if (pOperation == nullptr)
        return false;
    CString strComment = pOperation->m_strComment;
    bool bReplaced = false;
    // The search goes on behind the inserted text, so a replacement that contains the wanted text
    // is not replaced again. Replacing "a" by "aa" in "a-a" gives "aa-a", goes on at 2, finds the
    // next at 3 and ends with "aa-aa".
    for (int nPos = FindInText(strComment, strText, bMatchCase, 0); nPos >= 0;
         nPos = FindInText(strComment, strText, bMatchCase, nPos + strReplace.GetLength())) {
        strComment = strComment.Left(nPos) + strReplace + strComment.Mid(nPos + strText.GetLength());
        bReplaced = true;
        if (!bAll)
            break;
    }
    if (!bReplaced)
        return false;
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    // StoreCellValue takes the comment from the cell, so it has to be written there first.
    SetValueRange(CGridRange(GetBlockTop(nRow), TABLE_COL_COMMENT), strComment);
    SetLockReadOnly(bLock);
    // Stored as when the user leaves the cell.
    StoreCellValue(GetBlockTop(nRow), TABLE_COL_COMMENT);
    return true;
}

bool CTableView::FindText(const CString& strText, bool bMatchCase)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // The current block is searched too; without a current cell the search starts at the top.
    ROWCOL nStart = GetCurrentCell(nRow, nCol) ? GetBlockTop(nRow) : 1;
    m_bFound = false;
    for (size_t i = 0; i < m_operations.size(); ++i) {
        // Blocks above the start are skipped, and the search does not begin again at the top.
        if (m_blockTops[i] < nStart)
            continue;
        if (FindInText(m_operations[i]->m_strComment, strText, bMatchCase, 0) >= 0) {
            SetCurrentCell(m_blockTops[i], TABLE_COL_COMMENT);
            m_bFound = true;
            break;
        }
    }
    return m_bFound;
}

bool CTableView::ReplaceText(const CString& strText, bool bMatchCase, const CString& strReplace)
{
    // A table with one operation has its row and the new row: searched too.
    if (m_operations.empty())
        return false;
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!GetCurrentCell(nRow, nCol))
        nRow = 1;
    nRow = GetBlockTop(nRow);
    // From the new row there is no operation to start with, so nothing is replaced.
    if (GetRowOperation(nRow) == nullptr)
        return false;
    SetCurrentCell(nRow, TABLE_COL_COMMENT);
    m_bFound = true;
    // Replaces one occurrence at most. A further call finds the next one in the same comment
    // before it moves on.
    if (ReplaceInComment(nRow, strText, bMatchCase, strReplace, false))
        return true;
    // Not in this row: on downwards.
    for (size_t i = 0; i < m_operations.size(); ++i) {
        if (m_blockTops[i] <= nRow)
            continue;
        if (ReplaceInComment(m_blockTops[i], strText, bMatchCase, strReplace, false)) {
            SetCurrentCell(m_blockTops[i], TABLE_COL_COMMENT);
            return true;
        }
    }
    m_bFound = false;
    return false;
}

bool CTableView::ReplaceAll(const CString& strText, bool bMatchCase, const CString& strReplace)
{
    if (m_operations.empty())
        return false;
    EndEditing();
    SetCurrentCell(1, TABLE_COL_COMMENT);
    m_bFound = false;
    // A copy, so the loop stays valid even if storing a comment leads to a rebuild of the block
    // tops.
    const std::vector<ROWCOL> tops = m_blockTops;
    // The call stands before the old result in the condition. The other way round, the first
    // success would keep the remaining comments from being searched.
    for (ROWCOL nTop : tops)
        m_bFound = ReplaceInComment(nTop, strText, bMatchCase, strReplace, true) || m_bFound;
    // True also when nothing was found; m_bFound holds that answer.
    return true;
}

bool CTableView::FindNextInTable(const CString& strFind, bool bMatchCase)
{
    // FindText starts at the current block: past the comment found last.
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // Steps on only from a comment the last search found and the user has not left. Otherwise the
    // current block has not been searched yet and must be included.
    if (m_bFound && GetCurrentCell(nRow, nCol) && nCol == TABLE_COL_COMMENT && GetRowOperation(nRow) != nullptr) {
        const ROWCOL nNext = GetBlockBottom(nRow) + 1;
        // After the last block the search ends without moving the current cell. With the flag
        // reset, a further call searches the current block again.
        if (GetRowOperation(nNext) == nullptr) {
            m_bFound = false;
            return false;
        }
        SetCurrentCell(nNext, TABLE_COL_COMMENT);
    }
    return FindText(strFind, bMatchCase);
}

bool CTableView::ReplaceInTable(const CString& strFind, const CString& strReplace, bool bMatchCase)
{
    return ReplaceText(strFind, bMatchCase, strReplace);
}

// Counts the comments that changed, not the occurrences: three replacements in one comment count
// as 1, and a replacement equal to the old text counts as 0.
int CTableView::ReplaceAllInTable(const CString& strFind, const CString& strReplace, bool bMatchCase)
{
    std::vector<CString> before;
    before.reserve(m_operations.size());
    for (const COperationBase* pOperation : m_operations)
        before.push_back(pOperation->m_strComment);
    ReplaceAll(strFind, bMatchCase, strReplace);
    int nChanged = 0;
    for (size_t i = 0; i < m_operations.size() && i < before.size(); ++i)
        nChanged += m_operations[i]->m_strComment != before[i] ? 1 : 0;
    return nChanged;
}

bool CTableView::EditOperationAt(ROWCOL nRow, ROWCOL nCol)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    if (pOperation == nullptr || pDoc == nullptr || nCol != TABLE_COL_OPERATION)
        return false;
    const CString strId = pOperation->GetUniqueIdentifier();
    // The dialog works by destination, so an operation without an id or not mapped cannot be
    // edited this way.
    if (strId.IsEmpty() || !pDoc->IsDestMapped(strId))
        return false;
    bool bOpenCode = false;
    if (!pDoc->EditOperationDialog(strId, bOpenCode))
        return false;
    FillRow(nRow);
    NotifyOperationChange(0, NOTICE_CHANGED, strId);
    if (bOpenCode)
        pDoc->OpenOperationCode(strId);
    return true;
}

// ---- the document's notices ----

void CTableView::AddDocumentOperation(const CString& strId)
{
    CMapwrightDoc* pDoc = Doc();
    COperationBase* pOperation = pDoc != nullptr ? pDoc->GetOperationByDest(strId) : nullptr;
    // An operation already in the table is not inserted twice.
    if (pOperation == nullptr || std::find(m_operations.begin(), m_operations.end(), pOperation) != m_operations.end())
        return;
    // Display orders count from 1, places from 0: order 3 goes to place 2. An order below 1 is
    // taken as 1, and one past the end appends.
    const size_t nIndex =
        std::min(m_operations.size(), static_cast<size_t>(std::max(1, pOperation->m_nDisplayOrder)) - 1);
    m_operations.insert(m_operations.begin() + static_cast<std::ptrdiff_t>(nIndex), pOperation);
    RebuildRows();
    RecomputeMaxExecOrder();
}

void CTableView::RefreshOperation(const CString& strId)
{
    CMapwrightDoc* pDoc = Doc();
    const int nIndex = FindBlockById(strId);
    if (nIndex < 0 || pDoc == nullptr)
        return;
    // The document may hold a new object for the destination by now.
    if (COperationBase* pCurrent = pDoc->GetOperationByDest(strId); pCurrent != nullptr)
        m_operations[static_cast<size_t>(nIndex)] = pCurrent;
    // The number of sources may differ now, so filling the old rows would not be enough.
    RebuildRows();
    RecomputeMaxExecOrder();
}

void CTableView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Leaves out the view's own notices, hints outside the range and calls before the grid exists.
    if (pSender == this || lHint < HINT_MAP_LOADED || lHint > HINT_BREAKPOINT || GetGridWidget() == nullptr)
        return;
    const auto* pMapHint = dynamic_cast<const CMapHint*>(pHint);
    switch (lHint) {
    case HINT_MAP_LOADED:
        // Another map: what the view held belonged to the one before.
        DropHeldOperations();
        Populate();
        break;
    // Held operations survive this one, since Populate merges them in again.
    case HINT_VARIABLE_TYPES: Populate(); break;
    case HINT_COMMIT_EDITS: EndEditing(); break;
    // Ends without any data row, not even the new row, which returns when a map is loaded.
    case HINT_MAP_CLOSING:
        DropHeldOperations();
        if (GetRowCount() > 0)
            RemoveRows(1, GetRowCount());
        m_nMaxExecOrder = 0;
        break;
    case HINT_OPERATION:
        if (pMapHint == nullptr)
            break;
        if (pMapHint->m_nNumber == NOTICE_ADDED) {
            AddDocumentOperation(pMapHint->m_strText);
        } else if (pMapHint->m_nNumber == NOTICE_REMOVED) {
            // The document deleted the operation: its rows go, the object is not touched.
            const int nIndex = FindBlockById(pMapHint->m_strText);
            // A held operation is not the one the document deleted, so it stays. The stored
            // pointer is compared here but not followed.
            if (nIndex >= 0 && m_heldOperations.count(m_operations[static_cast<size_t>(nIndex)]) == 0) {
                RemoveBlock(nIndex, false);
                RebuildRows();
                RecomputeMaxExecOrder();
            }
        } else if (pMapHint->m_nNumber == NOTICE_CHANGED) {
            RefreshOperation(pMapHint->m_strText);
        }
        break;
    case HINT_BREAKPOINT:
        if (pMapHint != nullptr)
            if (const int nIndex = FindBlockById(pMapHint->m_strText); nIndex >= 0)
                FillRow(BlockTopOf(nIndex));
        break;
    default: break;
    }
}

void CTableView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CMapwrightDoc* pDoc = Doc();
    // Set before the base class begins to print. Without an open map the header is empty.
    SetPrintHeaderText(pDoc != nullptr && pDoc->IsMapOpen() ? pDoc->GetMapName() : CString());
    ZTGridView::OnBeginPrinting(pDC, pInfo);
}

// ---- mouse ----

BOOL CTableView::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // The base class goes first, so the selection it makes for the single row does not replace the
    // one for the block.
    const BOOL bResult = ZTGridView::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
    // A click on a row header of a block selects the whole block.
    if (nCol == 0 && nRow >= 1 && GetRowOperation(nRow) != nullptr && GetBlockBottom(nRow) > GetBlockTop(nRow))
        SelectRange(CGridRange().SetRows(GetBlockTop(nRow), GetBlockBottom(nRow)));
    return bResult;
}

BOOL CTableView::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // A press on a column header sorts by that column.
    if (nRow == 0 && nCol >= 1 && nCol <= TABLE_COL_COUNT) {
        SortByColumn(nCol);
        return TRUE;
    }
    return ZTGridView::OnClickedButtonRowCol(nRow, nCol);
}

BOOL CTableView::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nRow == 0 || nCol == 0)
        return ZTGridView::OnLButtonDblClkRowCol(nRow, nCol, nFlags, pt);
    // Posted rather than called, so the editing starts after the mouse message has been handled.
    // The row travels in the low word and the column in the high word.
    if (nCol == TABLE_COL_OPERATION)
        PostMessage(UWM_TABLE_EDIT_OPERATION, MAKELONG(nRow, nCol), 0);
    return TRUE;
}

BOOL CTableView::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // A double click beside the cells fits the columns to the window again.
    if (HitTest(pt, &nRow, &nCol) == GRID_HT_NOHIT)
        SetColumnWidths();
    return ZTGridView::DoLButtonDblClk(nFlags, pt);
}

BOOL CTableView::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    CMapwrightDoc* pDoc = Doc();
    COperationBase* pOperation = GetRowOperation(nRow);
    // The operation column has its own menu, which the document shows; the table's menu is for the
    // other cells.
    if (nCol == TABLE_COL_OPERATION && nRow >= 1 && pOperation != nullptr && pDoc != nullptr) {
        CPoint screen = pt;
        ClientToScreen(&screen);
        pDoc->TrackOperationMenu(pOperation->GetUniqueIdentifier(), screen);
        return TRUE;
    }
    if (nRow >= 1) {
        CMenu menu;
        bool bLoaded = false;
        if (HINSTANCE hModule = GetTablesResourceModule(); hModule != nullptr) {
            // The swap must still be in force while the menu is loaded.
            CResSwap swap(hModule);
            bLoaded = menu.LoadMenu(IDR_TABLE_MENU) != FALSE;
        }
        // Submenu 0 is for selected whole rows, submenu 1 for single cells.
        const bool bRows = nCol == 0 && IsWholeRowSelection();
        CMenu* pPopup = bLoaded ? menu.GetSubMenu(bRows ? 0 : 1) : nullptr;
        if (pPopup != nullptr) {
            // The entry is added just if the clicked operation is invalid or cannot be checked for
            // want of a document.
            if (bRows && pOperation != nullptr && (pDoc == nullptr || !pDoc->IsValidOperation(pOperation))) {
                pPopup->AppendMenu(MF_SEPARATOR);
                pPopup->AppendMenu(MF_STRING, ID_TABLE_REMOVE_INVALID, LoadTablesString(IDS_TABLE_REMOVE_INVALID));
            }
            ROWCOL nCurRow = 0;
            ROWCOL nCurCol = 0;
            // InsertOperation needs a current cell to know where to insert.
            if (!bRows && !GetCurrentCell(nCurRow, nCurCol))
                pPopup->EnableMenuItem(ID_TABLE_INSERT_OPERATION, MF_BYCOMMAND | MF_GRAYED);
            CPoint screen = pt;
            ClientToScreen(&screen);
            pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
            return TRUE;
        }
    }
    return ZTGridView::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

// ---- messages and commands ----

LRESULT CTableView::OnTableEditOperation(WPARAM wParam, LPARAM)
{
    // Unpacks what MAKELONG packed at the double click. The table may have changed since the
    // message was posted, so the row is looked up again.
    const ROWCOL nRow = LOWORD(wParam);
    const ROWCOL nCol = HIWORD(wParam);
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    if (nCol != TABLE_COL_OPERATION || pOperation == nullptr || pDoc == nullptr)
        return 0;
    const CString strId = pOperation->GetUniqueIdentifier();
    if (strId.IsEmpty())
        return 0;
    return pDoc->EditOperation(strId) ? 1 : 0;
}

LRESULT CTableView::OnTreeComboBitmap(WPARAM wParam, LPARAM)
{
    // A click on the picture of an operation cell leads to the same message as a double click,
    // with the row and column passed on as they came.
    if (HIWORD(wParam) == TABLE_COL_OPERATION)
        PostMessage(UWM_TABLE_EDIT_OPERATION, wParam, 0);
    return 0;
}

LRESULT CTableView::OnSelectAttributeMsg(WPARAM wParam, LPARAM)
{
    // The text is read when the message arrives, so the sender must keep it alive until then.
    const auto* pszId = reinterpret_cast<LPCTSTR>(wParam);
    if (pszId != nullptr)
        SelectAttribute(pszId);
    return 0;
}

// Refills the blocks in place, which updates colours, paths and fonts but adds or removes no rows.
// The copied tops keep the loop independent of changes to the list.
LRESULT CTableView::OnRefresh(WPARAM, LPARAM)
{
    for (ROWCOL nTop : std::vector<ROWCOL>(m_blockTops))
        FillRow(nTop);
    return 0;
}

void CTableView::OnInsertOperation()
{
    InsertOperation();
}

void CTableView::OnDeleteOperations()
{
    DeleteOperations();
}

void CTableView::OnEditClear()
{
    // With whole rows selected the command deletes the operations, after asking; otherwise it
    // empties the current cell.
    if (IsWholeRowSelection()) {
        DeleteOperations();
        return;
    }
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol))
        ClearCell(nRow, nCol);
}

void CTableView::OnToggleBreakpoint()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    CMapwrightDoc* pDoc = Doc();
    COperationBase* pOperation = GetCurrentCell(nRow, nCol) ? GetRowOperation(nRow) : nullptr;
    if (pOperation == nullptr || pDoc == nullptr)
        return;
    const CString strId = pOperation->GetUniqueIdentifier();
    if (strId.IsEmpty() || !pDoc->IsDestMapped(strId))
        return;
    // The notice carries 0 for a breakpoint set and 1 for one cleared, and is sent just if the
    // document made the change.
    if (!pDoc->IsBreakpointSet(strId)) {
        if (pDoc->SetBreakpoint(strId))
            pDoc->NotifyViews(CHANGE_BREAKPOINT, 0, strId);
    } else if (pDoc->ClearBreakpoint(strId)) {
        pDoc->NotifyViews(CHANGE_BREAKPOINT, 1, strId);
    }
}

void CTableView::OnUpdateInsertOperation(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    pCmdUI->Enable(GetCurrentCell(nRow, nCol));
}

void CTableView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    pCmdUI->Enable(IsWholeRowSelection() || GetCurrentCell(nRow, nCol));
}

void CTableView::OnUpdateEditCutPaste(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // Cutting and pasting apply to the two columns edited as plain text; the others are chosen
    // from lists or read-only.
    pCmdUI->Enable(GetCurrentCell(nRow, nCol) && nRow >= 1 && (nCol == TABLE_COL_ORDER || nCol == TABLE_COL_COMMENT));
}

void CTableView::OnUpdateToggleBreakpoint(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    CMapwrightDoc* pDoc = Doc();
    const COperationBase* pOperation = GetCurrentCell(nRow, nCol) ? GetRowOperation(nRow) : nullptr;
    bool bEnable = false;
    // An untyped operation cannot take a breakpoint, and neither can one without an id, one that
    // is not mapped or one whose destination has m_bTempVar set.
    if (pOperation != nullptr && pDoc != nullptr && typeid(*pOperation) != typeid(COperationBase)) {
        const CString strId = pOperation->GetUniqueIdentifier();
        bEnable = !strId.IsEmpty() && pDoc->IsDestMapped(strId) && !pOperation->m_destination.m_bTempVar;
    }
    pCmdUI->Enable(bEnable);
}

} // namespace mapwright
