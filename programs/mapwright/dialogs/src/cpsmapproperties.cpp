// The map properties sheet: the general page and the business objects page.
#include <mapwrightdialogs/cpsaddbusobj.h>
#include <mapwrightdialogs/cpsmapproperties.h>

#include "../res/mapwrightdialogsres.h"
#include "dialogs_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <blockwright/cdlgexpbuilder.h>

#include <utils/busobj.h>
#include <utils/emapdirection.h>
#include <utils/mapproperties.h>

#include <afx/cdataexchange.h>
#include <afx/cedit.h>
#include <afx/cmapstringtostring.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/msgbox.h>

#include <algorithm>

namespace mapwright {

namespace {

constexpr UINT kPropertiesHelpId = 40009;
// Bounds both the spin buttons and the DDV checks, so arrows and typed values obey the same limit.
constexpr int kMaxLevel = 5;
constexpr int kMaxIndex = 999;

// The direction list's items in order, and what each stands for.
constexpr int kDirectionIds[] = {1 /* APP_TO_GEN */, 2 /* GEN_TO_APP */, 3 /* OTHER */};
// Must stay in step with kDirectionIds, since a selected position is used as an index into both.
// That also requires the combo box to keep insertion order; a sorted one would pair texts with the
// wrong ids.
constexpr UINT kDirectionTexts[] = {IDS_DIRECTION_APP_TO_GEN, IDS_DIRECTION_GEN_TO_APP, IDS_DIRECTION_OTHER};

bool PropertiesServerConnected()
{
    return CMapwrightDoc::GetServer().CheckConnection(false);
}

// Source is what remains when both casts fail, so a new kind of variable would be labelled a
// source until it gets its own test.
UINT VariableKindText(const CBusObjBase* pVar)
{
    if (dynamic_cast<const CBusObjTmp*>(pVar) != nullptr)
        return IDS_VAR_KIND_TEMPORARY;
    if (dynamic_cast<const CBusObjOut*>(pVar) != nullptr)
        return IDS_VAR_KIND_DESTINATION;
    return IDS_VAR_KIND_SOURCE;
}

} // namespace

// ---- CPPGeneralProp ----

IMPLEMENT_DYNCREATE(CPPGeneralProp, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPGeneralProp, CPropertyPage)
    ON_BN_CLICKED(IDC_IMPORTS_BUILDER, OnImportsBuilder)
    ON_BN_CLICKED(IDC_DECLARATIONS_BUILDER, OnDeclarationsBuilder)
END_MESSAGE_MAP()

CPPGeneralProp::CPPGeneralProp() : CPropertyPage(IDD_MAP_GENERAL_PROP) {}

void CPPGeneralProp::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAP_DIRECTION, m_direction);
    DDX_Text(pDX, IDC_DECLARATIONS, m_strDeclarations);
    DDX_Text(pDX, IDC_IMPORTS, m_strImports);
    DDX_Control(pDX, IDC_VALIDATION_SPIN, m_validationSpin);
    DDX_Control(pDX, IDC_TRACE_SPIN, m_traceSpin);
    DDX_Text(pDX, IDC_TRACE_LEVEL, m_nTraceLevel);
    // A DDV call checks the control of the DDX call just before it, so each pair has to stay
    // together.
    DDV_MinMaxInt(pDX, m_nTraceLevel, 0, kMaxLevel);
    DDX_Text(pDX, IDC_VALIDATION_LEVEL, m_nValidationLevel);
    DDV_MinMaxInt(pDX, m_nValidationLevel, 0, kMaxLevel);
}

