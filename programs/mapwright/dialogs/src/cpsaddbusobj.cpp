// The add-business-object sheet, its business object and temporary-variable
// pages, and the temporary variable's attribute grid.
#include <mapwrightdialogs/cpsaddbusobj.h>

#include "../res/mapwrightdialogsres.h"
#include "dialogs_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <utils/busobj.h>
#include <utils/utilfunc.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridstyle.h>

#include <afx/cdataexchange.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <vector>

namespace mapwright {

namespace {

constexpr UINT kBusObjSheetHelpId = 40010;
constexpr UINT kNewRowBitmap = 108;
// A newline separates the entries, so the type cell offers float, int and String. StoreInto saves
// the chosen text as it stands.
constexpr const char* kTypeChoices = "float\nint\nString";
constexpr int kRowHeaderWidth = 18;
constexpr int kRowHeight = 18;

// The server is asked on each call and the answer is not kept, so a connection lost while the
// sheet is open is noticed the next time a handler checks.
bool IsServerConnected()
{
    return CMapwrightDoc::GetServer().CheckConnection(false);
}

} // namespace

// ---- CPPBusObj ----

IMPLEMENT_DYNCREATE(CPPBusObj, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPBusObj, CPropertyPage)
    ON_EN_CHANGE(IDC_FIND_TEXT, OnChangeFind)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnDown)
    ON_BN_CLICKED(IDC_FIND_PREVIOUS, OnUp)
    ON_BN_CLICKED(IDC_ADD_SOURCE, OnAddSource)
    ON_BN_CLICKED(IDC_ADD_DESTINATION, OnAddDestination)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_BUSOBJ_LIST, OnItemChanged)
END_MESSAGE_MAP()

CPPBusObj::CPPBusObj() : CPropertyPage(IDD_BUSOBJ_PAGE) {}

void CPPBusObj::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADD_SOURCE, m_btnAddSource);
    DDX_Control(pDX, IDC_ADD_DESTINATION, m_btnAddDestination);
    DDX_Control(pDX, IDC_FIND_NEXT, m_btnDown);
    DDX_Control(pDX, IDC_FIND_PREVIOUS, m_btnUp);
    DDX_Control(pDX, IDC_BUSOBJ_LIST, m_list);
}

BOOL CPPBusObj::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list and the button members to their
    // controls. Everything below uses those members, so this has to come first.
    CPropertyPage::OnInitDialog();
    m_nIDHelp = kBusObjSheetHelpId;
    m_list.InsertColumn(0, DialogString(IDS_BUSOBJ_COLUMN), LVCFMT_LEFT);
    FitListColumn(m_list);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc())
        m_list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
    if (IsServerConnected()) {
        CStringArray names;
        CMapwrightDoc::GetServer().GetBusObjNames(names, false);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            m_list.InsertItem(static_cast<int>(i), names[i], 0);
        if (m_list.GetItemCount() > 0)
            SelectListItem(m_list, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // A page used only to pick a type has no use for the add buttons. The flag is read once, here,
    // so a caller must set it before the page window is created.
    if (!m_bShowAddButtons) {
        m_btnAddSource.ShowWindow(SW_HIDE);
        m_btnAddDestination.ShowWindow(SW_HIDE);
    }
    // Runs even when the list stayed empty, so without a server or without names the add buttons
    // start disabled rather than waiting for a first selection change.
    UpdateAddButtons();
    return TRUE;
}

void CPPBusObj::UpdateAddButtons()
{
    const BOOL bAny = m_list.GetSelectedCount() > 0;
    m_btnAddSource.EnableWindow(bAny);
    m_btnAddDestination.EnableWindow(bAny);
}

// Windows sends this for every item state change, several times for one click. The buttons are
// refreshed each time, while the search position moves only when an item gains the focus.
void CPPBusObj::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Records the lowest selected row, which need not be the one that took the focus: with rows 2
    // and 5 selected it is 2. With nothing selected it is -1.
    if (pChange != nullptr && (pChange->uNewState & LVIS_FOCUSED) != 0 && (pChange->uOldState & LVIS_FOCUSED) == 0)
        m_nSearchPos = m_list.GetNextItem(-1, LVNI_SELECTED);
    UpdateAddButtons();
    if (pResult != nullptr)
        *pResult = 0;
}

