// The attribute grid's set-up and rows.
#include <bowrightgrids/cattrgridctrl.h>

#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/bocellcontrols.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <utils/cheaderbtncontrol.h>
#include <utils/ztstringarray.h>

#include <afx/clist.h>

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <vector>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace bowright {

namespace {

// The kit's standard controls under the numbers the grid's cells name.
enum : WORD {
    kKitEdit = 52512,
    kKitStatic = 52513,
    kKitCheckBox = 52523,
    kKitChoice = 52527,
};

// The room a header button leaves beside its title: the left margin and the
// sort mark at the right, and a little air.
constexpr int kHeaderTextMargins = 3 + 16 + 6;
// The room beside a row number: the header cell's margins.
constexpr int kRowNumberMargins = 8;

// The columns' widths: those of the resources, each at least as wide as its
// title in the grid's font ("Required" and "Max Length" are cut at the
// resources' widths in the suite's font); a hidden column stays hidden.
// Measured once per font and resource widths, not for every grid: the text
// measures cost a 2,000-attribute definition's open about 4%.
const std::vector<int>& ColumnWidths(const QWidget* pTable)
{
    // One cache serves all grids. The returned reference points at s_widths itself, and a call
    // with another font or other resource widths overwrites its contents, so a caller should use
    // the widths at once and not keep the reference.
    static QString s_fontKey;
    static std::vector<int> s_resourceWidths;
    static std::vector<int> s_widths;
    const QString key = pTable != nullptr ? pTable->font().key() : QString();
    std::vector<int> resourceWidths(kColumnCount, 0);
    // A column that GetColumn doesn't know keeps width 0 and is treated as hidden from here on.
    for (int i = 0; i < kColumnCount; ++i)
        if (const BOColumn* column = GetColumn(i))
            resourceWidths[static_cast<size_t>(i)] = column->m_nWidth;
    if (!s_widths.empty() && key == s_fontKey && resourceWidths == s_resourceWidths)
        return s_widths;
    s_fontKey = key;
    s_resourceWidths = resourceWidths;
    s_widths.assign(kColumnCount, 0);
    for (int i = 0; i < kColumnCount; ++i) {
        const BOColumn* column = GetColumn(i);
        int nWidth = resourceWidths[static_cast<size_t>(i)];
        // A width above 0 came from an existing column, which is why column is read without a null
        // test of its own. With the margins of 3 + 16 + 6 = 25, a title measuring 60 in a column
        // of 50 gives 85; one measuring 20 gives 45, and the 50 stays. Without a table there is no
        // font to measure with, so the resources' widths are used as they are.
        if (nWidth > 0 && pTable != nullptr && i != kColRowNumber && !column->m_strTitle.IsEmpty())
            nWidth = std::max(
                nWidth,
                QFontMetrics(pTable->font()).horizontalAdvance(QString::fromUtf8(column->m_strTitle.GetString())) +
                    kHeaderTextMargins);
        s_widths[static_cast<size_t>(i)] = nWidth;
    }
    return s_widths;
}

CString Decimal(long long n)
{
    // The longest long long takes 20 characters, a sign and 19 digits, so to_chars can't run out
    // of room. It writes no terminating zero; the length comes from the end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return CString(digits, static_cast<int>(end - digits));
}

} // namespace

CAttrGridCtrl::CAttrGridCtrl() = default;

CAttrGridCtrl::~CAttrGridCtrl() = default;

// The order of the steps matters: the definition is fetched from the host first, the data manager
// from the definition, then the type list from the data manager, and the rows come last. With no
// definition the grid still gets its columns, controls and built-in types, but Populate leaves it
// without rows.
void CAttrGridCtrl::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    BuildColumnTable();
    EnableUndo(FALSE);
    SetLockReadOnly(FALSE);
    // The row number sits in grid column 0, which the count leaves out, hence one less than
    // kColumnCount.
    SetColCount(kColumnCount - 1);
    const std::vector<int>& widths = ColumnWidths(GetGridWidget());
    for (int i = 0; i < kColumnCount; ++i) {
        const BOColumn* column = GetColumn(i);
        const auto col = static_cast<ROWCOL>(ColumnIndex(i));
        SetColWidth(col, col, widths[static_cast<size_t>(i)]);
        SetValueRange(CGridRange(0, col), column ? column->m_strTitle.GetString() : "");
    }
    RegisterControl(kCtrlBOEdit, new CBOEditControl(this, kCtrlBOEdit));
    RegisterControl(kCtrlBOCombo, new CBOComboBoxControl(this, kCtrlBOCombo));
    RegisterControl(kKitEdit, new CGridEditControl(this, kKitEdit));
    RegisterControl(kKitStatic, new CGridStatic(this, kKitStatic));
    RegisterControl(kKitCheckBox, new CGridCheckBox(this, kKitCheckBox));
    RegisterControl(kKitChoice, new CGridComboBox(this, kKitChoice, CGridComboBox::Store::ListText));
    RegisterControl(kCtrlTypeList, new CGridComboBox(this, kCtrlTypeList, CGridComboBox::Store::ListText));
    if (m_pHost != nullptr)
        m_pDef = m_pHost->GetDefinition();
    if (m_pDef != nullptr)
        m_pDataManager = CDataManager::InitInstance(m_pDef->GetParentProject());
    InitTypeList();
    RegisterDepthControls();
    RegisterControl(kCtrlHeaderButton, new CHeaderBtnControl(this));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kCtrlHeaderButton));
    SetDefaultRowHeight(20);
    SetRowHeight(0, 0, 22);
    EnableMoveRows();
    // Qt runs the filter installed last first, so the clipboard filter sees a key before the
    // delete filter does. Both call back into this grid through the captured pointer.
    if (QWidget* table = GetGridWidget()) {
        table->installEventFilter(new CDeleteKeyFilter([this] { return OnDeleteKey(); }, table));
        // Whole rows travel as attributes; a command its rule disables does nothing.
        table->installEventFilter(new CClipboardKeyFilter(
            [this](CClipboardKeyFilter::Key key) {
                switch (key) {
                case CClipboardKeyFilter::Key::Cut:
                    if (CanCopy())
                        OnEditCut();
                    break;
                case CClipboardKeyFilter::Key::Copy:
                    if (CanCopy())
                        OnEditCopy();
                    break;
                case CClipboardKeyFilter::Key::Paste:
                    if (CanPaste())
                        OnEditPaste();
                    break;
                }
            },
            table));
    }
    if (m_pDef != nullptr) {
        // The definition's order is taken over before the rows are filled. FillRows doesn't sort:
        // it takes the attributes in the order of their array. SetSortState gets the negated flag
        // because it expects "ascending" where the definition stores "descending".
        m_nSortColumn = m_pDef->m_nSortColumn;
        m_bSortDescending = m_pDef->m_bSortDescending != 0;
        SetSortState(static_cast<ROWCOL>(m_nSortColumn), !m_bSortDescending);
    }
    Populate();
    // The host is told once the rows exist. This call isn't tied to the definition, so the host
    // may receive a null one.
    if (m_pHost != nullptr)
        m_pHost->UpdatePendingPathsOnOpen(m_pDef);
}