BOOL CPPGeneralProp::OnInitDialog()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    // The members are filled before the base call because that call copies them into the edits
    // through DoDataExchange. Values set afterwards would not appear.
    if (pDoc != nullptr) {
        const CMapProperties& props = pDoc->GetMapProperties();
        m_nTraceLevel = props.m_nTraceLevel;
        m_nValidationLevel = props.m_nDataValidationLevel;
        m_strImports = props.m_strImports;
        m_strDeclarations = props.m_strDeclarations;
    }
    CPropertyPage::OnInitDialog();
    m_nIDHelp = kPropertiesHelpId;
    const std::pair<CSpinButtonCtrl*, int> spins[] = {{&m_traceSpin, IDC_TRACE_LEVEL},
                                                      {&m_validationSpin, IDC_VALIDATION_LEVEL}};
    for (const auto& [pSpin, nBuddy] : spins) {
        pSpin->SetBuddy(GetDlgItem(nBuddy));
        pSpin->SetRange32(0, kMaxLevel);
        pSpin->SetBase(10);
    }
    for (UINT nText : kDirectionTexts)
        m_direction.AddString(DialogString(nText));
    if (pDoc != nullptr) {
        const CMapProperties& props = pDoc->GetMapProperties();
        SetDlgItemText(IDC_MAP_NAME, props.m_strName);
        CheckDlgButton(IDC_FAIL_ON_INVALID, props.m_bFailOnInvalidData ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_IMPLICIT_TRANSACTIONS,
                       props.m_bImplicitDBTransactionBracketing ? BST_CHECKED : BST_UNCHECKED);
        // A direction outside the table leaves the combo box without a selection, which OnOK then
        // passes on as 0.
        m_direction.SetCurSel(-1);
        for (int i = 0; i < static_cast<int>(std::size(kDirectionIds)); ++i)
            if (props.m_eMapDirection == kDirectionIds[i])
                m_direction.SetCurSel(i);
    }
    return TRUE;
}

// UpdateData reads the edits and checks the level ranges. If it fails, the function returns before
// any property is written, so the document never receives half of the page.
void CPPGeneralProp::OnOK()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || !UpdateData(TRUE))
        return;
    CMapProperties& props = pDoc->GetMapProperties();
    bool bChanged = false;
    // Writes a field only if it differs and notes that it did, so pressing OK on an untouched
    // value does not by itself mark the document modified.
    const auto store = [&bChanged](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            bChanged = true;
        }
    };
    store(props.m_nTraceLevel, m_nTraceLevel);
    store(props.m_nDataValidationLevel, m_nValidationLevel);
    store(props.m_bFailOnInvalidData, IsDlgButtonChecked(IDC_FAIL_ON_INVALID) == BST_CHECKED);
    store(props.m_bImplicitDBTransactionBracketing, IsDlgButtonChecked(IDC_IMPLICIT_TRANSACTIONS) == BST_CHECKED);
    store(props.m_strImports, m_strImports);
    store(props.m_strDeclarations, m_strDeclarations);
    const int nSel = m_direction.GetCurSel();
    // Turns the list position into an id: position 1 gives 2. The range test also catches -1,
    // returned when nothing is selected, which would otherwise index outside the table.
    const EMapDirection direction = EMapDirection::GetDirection(
        nSel >= 0 && nSel < static_cast<int>(std::size(kDirectionIds)) ? kDirectionIds[nSel] : 0);
    if (props.m_eMapDirection != direction) {
        props.m_eMapDirection = direction;
        bChanged = true;
    }
    if (bChanged)
        pDoc->SetModifiedFlag(TRUE);
    CPropertyPage::OnOK();
}

// Replaces the characters from nStart up to nEnd and sets nCaret just past the inserted text.
// Putting "xyz" over 3 to 5 in "ab cd" gives "ab xyz" with the caret at 6. A negative start
// inserts at the beginning and replaces nothing.
CString CPPGeneralProp::SpliceExpression(const CString& strText, int nStart, int nEnd, const CString& strExpression,
                                         int& nCaret)
{
    if (nStart < 0) {
        nStart = 0;
        nEnd = 0;
    }
    // nStart is limited first because it is the lower bound for nEnd, and std::clamp requires a
    // lower bound no greater than the upper. An end before the start collapses onto it, making a
    // plain insertion.
    nStart = std::min(nStart, strText.GetLength());
    nEnd = std::clamp(nEnd, nStart, strText.GetLength());
    nCaret = nStart + strExpression.GetLength();
    return strText.Left(nStart) + strExpression + strText.Mid(nEnd);
}

// Changes only the text in the edit control. The page members and the document follow when OnOK
// runs, so cancelling the sheet discards the insertion.
void CPPGeneralProp::InsertExpression(int nEditId)
{
    auto* pEdit = static_cast<CEdit*>(GetDlgItem(nEditId));
    if (pEdit == nullptr)
        return;
    blockwright::CDlgExpBuilder builder(this);
    if (builder.DoModal() != IDOK)
        return;
    int nStart = -1;
    int nEnd = -1;
    pEdit->GetSel(nStart, nEnd);
    CString strText;
    pEdit->GetWindowText(strText);
    int nCaret = 0;
    pEdit->SetWindowText(SpliceExpression(strText, nStart, nEnd, builder.m_strResult, nCaret));
    // SetWindowText replaces the whole text and loses the old selection, so the caret is put back
    // after the inserted expression.
    pEdit->SetSel(nCaret, nCaret);
}

