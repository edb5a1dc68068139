/*
 * Shows the editor's preferences as a property sheet of two pages and carries them to and from the
 * session profile. Each page loads its controls from the profile in OnInitDialog, calls
 * SetModified when a control changes, and writes back in OnApply, which also updates the open
 * windows that depend on a changed value. Without a profile no setting is loaded or stored. The
 * document pointer may be null, as it serves only to reach those windows.
 */
#include <blockwright/cpreferencesheet.h>

#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cjavaview.h>
#include <blockwright/clibrarywnd.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/editorresources.h>

#include <afx/ccombobox.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdlib>

namespace blockwright {

namespace {

const char* const FONT_SIZES[] = {"8",  "9",  "10", "10.5", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26",   "28", "36", "48", "72"};

} // namespace

BEGIN_MESSAGE_MAP(CPrefPageGeneral, CPropertyPage)
    ON_BN_CLICKED(IDC_AE_CONFIRMEDITCODE, OnChange)
    ON_BN_CLICKED(IDC_AE_CONFIRMSAVEAUTOUPGRADE, OnChange)
    ON_BN_CLICKED(IDC_AE_LIBRARYSHOWLEAF, OnChange)
END_MESSAGE_MAP()

CPrefPageGeneral::CPrefPageGeneral() : CPropertyPage(IDD_AE_PREF_GENERAL) {}

CPrefPageGeneral::CPrefPageGeneral(CActivityDoc* pDoc) : CPropertyPage(IDD_AE_PREF_GENERAL), m_pDoc(pDoc) {}

BOOL CPrefPageGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (CSessionProfile* pProfile = GetSessionProfile()) {
        // Kept so that OnApply can tell whether the setting differs from the one last applied; the
        // library tree is rebuilt only then.
        m_bShowLeaf = pProfile->IsLibraryWndShowLeaf();
        CheckDlgButton(IDC_AE_CONFIRMEDITCODE, pProfile->IsConfirmEditCode() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_AE_CONFIRMSAVEAUTOUPGRADE,
                       pProfile->IsConfirmSaveAutoUpgrade() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_AE_LIBRARYSHOWLEAF, m_bShowLeaf ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

BOOL CPrefPageGeneral::OnApply()
{
    if (CSessionProfile* pProfile = GetSessionProfile()) {
        pProfile->SetConfirmEditCode(IsDlgButtonChecked(IDC_AE_CONFIRMEDITCODE) == BST_CHECKED);
        pProfile->SetConfirmSaveAutoUpgrade(IsDlgButtonChecked(IDC_AE_CONFIRMSAVEAUTOUPGRADE) == BST_CHECKED);
        const bool bShowLeaf = IsDlgButtonChecked(IDC_AE_LIBRARYSHOWLEAF) == BST_CHECKED;
        pProfile->SetLibraryWndShowLeaf(bShowLeaf);
        // The library window rebuilds its tree from the new setting; the
        // value applied is remembered.
        if (bShowLeaf != m_bShowLeaf && m_pDoc != nullptr) {
            CActivityFrame* pFrame = m_pDoc->GetFrame();
            CLibraryWnd* pLibrary = pFrame != nullptr ? pFrame->GetLibraryWnd() : nullptr;
            if (pLibrary != nullptr && pLibrary->GetSafeHwnd() != nullptr)
                pLibrary->Refresh();
        }
        // Apply can be pressed again while the sheet stays open, so the next comparison must be
        // made against this value.
        m_bShowLeaf = bShowLeaf;
    }
    return CPropertyPage::OnApply();
}

void CPrefPageGeneral::OnChange()
{
    SetModified(TRUE);
}

BEGIN_MESSAGE_MAP(CPrefPageEditor, CPropertyPage)
    ON_BN_CLICKED(IDC_AE_SHOWPARAMNAME, OnChange)
    ON_BN_CLICKED(IDC_AE_SHOWFUNCLABEL, OnChange)
    ON_CBN_SELENDOK(IDC_AE_FONTFACE, OnChange)
    ON_CBN_EDITCHANGE(IDC_AE_FONTFACE, OnChange)
    ON_CBN_SELENDOK(IDC_AE_FONTSIZE, OnChange)
    ON_CBN_EDITCHANGE(IDC_AE_FONTSIZE, OnChange)
    ON_EN_CHANGE(IDC_AE_TABSIZE, OnChange)
END_MESSAGE_MAP()

CPrefPageEditor::CPrefPageEditor() : CPropertyPage(IDD_AE_PREF_EDITOR) {}

CPrefPageEditor::CPrefPageEditor(CActivityDoc* pDoc) : CPropertyPage(IDD_AE_PREF_EDITOR), m_pDoc(pDoc) {}

BOOL CPrefPageEditor::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CSessionProfile* pProfile = GetSessionProfile();
    // The buddy is the edit box whose number the arrows change, here within 0 to 20. Typed text is
    // not held to that range by the arrows, so OnApply passes it through ParseTabSize.
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_AE_TABSIZESPIN))) {
        pSpin->SetBuddy(GetDlgItem(IDC_AE_TABSIZE));
        pSpin->SetRange(0, 20);
    }
    auto* pFaces = static_cast<CComboBox*>(GetDlgItem(IDC_AE_FONTFACE));
    auto* pSizes = static_cast<CComboBox*>(GetDlgItem(IDC_AE_FONTSIZE));
    if (pFaces != nullptr) {
        for (const QString& family : QFontDatabase::families())
            pFaces->AddString(family.toLocal8Bit().constData());
    }
    if (pSizes != nullptr) {
        for (const char* pszSize : FONT_SIZES)
            pSizes->AddString(pszSize);
    }
    // The two lists above are filled even without a profile; everything from here on needs its
    // values.
    if (pProfile == nullptr)
        return TRUE;
    CheckDlgButton(IDC_AE_SHOWPARAMNAME, pProfile->IsShowParamName() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_AE_SHOWFUNCLABEL, pProfile->IsFuncLabel() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(IDC_AE_TABSIZE, static_cast<UINT>(pProfile->GetJavaTabSize()));
    // A face this machine does not have selects nothing, and applying
    // keeps it.
    if (pFaces != nullptr)
        pFaces->SetCurSel(pFaces->FindString(-1, pProfile->GetJavaCodeFontFace()));
    if (pSizes != nullptr) {
        CString size;
        size.Format("%d", pProfile->GetJavaCodeFontSize());
        // The match must be exact, because a prefix search for 1 would stop at an entry such as
        // 10. A stored 13 is not in the list: the search gives -1, no size is selected, and
        // OnApply then reads an empty text.
        pSizes->SetCurSel(pSizes->FindStringExact(-1, size));
    }
    return TRUE;
}

BOOL CPrefPageEditor::OnApply()
{
    CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile == nullptr)
        return CPropertyPage::OnApply();
    pProfile->SetShowParamName(IsDlgButtonChecked(IDC_AE_SHOWPARAMNAME) == BST_CHECKED);
    pProfile->SetFuncLabel(IsDlgButtonChecked(IDC_AE_SHOWFUNCLABEL) == BST_CHECKED);
    CString text;
    GetDlgItemText(IDC_AE_TABSIZE, text);
    const int nTabSize = ParseTabSize(text);
    // Compared before SetJavaTabSize overwrites the old value; afterwards the two would no longer
    // show a change, and the view would not be told.
    const bool bTabChanged = nTabSize != pProfile->GetJavaTabSize();
    pProfile->SetJavaTabSize(nTabSize);