// Searches from the top on every keystroke. Emptying the box leaves the selection alone, but
// m_strFind is then empty too, so the next and previous buttons merely move the focus to the list.
void CPPBusObj::OnChangeFind()
{
    GetDlgItemText(IDC_FIND_TEXT, m_strFind);
    if (m_strFind.IsEmpty())
        return;
    DeselectAllItems(m_list);
    FindListPrefix(m_list, m_strFind, -1, true);
    m_nSearchPos = -1;
}

// Clears the selection before searching, because the list can hold several selected rows and
// earlier matches would otherwise stay selected and be added along with the new one.
void CPPBusObj::OnDown()
{
    if (!m_strFind.IsEmpty()) {
        DeselectAllItems(m_list);
        const int nFound = FindListPrefix(m_list, m_strFind, m_nSearchPos, true);
        // A miss keeps the old position, so another press searches from the same row again.
        if (nFound >= 0)
            m_nSearchPos = nFound;
    }
    m_list.SetFocus();
}

void CPPBusObj::OnUp()
{
    if (!m_strFind.IsEmpty()) {
        DeselectAllItems(m_list);
        m_nSearchPos = FindListPrefix(m_list, m_strFind, m_nSearchPos, false);
    }
    m_list.SetFocus();
}

// Shared by both add buttons, which differ only in the role they pass. The connection is checked
// again because it may have gone since the list was filled.
void CPPBusObj::AddSelected(int nRole)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || !IsServerConnected())
        return;
    // The names are copied out before the document is touched, so the loop that adds them no
    // longer depends on the list's selection.
    CStringArray types;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    while (pos != nullptr)
        types.Add(m_list.GetItemText(m_list.GetNextSelectedItem(pos), 0));
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        CString strVarName;
        // AddBusObj fills strVarName, and the views are told that variable name, not the type
        // name. A type that is not added is passed over, and the rest are still tried.
        if (pDoc->AddBusObj(types[i], nRole, strVarName, true))
            pDoc->NotifyViews(CHANGE_VARIABLE, NOTICE_ADDED, strVarName);
    }
}

void CPPBusObj::OnAddSource()
{
    AddSelected(ROLE_SOURCE);
}

void CPPBusObj::OnAddDestination()
{
    AddSelected(ROLE_DESTINATION);
}

// Copies the choice while the list control still exists, since ChooseBusObjType reads
// m_strSelected after the sheet has closed. Only the first selected row counts; with none selected
// the member keeps its value.
void CPPBusObj::OnOK()
{
    const int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nItem >= 0)
        m_strSelected = m_list.GetItemText(nItem, 0);
    CPropertyPage::OnOK();
}

// ---- CPPTmpBoGrid ----

CPPTmpBoGrid::CPPTmpBoGrid()
{
    m_strNewRowMarker.Format("#BMP(%d)", kNewRowBitmap);
}

void CPPTmpBoGrid::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    EnableUndo(FALSE);
    SetColCount(2);
    SetStyleRange(CGridRange(0, 1), CGridStyle().SetValue(DialogString(IDS_TEMPVAR_COL_NAME)));
    SetStyleRange(CGridRange(0, 2), CGridStyle().SetValue(DialogString(IDS_TEMPVAR_COL_TYPE)));
    // The editors are set for whole columns, so Load and AppendNewRowLine can insert rows without
    // giving each cell its control.
    SetStyleRange(CGridRange().SetCols(1), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    SetStyleRange(CGridRange().SetCols(2), CGridStyle().SetControl(GRID_IDS_CTRL_COMBOBOX).SetChoiceList(kTypeChoices));
    SetDefaultRowHeight(kRowHeight);
    SetColWidth(0, 0, kRowHeaderWidth);
    CRect client;
    GetClientRect(&client);
    // The subtraction may go below zero in a very narrow window, hence the max. The type column
    // takes the remainder so rounding loses no pixel: a client width of 321 leaves 301, split into
    // 180 and 121.
    const int nWidth = std::max(0, static_cast<int>(client.Width()) - 20);
    SetColWidth(1, 1, nWidth * 60 / 100);
    SetColWidth(2, 2, nWidth - nWidth * 60 / 100);
}