void CPPGeneralProp::OnImportsBuilder()
{
    InsertExpression(IDC_IMPORTS);
}

void CPPGeneralProp::OnDeclarationsBuilder()
{
    InsertExpression(IDC_DECLARATIONS);
}

// ---- CPPBusObjProp ----

IMPLEMENT_DYNCREATE(CPPBusObjProp, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPBusObjProp, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_BUSOBJ_LIST, OnItemChanged)
    ON_BN_CLICKED(IDC_VAR_CHOOSE_TYPE, OnChooseType)
END_MESSAGE_MAP()

CPPBusObjProp::CPPBusObjProp() : CPropertyPage(IDD_VARIABLE_PROP) {}

void CPPBusObjProp::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUSOBJ_LIST, m_list);
    DDX_Control(pDX, IDC_VAR_INDEX_SPIN, m_indexSpin);
}

BOOL CPPBusObjProp::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_indexSpin.SetBuddy(GetDlgItem(IDC_VAR_INDEX));
    m_indexSpin.SetRange32(0, kMaxIndex);
    m_indexSpin.SetBase(10);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, DialogString(IDS_BUSOBJ_COLUMN), LVCFMT_LEFT, client.Width() * 70 / 100);
    m_list.InsertColumn(1, DialogString(IDS_VAR_KIND_COLUMN), LVCFMT_LEFT, client.Width() * 30 / 100);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc != nullptr) {
        m_list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
        // The list shows the variables by name; the document keeps its own order.
        CBusObjs& vars = pDoc->GetBusObjs();
        // Sorts positions instead of the variables, whose order must not change. With "b" at 0 and
        // "A" at 1 the order becomes 1, 0. Null entries are left out, so the comparison can
        // dereference freely.
        std::vector<int> order;
        for (INT_PTR i = 0; i < vars.GetSize(); ++i)
            if (vars[i] != nullptr)
                order.push_back(static_cast<int>(i));
        std::stable_sort(order.begin(), order.end(), [&vars](int a, int b) {
            return vars[a]->m_strVarName.CompareNoCase(vars[b]->m_strVarName) < 0;
        });
        int nRow = 0;
        int nSelect = order.empty() ? -1 : 0;
        for (int nPosition : order) {
            const CBusObjBase* pVar = vars[nPosition];
            m_list.InsertItem(nRow, pVar->m_strVarName, 0);
            m_list.SetItemText(nRow, 1, DialogString(VariableKindText(pVar)));
            // The row keeps the document position as its item data, because row numbers and
            // positions differ after sorting. Records, m_nCurrent and ShowFields all work with
            // positions, never with rows.
            m_list.SetItemData(nRow, static_cast<DWORD_PTR>(nPosition));
            if (!m_strSelectVar.IsEmpty() && pVar->m_strVarName.CompareNoCase(m_strSelectVar) == 0)
                nSelect = nRow;
            ++nRow;
        }
        if (nSelect >= 0) {
            SelectListItem(m_list, nSelect, LVIS_SELECTED | LVIS_FOCUSED);
            // Selecting the row may already have led here through OnItemChanged. The second call
            // is then harmless, as ShowFields returns at once for the position it is showing.
            ShowFields(static_cast<int>(m_list.GetItemData(nSelect)));
        }
    }
    // Offline, neither the type nor the name can be changed, while the index stays editable.
    if (!PropertiesServerConnected()) {
        GetDlgItem(IDC_VAR_CHOOSE_TYPE)->EnableWindow(FALSE);
        GetDlgItem(IDC_VAR_NAME)->EnableWindow(FALSE);
    }
    return TRUE;
}

// Returns null for a variable with no pending edits. The result points into m_records, so do not
// hold on to it while further records are added.
BusObjProp* CPPBusObjProp::FindRecord(int nPosition)
{
    for (BusObjProp& record : m_records)
        if (record.m_nPosition == nPosition)
            return &record;
    return nullptr;
}