// Forgets which depths have controls and registers those of depth 0, which the top-level rows and
// the placeholder row use. Deeper ones follow from EnsureDepthControls when a row first needs
// them.
void CAttrGridCtrl::RegisterDepthControls()
{
    m_depthRegistered.assign(kDepthLimit, false);
    EnsureDepthControls(0);
}

// Registers the three name controls of one depth (expanded, collapsed, plain) at most once, so it
// can be called for every row. A control's number is its base plus the depth: depth 3 gives
// kCtrlPlainName + 3, indented by 3 * kIndentStep. The three bases must therefore lie at least
// kDepthLimit apart, or the numbers of one kind would run into the next.
void CAttrGridCtrl::EnsureDepthControls(int nDepth)
{
    // Depths past the limit share the last level's controls, and negative ones count as 0.
    // SetNameCell and FillAttributeRow clamp in the same way when they work out a control's
    // number; all three must agree, or a cell would name a control that was not registered.
    const int d = std::min(std::max(nDepth, 0), kDepthLimit - 1);
    if (m_depthRegistered.size() != static_cast<std::size_t>(kDepthLimit))
        m_depthRegistered.assign(kDepthLimit, false);
    if (m_depthRegistered[static_cast<std::size_t>(d)])
        return;
    m_depthRegistered[static_cast<std::size_t>(d)] = true;
    const auto w = static_cast<WORD>(d);
    RegisterControl(kCtrlExpandedName + w,
                    new CBitmapBtnEdit(this, static_cast<WORD>(kCtrlExpandedName + w), false, kIndentStep * d));
    RegisterControl(kCtrlCollapsedName + w,
                    new CBitmapBtnEdit(this, static_cast<WORD>(kCtrlCollapsedName + w), true, kIndentStep * d));
    RegisterControl(kCtrlPlainName + w, new CIndentEdit(this, static_cast<WORD>(kCtrlPlainName + w), kIndentStep * d));
}