    CString face;
    GetDlgItemText(IDC_AE_FONTFACE, face);
    GetDlgItemText(IDC_AE_FONTSIZE, text);
    // atoi gives 0 for empty or non-numeric text, and a result below 1 keeps the stored size:
    // "abc" with 11 stored stays 11.
    int nSize = std::atoi(text);
    if (nSize < 1)
        nSize = pProfile->GetJavaCodeFontSize();
    if (face.IsEmpty())
        face = pProfile->GetJavaCodeFontFace();
    CJavaView* pView = m_pDoc != nullptr ? m_pDoc->GetJavaView() : nullptr;
    if (face != pProfile->GetJavaCodeFontFace() || nSize != pProfile->GetJavaCodeFontSize()) {
        // ApplyCodeFont is handed no font, so the profile is updated before the view is told.
        pProfile->SetJavaCodeFont(face, nSize);
        if (pView != nullptr)
            pView->ApplyCodeFont();
    }
    if (bTabChanged && pView != nullptr)
        pView->ApplyTabSize();
    return CPropertyPage::OnApply();
}

void CPrefPageEditor::OnChange()
{
    SetModified(TRUE);
}

CPreferenceSheet::CPreferenceSheet(CActivityDoc* pDoc, UINT nIDCaption, CWnd* pParent, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParent, iSelectPage),
      m_general(pDoc),
      m_editor(pDoc)
{
    // The order sets the page index: iSelectPage 0 opens the general page and 1 the editor page.
    // The sheet works with pointers to these members, so the pages must live as long as it does.
    AddPage(&m_general);
    AddPage(&m_editor);
}

CPreferenceSheet::~CPreferenceSheet() = default;

INT_PTR CPreferenceSheet::DoModal()
{
    // Held until the modal loop ends, since a page's dialog is created when it is first shown,
    // which can be long after the sheet opens.
    CEditorResourceScope resources;
    return CPropertySheet::DoModal();
}

BOOL CPreferenceSheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    CEditorResourceScope resources;
    return CPropertySheet::Create(pParentWnd, dwStyle, dwExStyle);
}

BOOL CPreferenceSheet::SetActivePage(int nPage)
{
    // Switching to a page that has not been shown yet creates its dialog, so the scope is needed
    // here too.
    CEditorResourceScope resources;
    return CPropertySheet::SetActivePage(nPage);
}

} // namespace blockwright
