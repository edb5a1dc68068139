// Page 2: the agent's properties in the typed grid, the saved profiles of
// their values (the profile book in the user's configuration folder, its
// hidden values sealed) and sending the values to the agent.
#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <srvlink2/crzpxkagent.h>

#include <utils/messagewnd.h>
#include <utils/textconv.h>
#include <utils/ztdomdocbase.h>

#include <afx/msgbox.h>
#include <win/registry.h>

#include <xercesc/dom/DOM.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace bowright {

using srvlink2::AgentPropArray;
using srvlink2::CRZPXKAgent;

namespace {

UINT SetPropertiesTask(void* pArg)
{
    return static_cast<CRZPXKAgent*>(pArg)->SetAgentProperties();
}

UINT DisconnectTask(void* pArg)
{
    return static_cast<CRZPXKAgent*>(pArg)->Disconnect();
}

std::string ReadWholeFile(const CString& strPath)
{
    std::string text;
    const int fd = ::open(strPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[8192];
    for (int i = 0; i < 100000; ++i) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

CString AttributeOf(DOM_Element e, const char16_t* name)
{
    return ZTDOMDocBase::DOMToCString(e->getAttribute(name));
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgStep2, CWzDialog)
    ON_BN_CLICKED(IDC_WZ_SAVE, OnSaveProfile)
    ON_BN_CLICKED(IDC_WZ_DELETE, OnDeleteProfile)
    ON_BN_CLICKED(IDC_WZ_RESET, OnResetValues)
    ON_CBN_SELCHANGE(IDC_WZ_PROFILE, OnProfileSelected)
    ON_CBN_EDITCHANGE(IDC_WZ_PROFILE, OnProfileEdited)
END_MESSAGE_MAP()

CDlgStep2::CDlgStep2(UINT nIDTemplate) : CWzDialog(nIDTemplate, IDS_WZ_STEP2_TITLE) {}

CDlgStep2::~CDlgStep2() = default;

BOOL CDlgStep2::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_save.SubclassDlgItem(IDC_WZ_SAVE, this);
    m_delete.SubclassDlgItem(IDC_WZ_DELETE, this);
    m_profiles.SubclassDlgItem(IDC_WZ_PROFILE, this);
    m_grid.SubclassDlgItem(IDC_WZ_GRID, this);
    m_grid.Initialize();
    m_grid.SetupGrid();
    LoadProfiles();
    if (m_pSheet != nullptr) {
        std::unique_ptr<CStringArray> names(m_pSheet->GetProfileNames());
        for (INT_PTR i = 0; i < names->GetSize(); ++i)
            m_profiles.AddString(names->GetAt(i));
    }
    m_profiles.LimitText(0);
    UpdateButtons();
    return TRUE;
}

void CDlgStep2::SetupSizing()
{
    AddSizingRule(&m_profiles, 3, 0x421);
    for (UINT nId : {IDC_WZ_SAVE, IDC_WZ_DELETE, IDC_WZ_RESET})
        AddSizingRule(GetDlgItem(static_cast<int>(nId)), 2, 0x421);
    AddSizingRule(&m_grid, 15, 0x421);
    CWzDialog::SetupSizing();
}

BOOL CDlgStep2::OnSetActive()
{
    CWzDialog::OnSetActive();
    if (m_pSheet == nullptr)
        return TRUE;
    m_pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (m_pSheet->GetAgent() != m_pAgentShown) {
        m_pAgentShown = m_pSheet->GetAgent();
        m_grid.ShowProperties(m_pSheet->GetAgentProps(), 0);
    }
    return TRUE;
}

void CDlgStep2::UpdateButtons()
{
    CString strText;
    m_profiles.GetWindowText(strText);
    strText.Trim();
    BOOL bSave = !strText.IsEmpty();
    BOOL bDelete = FALSE;
    if (m_pSheet != nullptr && m_pSheet->FindProfile(strText) != nullptr) {
        CString strSelected;
        if (m_profiles.GetCurSel() >= 0)
            m_profiles.GetLBText(m_profiles.GetCurSel(), strSelected);
        bSave = strText == strSelected;
        bDelete = TRUE;
    }
    m_save.EnableWindow(bSave);
    m_delete.EnableWindow(bDelete);
}

void CDlgStep2::OnProfileEdited()
{
    UpdateButtons();
}

int CDlgStep2::ClearValues()
{
    const int nFormer = m_profiles.GetCurSel();
    m_profiles.SetWindowText("");
    if (m_grid.GetRowCount() > 0) {
        m_grid.SetLockReadOnly(FALSE);
        for (ROWCOL r = 1; r <= m_grid.GetRowCount(); ++r)
            m_grid.SetValueRange(CGridRange(r, CPropGrid::kValueCol), "");
        m_grid.SetLockReadOnly(TRUE);
    }
    return nFormer;
}

void CDlgStep2::OnProfileSelected()
{
    const int nSel = m_profiles.GetCurSel();
    if (nSel < 0 || m_pSheet == nullptr)
        return;
    CString strName;
    m_profiles.GetLBText(nSel, strName);
    AgentProfile* pProfile = m_pSheet->FindProfile(strName);
    ClearValues();
    m_profiles.SetCurSel(nSel);
    if (pProfile != nullptr)
        m_grid.ShowProperties(&pProfile->m_props, 1);
    UpdateButtons();
    if (m_bFirstSelection) {
        UpdateButtons();
        m_bFirstSelection = 0;
    }
}

void CDlgStep2::OnSaveProfile()
{
    CString strName;
    m_profiles.GetWindowText(strName);
    strName.Trim();
    if (strName.IsEmpty() || m_pSheet == nullptr || m_pSheet->GetAgentProps() == nullptr)
        return;
    AgentPropArray* pProps = m_grid.CollectValues(m_pSheet->GetAgentProps());
    if (m_pSheet->StoreProfile(strName, *pProps) == 0) {
        const int nIndex = m_profiles.AddString(strName);
        m_profiles.SetCurSel(nIndex);
    }
    m_pSheet->m_bProfilesChanged = 1;
    UpdateButtons();
}

void CDlgStep2::OnDeleteProfile()
{
    CString strName;
    m_profiles.GetWindowText(strName);
    strName.Trim();
    if (m_pSheet == nullptr || !m_pSheet->RemoveProfile(strName))
        return;
    for (int i = 0; i < m_profiles.GetCount(); ++i) {
        CString strItem;
        m_profiles.GetLBText(i, strItem);
        if (strItem == strName) {
            m_profiles.DeleteString(static_cast<UINT>(i));
            break;
        }
    }
    m_pSheet->m_bProfilesChanged = 1;
    UpdateButtons();
}

void CDlgStep2::OnResetValues()
{
    ClearValues();
    if (m_pSheet != nullptr && m_pSheet->GetAgentProps() != nullptr)
        m_grid.ShowProperties(m_pSheet->GetAgentProps(), 0);
}

void CDlgStep2::SaveBookIfChanged()
{
    if (m_pSheet != nullptr && m_pSheet->m_bProfilesChanged && m_pSheet->SaveProfileBook("Agent Profiles") == 0)
        m_pSheet->m_bProfilesChanged = 0;
}

LRESULT CDlgStep2::OnWizardNext()
{
    if (m_pSheet == nullptr || m_pSheet->GetAgentProps() == nullptr || m_pSheet->GetAgent() == nullptr)
        return -1;
    AgentPropArray* pProps = m_grid.CollectValues(m_pSheet->GetAgentProps());
    std::unique_ptr<CStringArray> missing(pProps->GetIncompleteProperties());
    if (missing) {
        CString strText = WizardString(IDS_WZ_MISSING_VALUES);
        for (INT_PTR i = 0; i < missing->GetSize(); ++i)
            strText += "\r\n" + missing->GetAt(i);
        WizardBox(strText, IDS_WZ_MISSING_VALUES_CAPTION, MB_OK | MB_ICONERROR);
        return -1;
    }
    CRZPXKAgent* pAgent = m_pSheet->GetAgent();
    if (m_pSheet->GetProgress() == 1 || !m_pLastSent || !(*m_pLastSent == *pProps)) {
        if (m_pSheet->GetProgress() != 1 && RunTask(DisconnectTask, pAgent, WizardString(IDS_WZ_SENDING_PROPERTIES),
                                                    false, &pAgent->GetConnection()) == AFXTASK_CANCELLED) {
            m_pSheet->SetProgress(1);
            return -1;
        }
        const DWORD dwResult = RunTask(SetPropertiesTask, pAgent, WizardString(IDS_WZ_SENDING_PROPERTIES), false,
                                       &pAgent->GetConnection());
        m_pLastSent = std::make_unique<AgentPropArray>(*pProps);
        m_pLastSent->m_bOwner = true;
        if (dwResult == AFXTASK_CANCELLED) {
            // The person stopped waiting: the values go again with the next Next.
            m_pSheet->SetProgress(1);
            return -1;
        }
        if (dwResult != 0) {
            CString strText;
            if (dwResult == 5)
                strText = AgentResultMessage(5);
            else if (dwResult == srvlink2::PXK_REMOTE_ERROR)
                strText = pAgent->GetLastErrorMessage();
            else
                strText = AgentResultMessage(srvlink2::PXK_BAD_PROPERTIES);
            WizardBox(strText, IDS_WZ_SEND_FAILED_CAPTION, MB_OK | MB_ICONERROR);
            m_pSheet->SetProgress(1);
            return -1;
        }
        MarkDone();
    }
    SaveBookIfChanged();
    return 0;
}

LRESULT CDlgStep2::OnWizardBack()
{
    SaveBookIfChanged();
    return 0;
}

CString CDlgStep2::GetProfileBookPath(UINT nFileNameId)
{
    // The book is the user's own, in the user's configuration folder; it
    // holds sealed secrets, so only its user may read it.
    const CString strFolder = UserConfigFolder();
    if (strFolder.IsEmpty())
        return CString();
    const CString strPath = strFolder + "/" + WizardString(nFileNameId);
    const int fd = ::open(strPath, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return CString();
    ::fchmod(fd, 0600);
    ::close(fd);
    return strPath;
}

void CDlgStep2::LoadProfiles()
{
    if (m_pSheet == nullptr)
        return;
    CString strKey = WizardRegistryKey(GetProfileKey());
    strKey.TrimRight('\\');
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return;
    char path[1024] = {};
    DWORD cb = sizeof path - 1;
    DWORD type = 0;
    CString strPath;
    if (RegQueryValueExA(hKey, "Serialization", nullptr, &type, reinterpret_cast<LPBYTE>(path), &cb) == ERROR_SUCCESS)
        strPath = path;
    if (strPath.IsEmpty()) {
        strPath = GetProfileBookPath(IDS_WZ_PROFILE_BOOK);
        if (!strPath.IsEmpty()) {
            RegSetValueExA(hKey, "Serialization", 0, REG_SZ, reinterpret_cast<const BYTE*>(strPath.GetString()),
                           static_cast<DWORD>(strPath.GetLength() + 1));
            m_pSheet->m_bProfilesChanged = 1;
        }
    }
    RegCloseKey(hKey);
    if (strPath.IsEmpty())
        return;
    const std::string text = ReadWholeFile(strPath);
    if (text.empty())
        return;
    srvlink2::CRZPXKListener parser(nullptr);
    if (!parser.ParsePropData(text.c_str()))
        return;
    const DOM_Document& doc = parser.GetDocument();
    DOM_Element root = doc ? doc->getDocumentElement() : nullptr;
    if (root == nullptr || std::u16string(root->getTagName()) != u"AgentProfiles")
        return;
    for (xercesc::DOMNode* node = root->getFirstChild(); node != nullptr; node = node->getNextSibling()) {
        if (node->getNodeType() != xercesc::DOMNode::ELEMENT_NODE ||
            std::u16string(node->getNodeName()) != u"AgentProfile")
            continue;
        auto* e = static_cast<DOM_Element>(node);
        const CString strName = AttributeOf(e, u"Name");
        AgentPropArray props;
        props.m_bOwner = true;
        srvlink2::CPXKListenerDOM dom;
        dom.Populate(*e->getElementsByTagName(u"Property"), props, 1);
        props.DoEncoding(1);
        m_pSheet->StoreProfile(strName, props);
    }
}

} // namespace bowright
