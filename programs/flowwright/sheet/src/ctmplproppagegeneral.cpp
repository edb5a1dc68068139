/*
 * Edits a template's description, level, package and long-lived flag, and shows its name. Data
 * passes through the members in both directions: loading goes from the DOM to the members and then
 * to the controls, saving goes back the same way with checks before anything is written. While the
 * user types, the description is cut to a byte limit and the controls are refreshed. The
 * m_bUpdating flag keeps such refreshes from counting as user edits.
 */
#include <flowwrightsheet/ctmplproppagegeneral.h>

#include <flowwrightsheet/itmplpropsheet.h>

#include "flowwrightsheetres.h"
#include "sheetpages_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <utils/textconv.h>
#include <utils/utilfunc.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowwright {

namespace {

constexpr const char* kGeneralPageLevels[] = {"None", "Minimal Effort", "Best Effort", "Stringent"};

} // namespace

BEGIN_MESSAGE_MAP(CTmplPropPageGeneral, CPropertyPage)
    ON_EN_CHANGE(IDC_TMPL_DESCRIPTION, OnDescriptionChanged)
    ON_CBN_SELCHANGE(IDC_TMPL_LEVEL, OnChanged)
    ON_EN_CHANGE(IDC_TMPL_PACKAGE, OnChanged)
    ON_BN_CLICKED(IDC_TMPL_LONG_LIVED, OnChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTmplPropPageGeneral::CTmplPropPageGeneral() : CPropertyPage(IDD_TMPL_GENERAL, IDS_TAB_GENERAL)
{
    SetResourceModule(ResHandle<kSheetPagesResources>);
}

CTmplPropPageGeneral::~CTmplPropPageGeneral() = default;

BOOL CTmplPropPageGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (auto* pLevel = static_cast<CComboBox*>(GetDlgItem(IDC_TMPL_LEVEL))) {
        for (const char* pszLevel : kGeneralPageLevels)
            pLevel->AddString(pszLevel);
    }
    if (auto* pDescription = static_cast<CEdit*>(GetDlgItem(IDC_TMPL_DESCRIPTION)))
        pDescription->LimitText(m_nDescriptionLimit);
    return TRUE;
}

BOOL CTmplPropPageGeneral::OnSetActive()
{
    // The help window is the third ancestor; each step up is tested, as the page may have fewer
    // parents.
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CWnd* pFrame =
        GetParent() != nullptr && GetParent()->GetParent() != nullptr ? GetParent()->GetParent()->GetParent() : nullptr;
    if (pHost != nullptr && pFrame != nullptr)
        pHost->SetHelpWindow(pFrame, kHelpContext);
    return CPropertyPage::OnSetActive();
}

// The limit counts UTF-8 bytes, not characters, so the text is converted, cut and converted back.
// A text that fits is returned as it came.
CString CTmplPropPageGeneral::CutDescription(const CString& strDescription)
{
    const CString strUTF8 = NativeToUTF8(strDescription);
    if (strUTF8.GetLength() <= kDescriptionBytes)
        return strDescription;
    // The text is longer than the limit here, so this index is valid. If the limit were 5, "abcdé"
    // with its 6 bytes would have the second byte of é at index 5; the loop steps back to 4 and
    // "abcd" remains.
    int nEnd = kDescriptionBytes;
    // Back to the first byte of the character the cut would split.
    while (nEnd > 0 && (static_cast<unsigned char>(strUTF8[nEnd]) & 0xC0) == 0x80)
        --nEnd;
    return UTF8ToNative(strUTF8.Left(nEnd));
}

void CTmplPropPageGeneral::ControlsToMembers()
{
    GetDlgItemText(IDC_TMPL_NAME, m_strName);
    GetDlgItemText(IDC_TMPL_DESCRIPTION, m_strDescription);
    GetDlgItemText(IDC_TMPL_LEVEL, m_strLevel);
    GetDlgItemText(IDC_TMPL_PACKAGE, m_strPackage);
    m_bLongLived = IsDlgButtonChecked(IDC_TMPL_LONG_LIVED) == BST_CHECKED;
}

void CTmplPropPageGeneral::MembersToControls()
{
    // Setting controls can raise the same change notifications as typing; the handlers ignore them
    // while this flag is set.
    m_bUpdating = true;
    CString strShown;
    GetDlgItemText(IDC_TMPL_NAME, strShown);
    // Texts are set only when they differ, because setting an edit control's text moves the caret,
    // and this method runs after each change to the description.
    if (strShown != m_strName)
        SetDlgItemText(IDC_TMPL_NAME, m_strName);
    GetDlgItemText(IDC_TMPL_DESCRIPTION, strShown);
    if (strShown != m_strDescription)
        SetDlgItemText(IDC_TMPL_DESCRIPTION, m_strDescription);
    if (auto* pDescription = static_cast<CEdit*>(GetDlgItem(IDC_TMPL_DESCRIPTION)))
        pDescription->LimitText(m_nDescriptionLimit);
    if (auto* pLevel = static_cast<CComboBox*>(GetDlgItem(IDC_TMPL_LEVEL))) {
        // A level that matches no list entry leaves the combo box without a selection.
        if (pLevel->SelectString(-1, m_strLevel) == CB_ERR)
            pLevel->SetCurSel(-1);
    }
    GetDlgItemText(IDC_TMPL_PACKAGE, strShown);
    if (strShown != m_strPackage)
        SetDlgItemText(IDC_TMPL_PACKAGE, m_strPackage);
    CheckDlgButton(IDC_TMPL_LONG_LIVED, m_bLongLived ? BST_CHECKED : BST_UNCHECKED);
    m_bUpdating = false;
}