// The last row is the new-row line, not an attribute, so it is left out of the count. An empty
// grid gives 0; without that test the subtraction would wrap, ROWCOL being unsigned.
ROWCOL CPPTmpBoGrid::GetDataRowCount() const
{
    const ROWCOL nRows = GetRowCount();
    return nRows > 0 ? nRows - 1 : 0;
}

void CPPTmpBoGrid::AppendNewRowLine()
{
    const ROWCOL nRow = GetRowCount() + 1;
    InsertRows(nRow, 1);
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetValue(m_strNewRowMarker));
}

// Rebuilds the grid from m_pVariable, or leaves just the new-row line when there is none. The grid
// works on text copied from the variable, which does not change until StoreInto is called.
void CPPTmpBoGrid::Load()
{
    SetRowCount(0);
    if (m_pVariable != nullptr) {
        std::vector<CBusObjTmp::TmpVarAttr> attrs;
        for (INT_PTR i = 0; i < m_pVariable->m_attrs.GetSize(); ++i)
            attrs.push_back(m_pVariable->m_attrs[i]);
        // Rows follow m_nIndex rather than the order in the array. The sort is stable, so
        // attributes with equal indexes keep their array order.
        std::stable_sort(
            attrs.begin(), attrs.end(),
            [](const CBusObjTmp::TmpVarAttr& a, const CBusObjTmp::TmpVarAttr& b) { return a.m_nIndex < b.m_nIndex; });
        ROWCOL nRow = 0;
        for (const CBusObjTmp::TmpVarAttr& attr : attrs) {
            InsertRows(++nRow, 1);
            // The row header remembers the attribute's original index. Row numbers shift when rows
            // are deleted, but this value stays with its row, and StoreEdits uses it to match rows
            // to the loaded attributes.
            SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(kPositionAttr, attr.m_nIndex));
            SetValueRange(CGridRange(nRow, 1), attr.m_strName);
            SetValueRange(CGridRange(nRow, 2), attr.m_strAttrType);
        }
    }
    AppendNewRowLine();
    Redraw();
}

// Returns the index Load stored in the row header, or -1 if there is none. Rows added in the grid
// carry -1 explicitly, so they match no attribute with an index of zero or more.
long CPPTmpBoGrid::GetRowPosition(ROWCOL nRow)
{
    const CGridStyle style = ComposeStyleRowCol(nRow, 0);
    const CString& strValue = style.GetUserAttribute(kPositionAttr);
    if (strValue.IsEmpty())
        return -1;
    return std::atol(strValue);
}

// Entering the new-row line is what creates a row. With two attributes the marker is row 3: moving
// there numbers it 3, appends a fresh marker as row 4 and raises GetDataRowCount from 2 to 3.
void CPPTmpBoGrid::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnMovedCurrentCell(nRow, nCol);
    if (!IsNewRowLine(nRow))
        return;
    // The new-row line becomes an attribute row added in the grid.
    CString strNumber;
    strNumber.Format("%u", static_cast<unsigned>(nRow));
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(kPositionAttr, -1L).SetValue(strNumber));
    AppendNewRowLine();
}

// Checks only names in data rows; other cells go to the base class. Returning FALSE rejects the
// entry. The comparison ignores case, so "Total" clashes with "total".
BOOL CPPTmpBoGrid::OnValidateCell(ROWCOL nRow, ROWCOL nCol)
{
    if (nCol != 1 || nRow < 1 || IsNewRowLine(nRow))
        return ZTGrid::OnValidateCell(nRow, nCol);
    CString strName;
    // Text still being typed comes from the edit control; the stored value is used only when there
    // is no such text.
    if (!GetEditText(strName))
        strName = GetValueRowCol(nRow, nCol);
    // An empty name may be left for now, so the user can move about in an unfinished row. Validate
    // deals with it later.
    if (strName.IsEmpty())
        return TRUE;
    for (ROWCOL nOther = 1; nOther <= GetDataRowCount(); ++nOther) {
        if (nOther != nRow && CGridCore::GetValueRowCol(nOther, 1).CompareNoCase(strName) == 0) {
            CMiscUtils::MessageBoxF(GetParent(), IDS_GRID_DUPLICATE_NAME, strName, MB_OK | MB_ICONSTOP);
            return FALSE;
        }
    }
    return CUtilFunc::ValidateBOAttribute(strName, 1) != 0 ? TRUE : FALSE;
}

