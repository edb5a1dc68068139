/*
 * Shows the program's options on the pages of one property sheet and writes them back to the
 * application object. Each page loads its controls from the CMapwrightApp fields in OnInitDialog,
 * and OnApply stores them; until then changes live only in the controls. The check box pages use
 * tables that tie a control to a flag, while the key page keeps key values as item data in its
 * combo boxes.
 */
#include <mapwrightapp/cpsoption.h>

#include <mapwrightapp/cmapwrightapp.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>

#include <afx/cbutton.h>

#include "../res/mapwrightres.h"

namespace mapwright {

namespace {

// One row drives both loading and storing, so a new check box option needs only a row in its
// page's table.
struct CheckBinding {
    int nId;
    bool CMapwrightApp::*pFlag;
};

constexpr CheckBinding kGeneralChecks[] = {
    {IDC_OPT_OPENVALIDATION, &CMapwrightApp::m_bOpenMapValidation},
    {IDC_OPT_CLOSEBEFOREDELETE, &CMapwrightApp::m_bCloseMapBeforeDelete},
    {IDC_OPT_DELETEWARNING, &CMapwrightApp::m_bDisplayDeleteMapWarning},
    {IDC_OPT_SAVEBEFORECOMPILE, &CMapwrightApp::m_bSaveMapBeforeCompile},
    {IDC_OPT_AUTOORDER, &CMapwrightApp::m_bAutoAdjustExecOrder},
    {IDC_OPT_FULLPATH, &CMapwrightApp::m_bShowFullAttrPath},
    {IDC_OPT_VARNAME, &CMapwrightApp::m_bShowBoVarName},
};

constexpr CheckBinding kValidationChecks[] = {
    {IDC_OPT_VALIDATEVERB, &CMapwrightApp::m_bValidateVerb},
    {IDC_OPT_VALIDATEKEY, &CMapwrightApp::m_bValidateKeyAttr},
    {IDC_OPT_VALIDATEREQUIRED, &CMapwrightApp::m_bValidateRequiredAttr},
    {IDC_OPT_VALIDATECHILD, &CMapwrightApp::m_bValidateChildBO},
};

void LoadChecks(CWnd& page, const CheckBinding* pChecks, std::size_t nCount)
{
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    // Without an application object the loop ends at once and the boxes stay as they are.
    for (std::size_t i = 0; i < nCount && pApp != nullptr; ++i)
        page.CheckDlgButton(pChecks[i].nId, pApp->*pChecks[i].pFlag ? BST_CHECKED : BST_UNCHECKED);
}

bool IsChecked(CWnd& page, int nId)
{
    return page.IsDlgButtonChecked(nId) == BST_CHECKED;
}

} // namespace

CPPOptionGeneral::CPPOptionGeneral() : CPropertyPage(IDD_OPTION_GENERAL) {}

BOOL CPPOptionGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    LoadChecks(*this, kGeneralChecks, std::size(kGeneralChecks));
    return TRUE;
}

BOOL CPPOptionGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        SetModified(TRUE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

// The two display flags are compared before the loop at the end overwrites them, or no change
// would ever be seen and no view refreshed. Each is stored before its refresh so that the views
// can read the new value.
BOOL CPPOptionGeneral::OnApply()
{
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    if (pApp == nullptr)
        return CPropertyPage::OnApply();
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const bool bFullPath = IsChecked(*this, IDC_OPT_FULLPATH);
    if (bFullPath != pApp->m_bShowFullAttrPath) {
        pApp->m_bShowFullAttrPath = bFullPath;
        if (pDoc != nullptr && pDoc->IsMapOpen())
            pDoc->RefreshTableViews();
    }
    const bool bVarName = IsChecked(*this, IDC_OPT_VARNAME);
    if (bVarName != pApp->m_bShowBoVarName) {
        pApp->m_bShowBoVarName = bVarName;
        if (pDoc != nullptr && pDoc->IsMapOpen())
            pDoc->RefreshDiagramViews();
    }
    for (const CheckBinding& check : kGeneralChecks)
        pApp->*check.pFlag = IsChecked(*this, check.nId);
    return CPropertyPage::OnApply();
}

CPPOptValidation::CPPOptValidation() : CPropertyPage(IDD_OPTION_VALIDATION) {}

BOOL CPPOptValidation::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    LoadChecks(*this, kValidationChecks, std::size(kValidationChecks));
    return TRUE;
}

