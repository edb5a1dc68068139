// The test result grid: top rows for the map's destination variables with
// the stored results (or the types' definitions), the verb, attribute and
// container rows built on expansion, the operation cells, and the tree
// cell's breakpoint and debugger-stop markers.
#include <mapwrightui/ctestdestgrid.h>

#include <suitetreegrid/cgridcelleditctrls.h>
#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzbusobjdef.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>

#include <afx/ccmdui.h>
#include <afx/cmenu.h>
#include <afx/cview.h>
#include <gridkit/cgridcontrol.h>
#include <utils/busobj.h>
#include <utils/operation.h>

#include <gridkit/cgridunlock.h>
#include "mapwrightres.h"
#include "testgrids_p.h"

#include <algorithm>
#include <cstdlib>

namespace mapwright {
namespace {

using testgrids::kBlue;
using testgrids::kGrey;
constexpr COLORREF kDestGridDimText = RGB(128, 128, 128);
constexpr COLORREF kDestGridText = RGB(0, 0, 0);
constexpr UINT kDestSaveButton = 43075;
constexpr UINT kDestSetBreakpoint = 40020;
constexpr UINT kDestClearBreakpoint = 40021;
constexpr UINT kDestBreakpointBitmap = 269;
constexpr UINT kDestStopBitmap = 271;
constexpr UINT kDestBreakpointStopBitmap = 272;
constexpr UINT kDestOperationBitmap = 267;
constexpr int kDestDefaultFontHeight = 14;

// A grid font from a LOGFONT of the program's grid font helper: the face
// when it names one, the size in points (a positive height is the cell
// height, with the internal leading), weight and slant.
CGridFont DestGridFont(UINT nIDHeight)
{
    // A negative height is already the character height in pixels, so it is used as it stands. A
    // positive one is cut to four fifths to take off the leading: 20 becomes 16.
    LOGFONT lf;
    CMiscUtilsUi::InitGridLogFont(lf, nIDHeight, kDestDefaultFontHeight);
    const int nPixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 4 / 5;
    CGridFont font;
    if (lf.lfFaceName[0] != '\0')
        font.SetFaceName(lf.lfFaceName);
    // Pixels turn into points at 96 pixels and 72 points to the inch, and the added 48 rounds to
    // the nearest point. A height of -14 gives (14 * 72 + 48) / 96 = 11 points. The lower limit of
    // 1 covers a zero height.
    font.SetSize(std::max(1, (nPixels * 72 + 48) / 96));
    font.SetBold(lf.lfWeight >= FW_BOLD ? TRUE : FALSE);
    font.SetItalic(lf.lfItalic != 0 ? TRUE : FALSE);
    return font;
}

CMapwrightDoc* DestGridDoc()
{
    return CMapwrightDoc::GetDoc();
}

// Looks up a type's definition on the server. The result is null both for a type that TypeExists
// rejects, which is then not asked for, and for a failed lookup, so callers can't tell the two
// apart. The callers here read the definition and do not delete it.
srvlink2::CRZBusObjDef* DestDefinition(const CString& strType)
{
    if (!testgrids::TypeExists(strType))
        return nullptr;
    srvlink2::CRZBusObjDef* pDef = nullptr;
    if (!CMapwrightDoc::GetServer().GetBusObjDef(strType, pDef))
        return nullptr;
    return pDef;
}

} // namespace

// Each row carries a record set by SetRowInfo: its value (the full path of the variable or
// attribute), its type name, which GetRowPath returns, its parent row, level, container flag and
// data pointer. A null data pointer means the row stands for a definition, otherwise for a stored
// object, container or value. The tag is 0 on rows that can have children. Child rows exist just
// while their parent is expanded, so expanding builds them and collapsing removes them.
IMPLEMENT_DYNAMIC(CTestDestGrid, CZTGridWndPlus)

BEGIN_MESSAGE_MAP(CTestDestGrid, CZTGridWndPlus)
    ON_MESSAGE(testgrids::kFitColumns, OnFitColumns)
    ON_WM_SIZE()
    ON_COMMAND(kDestSetBreakpoint, OnSetBreakpoint)
    ON_COMMAND(kDestClearBreakpoint, OnClearBreakpoint)
    ON_COMMAND(testgrids::kSaveTestData, OnSaveTestData)
    ON_COMMAND(testgrids::kExpand, OnExpand)
    ON_COMMAND(testgrids::kCollapse, OnCollapse)
    ON_COMMAND(testgrids::kCopy, OnEditCopy)
    ON_UPDATE_COMMAND_UI(testgrids::kCopy, OnUpdateEditCopy)
END_MESSAGE_MAP()

CTestDestGrid::CTestDestGrid()
    : m_pResultView(nullptr),
      m_bShowsRunData(false),
      m_strNoValue(CMiscUtils::LoadResString(IDS_TEST_NO_VALUE))
{}

CTestDestGrid::~CTestDestGrid() = default;

// Must run once the grid window exists, as the view does right after Create, and before rows are
// filled: it sets the column count and registers the controls that row markers refer to by number.
void CTestDestGrid::OnGridInitialUpdate()
{
    CZTGridWndPlus::OnGridInitialUpdate();
    EnableUndo(FALSE);
    ChangeStandardStyle(CGridStyle()
                            .SetFont(DestGridFont(IDS_TEST_GRID_FONT_HEIGHT))
                            .SetVerticalAlignment(DT_VCENTER)
                            .SetHorizontalAlignment(DT_LEFT),
                        gridApplyNew);
    SetColCount(6);
    static const UINT kHeaders[] = {IDS_TEST_COL_NAME,      IDS_TEST_COL_TYPE,    IDS_TEST_COL_VALUE,
                                    IDS_TEST_COL_OPERATION, IDS_TEST_COL_SOURCES, IDS_TEST_COL_COMMENT};
    // The column headers: their own font (the kit keeps no header style).
    const CGridFont headerFont = DestGridFont(IDS_TEST_HEADER_FONT_HEIGHT);
    // Row 0 is the header row. The text array starts at 0 and the columns at 1, hence the nCol -
    // 1.
    for (ROWCOL nCol = 1; nCol <= 6; ++nCol)
        SetStyleRange(CGridRange(0, nCol), CGridStyle()
                                               .SetFont(headerFont)
                                               .SetVerticalAlignment(DT_VCENTER)
                                               .SetHorizontalAlignment(DT_LEFT)
                                               .SetValue(CMiscUtils::LoadResString(kHeaders[nCol - 1])));
    // The tree column gets no control here, because UpdateRowMarker picks one for each row from
    // its level and state.
    SetStyleRange(CGridRange().SetCols(1), CGridStyle().SetReadOnly(TRUE).SetInterior(kGrey));
    SetStyleRange(CGridRange().SetCols(2, 6),
                  CGridStyle().SetReadOnly(TRUE).SetInterior(kGrey).SetControl(GRID_IDS_CTRL_STATIC));
    // Starting widths, indexed by column with the hidden row header first. FitColumns later
    // divides the grid's real width instead.
    static const int kWidths[] = {0, 200, 80, 100, 100, 150, 100};
    for (ROWCOL nCol = 0; nCol <= 6; ++nCol)
        SetColWidth(nCol, nCol, kWidths[nCol]);
    HideCols(0, 0); // the row headers hold the row records only
    SetRowHeight(0, 0, 22);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    RegisterMarkerControls();
}

// Creates the marker controls, one of each kind for every tree level, because a control's indent
// is fixed when it is made. The number of a control is its kind's base plus the level, and
// UpdateRowMarker computes the same sum. The three bases must therefore lie at least m_nLevelLimit
// apart, or two controls would share a number.
void CTestDestGrid::RegisterMarkerControls()
{
    const auto nLimit = static_cast<size_t>(m_nLevelLimit);
    m_breakpointMarkers.assign(nLimit, nullptr);
    m_currentBreakpointMarkers.assign(nLimit, nullptr);
    m_currentMarkers.assign(nLimit, nullptr);
    for (int d = 0; d < m_nLevelLimit; ++d) {
        const auto nAt = static_cast<size_t>(d);
        // The indent grows by one step a level: at level 0 the bitmap has none, at level 3 it has
        // three steps.
        const int nIndent = d * m_nIndentStep;
        const auto nBreakpoint = static_cast<WORD>(DESTGRID_IDC_BREAKPOINT + d);
        const auto nBoth = static_cast<WORD>(DESTGRID_IDC_BREAKPOINT_STOP + d);
        const auto nStop = static_cast<WORD>(DESTGRID_IDC_STOP + d);
        m_breakpointMarkers[nAt] = new CBitmapIndentEdit(this, nBreakpoint, kDestBreakpointBitmap, nIndent);
        RegisterControl(nBreakpoint, m_breakpointMarkers[nAt]);
        m_currentBreakpointMarkers[nAt] = new CBitmapIndentEdit(this, nBoth, kDestBreakpointStopBitmap, nIndent);
        RegisterControl(nBoth, m_currentBreakpointMarkers[nAt]);
        m_currentMarkers[nAt] = new CBitmapIndentEdit(this, nStop, kDestStopBitmap, nIndent);
        RegisterControl(nStop, m_currentMarkers[nAt]);
    }
    // The operation cells are in a plain column, not in the tree, so one control without indent
    // serves all levels.
    RegisterControl(DESTGRID_IDC_OPERATION,
                    new CBitmapIndentEdit(this, DESTGRID_IDC_OPERATION, kDestOperationBitmap, 0));
}

void CTestDestGrid::SetStaticCell(ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    testgrids::SetStaticCell(*this, nRow, nCol, strText);
}

// The value cell of a business-object row: italic grey text on grey.
void CTestDestGrid::SetNoValueCell(ROWCOL nRow, const CString& strText)
{
    SetStyleRange(CGridRange(nRow, 3), CGridStyle()
                                           .SetVerticalAlignment(DT_VCENTER)
                                           .SetHorizontalAlignment(DT_LEFT)
                                           .SetControl(GRID_IDS_CTRL_STATIC)
                                           .SetReadOnly(TRUE)
                                           .SetInterior(kGrey)
                                           .SetFont(CGridFont().SetItalic(TRUE))
                                           .SetTextColor(kDestGridDimText)
                                           .SetValue(strText));
}

// Does nothing while the view, its window or its button is missing, so rows can be filled whatever
// the state of the view.
void CTestDestGrid::EnableSaveButton(BOOL bEnable)
{
    if (m_pResultView == nullptr || m_pResultView->GetSafeHwnd() == nullptr)
        return;
    if (CWnd* pButton = m_pResultView->GetDlgItem(kDestSaveButton))
        pButton->EnableWindow(bEnable);
}

// Rebuilds the whole grid: the top rows first, then one level of children below each. The return
// value is that of Populate alone. A failed expansion does not change it.
BOOL CTestDestGrid::Reload()
{
    // Each row's definition lookups check the console: asked once for the pass.
    const CZTHBXServer::CConsoleCheckScope consoleScope(CMapwrightDoc::GetServer());
    BOOL bResult = FALSE;
    {
        // The block ends the unlock before Redraw runs.
        CGridUnlock unlock(*this);
        bResult = Populate(FALSE, 0);
        ExpandTopRows();
    }
    Redraw();
    return bResult;
}

// Chooses what to build. Without bChildren it rebuilds the top rows and ignores nRow. With it, the
// row's data decides: none means the type's definition, otherwise the container flag tells a
// container from a single object. On the way it notes in m_bShowsRunData whether the row filled
// last had stored data, which HasResults reads.
BOOL CTestDestGrid::Populate(BOOL bChildren, ROWCOL nRow)
{
    if (!bChildren)
        return PopulateResultObjects();
    if (GetRowData(nRow) == nullptr) {
        m_bShowsRunData = false;
        return PopulateDefinition(nRow);
    }
    m_bShowsRunData = true;
    return IsRowContainer(nRow) ? PopulateBOContainer(nRow) : PopulateBOInst(nRow);
}

// Writes the record of a top row. The document must exist, which both callers check first.
void CTestDestGrid::FillTopRow(ROWCOL nRow, const CString& strVarName, const CString& strType)
{
    void* pResult = DestGridDoc()->GetTestResultBO(strVarName);
    EnableSaveButton(pResult != nullptr);
    testgrids::SetTreeCell(*this, nRow, strVarName);
    // A top row is its own parent at level 0, and RefreshRow recognises it by just that. The data
    // pointer is the stored result, or null when the variable has none.
    SetRowInfo(nRow, strVarName, strType, nRow, 0, FALSE, pResult);
    SetRowTag(nRow, 0);
    SetRowCollapsedButton(nRow);
}

// Replaces all rows by one top row for each variable shown. Without a document it returns before
// the old rows are dropped.
BOOL CTestDestGrid::PopulateResultObjects()
{
    CMapwrightDoc* pDoc = DestGridDoc();
    if (pDoc == nullptr)
        return FALSE;
    SetRowCount(0);
    CBusObjs& vars = pDoc->GetBusObjs();
    for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
        CBusObjBase* pVar = vars[i];
        if (!testgrids::IsShownVariable(pVar, typeid(CBusObjOut)))
            continue;
        // The row number comes from the grid and not from i, so variables left out make no gaps:
        // if variables 0 and 2 are shown, they get rows 1 and 2.
        const ROWCOL nRow = GetRowCount() + 1;
        SetRowCount(nRow);
        FillTopRow(nRow, pVar->m_strVarName, pVar->m_strBOType);
    }
    // The rows are completed in a second pass, when all records are in place. A row whose type is
    // unknown stays, with its name alone, as the result of RefreshTopRow is not used.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        RefreshTopRow(nRow);
    return TRUE;
}

