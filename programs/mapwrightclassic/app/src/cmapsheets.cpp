/*
 * Property pages and sheets for a slot, for the options and for the map. The exchange moves values
 * between controls and page fields; the slot and option pages carry them on to the definition or
 * the preferences in OnOK, so a cancelled sheet leaves both as they were. The key page checks its
 * choices when it is left, before OnOK can store them. The map page keeps its values in its own
 * fields and can have expressions inserted into two of its texts.
 */
#include <mapwrightclassicapp/cmapsheets.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <utils/resourcedll.h>

#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>
#include <afx/cdocument.h>
#include <afx/msgbox.h>

namespace mapwrightclassic {

CPPMapBOGeneral::CPPMapBOGeneral(CObjMapBODef& def, CDocument* pDoc)
    : CPropertyPage(IDD_SLOT_GENERAL),
      m_def(def),
      m_pDoc(pDoc)
{}

void CPPMapBOGeneral::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SLOT_VARNAME, m_strVarName);
    DDX_Text(pDX, IDC_SLOT_TYPE, m_strTypeName);
    DDX_Text(pDX, IDC_SLOT_NUMBER, m_nNumber);
    // The range check follows its own exchange directly, because a failed check returns the focus
    // to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nNumber, 0, kNumberMax);
}

// The fields are set before the base call, which runs the exchange to the controls; set after it,
// they would not show.
BOOL CPPMapBOGeneral::OnInitDialog()
{
    m_strTypeName = m_def.GetName();
    m_strVarName = m_def.GetVarName();
    m_nNumber = static_cast<int>(m_def.m_nNumber);
    return CPropertyPage::OnInitDialog(); // fields to controls
}

// The type name is exchanged but not written back. The document is marked modified on every OK,
// even when the values are the same.
void CPPMapBOGeneral::OnOK()
{
    // The sheet has exchanged and validated the fields on leaving the page.
    m_def.SetVarName(m_strVarName);
    m_def.m_nNumber = m_nNumber;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(TRUE);
}

CPSMapBO::CPSMapBO(CObjMapBODef& def, CDocument* pDoc, CWnd* pParent)
    : CPropertySheet(IDS_SLOT_PROPERTIES, pParent),
      m_general(def, pDoc)
{
    // Without an Apply button the pages' OnOK runs only when the sheet is closed with OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_general);
}

BEGIN_MESSAGE_MAP(CPPOptGeneral, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_SHARE_CODE_EDITOR, OnShareCodeEditor)
END_MESSAGE_MAP()

CPPOptGeneral::CPPOptGeneral(CClassicPreferences& prefs)
    : CPropertyPage(IDD_OPT_GENERAL),
      m_bOptimized(prefs.m_bOptimized),
      m_bShareCodeEditor(prefs.m_bShareCodeEditor),
      m_bReposCodeEditor(prefs.m_bReposCodeEditor),
      m_bMultiSource(prefs.m_bMultiSource),
      m_bCompileTmpBoFirst(prefs.m_bCompileTmpBoFirst),
      m_prefs(prefs)
{}

void CPPOptGeneral::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPT_OPTIMIZED, m_bOptimized);
    DDX_Check(pDX, IDC_OPT_SHARE_CODE_EDITOR, m_bShareCodeEditor);
    DDX_Check(pDX, IDC_OPT_REPOS_CODE_EDITOR, m_bReposCodeEditor);
    DDX_Check(pDX, IDC_OPT_MULTI_SOURCE, m_bMultiSource);
    DDX_Check(pDX, IDC_OPT_COMPILE_TMP_FIRST, m_bCompileTmpBoFirst);
}

// The base call comes first: it puts the stored values into the boxes, and the enabling below
// reads the box, not the field.
BOOL CPPOptGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (CWnd* pRepos = GetDlgItem(IDC_OPT_REPOS_CODE_EDITOR))
        pRepos->EnableWindow(IsDlgButtonChecked(IDC_OPT_SHARE_CODE_EDITOR) != 0);
    return TRUE;
}

// Clearing the shared box ticks the repository box and locks it. Setting it again unlocks that box
// but leaves it ticked. A disabled box is still exchanged, so its tick is saved on OK.
void CPPOptGeneral::OnShareCodeEditor()
{
    const bool bShared = IsDlgButtonChecked(IDC_OPT_SHARE_CODE_EDITOR) != 0;
    // Without a shared editor the repository's editor is the one used.
    if (!bShared)
        CheckDlgButton(IDC_OPT_REPOS_CODE_EDITOR, BST_CHECKED);
    if (CWnd* pRepos = GetDlgItem(IDC_OPT_REPOS_CODE_EDITOR))
        pRepos->EnableWindow(bShared);
}

