#include <bowrightapp/dialogs.h>

#include "brtext.h"

#include <bowrightappids.h>

#include <qvcommon2/cprojdlgutils.h>
#include <srvlink/qvobjtype.h>
#include <bowrightapp/cbowrightapp.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/listsearch.h>
#include <utils/resourcedll.h>
#include <utils/utilfunc.h>

#include <afx/cbutton.h>
#include <afx/cedit.h>
#include <afx/cstringlist.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <cstring>
#include <vector>

using srvlink2::CDataManager;

namespace bowright {

namespace {

constexpr int kNameLimit = 80;
constexpr int kAppInfoLimit = 255;
constexpr UINT kApplyButton = 12321;

} // namespace

// ---- open ----

BEGIN_MESSAGE_MAP(CDlgOpenBO, CDialog)
    ON_EN_CHANGE(IDC_BR_OPEN_FIND, OnFindChanged)
    ON_BN_CLICKED(IDC_BR_OPEN_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_BR_OPEN_PREVIOUS, OnFindPrevious)
    ON_CBN_SELCHANGE(IDC_BR_OPEN_PROJECT, OnProjectChosen)
    ON_NOTIFY(NM_DBLCLK, IDC_BR_OPEN_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CDlgOpenBO::CDlgOpenBO(int nMode, CWnd* pParent) : CDialog(IDD_BR_OPEN_BO, pParent), m_nMode(nMode)
{
    srvlink2::ztSysdesk::setRefresh(true);
}

CDlgOpenBO::~CDlgOpenBO()
{
    srvlink2::ztSysdesk::setRefresh(false);
}

BOOL CDlgOpenBO::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_BR_OPEN_LIST, this);
    m_projects.SubclassDlgItem(IDC_BR_OPEN_PROJECT, this);
    m_images.Create(16, 16, ILC_MASK | ILC_COLOR4, 3, 0);
    CProjDlgUtils::LoadImageList(m_images);
    m_list.InsertColumn(0, DllLoadString(IDS_BR_COLUMN_NAME), LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, DllLoadString(IDS_BR_COLUMN_KIND), LVCFMT_LEFT, 100);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_projects.SetImageList(&m_images);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CBowrightApp* pApp = CBowrightApp::GetApp();
    const bool bConnected = pApp != nullptr && pApp->IsConnected();
    UINT nLabel = IDS_BR_OPEN_LABEL;
    bool bProjects = bConnected;
    if (m_nMode == 1) {
        nLabel = IDS_BR_OPEN_LABEL_LOCAL;
        bProjects = true;
    } else if (m_nMode == 2) {
        nLabel = IDS_BR_OPEN_LABEL_FILES;
        bProjects = false;
    } else {
        SetWindowText(DllLoadString(IDS_BR_OPEN_CAPTION));
    }
    if (CWnd* pLabel = GetDlgItem(IDC_BR_OPEN_LABEL))
        pLabel->SetWindowText(DllLoadString(nLabel));
    m_projects.ShowWindow(bProjects ? SW_SHOW : SW_HIDE);
    if (bConnected)
        FillProjects();
    FillList();
    if (auto* pFind = static_cast<CEdit*>(GetDlgItem(IDC_BR_OPEN_FIND))) {
        pFind->SetFocus();
        pFind->SetSel(0, -1);
    }
    return FALSE;
}

void CDlgOpenBO::FillProjects()
{
    CStringArray names;
    if (!CProjDlgUtils::GetSysdeskProjects(names))
        return;
    const int nImage = CProjDlgUtils::GetObjImageIndex(static_cast<_E_QvObjType>(15));
    int nChosen = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = -1;
        item.pszText = const_cast<char*>(names[i].GetString());
        item.iImage = nImage;
        item.iSelectedImage = nImage;
        m_projects.InsertItem(&item);
        if (!m_strProject.IsEmpty() && names[i] == m_strProject)
            nChosen = static_cast<int>(i);
    }
    if (m_projects.GetCount() > 0) {
        m_projects.SetCurSel(nChosen);
        m_projects.GetLBText(nChosen, m_strProject);
    }
}

void CDlgOpenBO::FillList()
{
    m_list.DeleteAllItems();
    CDataManager* pManager = CDataManager::InitInstance(m_strProject.GetString());
    CStringList* pNames = pManager != nullptr ? pManager->RefreshBONames(1) : nullptr;
    if (pNames == nullptr)
        return;
    std::vector<CString> names;
    for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
        names.push_back(pNames->GetNext(pos));
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; });
    CString strKind;
    if ((m_nMode & (1 | 4)) != 0)
        strKind = DllLoadString(IDS_BR_KIND_LOCAL);
    else if ((m_nMode & (2 | 8)) != 0)
        strKind = DllLoadString(IDS_BR_KIND_STORED);
    else
        return;
    const int nImage = CProjDlgUtils::GetObjImageIndex(static_cast<_E_QvObjType>(kBusinessObjectKind));
    for (const CString& strName : names) {
        if (pManager->GetBO(strName, 0, 0) == nullptr)
            continue;
        const int nItem = m_list.InsertItem(m_list.GetItemCount(), strName, nImage);
        m_list.SetItemText(nItem, 1, strKind);
    }
}

CString CDlgOpenBO::FindText()
{
    CString strText;
    if (CWnd* pFind = GetDlgItem(IDC_BR_OPEN_FIND))
        pFind->GetWindowText(strText);
    return strText;
}

void CDlgOpenBO::OnFindChanged()
{
    SearchListFromStart(m_list, FindText());
}

void CDlgOpenBO::OnFindNext()
{
    SearchListNext(m_list, FindText());
}

void CDlgOpenBO::OnFindPrevious()
{
    SearchListPrevious(m_list, FindText());
}

void CDlgOpenBO::OnProjectChosen()
{
    const int nChosen = m_projects.GetCurSel();
    CString strText;
    if (nChosen >= 0)
        m_projects.GetLBText(nChosen, strText);
    if (strText != m_strProject) {
        m_strProject = strText;
        FillList();
    }
}

void CDlgOpenBO::OnListDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    OnOK();
}

void CDlgOpenBO::OnOK()
{
    if (m_projects.IsWindowVisible() && m_projects.GetCount() > 0) {
        const int nChosen = m_projects.GetCurSel();
        m_strProject.Empty();
        if (nChosen >= 0)
            m_projects.GetLBText(nChosen, m_strProject);
    }
    if (m_list.GetSelectedCount() == 0) {
        AfxMessageBox(DllLoadString(IDS_BR_NOTHING_CHOSEN), MB_OK | MB_ICONERROR);
        return;
    }
    m_aChosen.RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if ((m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            m_aChosen.Add(m_list.GetItemText(i, 0));
    EndDialog(IDOK);
}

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