// ---------------------------------------------------------------------------
// Type list

void CAttrGridCtrl::InitTypeList()
{
    m_typeList.clear();
    // The first eight entries are fixed: the entry for a new definition at index 0, then
    // BasicTypeNames 1 to 7. The 8 in FillTypeList, AddTypeName and RemoveTypeName is this same
    // count, so a further basic type means changing it in all of them.
    m_typeList.push_back(GridString(IDS_NEW_DEFINITION_ENTRY));
    for (int i = 1; i < 8; ++i)
        m_typeList.emplace_back(BasicTypeNames[i]);
    FillTypeList();
}

void CAttrGridCtrl::FillTypeList()
{
    if (m_typeList.size() < 8)
        m_typeList.resize(8);
    // Dropping what follows the fixed entries makes a repeated call replace the definitions' names
    // instead of adding them twice.
    m_typeList.erase(m_typeList.begin() + 8, m_typeList.end());
    if (m_pDataManager != nullptr) {
        std::vector<CString> names;
        if (CStringList* list = m_pDataManager->RefreshBONames(0))
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
                names.push_back(list->GetNext(pos));
        // AddTypeName looks for its place by the same case-blind order, so the names have to be
        // sorted here.
        SortNoCase(names);
        m_typeList.insert(m_typeList.end(), names.begin(), names.end());
    }
    CString choices;
    for (size_t i = 0; i < m_typeList.size(); ++i) {
        if (i != 0)
            choices += "\n";
        choices += m_typeList[i];
    }
    // The list is set on the whole column. SetTypeCell and FillAttributeRow name just the control
    // and give their cells no choices of their own, so a changed list needs no pass over the rows.
    SetStyleRange(CGridRange().SetCols(static_cast<ROWCOL>(ColumnIndex(kColType))), CGridStyle().SetChoiceList(choices),
                  gridOverride, 0);
}

void CAttrGridCtrl::AddTypeName(const CString& strName)
{
    // The search starts behind the fixed entries, so these keep their places. With "Address" and
    // "Order" in the list, "Invoice" goes between them. A name equal to one already there goes in
    // after it; duplicates are not dropped.
    auto it = m_typeList.size() > 8 ? m_typeList.begin() + 8 : m_typeList.end();
    while (it != m_typeList.end() && it->CompareNoCase(strName) <= 0)
        ++it;
    m_typeList.insert(it, strName);
    CString choices;
    for (size_t i = 0; i < m_typeList.size(); ++i)
        choices += (i ? "\n" : "") + m_typeList[i];
    SetStyleRange(CGridRange().SetCols(static_cast<ROWCOL>(ColumnIndex(kColType))), CGridStyle().SetChoiceList(choices),
                  gridOverride, 0);
}

void CAttrGridCtrl::RemoveTypeName(const CString& strName)
{
    // The match is exact, including case, unlike the ordering in AddTypeName. An unknown name or
    // one of the eight fixed entries leaves the list and the column as they are.
    auto it = std::find(m_typeList.begin(), m_typeList.end(), strName);
    if (it == m_typeList.end() || it - m_typeList.begin() < 8)
        return;
    m_typeList.erase(it);
    CString choices;
    for (size_t i = 0; i < m_typeList.size(); ++i)
        choices += (i ? "\n" : "") + m_typeList[i];
    SetStyleRange(CGridRange().SetCols(static_cast<ROWCOL>(ColumnIndex(kColType))), CGridStyle().SetChoiceList(choices),
                  gridOverride, 0);
}