// The constructor copied these five from the preferences; until this point the page changes only
// its copies.
void CPPOptGeneral::OnOK()
{
    m_prefs.m_bOptimized = m_bOptimized;
    m_prefs.m_bShareCodeEditor = m_bShareCodeEditor;
    m_prefs.m_bReposCodeEditor = m_bReposCodeEditor;
    m_prefs.m_bMultiSource = m_bMultiSource;
    m_prefs.m_bCompileTmpBoFirst = m_bCompileTmpBoFirst;
}

// Each state is the sum of its keys: Ctrl 8, Alt 32, and Shift adds 4, so Shift-Ctrl-Alt is 44. A
// row's position is also its index in the lists and the value kept in m_nSelected, so the lists
// must show the rows in this order, unsorted.
const CPPOptKey::KeyName CPPOptKey::kKeyNames[7] = {
    {"Drag", 0},
    {"Ctrl-Drag", 8},
    {"Alt-Drag", 32},
    {"Shift-Alt-Drag", 36},
    {"Shift-Ctrl-Drag", 12},
    {"Ctrl-Alt-Drag", 40},
    {"Shift-Ctrl-Alt-Drag", 44},
};

BEGIN_MESSAGE_MAP(CPPOptKey, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_KEY_DEFAULTS, OnDefaults)
END_MESSAGE_MAP()

CPPOptKey::CPPOptKey(CClassicPreferences& prefs) : CPropertyPage(IDD_OPT_KEYS), m_prefs(prefs) {}

// Works in the saving direction only; SelectKeys sets the lists. A list without a selection gives
// -1, and a missing control leaves its entry as it was.
void CPPOptKey::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kEditedLists; ++i)
        if (auto* pList = static_cast<CComboBox*>(GetDlgItem(kFirstList + i));
            pList != nullptr && pDX->m_bSaveAndValidate)
            m_nSelected[i] = pList->GetCurSel();
}

BOOL CPPOptKey::OnSetActive()
{
    // The controls must have consecutive ids from kFirstList on. All kLists lists are filled, but
    // only the first kEditedLists are selected and read.
    for (int n = 0; n < kLists; ++n) {
        auto* pList = static_cast<CComboBox*>(GetDlgItem(kFirstList + n));
        if (pList == nullptr)
            continue;
        // The page can be activated more than once; without the reset the names would be added
        // again each time.
        pList->ResetContent();
        for (const KeyName& key : kKeyNames) {
            const int nIndex = pList->AddString(key.pszName);
            pList->SetItemData(nIndex, static_cast<DWORD_PTR>(key.nKeyState));
        }
    }
    SelectKeys(false);
    return CPropertyPage::OnSetActive();
}

// Finds the table row of each stored or default key: 12 selects index 4. A state that is not in
// the table, such as 4, leaves the list without a selection. m_nSelected is kept in step with the
// list.
void CPPOptKey::SelectKeys(bool bDefaults)
{
    for (int i = 0; i < kEditedLists; ++i) {
        auto* pList = static_cast<CComboBox*>(GetDlgItem(kFirstList + i));
        if (pList == nullptr)
            continue;
        const int nKey = bDefaults ? m_prefs.m_keys[i].nDefaultKey : m_prefs.m_keys[i].nKey;
        int nSelect = -1;
        for (int k = 0; k < kLists; ++k)
            if (kKeyNames[k].nKeyState == nKey)
                nSelect = k;
        pList->SetCurSel(nSelect);
        m_nSelected[i] = nSelect;
    }
}