// Expands each top row by one level and then fits the columns.
void CTestDestGrid::ExpandTopRows()
{
    // The row count is read again on every turn because ExpandRow inserts rows below. If row 1 has
    // two attributes, its verb and attribute rows become 2 to 4, the level test skips them, and
    // the next top row is met at 5.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        if (GetRowLevel(nRow) == 0)
            ExpandRow(nRow);
    FitColumns();
}

// Builds the children of a row. A row out of range or already expanded counts as done, and that
// test also keeps a second call from inserting the same children twice. TRUE does not mean that
// rows were added, since the result of Populate is not passed on.
BOOL CTestDestGrid::ExpandRow(ROWCOL nRow)
{
    if (nRow < 1 || nRow > GetRowCount() || IsRowExpanded(nRow))
        return TRUE;
    const CZTHBXServer::CConsoleCheckScope consoleScope(CMapwrightDoc::GetServer());
    {
        CGridUnlock unlock(*this);
        Populate(TRUE, nRow);
        // Inserted rows push the later ones down, so the stored parent row numbers are worked out
        // again. The marker comes after the insertion because it tells an expanded row by the
        // deeper row that follows it.
        RebuildParentRows();
        UpdateRowMarker(nRow);
    }
    Redraw();
    return TRUE;
}

// Removes the rows below instead of hiding them, so the next expansion reads the data afresh.
// Deeper levels that were open are closed with it.
BOOL CTestDestGrid::CollapseRow(ROWCOL nRow)
{
    if (!IsRowExpanded(nRow))
        return TRUE;
    // The descendants are the unbroken run of deeper rows after this one. With levels 0, 1, 2, 1,
    // 0 from row 1, collapsing row 1 removes rows 2 to 4 and stops at row 5.
    const int nLevel = GetRowLevel(nRow);
    ROWCOL nLast = nRow;
    for (ROWCOL nAt = nRow + 1; nAt <= GetRowCount() && GetRowLevel(nAt) > nLevel; ++nAt)
        nLast = nAt;
    {
        CGridUnlock unlock(*this);
        if (nLast > nRow)
            RemoveRows(nRow + 1, nLast);
        RebuildParentRows();
        UpdateRowMarker(nRow);
    }
    Redraw();
    return TRUE;
}