// ---------------------------------------------------------------------------
// Rows

bool CAttrGridCtrl::Guard(const CString& strName)
{
    // The map serves as a set: the stored value is null, so what counts is Lookup's result and not
    // found. False means that the name was already held and nothing changed; after true the name
    // stays in until Unguard or the RemoveAll in Populate.
    CObject* found = nullptr;
    if (m_guard.Lookup(strName, found))
        return false;
    m_guard.SetAt(strName, nullptr);
    return true;
}

void CAttrGridCtrl::Unguard(const CString& strName)
{
    m_guard.RemoveKey(strName);
}

// Rebuilds the rows from the definition and puts the placeholder row below them. Returns 1 when
// that was done, and 0 without a definition or when FillRows reports that there is nothing to
// show. The update lock must be given back on each way out after it is taken.
int CAttrGridCtrl::Populate()
{
    if (m_pDef == nullptr)
        return 0;
    // The rows are shown once, when they are all filled.
    const BOOL locked = LockUpdate(TRUE);
    // The definition's own name is held as well, so an attribute of that very type can't open the
    // definition inside itself.
    m_guard.SetAt(m_pDef->name(RZ_NAME_FORM), nullptr);
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount(), 0);
    m_strLongestRowNumber.Empty();
    const int last = FillRows(m_pDef, 1, nullptr, CString(), CString(), -1);
    m_guard.RemoveAll();
    // An empty definition without a server session: the grid is left with no rows, not even the
    // placeholder.
    if (last == -1) {
        LockUpdate(locked);
        Redraw();
        return 0;
    }
    // The last row's texts, possibly those of a nested attribute such as "18.3", are the starting
    // point for the placeholder's numbers. When an empty definition has a session, lastRow is 0
    // and the texts read are the header's titles. The qualified calls bypass any override of
    // GetValueRowCol.
    const ROWCOL lastRow = GetRowCount();
    const CString rowText = CGridCore::GetValueRowCol(lastRow, 0);
    const CString posText = CGridCore::GetValueRowCol(lastRow, 1);
    const CString placeholderRow = NextRowNumber(rowText);
    AddPlaceholderRow(placeholderRow, lastRow + 1, NextRowNumber(posText));
    // Comes after the placeholder's number is known, because that number may be longer than those
    // of the filled rows.
    FitRowNumberColumn(placeholderRow);
    LockUpdate(locked);
    Redraw();
    return 1;
}

// Measures a single text, the one with the most characters, instead of every row's number. With a
// resource width of 40, a number measuring 38 gives 38 + 8 = 46, while one measuring 20 leaves 40.
// The start is the resources' width and not the present one, so the column also shrinks back when
// the long numbers are gone.
void CAttrGridCtrl::FitRowNumberColumn(const CString& strPlaceholderRow)
{
    // The rows of contained definitions are numbered "18.1", "18.1.3": the
    // column keeps its width from the resources unless such a number needs more.
    const CString& strLongest =
        strPlaceholderRow.GetLength() > m_strLongestRowNumber.GetLength() ? strPlaceholderRow : m_strLongestRowNumber;
    const BOColumn* column = GetColumn(kColRowNumber);
    QWidget* pTable = GetGridWidget();
    if (column == nullptr || pTable == nullptr)
        return;
    const auto col = static_cast<ROWCOL>(ColumnIndex(kColRowNumber));
    const int nWidth = std::max(
        column->m_nWidth,
        QFontMetrics(pTable->font()).horizontalAdvance(QString::fromUtf8(strLongest.GetString())) + kRowNumberMargins);
    if (GetColWidth(col) != nWidth)
        SetColWidth(col, col, nWidth);
}