// Reports each incomplete row and lets the user choose: OK deletes the row, Cancel keeps it and
// makes the result false. Deleting every bad row therefore still gives true. Callers must expect
// the row count to have changed.
bool CPPTmpBoGrid::Validate()
{
    bool bValid = true;
    // The loop header has no increment because a removal moves the next row into nRow. If row 2 of
    // 3 is removed, the old row 3 is checked as row 2.
    for (ROWCOL nRow = 1; nRow <= GetDataRowCount();) {
        const CString strName = CGridCore::GetValueRowCol(nRow, 1);
        const CString strType = CGridCore::GetValueRowCol(nRow, 2);
        UINT nMessage = 0;
        if (strName.IsEmpty())
            nMessage = IDS_GRID_EMPTY_NAME;
        else if (strType.IsEmpty())
            nMessage = IDS_GRID_EMPTY_TYPE;
        if (nMessage == 0) {
            ++nRow;
            continue;
        }
        CString strNumber;
        strNumber.Format("%u", static_cast<unsigned>(nRow));
        if (CMiscUtils::MessageBoxF(GetParent(), nMessage, strNumber, MB_OKCANCEL | MB_ICONWARNING) == IDOK) {
            RemoveRows(nRow, nRow); // the row that takes its place is looked at next
        } else {
            bValid = false;
            ++nRow;
        }
    }
    return bValid;
}

// Replaces all attributes with the data rows and renumbers them from 0, so row 1 gets index 0
// whatever gaps deletion left. Names and types are not checked here; callers run Validate first or
// rely on OnKillActive having done so.
void CPPTmpBoGrid::StoreInto(CBusObjTmp& variable)
{
    variable.m_attrs.RemoveAll();
    for (ROWCOL nRow = 1; nRow <= GetDataRowCount(); ++nRow) {
        CBusObjTmp::TmpVarAttr attr;
        attr.m_nIndex = static_cast<int>(nRow - 1);
        attr.m_strName = CGridCore::GetValueRowCol(nRow, 1);
        attr.m_strAttrType = CGridCore::GetValueRowCol(nRow, 2);
        variable.m_attrs.Add(attr);
    }
}

// Removes at most one row, the topmost selected one, even if several are selected. The new-row
// line lies outside the loop's range and cannot be deleted this way.
void CPPTmpBoGrid::DeleteFirstSelectedRow()
{
    for (ROWCOL nRow = 1; nRow <= GetDataRowCount(); ++nRow) {
        if (IsCellSelected(nRow, 1) || IsCellSelected(nRow, 2) || IsCellSelected(nRow, 0)) {
            RemoveRows(nRow, nRow);
            return;
        }
    }
}

BOOL CPPTmpBoGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nCol != 0 || nRow < 1 || GetSelectedRanges().IsEmpty())
        return ZTGrid::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
    CDialogsResources resources;
    CMenu menu;
    if (!menu.LoadMenu(IDR_TEMPVAR_MENU))
        return TRUE;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return TRUE;
    CPoint screen = pt;
    ClientToScreen(&screen);
    // With TPM_RETURNCMD the chosen command comes back as the result and no WM_COMMAND is sent, so
    // it has to be carried out here.
    const UINT nCommand = pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, this);
    if (nCommand == ID_TEMPVAR_DELETE_ROW)
        DeleteFirstSelectedRow();
    return TRUE;
}

// ---- CPPTmpBo ----

IMPLEMENT_DYNCREATE(CPPTmpBo, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPTmpBo, CPropertyPage)
    ON_BN_CLICKED(IDC_TEMPVAR_ADD, OnAdd)
END_MESSAGE_MAP()

CPPTmpBo::CPPTmpBo() : CPPTmpBo(true, nullptr) {}