// Changes the lists only; the preferences get the defaults when the sheet is closed with OK.
void CPPOptKey::OnDefaults()
{
    if (AfxMessageBox(DllLoadString(IDS_KEYS_DEFAULTS_QUESTION), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        SelectKeys(true);
}

BOOL CPPOptKey::OnKillActive()
{
    // The base call runs the exchange that fills m_nSelected, so the comparison must come after
    // it. Returning FALSE keeps the page active.
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // Two lists without a selection count as the same choice.
    for (int i = 0; i < kEditedLists; ++i)
        for (int j = i + 1; j < kEditedLists; ++j)
            if (m_nSelected[i] == m_nSelected[j]) {
                AfxMessageBox(DllLoadString(IDS_KEYS_NOT_DISTINCT), MB_OK | MB_ICONSTOP);
                return FALSE;
            }
    return TRUE;
}

// Turns the index back into a key state: 3 stores 36. A list without a selection keeps the key it
// had.
void CPPOptKey::OnOK()
{
    for (int i = 0; i < kEditedLists; ++i)
        if (m_nSelected[i] >= 0 && m_nSelected[i] < kLists)
            m_prefs.m_keys[i].nKey = kKeyNames[m_nSelected[i]].nKeyState;
}

BEGIN_MESSAGE_MAP(CPPMapGeneral, CPropertyPage)
    ON_BN_CLICKED(IDC_MAP_IMPORTS_BUILD, OnBuildImports)
    ON_BN_CLICKED(IDC_MAP_DECLARATIONS_BUILD, OnBuildDeclarations)
END_MESSAGE_MAP()

CPPMapGeneral::CPPMapGeneral() : CPropertyPage(IDD_MAP_GENERAL) {}

void CPPMapGeneral::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Attaches the edit controls to members besides exchanging their text below; InsertExpression
    // works on these members.
    DDX_Control(pDX, IDC_MAP_IMPORTS, m_imports);
    DDX_Control(pDX, IDC_MAP_DECLARATIONS, m_declarations);
    DDX_Control(pDX, IDC_MAP_FAIL_ON_INVALID, m_failOnInvalid);
    DDX_Text(pDX, IDC_MAP_NAME, m_strName);
    DDX_Text(pDX, IDC_MAP_IMPORTS, m_strImports);
    DDX_Text(pDX, IDC_MAP_DECLARATIONS, m_strDeclarations);
    DDX_Text(pDX, IDC_MAP_VALIDATION_LEVEL, m_nValidationLevel);
    DDV_MinMaxInt(pDX, m_nValidationLevel, 0, kLevelMax);
    DDX_Text(pDX, IDC_MAP_TRACE_LEVEL, m_nTraceLevel);
    DDV_MinMaxInt(pDX, m_nTraceLevel, 0, kLevelMax);
    DDX_CBString(pDX, IDC_MAP_FAIL_ON_INVALID, m_strFailOnInvalid);
}

BOOL CPPMapGeneral::OnInitDialog()
{
    // The two answers first, so that the exchange finds the one chosen.
    if (auto* pChoice = static_cast<CComboBox*>(GetDlgItem(IDC_MAP_FAIL_ON_INVALID))) {
        pChoice->AddString(DllLoadString(IDS_MAP_FAIL_ON_INVALID_YES));
        pChoice->AddString(DllLoadString(IDS_MAP_FAIL_ON_INVALID_NO));
    }
    CPropertyPage::OnInitDialog(); // fields to controls
    // The name can be edited only while m_nFlag is 0, so the flag has to be set before the page is
    // shown.
    if (CWnd* pName = GetDlgItem(IDC_MAP_NAME))
        pName->EnableWindow(m_nFlag == 0);
    return TRUE;
}

// Replaces the selection, or inserts at the caret when nothing is selected. With "abcdef",
// selection 2 to 4 and expression "XY" the text becomes "abXYef" and the caret stands at 4.
void CPPMapGeneral::InsertExpression(CEdit& edit, const CString& expression)
{
    int nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    CString text;
    edit.GetWindowText(text);
    // A selection reported outside the text counts as its start.
    if (nStart < 0 || nStart > text.GetLength() || nEnd < nStart || nEnd > text.GetLength())
        nStart = nEnd = 0;
    const CString result = text.Left(nStart) + expression + text.Mid(nEnd);
    edit.SetWindowText(result);
    // Set after the text, because replacing the whole text loses the old selection.
    const int nCaret = nStart + expression.GetLength();
    edit.SetSel(nCaret, nCaret); // and scrolled into view
}

// Without a builder, or when it returns false, the text stays as it is. The insertion goes to the
// control; m_strImports follows at the next exchange.
void CPPMapGeneral::OnBuildImports()
{
    CString expression;
    if (m_buildExpression && m_buildExpression(expression))
        InsertExpression(m_imports, expression);
}

void CPPMapGeneral::OnBuildDeclarations()
{
    CString expression;
    if (m_buildExpression && m_buildExpression(expression))
        InsertExpression(m_declarations, expression);
}

CPSMap::CPSMap(CWnd* pParent) : CPropertySheet(IDS_MAP_PROPERTIES, pParent)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_general);
}

CPSOptions::CPSOptions(CClassicPreferences& prefs, CWnd* pParent)
    : CPropertySheet(IDS_OPTIONS_CAPTION, pParent),
      m_general(prefs),
      m_keys(prefs)
{
    // Both pages work on the same preferences but store different parts: the first its five
    // switches, the second the keys.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_general);
    AddPage(&m_keys);
}

} // namespace mapwrightclassic