// Fills one level of attributes from nFirstRow on and calls itself for each open contained
// definition. Returns the last row it used. An empty level returns nFirstRow - 1, so the caller
// goes on at the right row; -1 is kept for an empty top level without a server session. The caller
// passes its own depth, which is why Populate starts with -1: the increment makes the top level 0.
int CAttrGridCtrl::FillRows(CRZBusObjDef* pDef, int nFirstRow, CBODefAttr* pParent, const CString& strPosPrefix,
                            const CString& strRowPrefix, int nDepth)
{
    (void)pParent;
    ++nDepth;
    CBODefAttrArray* attrs = pDef->GetAttrs(0);
    const int n = static_cast<int>(attrs->GetSize());
    if (n == 0) {
        const bool session = m_pHost != nullptr && m_pHost->HasServerSession();
        if (!session && nDepth == 0)
            return -1;
        return nFirstRow - 1;
    }
    // A level's rows are inserted together, and a nested level then pushes the rest down. With
    // three attributes, the second open and holding two, rows 1 to 3 are inserted first; the
    // nested call inserts two at row 3 and returns 4, and the third attribute is filled in at row
    // 5.
    InsertRows(static_cast<ROWCOL>(nFirstRow), static_cast<ROWCOL>(n), 0);
    int row = nFirstRow;
    for (int k = 1; k <= n; ++k) {
        CBODefAttr* attr = attrs->GetAt(k - 1);
        // The position comes from the attribute, the row number from its place in the array, so
        // the two differ when the array isn't in position order. Under a parent at position 5 in
        // row 2, the third attribute with position 7 gets position "5.7" and row number "2.3".
        const CString pos = nDepth == 0 ? Decimal(attr->m_nPosition) : strPosPrefix + "." + Decimal(attr->m_nPosition);
        const CString num = nDepth == 0 ? Decimal(k) : strRowPrefix + "." + Decimal(k);
        if (num.GetLength() > m_strLongestRowNumber.GetLength())
            m_strLongestRowNumber = num;
        if (attr->m_bSimpleType) {
            FillAttributeRow(static_cast<ROWCOL>(row), attr, pos, num, nDepth);
        } else {
            CObject* found = nullptr;
            // A type that is already open further up is closed in the attribute itself, which
            // stops a definition that contains itself from recursing without end. It has to happen
            // before FillContainedRow, which draws the row as expanded or collapsed by this flag.
            if (m_guard.Lookup(attr->m_strType, found))
                attr->m_bOpen = 0;
            FillContainedRow(static_cast<ROWCOL>(row), attr, pos, num, nDepth);
            if (attr->m_bOpen && attr->m_pParentDef != nullptr) {
                // The type is held just while its own rows are filled, so two attributes of the
                // same type side by side can both be open.
                m_guard.SetAt(attr->m_strType, nullptr);
                row = FillRows(static_cast<CRZBusObjDef*>(attr->m_pParentDef), row + 1, attr, pos, num, nDepth);
                m_guard.RemoveKey(attr->m_strType);
            }
        }
        ++row;
    }
    return row - 1;
}

// Gives a row the look of an empty simple attribute and blanks its texts, so values must be
// written afterwards. FillAttributeRow repeats these controls, colours and lengths for speed; a
// change to one belongs in the other too.
void CAttrGridCtrl::ResetRowStyles(COLORREF color, ROWCOL nRow, int nDepth)
{
    SetGreyCells(nRow, kColPosition, kColPosition, CString());
    SetNameCell(nRow, kCtrlPlainName, color, CString(), nDepth);
    SetTypeCell(nRow, color, CString());
    // Relies on the check box columns lying next to each other, from kColKey to kColRequired.
    for (int c = kColKey; c <= kColRequired; ++c)
        SetCheckCell(nRow, c, color, 0);
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColCardinality))),
                  CGridStyle().SetControl(kKitEdit).SetInterior(kGreyCell).SetReadOnly(TRUE).SetValue(""), gridCopy, 0);
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColMaxLength))),
                  CGridStyle().SetControl(kCtrlBOEdit).SetInterior(color).SetMaxLength(10).SetValue(""), gridCopy, 0);
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColDefault))),
                  CGridStyle().SetControl(kCtrlBOEdit).SetInterior(color).SetMaxLength(255).SetValue(""), gridCopy, 0);
    SetLongTextCell(nRow, kColAppInfo, color, CString(), 4000);
    SetLongTextCell(nRow, kColComments, color, CString(), 2000);
}

