#include <eventwatchapp/cdlgflowtracelevel.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <afx/cwinapp.h>

#include <algorithm>

namespace eventwatch {

namespace {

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
        pApp->m_pszAppName = "Common";
    }
    ~CCommonProfile() { m_pApp->m_pszAppName = m_pszName; }
    CCommonProfile(const CCommonProfile&) = delete;
    CCommonProfile& operator=(const CCommonProfile&) = delete;

private:
    CWinApp* m_pApp;
    const char* m_pszName;
};

} // namespace

void CUserPref::Load()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const CCommonProfile common(app);
    m_bNoConfirmation = app->GetProfileInt(kSection, "DoDelUnresolvedEvents", 0) != 0;
    m_bGridDropDown = app->GetProfileInt(kSection, "grdDDOn", 1) != 0;
    m_nTimeFormat = app->GetProfileInt(kSection, "tmFmt", 0) != 0 ? 1 : 0;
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

} // namespace eventwatch