// n + 1 rows after the row (the verb row, then one per attribute); with no
// attribute the row becomes a leaf and nothing is inserted.
BOOL CTestDestGrid::InsertChildRows(ROWCOL nRow, int nCount)
{
    if (nCount <= 0) {
        SetRowLeafIndent(nRow);
        return TRUE;
    }
    // The indexes are -1 for the verb row and then those of the attributes, so two attributes give
    // three rows. RefreshRow runs for each new row and fills it by its index.
    testgrids::InsertChildRows(*this, nRow, testgrids::VerbAndAttrIndexes(nCount),
                               [this](ROWCOL nChild) { RefreshRow(nChild); });
    return TRUE;
}

// Relies on the row's data being a single object, as no check is made before the cast. Rows with
// the container flag must go to PopulateBOContainer. An exception from the object ends as FALSE.
BOOL CTestDestGrid::PopulateBOInst(ROWCOL nRow)
{
    try {
        auto* pObject = static_cast<BusinessObject*>(GetRowData(nRow));
        if (pObject == nullptr)
            return FALSE;
        return InsertChildRows(nRow, pObject->getAttrCount());
    } catch (...) {
        return FALSE;
    }
}

// A container has no verb of its own, so its children are just the entries listed by
// ContainerEntries. Each index becomes the child's attribute index, which RefreshRow passes to
// getObject.
BOOL CTestDestGrid::PopulateBOContainer(ROWCOL nRow)
{
    try {
        auto* pContainer = static_cast<BusObjContainer*>(GetRowData(nRow));
        if (pContainer == nullptr)
            return FALSE;
        const std::vector<int> entries = testgrids::ContainerEntries(*pContainer);
        // An empty container turns into a leaf, so its expand button goes.
        if (entries.empty()) {
            SetRowLeafIndent(nRow);
            return TRUE;
        }
        testgrids::InsertChildRows(*this, nRow, entries, [this](ROWCOL nChild) { RefreshRow(nChild); });
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Builds children from the type's definition, for a row without stored data.
BOOL CTestDestGrid::PopulateDefinition(ROWCOL nRow)
{
    // The connection is tested before the lookup, so a lost connection does not show up as the
    // message that the type has no definition.
    if (GetRowData(nRow) != nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return FALSE;
    const CString strType = GetRowPath(nRow);
    srvlink2::CRZBusObjDef* pDef = DestDefinition(strType);
    if (pDef == nullptr) {
        CMiscUtils::MessageBoxF(GetParent(), IDS_TEST_NO_DEFINITION, strType, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
    // A definition without an attribute array counts as having none, which makes the row a leaf.
    return InsertChildRows(nRow, pAttrs != nullptr ? static_cast<int>(pAttrs->GetSize()) : 0);
}

// Fills the columns beside the name of a top row. The value cell holds the "no value" text when
// nothing is stored and stays blank when there is a result. An unknown type gives FALSE and leaves
// the cells as they were. Child rows are not touched.
BOOL CTestDestGrid::RefreshTopRow(ROWCOL nRow)
{
    CGridUnlock unlock(*this);
    const CString strType = GetRowPath(nRow);
    if (!testgrids::TypeExists(strType))
        return FALSE;
    SetStaticCell(nRow, 2, strType);
    SetNoValueCell(nRow, GetRowData(nRow) == nullptr ? m_strNoValue : CString());
    UpdateRowMarker(nRow);
    RefreshOperationCells(nRow);
    return TRUE;
}

// Refreshes the row with this value, if it is in the grid. A path below a collapsed row has no row
// yet and gives FALSE; nothing is lost, since its row picks up the current marker and operation
// when it is built.
BOOL CTestDestGrid::RefreshRowByValue(const CString& strValue)
{
    const long nRow = FindRowByValue(strValue);
    return nRow > 0 && RefreshRow(static_cast<ROWCOL>(nRow));
}

// Fills a child row from its parent's definition. The index is -1 for the verb row and otherwise a
// position in the attribute array. The data pointer stays null, so that expanding the row leads to
// its own type's definition.
BOOL CTestDestGrid::RefreshDefinitionRow(ROWCOL nRow, ROWCOL nParent, int nDepth, int nIndex)
{
    const CString strParentType = GetRowPath(nParent);
    srvlink2::CRZBusObjDef* pDef = DestDefinition(strParentType);
    if (pDef == nullptr)
        return FALSE;
    // A definition has no entries, so the children of a multiple attribute are shown as those of
    // entry 0: below "Order.Line" the attribute "Qty" gets the value "Order.Line[0].Qty".
    const CString strBase = GetRowValue(nParent) + (IsRowContainer(nParent) ? "[0]" : "");
    if (nIndex == -1) {
        SetRowInfo(nRow, COperationBase::BOAttrPath::MakeUniqueIdentifer(strBase, true), "String", nParent, nDepth,
                   FALSE, nullptr);
        // Any tag other than 0 marks a row without children, so the verb row gets no expand
        // button.
        SetRowTag(nRow, testgrids::kVerbTag);
        testgrids::SetVerbLabelCells(*this, nRow);
        // The verb label takes the room of the name and type columns together.
        SetCoveredCellsRowCol(nRow, 1, nRow, 2);
        return TRUE;
    }
    srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
    // The index comes from the row's record, so it is checked against the definition just fetched.
    if (pAttrs == nullptr || nIndex >= pAttrs->GetSize() || pAttrs->GetAt(nIndex) == nullptr)
        return FALSE;
    srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(nIndex);
    const bool bObject = pAttr->m_bSimpleType == 0;
    // Just an object attribute can be multiple, and any cardinality but "1" makes it so. Type
    // "Line" with cardinality "n" is shown as "Line [n]", and the row gets the container flag.
    const bool bMultiple = bObject && pAttr->m_strCardinality != "1";
    testgrids::SetTreeCell(*this, nRow, pAttr->m_strName);
    SetStaticCell(nRow, 2, bMultiple ? pAttr->m_strType + " [" + pAttr->m_strCardinality + "]" : pAttr->m_strType);
    if (bObject)
        SetNoValueCell(nRow, m_strNoValue);
    else
        SetStaticCell(nRow, 3, CString());
    SetRowInfo(nRow, strBase + "." + pAttr->m_strName, pAttr->m_strType, nParent, nDepth, bMultiple, nullptr);
    SetRowAttrIndex(nRow, nIndex);
    // A simple attribute borrows the verb's tag to count as a leaf. An object attribute gets 0 and
    // can be expanded.
    SetRowTag(nRow, bObject ? 0 : testgrids::kVerbTag);
    return TRUE;
}

// Refills one row from its parent's record and its own attribute index. The parent decides the
// form: itself for a top row, no data for a definition row, a container for an entry, an object
// for its verb or an attribute. The stored parent rows must be up to date, so call
// RebuildParentRows after inserting or removing rows and before this. An exception gives FALSE and
// keeps the cells written so far.
BOOL CTestDestGrid::RefreshRow(ROWCOL nRow)
{
    CGridUnlock unlock(*this);
    try {
        const ROWCOL nParent = GetParentRow(nRow);
        if (nParent == nRow)
            return RefreshTopRow(nRow);
        const int nDepth = GetRowLevel(nParent) + 1;
        const int nIndex = GetRowAttrIndex(nRow);
        void* pParentData = GetRowData(nParent);
        if (pParentData == nullptr) {
            if (!RefreshDefinitionRow(nRow, nParent, nDepth, nIndex))
                return FALSE;
        } else if (IsRowContainer(nParent)) {
            auto* pContainer = static_cast<BusObjContainer*>(pParentData);
            if (nIndex < 0 || nIndex >= pContainer->getObjectCount())
                return FALSE;
            BusinessObject* pEntry = pContainer->getObject(nIndex);
            // An entry that is null has nothing to show, so its row is taken out and the parent
            // numbers are rebuilt for the rows that moved up. The caller gets FALSE and must not
            // go on using this row number for the entry.
            if (pEntry == nullptr) {
                RemoveRows(nRow, nRow);
                RebuildParentRows();
                return FALSE;
            }
            SetRowInfo(nRow, testgrids::EntryValue(*this, nParent, nIndex), pEntry->getName(), nParent, nDepth, FALSE,
                       pEntry);
            SetRowAttrIndex(nRow, nIndex);
            SetRowTag(nRow, 0);
            testgrids::SetTreeCell(*this, nRow, testgrids::EntryLabel(*this, nParent, nIndex));
            SetStaticCell(nRow, 2, pEntry->getName());
            SetNoValueCell(nRow, CString());
        } else {
            auto* pObject = static_cast<BusinessObject*>(pParentData);
            SetRowLevel(nRow, nDepth);
            if (nIndex == -1) {
                // The verb has a path of its own as the row's value, by which its operation and
                // breakpoint are found like those of an attribute.
                SetRowInfo(nRow, COperationBase::BOAttrPath::MakeUniqueIdentifer(GetRowValue(nParent), true), "String",
                           nParent, nDepth, FALSE, nullptr);
                SetRowTag(nRow, testgrids::kVerbTag);
                testgrids::SetVerbLabelCells(*this, nRow);
                SetCoveredCellsRowCol(nRow, 1, nRow, 2);
                const char* pszVerb = pObject->getVerb();
                // A missing verb and an empty one both show as "NULL", which sets them apart from
                // a cell not filled.
                SetStaticCell(nRow, 3, pszVerb != nullptr && *pszVerb != '\0' ? pszVerb : "NULL");
            } else {
                BOAttrType* pDesc = pObject->getAttrDesc(nIndex);
                if (pDesc == nullptr)
                    return FALSE;
                const bool bObject = pDesc->isObjectType();
                const bool bMultiple = bObject && pDesc->isMultipleCard();
                void* pValue = pObject->getAttrValue(nIndex);
                testgrids::SetTreeCell(*this, nRow, pDesc->getName());
                SetStaticCell(nRow, 2, testgrids::AttrTypeText(*pDesc));
                if (bObject) {
                    // The cell has the "no value" text just when the object is absent. An object
                    // that is there leaves it blank, as its content is in the child rows.
                    SetNoValueCell(nRow, pValue != nullptr ? CString() : m_strNoValue);
                } else {
                    const CString strValue = testgrids::AttrValueText(pValue);
                    // Selectable and copyable; editing never starts.
                    SetStyleRange(CGridRange(nRow, 3), CGridStyle()
                                                           .SetControl(GRID_IDS_CTRL_EDIT)
                                                           .SetReadOnly(FALSE)
                                                           .SetInterior(kGrey)
                                                           .SetValue(strValue));
                }
                // A null value becomes the row's data too, so expanding an object attribute that
                // is not set shows its type's definition.
                SetRowInfo(nRow, GetRowValue(nParent) + "." + pDesc->getName(), pDesc->getTypeName(), nParent, nDepth,
                           bMultiple, pValue);
                SetRowAttrIndex(nRow, nIndex);
                // The type number doubles as the tag, and the rest of the class takes 0 as a row
                // that can have children.
                SetRowTag(nRow, pDesc->getTypeNum());
            }
        }
        // The row's value must be set by now, because the marker and the operation are both looked
        // up by it.
        UpdateRowMarker(nRow);
        RefreshOperationCells(nRow);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Gives the tree cell the one control that fits the row's state. Call it after a change to the
// rows below, to a breakpoint or to the debugger's stop.
BOOL CTestDestGrid::UpdateRowMarker(ROWCOL nRow)
{
    if (nRow == 0 || nRow > GetRowCount())
        return FALSE;
    const int nDepth = GetRowLevel(nRow);
    // Deeper levels have no registered control, so their cell is left alone and the call still
    // counts as done.
    if (nDepth < 0 || nDepth >= m_nLevelLimit)
        return TRUE;
    CMapwrightDoc* pDoc = DestGridDoc();
    const CString strValue = GetRowValue(nRow);
    const bool bAtStop = pDoc != nullptr && !strValue.IsEmpty() && strValue == pDoc->m_strDebugStopDest;
    const bool bBreakpoint = pDoc != nullptr && !strValue.IsEmpty() && pDoc->IsBreakpointSet(strValue);
    // The first case that fits wins. Breakpoint and stop come first and take the place of the
    // expand button, then rows that can't have children, then rows followed by a deeper one. What
    // is left is collapsed, unless the cell already has the leaf control, which is the sole record
    // that an earlier expansion found nothing.
    WORD nBase = 0;
    if (bAtStop && bBreakpoint)
        nBase = DESTGRID_IDC_BREAKPOINT_STOP;
    else if (bBreakpoint)
        nBase = DESTGRID_IDC_BREAKPOINT;
    else if (bAtStop)
        nBase = DESTGRID_IDC_STOP;
    else if (GetRowTag(nRow) != 0)
        nBase = ZTGRID_IDC_INDENT;
    else if (nRow < GetRowCount() && GetRowLevel(nRow + 1) > nDepth)
        nBase = ZTGRID_IDC_EXPANDED;
    else if (ComposeStyleRowCol(nRow, 1).GetControl() == ZTGRID_IDC_INDENT + nDepth)
        return TRUE; // expanded once and found empty: stays a leaf
    else
        nBase = ZTGRID_IDC_COLLAPSED;
    CGridUnlock unlock(*this);
    // The level picks the control with the right indent: a breakpoint at level 2 uses
    // DESTGRID_IDC_BREAKPOINT + 2.
    SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(static_cast<WORD>(nBase + nDepth)));
    return TRUE;
}

// Shows the operation whose destination is the row's value: its name, its sources and its comment.
void CTestDestGrid::RefreshOperationCells(ROWCOL nRow)
{
    CGridUnlock unlock(*this);
    CMapwrightDoc* pDoc = DestGridDoc();
    const CString strValue = GetRowValue(nRow);
    COperationBase* pOperation = pDoc != nullptr && !strValue.IsEmpty() ? pDoc->GetOperationByDest(strValue) : nullptr;
    // Without an operation the three cells are blanked, or the text of one that was deleted would
    // stay.
    if (pOperation == nullptr) {
        SetStaticCell(nRow, 4, CString());
        SetStaticCell(nRow, 5, CString());
        SetStaticCell(nRow, 6, CString());
        return;
    }
    // Generated code upright; the operation's own code in italic blue.
    SetStyleRange(CGridRange(nRow, 4), CGridStyle()
                                           .SetControl(DESTGRID_IDC_OPERATION)
                                           .SetReadOnly(TRUE)
                                           .SetInterior(kGrey)
                                           .SetFont(CGridFont().SetItalic(pOperation->m_bAutoUpgrade ? FALSE : TRUE))
                                           .SetTextColor(pOperation->m_bAutoUpgrade ? kDestGridText : kBlue)
                                           .SetValue(pOperation->GetOperationName()));
    // The sources are joined with a comma between them and none at the ends; an operation without
    // sources leaves the cell blank.
    CString strSources;
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i) {
        if (i > 0)
            strSources += ", ";
        strSources += CMiscUtilsUi::MakeDisplayPath(pOperation->m_sources[i], true);
    }
    SetStaticCell(nRow, 5, strSources);
    SetStaticCell(nRow, 6, pOperation->m_strComment);
}

// Extends the base class's test to rows whose expand button was replaced by a breakpoint or stop
// marker. Without this, a click or the menu could no longer open such a row.
BOOL CTestDestGrid::HasRowButton(ROWCOL nRow)
{
    if (CZTGridWndPlus::HasRowButton(nRow))
        return TRUE;
    CMapwrightDoc* pDoc = DestGridDoc();
    return nRow >= 1 && nRow <= GetRowCount() && GetRowTag(nRow) == 0 && pDoc != nullptr &&
           (pDoc->IsBreakpointSet(GetRowValue(nRow)) || GetRowValue(nRow) == pDoc->m_strDebugStopDest);
}

// For a row with a marker the control says nothing about its state, so a deeper row right below is
// taken as the sign that it is open. CollapseRow and ExpandRow both depend on this answer.
BOOL CTestDestGrid::IsRowExpanded(ROWCOL nRow)
{
    if (CZTGridWndPlus::IsRowExpanded(nRow))
        return TRUE;
    return HasRowButton(nRow) && !CZTGridWndPlus::HasRowButton(nRow) && nRow < GetRowCount() &&
           GetRowLevel(nRow + 1) > GetRowLevel(nRow);
}

// Refuses every edit. The value cells are not read-only, so this is what keeps typing out of them.
BOOL CTestDestGrid::OnStartEditing(ROWCOL, ROWCOL)
{
    return FALSE;
}

// A click in the tree column opens or closes the row, also when a marker covers its button. The
// base class gets the click in either case.
BOOL CTestDestGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nCol == 1 && HasRowButton(nRow)) {
        if (IsRowExpanded(nRow))
            CollapseRow(nRow);
        else
            ExpandRow(nRow);
    }
    return CZTGridWndPlus::OnClickedButtonRowCol(nRow, nCol);
}

// Selects the row of a path. Rows below a collapsed one do not exist yet, so the search is given
// ExpandRow to open the rows it has to pass. If the path is not found, the old selection is
// cleared as well.
BOOL CTestDestGrid::SelectPath(const CString& strPath, BOOL bSelect, BOOL bAdd)
{
    if (const ROWCOL nRow = testgrids::FindPathRow(*this, strPath, [this](ROWCOL nAt) { ExpandRow(nAt); }))
        return SelectRow(nRow, bSelect, bAdd);
    ClearSelection();
    return FALSE;
}

// Adds a top row at the end for a variable new to the map and expands it. IsShownVariable has to
// turn down a null variable, since pVar is used below without another check.
BOOL CTestDestGrid::AddResultObject(const CString& strVarName)
{
    CMapwrightDoc* pDoc = DestGridDoc();
    CBusObjBase* pVar = pDoc != nullptr ? pDoc->GetBusObj(strVarName) : nullptr;
    if (!testgrids::IsShownVariable(pVar, typeid(CBusObjOut)))
        return FALSE;
    // A row that is already there for the variable goes first, so a repeated notice does not make
    // two.
    RemoveResultObject(strVarName);
    CGridUnlock unlock(*this);
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    FillTopRow(nRow, strVarName, pVar->m_strBOType);
    RefreshRow(nRow);
    // ExpandRow works with parent rows, so they are rebuilt before it is called.
    RebuildParentRows();
    ExpandRow(nRow);
    FitColumns();
    return TRUE;
}

// Takes out a variable's top row with all that is below it. FALSE means there was no such row or
// it could not be removed.
BOOL CTestDestGrid::RemoveResultObject(const CString& strVarName)
{
    const long nFound = FindRowByValue(strVarName);
    if (nFound <= 0)
        return FALSE;
    const auto nRow = static_cast<ROWCOL>(nFound);
    // The children go first. If they stayed, they would end up below the top row before this one.
    CollapseRow(nRow);
    CGridUnlock unlock(*this);
    if (!RemoveRows(nRow, nRow))
        return FALSE;
    RebuildParentRows();
    return TRUE;
}

// Sets a breakpoint on a row whose value has a mapping; other rows are refused. TRUE also covers
// the case that the document did not set one, for instance none was added and no view is told.
BOOL CTestDestGrid::SetBreakpointAtRow(ROWCOL nRow)
{
    CMapwrightDoc* pDoc = DestGridDoc();
    if (pDoc == nullptr || nRow < 1 || nRow > GetRowCount())
        return FALSE;
    const CString strValue = GetRowValue(nRow);
    if (!pDoc->IsDestMapped(strValue))
        return FALSE;
    // The result view is named as the sender and its OnUpdate skips what it sent itself, so this
    // grid's marker has to be updated directly below.
    if (pDoc->SetDebugBreakpoint(strValue))
        pDoc->NotifyViews(CHANGE_BREAKPOINT, NOTICE_ADDED, strValue, m_pResultView);
    UpdateRowMarker(nRow);
    return TRUE;
}

// Unlike setting, clearing does not ask for a mapping, so a breakpoint can still be removed from a
// row that is no longer mapped. The result tells whether there was one to clear.
BOOL CTestDestGrid::ClearBreakpointAtRow(ROWCOL nRow)
{
    CMapwrightDoc* pDoc = DestGridDoc();
    if (pDoc == nullptr || nRow < 1 || nRow > GetRowCount())
        return FALSE;
    const CString strValue = GetRowValue(nRow);
    const bool bCleared = pDoc->ClearBreakpoint(strValue);
    if (bCleared)
        pDoc->NotifyViews(CHANGE_BREAKPOINT, NOTICE_REMOVED, strValue, m_pResultView);
    UpdateRowMarker(nRow);
    return bCleared ? TRUE : FALSE;
}

// Row 0 means that there is no current row, and nothing happens then.
void CTestDestGrid::ToggleBreakpoint()
{
    const ROWCOL nRow = testgrids::CurrentRow(*this);
    if (nRow == 0)
        return;
    if (DestGridDoc()->IsBreakpointSet(GetRowValue(nRow)))
        ClearBreakpointAtRow(nRow);
    else
        SetBreakpointAtRow(nRow);
}

BOOL CTestDestGrid::SaveResultTo(ROWCOL nRow, const CString& strPath)
{
    return testgrids::SaveTopRowTo(*this, nRow, strPath);
}

// If no path comes back from AskSavePath, nothing is written and the result is FALSE.
BOOL CTestDestGrid::SaveResultAsTestData(ROWCOL nRow)
{
    CString strPath;
    if (!testgrids::AskSavePath(*this, nRow, strPath))
        return FALSE;
    return SaveResultTo(nRow, strPath);
}

// The flag is reset along with the rows, so HasResults does not report data that is gone.
void CTestDestGrid::ClearGrid()
{
    CGridUnlock unlock(*this);
    SetRowCount(0);
    m_bShowsRunData = false;
}

// True when the grid has rows and the row expanded last was filled from stored data, not from a
// definition.
BOOL CTestDestGrid::HasResults()
{
    return m_bShowsRunData && GetRowCount() > 0 ? TRUE : FALSE;
}

// One share of the width for each of the six columns, 1.0 in sum: of 1000 pixels the name column
// gets 300 and the type column 100. A change in the number of columns has to be made here too.
BOOL CTestDestGrid::FitColumns()
{
    return testgrids::FitColumnShares(*this, {0.3, 0.1, 0.15, 0.15, 0.2, 0.1});
}

// Loads and adjusts the menu for a row. The popup returned belongs to the caller's menu object and
// is valid just as long as that lives. Null means there is no menu to show.
CMenu* CTestDestGrid::PrepareContextMenu(ROWCOL nRow, CMenu& menu)
{
    CMapwrightDoc* pDoc = DestGridDoc();
    if (nRow == 0 || nRow > GetRowCount() || pDoc == nullptr)
        return nullptr;
    const bool bTop = GetRowLevel(nRow) == 0;
    // Rows below the top share one menu. A top row has one menu with a stored result and another
    // when it shows the definition.
    const UINT nMenu = !bTop ? IDR_TEST_RESULT_ATTR_MENU
                             : (GetRowData(nRow) != nullptr ? IDR_TEST_TOP_MENU : IDR_TEST_RESULT_DEF_MENU);
    if (!menu.LoadMenu(nMenu))
        return nullptr;
    // The popup for this grid is the second one in the menu for top rows with data and the first
    // one in the other two.
    CMenu* pPopup = menu.GetSubMenu(nMenu == IDR_TEST_TOP_MENU ? 1 : 0);
    if (pPopup == nullptr)
        return nullptr;
    const auto enable = [pPopup](UINT nID, bool bEnable) {
        pPopup->EnableMenuItem(nID, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
    };
    const bool bButton = GetRowTag(nRow) == 0 && HasRowButton(nRow);
    const bool bExpanded = IsRowExpanded(nRow) != FALSE;
    if (!bTop) {
        const CString strValue = GetRowValue(nRow);
        const bool bMapped = !strValue.IsEmpty() && pDoc->IsDestMapped(strValue);
        // At most one of the two breakpoint commands is enabled. With a breakpoint set it is
        // Clear, on a mapped row without one it is Set, and on an unmapped row both are grey.
        const bool bBreakpoint = bMapped && pDoc->IsBreakpointSet(strValue);
        enable(kDestSetBreakpoint, bMapped && !bBreakpoint);
        enable(kDestClearBreakpoint, bMapped && bBreakpoint);
        // The expand commands are added just for rows that can be opened. A simple attribute or
        // verb row returns with the breakpoint commands alone.
        if (bButton) {
            pPopup->AppendMenu(MF_SEPARATOR);
            pPopup->AppendMenu(MF_STRING, testgrids::kExpand, CMiscUtils::LoadResString(IDS_TEST_MENU_EXPAND));
            pPopup->AppendMenu(MF_STRING, testgrids::kCollapse, CMiscUtils::LoadResString(IDS_TEST_MENU_COLLAPSE));
        } else {
            return pPopup;
        }
    }
    // The row's state allows one of the two, so the other is grey.
    enable(testgrids::kExpand, !bExpanded);
    enable(testgrids::kCollapse, bExpanded);
    return pPopup;
}

BOOL CTestDestGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nRow != 0 && nRow <= GetRowCount()) {
        // The menu's commands act on the current row, so the clicked row has to become current
        // before the menu opens.
        SetCurrentCell(nRow, nCol);
        CMenu menu;
        if (CMenu* pPopup = PrepareContextMenu(nRow, menu))
            testgrids::TrackRowMenu(*this, *pPopup, pt);
    }
    return CZTGridWndPlus::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

// Opens the editor for the operation of a row. It edits what exists: a row without an operation
// gives FALSE and none is created.
BOOL CTestDestGrid::EditRowOperation(ROWCOL nRow, ROWCOL nCol)
{
    CMapwrightDoc* pDoc = DestGridDoc();
    if (nRow == 0 || nRow > GetRowCount() || nCol != 4 || pDoc == nullptr)
        return FALSE;
    const CString strValue = GetRowValue(nRow);
    if (strValue.IsEmpty() || pDoc->GetOperationByDest(strValue) == nullptr)
        return FALSE;
    return pDoc->EditOperation(strValue) ? TRUE : FALSE;
}

BOOL CTestDestGrid::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // A double click in the operation column ends here even when there was nothing to edit. The
    // other columns are left to the base class.
    if (nCol == 4 && nRow >= 1 && nRow <= GetRowCount()) {
        EditRowOperation(nRow, nCol);
        return TRUE;
    }
    return CZTGridWndPlus::OnLButtonDblClkRowCol(nRow, nCol, nFlags, pt);
}

// A double click beside the cells refits the columns, and the base class then handles it as usual.
BOOL CTestDestGrid::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (testgrids::IsOutsideCells(*this, pt))
        FitColumns();
    return CZTGridWndPlus::DoLButtonDblClk(nFlags, pt);
}

// Copying needs a current row and some text, so a blank cell leaves the command disabled.
BOOL CTestDestGrid::CanCopyCurrent()
{
    if (testgrids::CurrentRow(*this) == 0)
        return FALSE;
    return GetSelectionOrCurrent().IsEmpty() ? FALSE : TRUE;
}

// Asks for the same mapping that SetBreakpointAtRow does, so the command is not offered where
// setting would be refused.
BOOL CTestDestGrid::CanToggleBreakpoint()
{
    CMapwrightDoc* pDoc = DestGridDoc();
    const ROWCOL nRow = testgrids::CurrentRow(*this);
    if (pDoc == nullptr || nRow == 0)
        return FALSE;
    const CString strValue = GetRowValue(nRow);
    return !strValue.IsEmpty() && pDoc->IsDestMapped(strValue) ? TRUE : FALSE;
}

// The test is made again because a command can arrive without the update handler having run.
void CTestDestGrid::OnEditCopy()
{
    if (CanCopyCurrent())
        Copy();
}

void CTestDestGrid::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCopyCurrent());
}

