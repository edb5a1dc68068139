// The test input grid: top rows for the map's source variables and the
// generic object, the objects' verbs, attributes, child objects and
// container entries built on expansion, editing values and verbs in place,
// and loading, saving and replacing the objects of top rows.
#include <mapwrightui/ctestsrcgrid.h>

#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>

#include <afx/ccmdui.h>
#include <afx/cfiledialog.h>
#include <afx/cmenu.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <gridkit/cgridcontrol.h>
#include <utils/busobj.h>

#include <gridkit/cgridunlock.h>
#include "mapwrightres.h"
#include "testgrids_p.h"

#include <memory>
#include <vector>

namespace mapwright {
namespace {

using testgrids::kGrey;
constexpr COLORREF kSrcGridWhite = RGB(255, 255, 255);
constexpr DWORD kSrcFileDialogFlags = OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// The column that OnGridInitialUpdate heads as the value; StoreCellValue reads edits back from it.
constexpr ROWCOL kSrcValueCol = 3;
// These command numbers are used by the message map and for greying menu entries, so they have to
// agree with the menu resources.
constexpr UINT kSrcAddInstance = 40022;
constexpr UINT kSrcRemoveInstance = 40023;
constexpr UINT kSrcRemoveAllInstances = 40024;
constexpr UINT kSrcNewTestData = 40049;
constexpr UINT kSrcLoadTestData = 40050;

CMapwrightDoc* SrcGridDoc()
{
    return CMapwrightDoc::GetDoc();
}

} // namespace

IMPLEMENT_DYNAMIC(CTestSrcGrid, CZTGridWndPlus)

BEGIN_MESSAGE_MAP(CTestSrcGrid, CZTGridWndPlus)
    ON_MESSAGE(testgrids::kFitColumns, OnFitColumns)
    ON_WM_SIZE()
    ON_COMMAND(kSrcAddInstance, OnAddInstance)
    ON_COMMAND(kSrcRemoveInstance, OnRemoveInstance)
    ON_COMMAND(kSrcRemoveAllInstances, OnRemoveAllInstances)
    ON_COMMAND(kSrcNewTestData, OnNewTestData)
    ON_COMMAND(kSrcLoadTestData, OnLoadTestData)
    ON_COMMAND(testgrids::kSaveTestData, OnSaveTestData)
    ON_COMMAND(testgrids::kExpand, OnExpand)
    ON_COMMAND(testgrids::kCollapse, OnCollapse)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(testgrids::kCopy, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(testgrids::kCopy, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
END_MESSAGE_MAP()

CTestSrcGrid::CTestSrcGrid()
    : m_bGenericRow(FALSE),
      m_strGenericSuffix(CMiscUtils::LoadResString(IDS_TEST_GENERIC_SUFFIX))
{}

CTestSrcGrid::~CTestSrcGrid() = default;

// Sets up the three columns and their headings. Name and type are read-only as whole columns; the
// value column gets its control and its access row by row in RefreshRow.
void CTestSrcGrid::OnGridInitialUpdate()
{
    CZTGridWndPlus::OnGridInitialUpdate();
    ChangeStandardStyle(CGridStyle().SetVerticalAlignment(DT_VCENTER).SetHorizontalAlignment(DT_LEFT), gridApplyNew);
    SetColCount(3);
    SetStyleRange(CGridRange(0, 1), CGridStyle().SetValue(CMiscUtils::LoadResString(IDS_TEST_COL_NAME)));
    SetStyleRange(CGridRange(0, 2), CGridStyle().SetValue(CMiscUtils::LoadResString(IDS_TEST_COL_TYPE)));
    SetStyleRange(CGridRange(0, 3), CGridStyle().SetValue(CMiscUtils::LoadResString(IDS_TEST_COL_VALUE)));
    SetStyleRange(CGridRange().SetCols(1), CGridStyle().SetReadOnly(TRUE).SetInterior(kGrey));
    SetStyleRange(CGridRange().SetCols(2),
                  CGridStyle().SetReadOnly(TRUE).SetInterior(kGrey).SetControl(GRID_IDS_CTRL_STATIC));
    HideCols(0, 0); // the row headers hold the row records only
    SetColWidth(1, 1, 200);
    SetColWidth(2, 2, 100);
    SetColWidth(3, 3, 200);
    SetRowHeight(0, 0, 22);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
}

void CTestSrcGrid::SetStaticCell(ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    testgrids::SetStaticCell(*this, nRow, nCol, strText);
}

void CTestSrcGrid::SetTreeCell(ROWCOL nRow, const CString& strText)
{
    testgrids::SetTreeCell(*this, nRow, strText);
}

// Builds the grid anew from the document and opens the first level below each top row. The inner
// block ends the unlock before Redraw runs.
BOOL CTestSrcGrid::Reload()
{
    // Each row's definition lookups check the console: asked once for the pass.
    const CZTHBXServer::CConsoleCheckScope consoleScope(CMapwrightDoc::GetServer());
    BOOL bResult = FALSE;
    {
        CGridUnlock unlock(*this);
        EnableUndo(FALSE);
        bResult = PopulateTopLevelRows();
        ExpandAllTopRows();
    }
    Redraw();
    return bResult;
}

// Creates a fresh object for each shown input variable, so values typed into the earlier ones do
// not survive a reload. The generic object is taken from the document as it is and keeps its
// values. FALSE means that there is no document.
BOOL CTestSrcGrid::PopulateTopLevelRows()
{
    CMapwrightDoc* pDoc = SrcGridDoc();
    if (pDoc == nullptr)
        return FALSE;
    // The rows go first: they hold plain pointers to objects that the document is about to
    // replace.
    SetRowCount(0);
    m_bGenericRow = FALSE;
    try {
        CBusObjs& vars = pDoc->GetBusObjs();
        for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
            CBusObjBase* pVar = vars[i];
            if (!testgrids::IsShownVariable(pVar, typeid(CBusObjIn)))
                continue;
            // A variable whose object cannot be created gets no row, and the loop goes on with the
            // next one.
            BusinessObject* pObject = pDoc->CreateBOInstance(pVar->m_strBOType);
            if (pObject == nullptr)
                continue;
            // The object is handed to the document under the variable's name; the row below keeps
            // a plain pointer to the same object.
            pDoc->SetTestInputBO(pVar->m_strVarName, pObject);
            const ROWCOL nRow = GetRowCount() + 1;
            SetRowCount(nRow);
            SetRowInfo(nRow, pVar->m_strVarName, pVar->m_strBOType, nRow, 0, FALSE, pObject);
            SetRowTag(nRow, 0);
            SetTreeCell(nRow, pVar->m_strVarName);
            SetRowCollapsedButton(nRow);
        }
        // The generic object comes after the variables, which makes its row the last top row.
        // FindGenericRow relies on that.
        if (BusinessObject* pGeneric = pDoc->GetTestBO()) {
            const CString strType = pGeneric->getName();
            const ROWCOL nRow = GetRowCount() + 1;
            SetRowCount(nRow);
            SetRowInfo(nRow, strType, strType, nRow, 0, FALSE, pGeneric);
            SetRowTag(nRow, 0);
            SetRowCollapsedButton(nRow);
            m_bGenericRow = TRUE;
        }
        // This pass fills the type and value cells and gives the generic row its label with the
        // suffix, so it has to run after m_bGenericRow is set.
        for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
            RefreshRow(nRow);
    } catch (...) {
        // The grid stays as far as it got.
    }
    return TRUE;
}

void CTestSrcGrid::ExpandAllTopRows()
{
    // The row count grows during the loop. If row 1 gains four children, they are rows 2 to 5;
    // their level is not 0, so they are passed over and the next top row is met at 6.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        if (GetRowLevel(nRow) == 0)
            ExpandRow(nRow);
    FitColumns();
}

// Builds the rows of one level below the row. A row number out of range or a row that is already
// open counts as done and returns TRUE.
BOOL CTestSrcGrid::ExpandRow(ROWCOL nRow)
{
    if (nRow < 1 || nRow > GetRowCount() || IsRowExpanded(nRow))
        return TRUE;
    const CZTHBXServer::CConsoleCheckScope consoleScope(CMapwrightDoc::GetServer());
    {
        CGridUnlock unlock(*this);
        EnableUndo(FALSE);
        // The row counts as open only if the row after it is deeper. Otherwise it loses its button
        // and is shown as a leaf, as for an empty container. The row count is tested first, so
        // that the last row does not ask for the level of a row after it.
        if (Populate(TRUE, nRow) && GetRowCount() > nRow && GetRowLevel(nRow + 1) > GetRowLevel(nRow))
            SetRowExpandedButton(nRow);
        else
            SetRowLeafIndent(nRow);
        RebuildParentRows();
    }
    Redraw();
    return TRUE;
}

// Removes the rows of all levels below the row; the objects stay as they are, and ExpandRow builds
// the rows again from them. FALSE means that the row was not open.
BOOL CTestSrcGrid::CollapseRow(ROWCOL nRow)
{
    if (!IsRowExpanded(nRow))
        return FALSE;
    ROWCOL nFirst = nRow;
    ROWCOL nLast = nRow;
    GetChildRange(nRow, nFirst, nLast);
    {
        CGridUnlock unlock(*this);
        // A row without rows below it has nothing to remove: nRow + 1 would then already belong to
        // the next branch.
        if (nLast > nRow)
            RemoveRows(nRow + 1, nLast);
        SetRowCollapsedButton(nRow);
        RebuildParentRows();
    }
    Redraw();
    return TRUE;
}

void CTestSrcGrid::CollapseAll()
{
    // Closing a row removes everything below it, so the next number is the next row of the same or
    // a higher level, and the count is read afresh each time.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        if (IsRowExpanded(nRow))
            CollapseRow(nRow);
}

// The container flag tells what the untyped row data points to, a BusObjContainer or a
// BusinessObject, and so which cast is valid. Flag and data must therefore be set together, as
// SetRowInfo does.
BOOL CTestSrcGrid::Populate(BOOL bChildren, ROWCOL nRow)
{
    if (!bChildren)
        return PopulateTopLevelRows();
    return IsRowContainer(nRow) ? PopulateContainer(nRow) : PopulateBOInst(nRow);
}

// Inserts the verb row and the attribute rows of the row's object. Each new row knows its parent
// and index, and RefreshRow fills it from these. Without an object or attributes it returns FALSE,
// and ExpandRow makes the row a leaf.
BOOL CTestSrcGrid::PopulateBOInst(ROWCOL nRow)
{
    try {
        auto* pObject = static_cast<BusinessObject*>(GetRowData(nRow));
        if (pObject == nullptr)
            return FALSE;
        const int nCount = pObject->getAttrCount();
        if (nCount <= 0)
            return FALSE;
        testgrids::InsertChildRows(*this, nRow, testgrids::VerbAndAttrIndexes(nCount),
                                   [this](ROWCOL nChild) { RefreshRow(nChild); });
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Inserts a row per entry listed by ContainerEntries. The rows carry the entries' container
// indexes, which need not be consecutive, since RemoveInstance can leave empty places.
BOOL CTestSrcGrid::PopulateContainer(ROWCOL nRow)
{
    try {
        auto* pContainer = static_cast<BusObjContainer*>(GetRowData(nRow));
        if (pContainer == nullptr)
            return FALSE;
        const std::vector<int> entries = testgrids::ContainerEntries(*pContainer);
        if (entries.empty())
            return FALSE;
        testgrids::InsertChildRows(*this, nRow, entries, [this](ROWCOL nChild) { RefreshRow(nChild); });
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Fills the type cell of a top row and empties its value cell. An object whose type no longer
// exists leaves the cells as they were and gives FALSE.
BOOL CTestSrcGrid::RefreshTopRow(ROWCOL nRow)
{
    CGridUnlock unlock(*this);
    try {
        auto* pObject = static_cast<BusinessObject*>(GetRowData(nRow));
        if (pObject == nullptr)
            return FALSE;
        const CString strType = pObject->getName();
        if (!testgrids::TypeExists(strType))
            return FALSE;
        // The generic row alone gets its label here; a variable's row keeps the variable name it
        // was created with.
        if (m_bGenericRow && nRow == FindGenericRow()) {
            SetTreeCell(nRow, strType + m_strGenericSuffix);
            if (!IsRowExpanded(nRow))
                SetRowCollapsedButton(nRow);
        }
        SetStaticCell(nRow, 2, strType);
        SetStaticCell(nRow, 3, CString());
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Fills a row from its parent's data and its own index. Under a container the index is an entry's
// place; under an object, -1 is the verb and 0 or more an attribute. The parent's row data must be
// valid, so replacing an object means closing its row first.
BOOL CTestSrcGrid::RefreshRow(ROWCOL nRow)
{
    CGridUnlock unlock(*this);
    try {
        const ROWCOL nParent = GetParentRow(nRow);
        // A top row is its own parent.
        if (nParent == nRow)
            return RefreshTopRow(nRow);
        const int nDepth = GetRowLevel(nParent) + 1;
        const int nIndex = GetRowAttrIndex(nRow);
        if (IsRowContainer(nParent)) {
            auto* pContainer = static_cast<BusObjContainer*>(GetRowData(nParent));
            // The index may be older than the container, so it is checked against the present
            // count before use.
            if (pContainer == nullptr || nIndex < 0 || nIndex >= pContainer->getObjectCount())
                return FALSE;
            BusinessObject* pEntry = pContainer->getObject(nIndex);
            if (pEntry == nullptr) {
                RemoveRows(nRow, nRow);
                RebuildParentRows();
                return FALSE;
            }
            SetRowInfo(nRow, testgrids::EntryValue(*this, nParent, nIndex), pEntry->getName(), nParent, nDepth, FALSE,
                       pEntry);
            SetRowTag(nRow, 0);
            SetTreeCell(nRow, testgrids::EntryLabel(*this, nParent, nIndex));
            if (!IsRowExpanded(nRow))
                SetRowCollapsedButton(nRow);
            SetStaticCell(nRow, 2, pEntry->getName());
            SetStaticCell(nRow, 3, CString());
            return TRUE;
        }
        auto* pObject = static_cast<BusinessObject*>(GetRowData(nParent));
        if (pObject == nullptr)
            return FALSE;
        SetRowLevel(nRow, nDepth);
        if (nIndex == -1) {
            CString strVerbs;
            SrcGridDoc()->GetVerbsText(pObject->getName(), strVerbs);
            // Row values form a path: below a variable Order, the verb row is "Order[Verb]" and an
            // attribute Id is "Order.Id". The verb row has no data of its own; its text is read
            // from and stored in the parent's object.
            SetRowInfo(nRow, GetRowValue(nParent) + "[Verb]", "String", nParent, nDepth, FALSE, nullptr);
            SetRowTag(nRow, testgrids::kVerbTag);
            testgrids::SetVerbLabelCells(*this, nRow);
            SetRowLeafIndent(nRow);
            // Name and type are joined into one cell for the verb's label.
            SetCoveredCellsRowCol(nRow, 1, nRow, 2);
            const char* pszVerb = pObject->getVerb();
            SetStyleRange(CGridRange(nRow, 3), CGridStyle()
                                                   .SetControl(GRID_IDS_CTRL_COMBOBOX)
                                                   .SetChoiceList(strVerbs)
                                                   .SetReadOnly(FALSE)
                                                   .SetInterior(kSrcGridWhite)
                                                   .SetVerticalAlignment(DT_VCENTER)
                                                   .SetHorizontalAlignment(DT_LEFT)
                                                   .SetValue(pszVerb != nullptr ? pszVerb : "NULL"));
            return TRUE;
        }
        BOAttrType* pDesc = pObject->getAttrDesc(nIndex);
        if (pDesc == nullptr)
            return FALSE;
        const bool bObject = pDesc->isObjectType();
        const bool bMultiple = bObject && pDesc->isMultipleCard();
        void* pValue = pObject->getAttrValue(nIndex);
        if (bObject && pValue == BusinessObject::BlankValue)
            pValue = nullptr; // a blank read from a file: no child object
        // The type name stored here is what GetRowPath returns later, when AddInstance creates a
        // child object. The data is the child object, the container or the plain value, depending
        // on the attribute.
        SetRowInfo(nRow, GetRowValue(nParent) + "." + pDesc->getName(), pDesc->getTypeName(), nParent, nDepth,
                   bMultiple, pValue);
        SetRowTag(nRow, pDesc->getTypeNum());
        SetTreeCell(nRow, pDesc->getName());
        SetStaticCell(nRow, 2, testgrids::AttrTypeText(*pDesc));
        if (bObject) {
            SetStaticCell(nRow, 3, CString());
            // An existing container without entries is treated like a missing child: there is
            // nothing to open, so the row is a leaf.
            const bool bChildren =
                pValue != nullptr && (!bMultiple || static_cast<BusObjContainer*>(pValue)->getObjectCount() > 0);
            if (!bChildren)
                SetRowLeafIndent(nRow);
            else if (!IsRowExpanded(nRow))
                SetRowCollapsedButton(nRow);
        } else {
            const CString strValue = testgrids::AttrValueText(pValue);
            SetStyleRange(CGridRange(nRow, 3), CGridStyle()
                                                   .SetControl(GRID_IDS_CTRL_EDIT)
                                                   .SetReadOnly(FALSE)
                                                   .SetInterior(kSrcGridWhite)
                                                   .SetValue(strValue));
            SetRowLeafIndent(nRow);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Searches upwards for the last row of level 0, which is the generic row as long as variables are
// inserted above it. 0 means none, as row 0 is the heading.
ROWCOL CTestSrcGrid::FindGenericRow()
{
    if (!m_bGenericRow)
        return 0;
    for (ROWCOL nRow = GetRowCount(); nRow >= 1; --nRow)
        if (GetRowLevel(nRow) == 0)
            return nRow;
    return 0;
}

BOOL CTestSrcGrid::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    if (nCol == 1 || nCol == 2)
        return FALSE;
    return CZTGridWndPlus::OnStartEditing(nRow, nCol);
}

// The text is written to the object before the base class finishes the edit.
BOOL CTestSrcGrid::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    if (nCol == kSrcValueCol)
        StoreCellValue(nRow);
    return CZTGridWndPlus::OnEndEditing(nRow, nCol);
}

// Writes the value cell into the parent row's object, as the verb or as an attribute value. It
// needs a valid parent object and does nothing for a row number out of range.
void CTestSrcGrid::StoreCellValue(ROWCOL nRow)
{
    try {
        // Tag 0 marks rows that stand for an object or a container; their value cell is empty and
        // must not be stored.
        if (nRow < 1 || nRow > GetRowCount() || GetRowTag(nRow) == 0)
            return;
        auto* pObject = static_cast<BusinessObject*>(GetRowData(GetParentRow(nRow)));
        if (pObject == nullptr)
            return;
        const CString strText = ZTGrid::GetValueRowCol(nRow, kSrcValueCol);
        if (GetRowAttrIndex(nRow) == -1) {
            // An empty cell is stored as null, not as an empty string, for verbs and attributes
            // alike.
            pObject->setVerb(strText.IsEmpty() ? nullptr : strText.GetString());
        } else {
            // setAttrValue takes an untyped, writable pointer, so it gets the buffer of a local
            // copy. The row's tag is the attribute's type number.
            CString strCopy = strText;
            pObject->setAttrValue(GetRowAttrIndex(nRow),
                                  strText.IsEmpty() ? nullptr : static_cast<void*>(strCopy.GetBuffer()),
                                  GetRowTag(nRow));
        }
    } catch (...) {
        // The object keeps its earlier value.
    }
}

// TRUE also when no cell is being edited, so callers can treat FALSE as an edit that could not be
// ended.
BOOL CTestSrcGrid::CommitCurrentCell()
{
    if (!IsActiveCurrentCell())
        return TRUE;
    return EndEditing();
}

BOOL CTestSrcGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nCol == 1 && HasRowButton(nRow)) {
        if (IsRowExpanded(nRow))
            CollapseRow(nRow);
        else
            ExpandRow(nRow);
    }
    return CZTGridWndPlus::OnClickedButtonRowCol(nRow, nCol);
}

// Sets, replaces or, for an empty type, removes the generic object and its row. Asking for the
// type that is already shown changes nothing, so entered values are kept.
BOOL CTestSrcGrid::ChangeGenericBO(const CString& strType)
{
    CGridUnlock unlock(*this);
    CMapwrightDoc* pDoc = SrcGridDoc();
    if (pDoc == nullptr)
        return FALSE;
    try {
        const ROWCOL nGeneric = FindGenericRow();
        if (strType.IsEmpty()) {
            if (nGeneric == 0)
                return TRUE;
            // The generic row is the last top row, so everything from it to the end of the grid
            // belongs to it. The rows go before the document frees the object they point to.
            RemoveRows(nGeneric, GetRowCount());
            pDoc->SetTestBO(nullptr); // the document frees the object it held
            m_bGenericRow = FALSE;
            RebuildParentRows();
            return TRUE;
        }
        if (nGeneric != 0) {
            auto* pOld = static_cast<BusinessObject*>(GetRowData(nGeneric));
            if (pOld != nullptr && strType == pOld->getName())
                return TRUE;
        }
        // The new object is created before anything is changed: if that fails, the old object and
        // its rows remain.
        BusinessObject* pObject = pDoc->CreateBOInstance(strType);
        if (pObject == nullptr)
            return FALSE;
        ROWCOL nRow = nGeneric;
        if (nRow != 0) {
            // The rows below point into the old object, which SetTestBO replaces, so they are
            // removed first.
            CollapseRow(nRow);
        } else {
            nRow = GetRowCount() + 1;
            SetRowCount(nRow);
            SetParentRow(nRow, nRow);
            SetRowLevel(nRow, 0);
            m_bGenericRow = TRUE;
        }
        pDoc->SetTestBO(pObject);
        SetRowInfo(nRow, strType, strType, nRow, 0, FALSE, pObject);
        SetRowTag(nRow, 0);
        SetRowCollapsedButton(nRow);
        RefreshTopRow(nRow);
        Redraw();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Gives a variable a new object and an open top row. If the variable has a row already, that row
// is removed first, so a variable is not listed twice.
BOOL CTestSrcGrid::AddSourceBusObj(const CString& strVarName)
{
    CGridUnlock unlock(*this);
    CMapwrightDoc* pDoc = SrcGridDoc();
    CBusObjBase* pVar = pDoc != nullptr ? pDoc->GetBusObj(strVarName) : nullptr;
    if (!testgrids::IsShownVariable(pVar, typeid(CBusObjIn)))
        return FALSE;
    RemoveSourceBusObj(strVarName);
    BusinessObject* pObject = pDoc->CreateBOInstance(pVar->m_strBOType);
    if (pObject == nullptr)
        return FALSE;
    pDoc->SetTestInputBO(strVarName, pObject);
    ROWCOL nRow = GetRowCount() + 1;
    // The new row takes the generic row's place and pushes it down, which keeps the generic row
    // last. With the generic row at 8, the variable gets 8 and the generic row moves to 9.
    if (const ROWCOL nGeneric = FindGenericRow())
        nRow = nGeneric;
    InsertRows(nRow, 1);
    SetRowInfo(nRow, strVarName, pVar->m_strBOType, nRow, 0, FALSE, pObject);
    SetRowTag(nRow, 0);
    SetTreeCell(nRow, strVarName);
    SetRowCollapsedButton(nRow);
    RefreshTopRow(nRow);
    // The insertion shifts the rows below, so their parent numbers are rebuilt before ExpandRow
    // works with them.
    RebuildParentRows();
    ExpandRow(nRow);
    FitColumns();
    return TRUE;
}

// Takes the variable's rows out of the grid and leaves the document's object alone. FALSE means
// that no row has this value.
BOOL CTestSrcGrid::RemoveSourceBusObj(const CString& strVarName)
{
    CGridUnlock unlock(*this);
    const long nFound = FindRowByValue(strVarName);
    if (nFound <= 0)
        return FALSE;
    const auto nRow = static_cast<ROWCOL>(nFound);
    CollapseRow(nRow);
    RemoveRows(nRow, nRow);
    RebuildParentRows();
    return TRUE;
}

// Puts an object into the document and into the row, which must stay in step. The caller closes
// the row first, since its child rows still point into the old object. Column 1 of a variable's
// top row is the bare variable name and serves as the key.
void CTestSrcGrid::StoreTopRowObject(ROWCOL nRow, BusinessObject* pObject)
{
    CGridUnlock unlock(*this);
    CMapwrightDoc* pDoc = SrcGridDoc();
    if (m_bGenericRow && nRow == FindGenericRow())
        pDoc->SetTestBO(pObject);
    else
        pDoc->SetTestInputBO(GetValueRowCol(nRow, 1), pObject);
    SetRowData(nRow, pObject);
}

// Replaces a top row's object by an empty one of the same type. The new object exists before the
// row is closed, so a failure leaves the old data in place. The row stays closed afterwards.
BOOL CTestSrcGrid::NewTestData(ROWCOL nRow)
{
    if (!testgrids::IsTopRow(*this, nRow))
        return FALSE;
    try {
        BusinessObject* pObject = SrcGridDoc()->CreateBOInstance(GetRowPath(nRow));
        if (pObject == nullptr)
            return FALSE;
        CollapseRow(nRow);
        StoreTopRowObject(nRow, pObject);
        RefreshRow(nRow);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CTestSrcGrid::SaveTestDataTo(ROWCOL nRow, const CString& strPath)
{
    return testgrids::SaveTopRowTo(*this, nRow, strPath);
}

BOOL CTestSrcGrid::SaveTestData(ROWCOL nRow)
{
    CString strPath;
    if (!testgrids::AskSavePath(*this, nRow, strPath))
        return FALSE;
    return SaveTestDataTo(nRow, strPath);
}

BOOL CTestSrcGrid::BrowseTestData(ROWCOL nRow)
{
    if (!testgrids::IsTopRow(*this, nRow))
        return FALSE;
    CFileDialog dialog(TRUE, "bo", nullptr, kSrcFileDialogFlags, CMiscUtils::LoadResString(IDS_TEST_FILE_FILTER), this);
    const CString strTitle = CMiscUtils::LoadResString(IDS_TEST_LOAD_TITLE);
    // The dialog gets a pointer into strTitle, so the string has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = strTitle;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    return LoadTestData(nRow, dialog.GetPathName(), TRUE);
}

// Reads an object from a file and puts it into a top row if its type is the row's type. bMessage
// chooses between message boxes and the output window. FALSE means that the row is no top row or
// that no object was read.
BOOL CTestSrcGrid::LoadTestData(ROWCOL nRow, const CString& strPath, BOOL bMessage)
{
    if (!testgrids::IsTopRow(*this, nRow))
        return FALSE;
    CMapwrightDoc* pDoc = SrcGridDoc();
    std::unique_ptr<BusinessObject> pObject;
    if (bMessage) {
        pObject.reset(pDoc->LoadTestData(strPath));
    } else {
        // Without messages: a file of another kind or one that cannot be
        // read is reported in the output window.
        std::vector<BusinessObject*> objects;
        pDoc->LoadTestFileList(strPath, objects);
        // A file may yield several objects. The first is kept for the row and the others are
        // deleted here, since the list's objects belong to this method.
        for (size_t i = 0; i < objects.size(); ++i)
            if (i == 0)
                pObject.reset(objects[i]);
            else
                delete objects[i];
    }
    if (pObject == nullptr)
        return FALSE;
    const CString strRowType = GetRowPath(nRow);
    if (strRowType != pObject->getName()) {
        CString strText;
        strText.Format(CMiscUtils::LoadResString(IDS_TEST_WRONG_TYPE).GetString(), strRowType.GetString());
        if (bMessage)
            CMiscUtils::MessageBoxText(GetParent(), strText, MB_OK);
        CMapwrightHost* pHost = GetMapwrightHost();
        if (pHost != nullptr && (!bMessage || pHost->IsVerboseTrace()))
            pHost->AddOutputLine(strText);
        // The wrong type has been reported, and the row keeps its object. TRUE therefore does not
        // tell that the row was changed; pObject deletes the object that was read.
        return TRUE;
    }
    CollapseRow(nRow);
    // release() passes the object on: from here the document holds it, and the row points to it.
    StoreTopRowObject(nRow, pObject.release());
    RefreshRow(nRow);
    return TRUE;
}

// Loads a list of files separated by semicolons, the first into the first top row and so on,
// without message boxes, and then opens all top rows.
void CTestSrcGrid::ApplyTestDataList(const CString& strFiles)
{
    CollapseAll();
    CStringArray paths;
    CMiscUtilsUi::SplitString(strFiles, ';', paths);
    std::vector<ROWCOL> topRows;
    // Loading closes rows but opens none, so these row numbers stay valid throughout the loop
    // below.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        if (GetRowLevel(nRow) == 0)
            topRows.push_back(nRow);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        CString strPath = paths[i];
        strPath.Trim();
        // A blank path still uses up its place: for the paths a.bo, blank and c.bo, the first and
        // third top rows are loaded and the second keeps its object.
        if (strPath.IsEmpty())
            continue;
        if (static_cast<size_t>(i) < topRows.size()) {
            LoadTestData(topRows[static_cast<size_t>(i)], strPath, FALSE);
        } else {
            // Read and ignored: there is no row for it.
            std::vector<BusinessObject*> ignored;
            SrcGridDoc()->LoadTestFileList(strPath, ignored);
            for (BusinessObject* pIgnored : ignored)
                delete pIgnored;
        }
    }
    ExpandAllTopRows();
}

BOOL CTestSrcGrid::SelectPath(const CString& strPath, BOOL bSelect, BOOL bAdd)
{
    // Rows on the way to the path may not exist yet, so the search is given ExpandRow to build
    // them. A path that is not found leaves no current cell.
    if (const ROWCOL nRow = testgrids::FindPathRow(*this, strPath, [this](ROWCOL nAt) { ExpandRow(nAt); }))
        return SelectRow(nRow, bSelect, bAdd);
    ResetCurrentCell();
    return FALSE;
}

BOOL CTestSrcGrid::FitColumns()
{
    return testgrids::FitColumnShares(*this, {0.5, 0.2, 0.3});
}

LRESULT CTestSrcGrid::OnFitColumns(WPARAM, LPARAM)
{
    FitColumns();
    return 1;
}

// The grid refits its columns whenever its own size changes. Its view lays
// it out while the test tab is hidden, and a hidden window learns its new
// size only when it is shown: the fit the view asks for then still sees the
// old size, a few pixels wide.
void CTestSrcGrid::OnSize(UINT nType, int cx, int cy)
{
    CZTGridWndPlus::OnSize(nType, cx, cy);
    // A size message can come before OnGridInitialUpdate has set the three columns; there is
    // nothing to fit then.
    if (GetColCount() == 3)
        FitColumns();
}

// ---- child objects of attribute and container entry rows ----

namespace {

// The rows that hold child objects: object attribute rows and container
// entry rows, below the top level.
bool SrcIsInstanceRow(CTestSrcGrid& grid, ROWCOL nRow)
{
    // Top rows have tag 0 as well, so the parent test is needed to leave them out.
    return nRow >= 1 && nRow <= grid.GetRowCount() && grid.GetParentRow(nRow) != nRow && grid.GetRowTag(nRow) == 0;
}

// The row's child object or container; null for none (or the blank value).
void* SrcRowObject(CTestSrcGrid& grid, ROWCOL nRow)
{
    void* pData = grid.GetRowData(nRow);
    return pData == BusinessObject::BlankValue ? nullptr : pData;
}

bool SrcIsEntryRow(CTestSrcGrid& grid, ROWCOL nRow)
{
    return SrcIsInstanceRow(grid, nRow) && grid.IsRowContainer(grid.GetParentRow(nRow));
}

// Counts the entries that exist. getObjectCount also counts places emptied by RemoveInstance: a
// container holding an object, a gap and an object has a count of 3 but 2 entries.
int SrcEntryCount(const BusObjContainer* pContainer)
{
    int nEntries = 0;
    if (pContainer != nullptr)
        for (int i = 0; i < pContainer->getObjectCount(); ++i)
            if (pContainer->getObject(i) != nullptr)
                ++nEntries;
    return nEntries;
}

} // namespace

// Null stands for three cases: the row is no container row, it has no container yet, or its value
// is the blank one.
BusObjContainer* CTestSrcGrid::RowContainer(ROWCOL nRow)
{
    return IsRowContainer(nRow) ? static_cast<BusObjContainer*>(SrcRowObject(*this, nRow)) : nullptr;
}

// Creates an entry, lets the parent object append it and adds its row if the container is open.
// The caller passes a container row.
BOOL CTestSrcGrid::AppendContainerEntry(ROWCOL nContainerRow)
{
    CMapwrightDoc* pDoc = SrcGridDoc();
    const ROWCOL nParent = GetParentRow(nContainerRow);
    auto* pParentObject = static_cast<BusinessObject*>(GetRowData(nParent));
    if (pDoc == nullptr || pParentObject == nullptr)
        return FALSE;
    std::unique_ptr<BusinessObject> pEntry(pDoc->CreateBOInstance(GetRowPath(nContainerRow)));
    if (pEntry == nullptr)
        return FALSE;
    const int nAttr = GetRowAttrIndex(nContainerRow);
    BusObjContainer* pContainer = RowContainer(nContainerRow);
    // Read before the entry is appended: the old count is the new entry's index, 0 when there is
    // no container yet.
    const int nIndex = pContainer != nullptr ? pContainer->getObjectCount() : 0;
    // The parent object appends the entry to its container (creating the
    // container for the first one) and becomes the entry's parent.
    if (!pParentObject->setAttrValue(nAttr, pEntry.get(), 0))
        return FALSE;
    // The parent object has the entry now. Before this point a failure deletes it through pEntry.
    pEntry.release();
    // The first entry brings a new container into being, so the pointer is fetched again rather
    // than kept.
    SetRowData(nContainerRow, pParentObject->getAttrValue(nAttr));
    // A closed row needs no row for the entry; RefreshRow gives it a button, and opening it shows
    // the entry.
    if (!IsRowExpanded(nContainerRow)) {
        RefreshRow(nContainerRow);
        return TRUE;
    }
    ROWCOL nFirst = nContainerRow;
    ROWCOL nLast = nContainerRow;
    GetChildRange(nContainerRow, nFirst, nLast);
    // The new row goes after the last row of the whole branch, not after the last entry row, which
    // may itself be open. With the container at row 5 and its branch ending at 9, it becomes row
    // 10.
    const ROWCOL nNew = nLast + 1;
    InsertRows(nNew, 1);
    SetParentRow(nNew, nContainerRow);
    SetRowLevel(nNew, GetRowLevel(nContainerRow) + 1);
    // Parent, level and index have to be set before RefreshRow, which finds the entry through
    // them.
    SetRowAttrIndex(nNew, nIndex);
    RefreshRow(nNew);
    RebuildParentRows();
    return TRUE;
}

// Adds a child object to an attribute row, or an entry to a container. On an entry row the new
// entry goes to the end of the same container. A single child that already exists is not replaced.
BOOL CTestSrcGrid::AddInstance(ROWCOL nRow)
{
    if (!SrcIsInstanceRow(*this, nRow))
        return FALSE;
    const CString strType = GetRowPath(nRow);
    if (!testgrids::TypeExists(strType)) {
        CMiscUtils::MessageBoxF(this, IDS_TEST_NO_DEFINITION, strType, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    CGridUnlock unlock(*this);
    try {
        if (IsRowContainer(nRow))
            return AppendContainerEntry(nRow);
        if (SrcIsEntryRow(*this, nRow))
            return AppendContainerEntry(GetParentRow(nRow));
        // A single child object: only where there is none yet.
        auto* pParentObject = static_cast<BusinessObject*>(GetRowData(GetParentRow(nRow)));
        if (pParentObject == nullptr || SrcRowObject(*this, nRow) != nullptr)
            return FALSE;
        std::unique_ptr<BusinessObject> pChild(SrcGridDoc()->CreateBOInstance(strType));
        if (pChild == nullptr || !pParentObject->setAttrValue(GetRowAttrIndex(nRow), pChild.get(), 0))
            return FALSE;
        // The parent has accepted the child, so ownership is given up here and the row keeps a
        // plain pointer.
        SetRowData(nRow, pChild.release());
        RefreshRow(nRow);
        Redraw();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Removes one container entry or the single child object of an attribute. The row of an entry
// disappears; the row of an attribute stays and becomes a leaf.
BOOL CTestSrcGrid::RemoveInstance(ROWCOL nRow)
{
    if (!SrcIsInstanceRow(*this, nRow))
        return FALSE;
    CGridUnlock unlock(*this);
    try {
        if (SrcIsEntryRow(*this, nRow)) {
            const ROWCOL nContainerRow = GetParentRow(nRow);
            BusObjContainer* pContainer = RowContainer(nContainerRow);
            const int nIndex = GetRowAttrIndex(nRow);
            if (pContainer == nullptr || pContainer->getObject(nIndex) == nullptr)
                return FALSE;
            // The last real entry is removed through RemoveAllInstances, which also clears any
            // gaps and turns the container row into a leaf.
            if (SrcEntryCount(pContainer) == 1)
                return RemoveAllInstances(nContainerRow);
            // The rows go before the object they show.
            CollapseRow(nRow);
            // With entries 0, 1 and 2, removing 1 leaves a gap, so the row for 2 still finds its
            // object by its index. Removing 2 afterwards takes the gap along and leaves a count of
            // 1.
            if (nIndex == pContainer->getObjectCount() - 1) {
                pContainer->removeObjectAt(nIndex);
                // Gaps left by earlier removals go with the last entry.
                while (pContainer->getObjectCount() > 0 &&
                       pContainer->getObject(pContainer->getObjectCount() - 1) == nullptr)
                    pContainer->removeObjectAt(pContainer->getObjectCount() - 1);
            } else {
                // The later entries keep their indexes.
                pContainer->setObject(nIndex, nullptr);
            }
            RemoveRows(nRow, nRow);
            RebuildParentRows();
            Redraw();
            return TRUE;
        }
        if (IsRowContainer(nRow))
            return FALSE;
        auto* pParentObject = static_cast<BusinessObject*>(GetRowData(GetParentRow(nRow)));
        if (pParentObject == nullptr || SrcRowObject(*this, nRow) == nullptr)
            return FALSE;
        // The rows go before the object they show.
        CollapseRow(nRow);
        // The row lets go of its pointer before the parent drops the child, so it does not point
        // to an object that is gone. RefreshRow then reads the attribute anew.
        SetRowData(nRow, nullptr);
        pParentObject->setAttrValue(GetRowAttrIndex(nRow), nullptr, 0);
        RefreshRow(nRow);
        Redraw();
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Empties a container and closes its row. The container itself stays with the parent object, and
// RefreshRow, finding no entries, shows the row as a leaf.
BOOL CTestSrcGrid::RemoveAllInstances(ROWCOL nRow)
{
    if (!SrcIsInstanceRow(*this, nRow) || !IsRowContainer(nRow))
        return FALSE;
    BusObjContainer* pContainer = RowContainer(nRow);
    if (pContainer == nullptr)
        return FALSE;
    CGridUnlock unlock(*this);
    CollapseRow(nRow);
    pContainer->removeAllObjects();
    RefreshRow(nRow);
    Redraw();
    return TRUE;
}

// ---- context menus and commands ----

CMenu* CTestSrcGrid::PrepareContextMenu(ROWCOL nRow, CMenu& menu)
{
    // Returns the popup to show, or null for the heading and for verb and plain value rows. The
    // popup belongs to the caller's menu, which has to outlive its use.
    if (nRow == 0 || nRow > GetRowCount())
        return nullptr;
    const bool bTop = GetParentRow(nRow) == nRow;
    if (!bTop && GetRowTag(nRow) != 0)
        return nullptr;
    if (!menu.LoadMenu(bTop ? IDR_TEST_TOP_MENU : IDR_TEST_INPUT_ATTR_MENU))
        return nullptr;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return nullptr;
    const auto grey = [pPopup](UINT nID) { pPopup->EnableMenuItem(nID, MF_BYCOMMAND | MF_GRAYED); };
    if (!bTop) {
        if (IsRowContainer(nRow)) {
            if (SrcEntryCount(RowContainer(nRow)) == 0) {
                grey(kSrcRemoveInstance);
                grey(kSrcRemoveAllInstances);
            }
        } else if (!SrcIsEntryRow(*this, nRow)) {
            grey(kSrcRemoveAllInstances);
            // A single child can be added or removed, not both: an existing one greys adding, a
            // missing one greys removing.
            grey(SrcRowObject(*this, nRow) != nullptr ? kSrcAddInstance : kSrcRemoveInstance);
        }
        // A row without a button can be neither opened nor closed, so both entries are greyed;
        // otherwise only the one that does not fit the row's state is.
        if (!HasRowButton(nRow)) {
            grey(testgrids::kExpand);
            grey(testgrids::kCollapse);
            return pPopup;
        }
    }
    grey(IsRowExpanded(nRow) ? testgrids::kExpand : testgrids::kCollapse);
    return pPopup;
}

BOOL CTestSrcGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nRow != 0 && nRow <= GetRowCount()) {
        // The clicked cell becomes the current one first, because the menu's command handlers work
        // on CurrentRow.
        SetCurrentCell(nRow, nCol);
        CMenu menu;
        if (CMenu* pPopup = PrepareContextMenu(nRow, menu))
            testgrids::TrackRowMenu(*this, *pPopup, pt);
    }
    return CZTGridWndPlus::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CTestSrcGrid::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (testgrids::IsOutsideCells(*this, pt))
        FitColumns();
    return CZTGridWndPlus::DoLButtonDblClk(nFlags, pt);
}

ROWCOL CTestSrcGrid::CurrentRow()
{
    return testgrids::CurrentRow(*this);
}

BOOL CTestSrcGrid::CanCopyCurrent()
{
    if (CurrentRow() == 0)
        return FALSE;
    return GetSelectionOrCurrent().IsEmpty() ? FALSE : TRUE;
}

// Cutting needs a writable cell in the value column. The composed style is asked, which combines
// the cell's own settings with those of its row, column and table.
BOOL CTestSrcGrid::CanCutCurrent()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!CanCopyCurrent() || !GetCurrentCell(nRow, nCol) || nCol != kSrcValueCol)
        return FALSE;
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    return style.GetReadOnly() || style.IsProtected() ? FALSE : TRUE;
}

BOOL CTestSrcGrid::CanPasteCurrent()
{
    return CanCutCurrent();
}

// Takes a copy of the value column for StoreChangedValues. The text of row n is at n - 1, as row 0
// is the heading.
std::vector<CString> CTestSrcGrid::ValueColumnTexts()
{
    std::vector<CString> texts;
    texts.reserve(GetRowCount());
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        texts.push_back(ZTGrid::GetValueRowCol(nRow, kSrcValueCol));
    return texts;
}

// Cut and Paste change cells directly, so the objects are brought up to date afterwards by
// comparing each value with the copy taken before.
void CTestSrcGrid::StoreChangedValues(const std::vector<CString>& before)
{
    CGridUnlock unlock(*this);
    // Rows beyond the copy have nothing to be compared with and are left out.
    for (ROWCOL nRow = 1; nRow <= GetRowCount() && nRow <= before.size(); ++nRow) {
        if (GetRowTag(nRow) == 0 || ZTGrid::GetValueRowCol(nRow, kSrcValueCol) == before[nRow - 1])
            continue;
        StoreCellValue(nRow);
        // The cell shows what the object took (a verb it refuses is not kept).
        RefreshRow(nRow);
    }
}

void CTestSrcGrid::OnAddInstance()
{
    if (const ROWCOL nRow = CurrentRow())
        AddInstance(nRow);
}

void CTestSrcGrid::OnRemoveInstance()
{
    if (const ROWCOL nRow = CurrentRow())
        RemoveInstance(nRow);
}

// On an entry row the command means the container the entry belongs to. Top rows and rows outside
// a container do nothing.
void CTestSrcGrid::OnRemoveAllInstances()
{
    const ROWCOL nRow = CurrentRow();
    if (nRow == 0 || GetParentRow(nRow) == nRow)
        return;
    if (IsRowContainer(nRow))
        RemoveAllInstances(nRow);
    else if (IsRowContainer(GetParentRow(nRow)))
        RemoveAllInstances(GetParentRow(nRow));
}

void CTestSrcGrid::OnNewTestData()
{
    if (const ROWCOL nRow = CurrentRow())
        NewTestData(nRow);
}

void CTestSrcGrid::OnLoadTestData()
{
    if (const ROWCOL nRow = CurrentRow())
        BrowseTestData(nRow);
}

void CTestSrcGrid::OnSaveTestData()
{
    if (const ROWCOL nRow = CurrentRow())
        SaveTestData(nRow);
}

void CTestSrcGrid::OnExpand()
{
    if (const ROWCOL nRow = CurrentRow())
        ExpandRow(nRow);
}

void CTestSrcGrid::OnCollapse()
{
    if (const ROWCOL nRow = CurrentRow())
        CollapseRow(nRow);
}

// Clears through the cell's editor, so it works only while the cell is being edited.
void CTestSrcGrid::OnEditClear()
{
    const ROWCOL nRow = CurrentRow();
    if (nRow == 0 || !CanCutCurrent() || !IsActiveCurrentCell())
        return;
    // The Delete key goes to the active cell editor.
    GetControl(nRow, kSrcValueCol)->KeyPressed(WM_KEYDOWN, VK_DELETE);
}

void CTestSrcGrid::OnEditCut()
{
    // The cell being edited is committed first, so that what the kit then
    // changes is told apart from what was typed.
    if (!CanCutCurrent() || !EndEditing())
        return;
    // The copy has to be taken after EndEditing and before the cut, so that the differences found
    // are those of the cut alone.
    const std::vector<CString> before = ValueColumnTexts();
    Cut();
    StoreChangedValues(before);
}

void CTestSrcGrid::OnEditCopy()
{
    if (CanCopyCurrent())
        Copy();
}

void CTestSrcGrid::OnEditPaste()
{
    // The cell being edited is committed first, so that what the kit then
    // changes is told apart from what was typed.
    if (!CanPasteCurrent() || !EndEditing())
        return;
    const std::vector<CString> before = ValueColumnTexts();
    Paste();
    StoreChangedValues(before);
}

void CTestSrcGrid::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCutCurrent());
}

void CTestSrcGrid::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCutCurrent());
}

void CTestSrcGrid::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCopyCurrent());
}

void CTestSrcGrid::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPasteCurrent());
}

} // namespace mapwright