// A new record is seeded from the controls, not from the document, so nPosition must be the
// variable now on display. Both callers pass m_nCurrent; another position would record the wrong
// variable's values.
BusObjProp& CPPBusObjProp::GetRecord(int nPosition)
{
    if (BusObjProp* pRecord = FindRecord(nPosition))
        return *pRecord;
    BusObjProp record;
    record.m_nPosition = nPosition;
    GetDlgItemText(IDC_VAR_TYPE, record.m_strBOType);
    GetDlgItemText(IDC_VAR_NAME, record.m_strVarName);
    record.m_nIndex = static_cast<int>(GetDlgItemInt(IDC_VAR_INDEX, nullptr, FALSE));
    m_records.push_back(record);
    return m_records.back();
}

// Moves the edits into the record of the variable on display. A record may therefore exist without
// any real change, which is why OnOK compares each one with the document.
void CPPBusObjProp::StoreEdits()
{
    if (m_nCurrent < 0)
        return;
    BusObjProp& record = GetRecord(m_nCurrent);
    GetDlgItemText(IDC_VAR_NAME, record.m_strVarName);
    record.m_nIndex = static_cast<int>(GetDlgItemInt(IDC_VAR_INDEX, nullptr, FALSE));
}

// Saves as soon as the name or index edit loses the focus, so a change is kept even if no other
// variable is selected afterwards.
BOOL CPPBusObjProp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_KILLFOCUS && (LOWORD(wParam) == IDC_VAR_INDEX || LOWORD(wParam) == IDC_VAR_NAME))
        StoreEdits();
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CPPBusObjProp::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // One click reports both the row losing the selection and the row gaining it. Only the gain
    // matters, and an item index of -1 has no item data to read.
    if (pChange == nullptr || (pChange->uNewState & LVIS_SELECTED) == 0 || pChange->iItem < 0)
        return;
    // Taking the focus from an edit triggers its EN_KILLFOCUS, so the text is stored while
    // m_nCurrent still names the old variable.
    m_list.SetFocus();
    ShowFields(static_cast<int>(m_list.GetItemData(pChange->iItem)));
}

// Switches the display to another variable. Pending values from m_records take precedence over the
// document's, so returning to an edited variable shows the edits. An invalid position leaves the
// display as it is.
void CPPBusObjProp::ShowFields(int nPosition)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || nPosition == m_nCurrent)
        return;
    CBusObjs& vars = pDoc->GetBusObjs();
    if (nPosition < 0 || nPosition >= vars.GetSize() || vars[nPosition] == nullptr)
        return;
    // Has to run before m_nCurrent changes, or the old variable's text would be saved in the new
    // one's record.
    if (m_nCurrent >= 0)
        StoreEdits();
    m_nCurrent = nPosition;
    const CBusObjBase* pVar = vars[nPosition];
    if (const BusObjProp* pRecord = FindRecord(nPosition)) {
        SetDlgItemText(IDC_VAR_TYPE, pRecord->m_strBOType);
        SetDlgItemText(IDC_VAR_NAME, pRecord->m_strVarName);
        SetDlgItemInt(IDC_VAR_INDEX, static_cast<UINT>(pRecord->m_nIndex), FALSE);
    } else {
        SetDlgItemText(IDC_VAR_TYPE, pVar->m_strBOType);
        SetDlgItemText(IDC_VAR_NAME, pVar->m_strVarName);
        SetDlgItemInt(IDC_VAR_INDEX, static_cast<UINT>(pVar->m_nIndex), FALSE);
    }
    // A temporary variable's attributes are defined by the user, so it has no server type to
    // choose.
    GetDlgItem(IDC_VAR_CHOOSE_TYPE)
        ->EnableWindow(PropertiesServerConnected() && dynamic_cast<const CBusObjTmp*>(pVar) == nullptr);
}