// Lets other windows ask for a fit by message.
LRESULT CTestDestGrid::OnFitColumns(WPARAM, LPARAM)
{
    FitColumns();
    return 1;
}

// The grid refits its columns whenever its own size changes. Its view lays
// it out while the test tab is hidden, and a hidden window learns its new
// size only when it is shown: the fit the view asks for then still sees the
// old size, a few pixels wide.
void CTestDestGrid::OnSize(UINT nType, int cx, int cy)
{
    CZTGridWndPlus::OnSize(nType, cx, cy);
    // The size message can arrive during creation, before OnGridInitialUpdate has set up the six
    // columns that FitColumns has shares for.
    if (GetColCount() == 6)
        FitColumns();
}

// The five command handlers from here on use the current row, and do nothing when it is 0.
void CTestDestGrid::OnSetBreakpoint()
{
    if (const ROWCOL nRow = testgrids::CurrentRow(*this))
        SetBreakpointAtRow(nRow);
}

void CTestDestGrid::OnClearBreakpoint()
{
    if (const ROWCOL nRow = testgrids::CurrentRow(*this))
        ClearBreakpointAtRow(nRow);
}

void CTestDestGrid::OnExpand()
{
    if (const ROWCOL nRow = testgrids::CurrentRow(*this))
        ExpandRow(nRow);
}

void CTestDestGrid::OnCollapse()
{
    if (const ROWCOL nRow = testgrids::CurrentRow(*this))
        CollapseRow(nRow);
}

void CTestDestGrid::OnSaveTestData()
{
    if (const ROWCOL nRow = testgrids::CurrentRow(*this))
        SaveResultAsTestData(nRow);
}

} // namespace mapwright