void CTmplPropPageGeneral::MarkModified()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetModified(true);
}

void CTmplPropPageGeneral::OnChanged()
{
    if (!m_bUpdating)
        MarkModified();
}

void CTmplPropPageGeneral::OnDescriptionChanged()
{
    if (m_bUpdating)
        return;
    MarkModified();
    ControlsToMembers();
    const CString strCut = CutDescription(m_strDescription);
    if (strCut == m_strDescription) {
        m_nDescriptionLimit = kDescriptionBytes;
    } else {
        m_strDescription = strCut;
        // After a cut the edit control is limited to the length of the text it now holds, so it
        // takes no further typing. Once the text is shortened and fits again, the branch above
        // restores the full limit.
        m_nDescriptionLimit = m_strDescription.GetLength();
    }
    MembersToControls();
}

bool CTmplPropPageGeneral::TransferData(bool bSave)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr)
        return false;
    CZTTemplateDOM& dom = pHost->GetTemplateDOM();
    if (!bSave) {
        CString strLongLived;
        dom.ReadTemplateDefinition(m_strName, m_strDescription, m_strLevel, m_strPackage, strLongLived);
        strLongLived.Trim();
        // Long-lived is the default: an empty or unknown value counts as true, and just "false" in
        // any letter case, with or without spaces around it, turns it off.
        m_bLongLived = strLongLived.CompareNoCase("false") != 0;
        m_nDescriptionLimit = kDescriptionBytes;
        if (GetSafeHwnd() != nullptr)
            MembersToControls();
        return true;
    }
    // Without a window the members still hold what was loaded, and they are checked and written
    // instead.
    if (GetSafeHwnd() != nullptr)
        ControlsToMembers();
    // Either kind of quote refuses the save. This check and the package check come before the
    // write, so a refusal leaves the DOM as it was.
    if (m_strDescription.FindOneOf("'\"") != -1) {
        SheetPagesBox(SheetPagesString(IDS_DESCRIPTION_QUOTES));
        return false;
    }
    // An empty package is allowed and skips the name check.
    if (!m_strPackage.IsEmpty()) {
        CString strReason;
        if (!CUtilFunc::ValidateTemplatePropertyName(m_strPackage.GetString(), 0, &strReason)) {
            SheetPagesBox(SheetPagesMessage(IDS_PACKAGE_INVALID, m_strPackage, strReason));
            return false;
        }
    }
    dom.WriteTemplateDefinition(m_strDescription, m_strLevel, m_strPackage, m_bLongLived ? "true" : "false");
    return true;
}

void CTmplPropPageGeneral::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    if (GetDlgItem(IDC_TMPL_NAME) == nullptr || GetDlgItem(IDC_TMPL_PACKAGE) == nullptr)
        return;
    CRect name = PageChildRect(*this, IDC_TMPL_NAME);
    const int m = name.left;
    name.right = cx - m;
    MovePageChild(*this, IDC_TMPL_NAME, name);

    CRect package = PageChildRect(*this, IDC_TMPL_PACKAGE);
    const int nPackageHeight = package.Height();
    // Distance that brings the package field's bottom to one margin above the page's bottom. With
    // cy 300, m 7 and a bottom at 200 it is 93; a second call at the same size gives 0.
    const int nShift = cy - m - package.bottom;
    CRect description = PageChildRect(*this, IDC_TMPL_DESCRIPTION);
    description.right = cx - m;
    description.bottom = cy - 3 * m - 2 * nPackageHeight;
    MovePageChild(*this, IDC_TMPL_DESCRIPTION, description);
    // The controls beside and above the package field move by the same distance, so their spacing
    // is kept. The description takes up the change in height instead.
    for (int nId : {IDC_TMPL_LONG_LIVED, IDC_TMPL_LEVEL, IDC_TMPL_LEVEL_LABEL, IDC_TMPL_PACKAGE_LABEL}) {
        CRect rect = PageChildRect(*this, nId);
        rect.OffsetRect(0, nShift);
        MovePageChild(*this, nId, rect);
    }
    package.OffsetRect(0, nShift);
    package.right = cx - m;
    MovePageChild(*this, IDC_TMPL_PACKAGE, package);
}

} // namespace flowwright