BOOL CPPOptValidation::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        SetModified(TRUE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CPPOptValidation::OnApply()
{
    if (CMapwrightApp* pApp = CMapwrightApp::GetApp())
        for (const CheckBinding& check : kValidationChecks)
            pApp->*check.pFlag = IsChecked(*this, check.nId);
    return CPropertyPage::OnApply();
}

CPPOptKeyMap::CPPOptKeyMap() : CPropertyPage(IDD_OPTION_KEYMAP) {}

// Clears the selection first, so a value without an item leaves nothing selected; OnApply then
// keeps the stored key. If several items hold the value, the last one wins.
void CPPOptKeyMap::SelectValue(CComboBox& list, DWORD dwValue)
{
    list.SetCurSel(-1);
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == dwValue)
            list.SetCurSel(i);
}

BOOL CPPOptKeyMap::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_splitList.SubclassDlgItem(IDC_KEY_SPLIT, this);
    m_customList.SubclassDlgItem(IDC_KEY_CUSTOM, this);
    m_copyList.SubclassDlgItem(IDC_KEY_COPY, this);
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    // lists and keys run in parallel: the same index must name a combo box and its slot in
    // m_keyMap.
    CComboBox* lists[] = {&m_copyList, &m_splitList, &m_customList};
    const int keys[] = {KEY_COPY, KEY_SPLIT, KEY_CUSTOM};
    for (int nList = 0; nList < 3; ++nList) {
        for (int i = 0; i < 7; ++i) {
            // Item i pairs string IDS_KEY_NONE + i with kKeyValues[i], so the seven string ids
            // must be consecutive and in that order. The data goes to the index AddString returns,
            // which in a sorted box need not be i.
            const int nItem = lists[nList]->AddString(CMiscUtils::LoadResString(IDS_KEY_NONE + i));
            lists[nList]->SetItemData(nItem, kKeyValues[i]);
        }
        if (pApp != nullptr)
            SelectValue(*lists[nList], pApp->m_keyMap[keys[nList]]);
    }
    return TRUE;
}

BOOL CPPOptKeyMap::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Defaults changes only the selections; m_keyMap keeps its values until OnApply.
    if (LOWORD(wParam) == IDC_KEY_DEFAULTS && HIWORD(wParam) == BN_CLICKED) {
        SelectValue(m_copyList, CMapwrightApp::kDefaultKeyMap[KEY_COPY]);
        SelectValue(m_splitList, CMapwrightApp::kDefaultKeyMap[KEY_SPLIT]);
        SelectValue(m_customList, CMapwrightApp::kDefaultKeyMap[KEY_CUSTOM]);
        return TRUE;
    }
    if (HIWORD(wParam) == CBN_SELENDOK || HIWORD(wParam) == CBN_SELCHANGE)
        SetModified(TRUE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CPPOptKeyMap::OnApply()
{
    if (CMapwrightApp* pApp = CMapwrightApp::GetApp()) {
        const std::pair<CComboBox*, int> lists[] = {
            {&m_copyList, KEY_COPY}, {&m_splitList, KEY_SPLIT}, {&m_customList, KEY_CUSTOM}};
        for (const auto& [pList, nKey] : lists) {
            const int nSel = pList->GetCurSel();
            // GetCurSel gives -1 for no selection, and the slot is then left alone.
            if (nSel >= 0)
                pApp->m_keyMap[nKey] = static_cast<DWORD>(pList->GetItemData(nSel));
        }
    }
    return CPropertyPage::OnApply();
}

CPSOption::CPSOption(UINT nCaption, CWnd* pParent) : CPropertySheet(nCaption, pParent)
{
    // The pages are members of the sheet, so they live as long as it does, and the order here is
    // the order of the tabs.
    AddPage(&m_general);
    AddPage(&m_validation);
    AddPage(&m_keyMap);
}

} // namespace mapwright
