/*
 * Asks for a flow trace level, and loads, saves and edits the user's preferences. In both dialogs
 * the position in the level list is the level itself. The trace level dialog keeps its answer in
 * its members, so the next question starts from the last one. The preferences dialog edits a
 * CUserPref it only refers to: OK copies the controls into it, while reading and writing the
 * profile is left to the caller through Load and Save.
 */
#include <eventwatchapp/cdlgflowtracelevel.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <afx/ccombobox.h>
#include <afx/cwinapp.h>

#include <algorithm>

#include <langinfo.h>

namespace eventwatch {

namespace {

// Levels run from 0 to this value, and their texts are found by adding the level to
// IDS_TRACE_LEVEL_0, so those string identifiers must stay consecutive.
constexpr int kHighestLevel = 5;
constexpr const char* kSection = "Preferences";

} // namespace

CDlgFlowTraceLevel::CDlgFlowTraceLevel(CWnd* pParent) : CDialog(IDD_FLOW_TRACE_LEVEL, pParent) {}

INT_PTR CDlgFlowTraceLevel::DoModal()
{
    return CDialog::DoModal();
}

BOOL CDlgFlowTraceLevel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_TRACE_LEVEL, this);
    m_combo.ResetContent();
    for (int i = 0; i <= kHighestLevel; ++i)
        m_combo.AddString(EventwatchString(IDS_TRACE_LEVEL_0 + static_cast<UINT>(i)));
    m_combo.SetCurSel(std::clamp(m_nLevel, 0, kHighestLevel));
    CheckDlgButton(IDC_APPLY_TO_REST, m_bApplyToRest ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgFlowTraceLevel::OnOK()
{
    // With nothing selected GetCurSel gives -1, which the clamp turns into level 0.
    m_nLevel = std::clamp(m_combo.GetCurSel(), 0, kHighestLevel);
    m_bApplyToRest = IsDlgButtonChecked(IDC_APPLY_TO_REST) == BST_CHECKED;
    CDialog::OnOK();
}

namespace {

// The preferences lie in the suite's shared profile "Common": the
// application's name stands for it while they are read or written.
class CCommonProfile {
public:
    explicit CCommonProfile(CWinApp* pApp) : m_pApp(pApp), m_pszName(pApp->m_pszAppName)
    {
        // Only the pointer is swapped, so the former name must stay valid until the destructor
        // puts it back.
        pApp->m_pszAppName = "Common";
    }
    ~CCommonProfile() { m_pApp->m_pszAppName = m_pszName; }
    // A copy would put the name back when it ended, while the first scope was still in use.
    CCommonProfile(const CCommonProfile&) = delete;
    CCommonProfile& operator=(const CCommonProfile&) = delete;

private:
    CWinApp* m_pApp;
    const char* m_pszName;
};

} // namespace

// A value absent from the profile takes the default given here: the grid drop-down is on, the rest
// are off or 0. Without an application object the members keep what they had.
void CUserPref::Load()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CCommonProfile common(app);
    m_bNoConfirmation = app->GetProfileInt(kSection, "DoDelUnresolvedEvents", 0) != 0;
    m_bGridDropDown = app->GetProfileInt(kSection, "grdDDOn", 1) != 0;
    m_nTimeFormat = app->GetProfileInt(kSection, "tmFmt", 0) != 0 ? 1 : 0;
    // A stored 1 means the question is left out, whatever the key's name suggests; Save writes it
    // in the same sense.
    m_bNoTraceLevelQuestion = app->GetProfileInt(kSection, "AskFlowTraceLevel", 0) != 0;
    m_nDefaultTraceLevel =
        std::clamp(static_cast<int>(app->GetProfileInt(kSection, "DefaultFlowTraceLevel", 0)), 0, kHighestLevel);
}

void CUserPref::Save() const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CCommonProfile common(app);
    app->WriteProfileInt(kSection, "DoDelUnresolvedEvents", m_bNoConfirmation ? 1 : 0);
    app->WriteProfileInt(kSection, "grdDDOn", m_bGridDropDown ? 1 : 0);
    app->WriteProfileInt(kSection, "tmFmt", m_nTimeFormat);
    app->WriteProfileInt(kSection, "AskFlowTraceLevel", m_bNoTraceLevelQuestion ? 1 : 0);
    app->WriteProfileInt(kSection, "DefaultFlowTraceLevel", m_nDefaultTraceLevel);
}

CUserConfirmPP::CUserConfirmPP(CUserPref& prefs, CWnd* pParent) : CDialog(IDD_PREFERENCES, pParent), m_prefs(prefs) {}

// A locale without morning and afternoon marks gives empty strings for both; one mark that is not
// empty is enough.
bool CUserConfirmPP::LocaleHasDayHalves()
{
    const char* am = nl_langinfo(AM_STR);
    const char* pm = nl_langinfo(PM_STR);
    return (am != nullptr && *am != '\0') || (pm != nullptr && *pm != '\0');
}

BOOL CUserConfirmPP::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!LocaleHasDayHalves()) {
        // This changes the caller's preferences at once, not on OK, and it must precede
        // CheckRadioButton below, which then marks the 24-hour button. OK reads that button
        // although it is disabled, so the value stays 1.
        m_prefs.m_nTimeFormat = 1;
        for (int id : {IDC_PREF_TWELVE_HOURS, IDC_PREF_TWENTY_FOUR_HOURS})
            if (CWnd* p = GetDlgItem(id))
                p->EnableWindow(FALSE);
    }
    if (auto* pLevel = static_cast<CComboBox*>(GetDlgItem(IDC_PREF_TRACE_LEVEL))) {
        for (int i = 0; i <= kHighestLevel; ++i)
            pLevel->AddString(EventwatchString(IDS_TRACE_LEVEL_0 + static_cast<UINT>(i)));
        pLevel->SetCurSel(std::clamp(m_prefs.m_nDefaultTraceLevel, 0, kHighestLevel));
    }
    CheckDlgButton(IDC_PREF_NO_CONFIRMATION, m_prefs.m_bNoConfirmation ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PREF_NO_TRACE_QUESTION, m_prefs.m_bNoTraceLevelQuestion ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PREF_GRID_DROPDOWN, m_prefs.m_bGridDropDown ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_PREF_TWELVE_HOURS, IDC_PREF_TWENTY_FOUR_HOURS,
                     m_prefs.m_nTimeFormat != 0 ? IDC_PREF_TWENTY_FOUR_HOURS : IDC_PREF_TWELVE_HOURS);
    return TRUE;
}

void CUserConfirmPP::OnOK()
{
    m_prefs.m_bNoConfirmation = IsDlgButtonChecked(IDC_PREF_NO_CONFIRMATION) == BST_CHECKED;
    m_prefs.m_bNoTraceLevelQuestion = IsDlgButtonChecked(IDC_PREF_NO_TRACE_QUESTION) == BST_CHECKED;
    m_prefs.m_bGridDropDown = IsDlgButtonChecked(IDC_PREF_GRID_DROPDOWN) == BST_CHECKED;
    m_prefs.m_nTimeFormat = IsDlgButtonChecked(IDC_PREF_TWENTY_FOUR_HOURS) == BST_CHECKED ? 1 : 0;
    // If the level list is missing, the default level is left unchanged.
    if (auto* pLevel = static_cast<CComboBox*>(GetDlgItem(IDC_PREF_TRACE_LEVEL)); pLevel != nullptr)
        m_prefs.m_nDefaultTraceLevel = std::clamp(pLevel->GetCurSel(), 0, kHighestLevel);
    CDialog::OnOK();
}

} // namespace eventwatch