// Locks the columns from nFirst to nLast, both included, and writes the same text into each of
// them.
void CAttrGridCtrl::SetGreyCells(ROWCOL nRow, int nFirst, int nLast, const CString& strText)
{
    for (int c = nFirst; c <= nLast; ++c)
        SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(c))),
                      CGridStyle().SetControl(kKitStatic).SetInterior(kGreyCell).SetReadOnly(TRUE).SetValue(strText),
                      gridCopy, 0);
}

// nBase selects the expanded, collapsed or plain control and nDepth its indent. The colour also
// decides whether the name can be edited: kGreyCell makes the cell read-only, any other colour
// makes it editable.
void CAttrGridCtrl::SetNameCell(ROWCOL nRow, WORD nBase, COLORREF color, const CString& strText, int nDepth)
{
    EnsureDepthControls(nDepth);
    const auto control = static_cast<WORD>(nBase + std::min(std::max(nDepth, 0), kDepthLimit - 1));
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColName))),
                  CGridStyle().SetControl(control).SetInterior(color).SetMaxLength(80).SetValue(strText).SetReadOnly(
                      color == kGreyCell ? TRUE : FALSE),
                  gridCopy, 0);
}

void CAttrGridCtrl::SetCheckCell(ROWCOL nRow, int nCol, COLORREF color, int nFlag)
{
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(nCol))),
                  CGridStyle().SetControl(kKitCheckBox).SetInterior(color).SetValue(FlagText(nFlag)), gridCopy, 0);
}

// The caller supplies the length limit: 4000 for the application info and 2000 for the comments.
// FillAttributeRow writes the same limits itself.
void CAttrGridCtrl::SetLongTextCell(ROWCOL nRow, int nCol, COLORREF color, const CString& strText, int nMax)
{
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(nCol))),
                  CGridStyle().SetControl(kCtrlBOEdit).SetInterior(color).SetMaxLength(nMax).SetValue(strText),
                  gridCopy, 0);
}

void CAttrGridCtrl::SetTypeCell(ROWCOL nRow, COLORREF color, const CString& strType)
{
    SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColType))),
                  CGridStyle().SetControl(kCtrlTypeList).SetInterior(color).SetValue(strType), gridCopy, 0);
}

