#include <bowrightapp/dialogs.h>

#include "brtext.h"

#include <bowrightappids.h>

#include <qvcommon2/cprojdlgutils.h>
#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <utils/resourcedll.h>
#include <utils/utilfunc.h>

#include <afx/cbutton.h>
#include <afx/cedit.h>
#include <afx/cstringlist.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>

using srvlink2::CDataManager;

namespace bowright {

namespace {

constexpr int kNameLimit = 80;
constexpr int kAppInfoLimit = 255;
constexpr UINT kApplyButton = 12321;

} // namespace

// ---- new definition's name ----

CDlgBOName::CDlgBOName(CWnd* pParent, const CString& strProject, bool bProjectChoice)
    : CDialog(IDD_BR_BO_NAME, pParent),
      m_strProject(strProject),
      m_bProjectChoice(bProjectChoice)
{}

CDlgBOName::~CDlgBOName() = default;

BOOL CDlgBOName::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pName = static_cast<CEdit*>(GetDlgItem(IDC_BR_NAME));
    auto* pInfo = static_cast<CEdit*>(GetDlgItem(IDC_BR_APPINFO));
    if (pName != nullptr) {
        pName->EnableWindow(TRUE);
        pName->LimitText(kNameLimit);
        pName->SetWindowText(m_strName);
    }
    if (pInfo != nullptr) {
        pInfo->EnableWindow(TRUE);
        pInfo->LimitText(kAppInfoLimit);
        pInfo->SetWindowText(m_strAppInfo);
    }
    if (m_bProjectChoice) {
        m_pProjects = std::make_unique<CProjectBox>();
        m_pProjects->SubclassDlgItem(IDC_BR_NAME_PROJECT, this);
        m_pProjects->SetDefaultProject(m_strProject.GetString());
        m_pProjects->LoadProjects();
        int nAt = m_strProject.IsEmpty() ? -1 : m_pProjects->FindStringExact(-1, m_strProject);
        if (nAt < 0 && m_pProjects->GetCount() > 0)
            nAt = 0;
        if (nAt >= 0) {
            m_pProjects->SetCurSel(nAt);
            m_pProjects->GetLBText(nAt, m_strProject);
        }
    } else {
        if (CWnd* pCombo = GetDlgItem(IDC_BR_NAME_PROJECT))
            pCombo->DestroyWindow();
        if (CWnd* pLabel = GetDlgItem(IDC_BR_NAME_PROJECT_LABEL))
            pLabel->DestroyWindow();
    }
    if (pName != nullptr) {
        pName->SetFocus();
        pName->SetSel(0, -1);
    }
    return FALSE;
}

void CDlgBOName::OnOK()
{
    if (CWnd* pName = GetDlgItem(IDC_BR_NAME))
        pName->GetWindowText(m_strName);
    if (CWnd* pInfo = GetDlgItem(IDC_BR_APPINFO))
        pInfo->GetWindowText(m_strAppInfo);
    if (m_bProjectChoice && m_pProjects && m_strProject != CDataManager::LOCAL_PROJECT) {
        const CString strChosen = m_pProjects->GetSelectedValue();
        if (!strChosen.IsEmpty())
            m_strProject = strChosen;
    }
    auto refuse = [this] {
        if (auto* pName = static_cast<CEdit*>(GetDlgItem(IDC_BR_NAME))) {
            pName->SetFocus();
            pName->SetSel(0, -1);
        }
    };
    if (!CUtilFunc::ValidateName(static_cast<_E_QvObjType>(kBusinessObjectKind), m_strName.GetString(), 1)) {
        refuse();
        return;
    }
    CDataManager* pManager = CDataManager::InitInstance(m_strProject.GetString());
    if (CStringList* pNames = pManager != nullptr ? pManager->RefreshBONames(0) : nullptr) {
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;) {
            if (pNames->GetNext(pos).CompareNoCase(m_strName) == 0) {
                AfxMessageBox(DllLoadString(IDS_BR_NAME_EXISTS), MB_OK | MB_ICONERROR);
                refuse();
                return;
            }
        }
    }
    EndDialog(IDOK);
}

// ---- dependency ----

CDlgDependency::CDlgDependency(CWnd* pParent) : CDialog(IDD_BR_DEPENDENCY, pParent) {}

CDlgDependency::~CDlgDependency() = default;

BOOL CDlgDependency::OnInitDialog()
{
    CDialog::OnInitDialog();
    const struct {
        UINT nId;
        const CString& strText;
    } texts[] = {{IDC_BR_DEP_MESSAGE, m_strMessage},
                 {IDC_BR_DEP_LIST, m_strList},
                 {IDC_BR_DEP_OBJECT, m_strObject},
                 {IDC_BR_DEP_LABEL, m_strLabel}};
    for (const auto& text : texts)
        if (CWnd* pWnd = GetDlgItem(text.nId))
            pWnd->SetWindowText(text.strText);
    return TRUE;
}

// ---- preferences ----

// The page's title "Confirm" is its template's caption.
CUserConfirmPP::CUserConfirmPP(CUserPref& sheet) : CPropertyPage(IDD_BR_CONFIRM_PAGE), m_sheet(sheet) {}

CUserConfirmPP::~CUserConfirmPP() = default;

BOOL CUserConfirmPP::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (auto* pCheck = static_cast<CButton*>(GetDlgItem(IDC_BR_DO_DEL_BODEF)))
        pCheck->SetCheck(m_sheet.m_nDoDelBODef != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CUserConfirmPP::OnOK()
{
    if (auto* pCheck = static_cast<CButton*>(GetDlgItem(IDC_BR_DO_DEL_BODEF)))
        m_sheet.m_nDoDelBODef = pCheck->GetCheck() == BST_CHECKED ? 1 : 0;
    CPropertyPage::OnOK();
}

CUserPref::CUserPref(UINT nCaptionId, CWnd* pParent, UINT nFirstPage) : CPropertySheet(nCaptionId, pParent, nFirstPage)
{
    m_pConfirm = std::make_unique<CUserConfirmPP>(*this);
    AddPage(m_pConfirm.get());
}

CUserPref::~CUserPref() = default;

BOOL CUserPref::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    if (CWnd* pApply = GetDlgItem(kApplyButton))
        pApply->ShowWindow(SW_HIDE);
    LoadPreferences();
    return bResult;
}

namespace {

// Runs the call with the application's profile name switched to the
// shared one, restored afterwards.
template <class TCall> auto WithSharedProfile(TCall call)
{
    CWinApp* pApp = AfxGetApp();
    const char* pszPrevious = pApp->m_pszAppName;
    pApp->m_pszAppName = CUserPref::kProfile;
    auto result = call(*pApp);
    pApp->m_pszAppName = pszPrevious;
    return result;
}

} // namespace

void CUserPref::LoadPreferences()
{
    if (AfxGetApp() == nullptr)
        return;
    m_nDoDelBODef = WithSharedProfile([](CWinApp& app) { return app.GetProfileInt(kSection, kValue, 0) != 0 ? 1 : 0; });
}

void CUserPref::SavePreferences()
{
    if (AfxGetApp() == nullptr)
        return;
    const int nValue = m_nDoDelBODef;
    WithSharedProfile([nValue](CWinApp& app) { return app.WriteProfileInt(kSection, kValue, nValue); });
}

} // namespace bowright