// Only records the chosen type; the document changes in OnOK. Picking the type the document
// already has ends here, and so does a cancelled choice, which arrives as an empty string.
void CPPBusObjProp::OnChooseType()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || m_nCurrent < 0 || m_nCurrent >= pDoc->GetBusObjs().GetSize())
        return;
    const CString strType = ChooseBusObjType(this);
    if (strType.IsEmpty() || strType.CompareNoCase(pDoc->GetBusObjs()[m_nCurrent]->m_strBOType) == 0)
        return;
    // Sharing a type with another variable is allowed but must be confirmed, and the general
    // question about changing the type follows in either case.
    if (!pDoc->IsBusObjTypeUnused(strType) &&
        CMiscUtils::MessageBoxF(this, IDS_TYPE_ALREADY_USED, strType, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
        return;
    if (CMiscUtils::MessageBox(this, IDS_CONFIRM_TYPE_CHANGE, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    GetRecord(m_nCurrent).m_strBOType = strType;
    SetDlgItemText(IDC_VAR_TYPE, strType);
}

// Applies the records in two passes: the first only finds out whether anything differs, so one
// question covers all variables, and the second makes the changes. Answering anything but yes
// returns before the document is touched.
void CPPBusObjProp::OnOK()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr)
        return;
    CBusObjs& vars = pDoc->GetBusObjs();
    const auto variableOf = [&vars](const BusObjProp& record) -> CBusObjBase* {
        // A position outside the array gives null, and both passes skip such a record.
        return record.m_nPosition >= 0 && record.m_nPosition < vars.GetSize() ? vars[record.m_nPosition] : nullptr;
    };
    const auto trimmedName = [](const BusObjProp& record) {
        CString strName = record.m_strVarName;
        strName.Trim();
        return strName;
    };
    bool bAnyDiffers = false;
    for (const BusObjProp& record : m_records) {
        const CBusObjBase* pVar = variableOf(record);
        if (pVar != nullptr && (record.m_strBOType != pVar->m_strBOType || trimmedName(record) != pVar->m_strVarName ||
                                record.m_nIndex != pVar->m_nIndex))
            bAnyDiffers = true;
    }
    if (bAnyDiffers && CMiscUtils::MessageBox(this, IDS_CONFIRM_VAR_CHANGES, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Renames and type changes are gathered here and handed over in one call after the loop, so
    // every pVar keeps its old name while the records are being read.
    CMapStringToString newNames;
    CMapStringToString newTypes;
    for (const BusObjProp& record : m_records) {
        CBusObjBase* pVar = variableOf(record);
        if (pVar == nullptr)
            continue;
        if (record.m_nIndex != pVar->m_nIndex) {
            pVar->m_nIndex = record.m_nIndex;
            m_bChanged = true;
            // The old name is the right one to announce, since renames have not been applied yet.
            pDoc->NotifyViews(CHANGE_VARIABLE, NOTICE_CHANGED, pVar->m_strVarName);
        }
        // A name emptied in the edit keeps the variable's name.
        const CString strName = trimmedName(record).IsEmpty() ? pVar->m_strVarName : trimmedName(record);
        if (strName != pVar->m_strVarName)
            newNames.SetAt(pVar->m_strVarName, strName);
        // Names are keyed by the old name, types by the final one. Changing "In" of type "T1" to
        // "Src" of type "T2" yields In to Src in newNames and Src to T2 in newTypes.
        if (record.m_strBOType.CompareNoCase(pVar->m_strBOType) != 0)
            newTypes.SetAt(strName, record.m_strBOType);
    }
    if (newNames.GetCount() > 0 || newTypes.GetCount() > 0) {
        pDoc->ApplyVariableChanges(newNames, newTypes);
        m_bChanged = true;
    }
    if (m_bChanged)
        pDoc->SetModifiedFlag(TRUE);
    CPropertyPage::OnOK();
}

// ---- CPSMapProperties ----

CPSMapProperties::CPSMapProperties(CWnd* pParent, bool bWithBusObjPage, const CString& strVarName)
    : CPropertySheet(DialogString(IDS_MAP_PROPERTIES_CAPTION), pParent)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_generalPage);
    if (bWithBusObjPage) {
        AddPage(&m_busObjPage);
        if (!strVarName.IsEmpty()) {
            // Both values have to be set before the sheet runs: the page reads m_strSelectVar in
            // its OnInitDialog, and start page 1 is the business object page because the general
            // page was added first as 0.
            m_busObjPage.m_strSelectVar = strVarName;
            m_psh.nStartPage = 1;
        }
    }
}

INT_PTR CPSMapProperties::DoModal()
{
    CDialogsResources resources;
    return CPropertySheet::DoModal();
}

} // namespace mapwright