void CAttrGridCtrl::FillAttributeRow(ROWCOL nRow, CBODefAttr* pAttr, const CString& strPos, const CString& strRow,
                                     int nDepth)
{
    const CString name = pAttr->name(RZ_NAME_FORM);
    // The event id attribute gets a row of its own kind, locked except for its two long texts.
    if (name == CBODefAttr::ATTR_OBJECT_EVENT_ID) {
        FillEventIdRow(nRow, pAttr, strPos, strRow, nDepth);
        return;
    }
    // Each cell is written once, in place: the empty row's cell with the
    // attribute's value (a long definition's opening spends its time here).
    const COLORREF color = DepthColor(nDepth);
    const auto nameControl = static_cast<WORD>(kCtrlPlainName + std::min(std::max(nDepth, 0), kDepthLimit - 1));
    EnsureDepthControls(nDepth);
    // All the cells are fetched before the first is written, so a cell that can't be had leaves
    // the row untouched rather than half filled. The pointers are held across the later
    // PrepareCellStyle calls, which therefore must not invalidate earlier ones.
    CGridStyle* cells[kColumnCount] = {};
    for (int c = 0; c < kColumnCount; ++c) {
        cells[c] = PrepareCellStyle(nRow, static_cast<ROWCOL>(ColumnIndex(c)));
        if (cells[c] == nullptr)
            return;
    }
    cells[kColRowNumber]->SetValue(strRow);
    cells[kColPosition]->SetControl(kKitStatic).SetInterior(kGreyCell).SetReadOnly(TRUE).SetValue(strPos);
    cells[kColName]->SetControl(nameControl).SetInterior(color).SetMaxLength(80).SetReadOnly(FALSE).SetValue(name);
    cells[kColType]->SetControl(kCtrlTypeList).SetInterior(color).SetValue(pAttr->m_strType);
    cells[kColKey]->SetControl(kKitCheckBox).SetInterior(color).SetValue(FlagText(pAttr->m_bKey));
    cells[kColForeignKey]->SetControl(kKitCheckBox).SetInterior(color).SetValue(FlagText(pAttr->m_bForeignKey));
    cells[kColRequired]->SetControl(kKitCheckBox).SetInterior(color).SetValue(FlagText(pAttr->m_bRequired));
    cells[kColCardinality]->SetControl(kKitEdit).SetInterior(kGreyCell).SetReadOnly(TRUE).SetValue("");
    // A length applies to "String" and to an attribute that has no type yet. For other types the
    // cell is locked and shown empty, while the attribute keeps its m_strMaxLength. This
    // comparison minds the case; the one for "Boolean" below does not.
    if (pAttr->m_strType != "String" && !pAttr->m_strType.IsEmpty())
        cells[kColMaxLength]->SetControl(kKitStatic).SetInterior(kGreyCell).SetReadOnly(TRUE).SetValue("");
    else
        cells[kColMaxLength]
            ->SetControl(kCtrlBOEdit)
            .SetInterior(color)
            .SetMaxLength(10)
            .SetValue(pAttr->m_strMaxLength);
    cells[kColDefault]->SetControl(kCtrlBOEdit).SetInterior(color).SetMaxLength(255).SetValue(pAttr->m_strDefault);
    // Changes just the control and its choices; the colour, length limit and value set on the line
    // before stay.
    if (pAttr->m_strType.CompareNoCase("Boolean") == 0)
        cells[kColDefault]->SetControl(kCtrlBOCombo).SetChoiceList("true\nfalse");
    cells[kColAppInfo]->SetControl(kCtrlBOEdit).SetInterior(color).SetMaxLength(4000).SetValue(pAttr->m_strAppInfo);
    cells[kColComments]->SetControl(kCtrlBOEdit).SetInterior(color).SetMaxLength(2000).SetValue(pAttr->m_strComments);
}

void CAttrGridCtrl::FillContainedRow(ROWCOL nRow, CBODefAttr* pAttr, const CString& strPos, const CString& strRow,
                                     int nDepth)
{
    // The same condition under which FillRows goes on to fill the contained rows, so the button
    // shown agrees with what follows below. An open row takes the colour of the depth it opens,
    // nDepth + 1, and so matches its contents, but its name keeps the indent of nDepth.
    const bool expanded = pAttr->m_bOpen && pAttr->m_pParentDef != nullptr;
    const COLORREF color = DepthColor(expanded ? nDepth + 1 : nDepth);
    SetGreyCells(nRow, kColPosition, kColPosition, strPos);
    SetNameCell(nRow, expanded ? kCtrlExpandedName : kCtrlCollapsedName, color, pAttr->name(RZ_NAME_FORM), nDepth);
    SetTypeCell(nRow, color, pAttr->m_strType);
    SetCheckCell(nRow, kColKey, color, pAttr->m_bKey);
    SetCheckCell(nRow, kColForeignKey, color, pAttr->m_bForeignKey);
    SetCheckCell(nRow, kColRequired, color, pAttr->m_bRequired);
    SetStyleRange(
        CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColCardinality))),
        CGridStyle().SetControl(kKitChoice).SetChoiceList("1\nN").SetInterior(color).SetValue(pAttr->m_strCardinality),
        gridCopy, 0);
    // The length and default cells are locked and empty for a contained definition, whereas the
    // cardinality, locked in a simple attribute's row, can be chosen here.
    for (int c = kColMaxLength; c <= kColDefault; ++c)
        SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(c))),
                      CGridStyle().SetControl(kCtrlBOEdit).SetInterior(kGreyCell).SetReadOnly(TRUE).SetValue(""),
                      gridCopy, 0);
    SetLongTextCell(nRow, kColAppInfo, color, pAttr->m_strAppInfo, 4000);
    SetLongTextCell(nRow, kColComments, color, pAttr->m_strComments, 2000);
    SetValueRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColRowNumber))), strRow, gridOverride, 0);
}