CPPTmpBo::CPPTmpBo(bool bAddMode, CBusObjTmp* pTemporary)
    : CPropertyPage(IDD_TEMPVAR_PAGE),
      m_bAddMode(bAddMode),
      m_pGrid(new CPPTmpBoGrid),
      m_pTmpVar(pTemporary)
{}

CPPTmpBo::~CPPTmpBo()
{
    delete m_pGrid;
}

BOOL CPPTmpBo::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The grid must be attached to its control before Reset, which loads rows into it.
    m_pGrid->SubclassDlgItem(IDC_TEMPVAR_GRID, this);
    m_pGrid->m_pPage = this;
    m_pGrid->m_pVariable = m_pTmpVar;
    if (!m_bAddMode)
        if (CWnd* pAdd = GetDlgItem(IDC_TEMPVAR_ADD))
            pAdd->ShowWindow(SW_HIDE);
    Reset();
    return TRUE;
}

// Used both at start and after a successful add. Without a variable it proposes a name and shows
// an empty grid; with one it shows that variable's name and attributes.
void CPPTmpBo::Reset()
{
    if (m_pTmpVar == nullptr) {
        m_strVarName = "ObjTemporary";
        if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc())
            pDoc->MakeUniqueVarName(m_strVarName);
    } else {
        m_strVarName = m_pTmpVar->m_strVarName;
    }
    m_pGrid->m_pVariable = m_pTmpVar;
    m_pGrid->Load();
    SetDlgItemText(IDC_TEMPVAR_NAME, m_strVarName);
}