void CAttrGridCtrl::FillEventIdRow(ROWCOL nRow, CBODefAttr* pAttr, const CString& strPos, const CString& strRow,
                                   int nDepth)
{
    // The grey cells are written first with empty text, then the name cell gets its indented
    // control. The texts follow with gridOverride, which sets the value and keeps the locked look.
    SetGreyCells(nRow, kColPosition, kColDefault, CString());
    SetNameCell(nRow, kCtrlPlainName, kGreyCell, CString(), nDepth);
    const COLORREF color = DepthColor(nDepth);
    SetLongTextCell(nRow, kColAppInfo, color, pAttr->m_strAppInfo, 4000);
    SetLongTextCell(nRow, kColComments, color, pAttr->m_strComments, 2000);
    auto set = [&](int col, const CString& text) {
        SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(col))), CGridStyle().SetValue(text),
                      gridOverride, 0);
    };
    set(kColRowNumber, strRow);
    set(kColPosition, strPos);
    set(kColName, pAttr->name(RZ_NAME_FORM));
    set(kColType, pAttr->m_strType);
}

// Adds the empty row in which a new attribute is typed; m_pDef must not be null. In position order
// the position handed in is used as it is. In other orders the last row need not hold the highest
// position, so the position is worked out from counts instead.
void CAttrGridCtrl::AddPlaceholderRow(const CString& strRow, ROWCOL nRow, CString strPos)
{
    CBODefAttrArray* attrs = m_pDef->GetAttrs(0);
    if (!IsPositionOrder() && attrs->GetSize() > 0) {
        CBODefAttr* last = attrs->GetAt(attrs->GetSize() - 1);
        if (last->m_bOpen && last->m_pParentDef != nullptr) {
            CBODefAttrArray* level = attrs;
            // Follows the last attribute of each open level down to the level whose rows end the
            // grid. If strPos came in as "4.7" and that level has 3 attributes, the part up to the
            // last dot is kept and the result is "4.4". Without a dot, ReverseFind gives -1,
            // Left(0) is empty and just the number remains.
            while (last != nullptr && last->m_bOpen && last->m_pParentDef != nullptr) {
                level = static_cast<CRZBusObjDef*>(last->m_pParentDef)->GetAttrs(0);
                last = level->GetSize() > 0 ? level->GetAt(level->GetSize() - 1) : nullptr;
            }
            const int dot = strPos.ReverseFind('.');
            strPos = strPos.Left(dot + 1) + Decimal(level->GetSize() + 1);
        } else {
            strPos = strRow;
        }
    }
    InsertRows(nRow, 1, 0);
    // Must come before the values, since it blanks the cells it styles.
    ResetRowStyles(DepthColor(0), nRow, 0);
    SetValueRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColRowNumber))), strRow, gridOverride, 0);
    SetValueRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColPosition))), strPos, gridOverride, 0);
    SetValueRange(CGridRange(nRow, static_cast<ROWCOL>(ColumnIndex(kColMaxLength))), "255", gridOverride, 0);
}

bool CAttrGridCtrl::IsPositionOrder() const
{
    // Column 1 is the position column, the one Populate reads the position from. The definition is
    // asked and not the grid's own m_nSortColumn, so a new order counts here once it has been
    // written to the definition.
    return m_pDef != nullptr && m_pDef->m_nSortColumn == 1 && m_pDef->m_bSortDescending == 0;
}

bool CAttrGridCtrl::IsEventIdRow(ROWCOL nRow)
{
    // Goes by the name shown in the cell, at whatever depth the row lies, and ignores case.
    return CGridCore::GetValueRowCol(nRow, static_cast<ROWCOL>(ColumnIndex(kColName)))
               .CompareNoCase(CBODefAttr::ATTR_OBJECT_EVENT_ID) == 0;
}

std::vector<ROWCOL> CAttrGridCtrl::SelectedRows()
{
    return WholeSelectedRows(*this);
}

} // namespace bowright