BOOL CPPTmpBo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_TEMPVAR_DELETE_ROW) {
        m_pGrid->DeleteFirstSelectedRow();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Returning FALSE keeps the page active, so neither a page change nor OK gets past a row the user
// chose to keep incomplete.
BOOL CPPTmpBo::OnKillActive()
{
    if (!m_pGrid->Validate())
        return FALSE;
    return CPropertyPage::OnKillActive();
}

void CPPTmpBo::OnAdd()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (!m_bAddMode || pDoc == nullptr || !m_pGrid->Validate())
        return;
    // One row means only the new-row line is left. The test follows Validate because that may have
    // just deleted the last attribute.
    if (m_pGrid->GetRowCount() < 2 &&
        CMiscUtils::MessageBoxF(this, IDS_TEMPVAR_NO_ATTRS, m_strVarName, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto* pVariable = new CBusObjTmp;
    pVariable->m_strVarName = m_strVarName;
    m_pTmpVar = pVariable;
    m_pGrid->m_pVariable = pVariable;
    m_pGrid->StoreInto(*pVariable);
    CString strName;
    if (pDoc->AddTempVar(pVariable, strName) && !strName.IsEmpty()) {
        CMiscUtils::MessageBoxF(this, IDS_TEMPVAR_ADDED, strName, MB_OK | MB_ICONINFORMATION);
        // The document owns the variable now.
        m_pTmpVar = nullptr;
        // m_pTmpVar has to be null by now, or Reset would reload the variable just added instead
        // of proposing a new name. The new name is chosen with the added variable already in the
        // document.
        Reset();
        pDoc->NotifyViews(CHANGE_VARIABLE, NOTICE_ADDED, strName);
    } else {
        CMiscUtils::MessageBox(this, IDS_TEMPVAR_NOT_ADDED, MB_OK | MB_ICONEXCLAMATION);
    }
}

// In add mode variables are created by OnAdd alone, so there is nothing to store. Otherwise FALSE
// keeps the sheet open, which is how cancelling the warning in StoreEdits returns the user to the
// grid.
BOOL CPPTmpBo::OnApply()
{
    if (!m_bAddMode && !StoreEdits())
        return FALSE;
    return CPropertyPage::OnApply();
}

// Works in three stages: compare the loaded attributes with the grid, ask if any changed one is in
// use, then alter the document. Nothing is modified before the question, so cancelling leaves the
// document as it was.
bool CPPTmpBo::StoreEdits()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || m_pTmpVar == nullptr)
        return true;
    // What happened to each attribute as loaded, keyed by its identifier.
    std::vector<CString> dropped;
    std::vector<std::pair<CString, CString>> retyped;
    bool bUsedChanged = false;
    for (INT_PTR i = 0; i < m_pTmpVar->m_attrs.GetSize(); ++i) {
        const CBusObjTmp::TmpVarAttr& attr = m_pTmpVar->m_attrs[i];
        const CString strId = m_pTmpVar->m_strVarName + "." + attr.m_strName;
        ROWCOL nFound = 0;
        for (ROWCOL nRow = 1; nRow <= m_pGrid->GetDataRowCount() && nFound == 0; ++nRow)
            if (m_pGrid->GetRowPosition(nRow) == attr.m_nIndex)
                nFound = nRow;
        bool bChanged = false;
        // Identifiers contain the attribute name, so a rename counts as a drop: renaming "a" to
        // "b" in "V" drops "V.a" along with its operations. A change of case alone does not, and
        // StoreInto simply saves the new spelling.
        if (nFound == 0 || m_pGrid->CGridCore::GetValueRowCol(nFound, 1).CompareNoCase(attr.m_strName) != 0) {
            dropped.push_back(strId);
            bChanged = true;
        } else if (m_pGrid->CGridCore::GetValueRowCol(nFound, 2) != attr.m_strAttrType) {
            retyped.emplace_back(strId, m_pGrid->CGridCore::GetValueRowCol(nFound, 2));
            bChanged = true;
        }
        if (bChanged && pDoc->IsAttrUsed(strId))
            bUsedChanged = true;
    }
    if (bUsedChanged && CMiscUtils::MessageBox(this, IDS_TEMPVAR_ATTRS_USED, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
        return false;
    for (const CString& strId : dropped)
        pDoc->DeleteOperationsForAttr(strId);
    for (const auto& [strId, strType] : retyped)
        pDoc->ChangeAttrType(strId, strType);
    // Must come after the comparison, since it discards the old attributes and renumbers the rest.
    m_pGrid->StoreInto(*m_pTmpVar);
    pDoc->NotifyViews(CHANGE_VARIABLE, NOTICE_CHANGED, m_pTmpVar->m_strVarName);
    pDoc->SetModifiedFlag(TRUE);
    return true;
}

// ---- CPSAddBusObj ----

CPSAddBusObj::CPSAddBusObj(CWnd* pParent, bool bAddMode, CBusObjTmp* pTemporary)
    : CPropertySheet(DialogString(bAddMode ? IDS_ADD_BUSOBJ_CAPTION : IDS_ADD_TEMPVAR_CAPTION), pParent),
      m_tmpBoPage(bAddMode, bAddMode ? nullptr : pTemporary),
      m_bAddMode(bAddMode)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // An existing variable is edited on the temporary page alone, so the business object page
    // joins only in add mode.
    if (bAddMode)
        AddPage(&m_busObjPage);
    AddPage(&m_tmpBoPage);
}

INT_PTR CPSAddBusObj::DoModal()
{
    CDialogsResources resources;
    return CPropertySheet::DoModal();
}

BOOL CPSAddBusObj::OnInitDialog()
{
    if (m_bAddMode) {
        // Without a connection there are no types to list, but temporary variables can still be
        // created, so only that page goes.
        if (!IsServerConnected())
            RemovePage(&m_busObjPage);
        // In add mode the pages' own buttons do the adding at once. OK would have nothing left to
        // confirm, and Cancel becomes a plain close button.
        if (CWnd* pOk = GetDlgItem(IDOK))
            pOk->ShowWindow(SW_HIDE);
        if (CWnd* pCancel = GetDlgItem(IDCANCEL))
            pCancel->SetWindowText(DialogString(IDS_CLOSE));
    }
    return CPropertySheet::OnInitDialog();
}

// Returns an empty string both when the user cancels and when OK is pressed with nothing selected,
// as happens with an empty list. Callers have to treat empty as no choice.
CString ChooseBusObjType(CWnd* pParent)
{
    CDialogsResources resources;
    CPropertySheet sheet(DialogString(IDS_CHOOSE_TYPE_CAPTION), pParent);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    CPPBusObj page;
    page.m_bShowAddButtons = false;
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK)
        return CString();
    return page.m_strSelected;
}

} // namespace mapwright
