// Page 1: the agents remembered, found by the network search or typed, the
// hosts the search probes, and connecting to the chosen agent.
#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <srvlink2/crzpxkagent.h>

#include <utils/messagewnd.h>

#include <rzmi/discoveryservice.h>
#include <rzmi/xmlserver.h>

#include <afx/msgbox.h>
#include <win/registry.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bowright {

using srvlink2::AgentPropArray;
using srvlink2::AgentProperty;
using srvlink2::CRZPXKAgent;

namespace {

// The core object type of the record that OnWizardNext builds from the typed fields. SameAgent
// compares the type, so the connected agent is recognised again only when its address carries this
// same text.
constexpr const char kAgentType[] = "com.orrisant.YXQInfrastructure.RZmiAgent";
constexpr UINT kDiscoveryStartPort = 57005;
constexpr UINT kDiscoveryPorts = 20;
// A value name in the RZmiHosts key that is no host: its state holds the this-machine-only flag.
// With -1 in each place it cannot equal a real dotted address from the list.
constexpr const char kThisMachineOnly[] = "-1.-1.-1.-1";
// A record the network search found, posted to the page (lParam, owned).
constexpr UINT WM_WZ_AGENT_FOUND = WM_APP + 61;

// Opens the key under the current user or creates it when absent, so even a first read leaves an
// empty key behind. Null means failure; otherwise the caller must close the handle with
// RegCloseKey.
HKEY OpenKey(const CString& strKey)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

CString ReadString(HKEY hKey, const char* pszName)
{
    char buffer[1024] = {};
    // One byte of the zeroed buffer is held back, so a value stored without its terminator still
    // ends in a zero. A value that does not fit in 1023 bytes fails the query and comes back
    // empty, just like a missing one.
    DWORD cb = sizeof buffer - 1;
    DWORD type = 0;
    if (RegQueryValueExA(hKey, pszName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &cb) != ERROR_SUCCESS)
        return CString();
    return CString(buffer);
}

void WriteString(HKEY hKey, const char* pszName, const CString& strValue)
{
    RegSetValueExA(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.GetString()),
                   static_cast<DWORD>(strValue.GetLength() + 1));
}

void DeleteRecord(LPARAM lParam)
{
    delete reinterpret_cast<CXmlServer*>(lParam);
}

CString SubnetPrefix()
{
    std::unique_ptr<char[]> dotted(CXmlServer::GetHostAddress(CXmlServer::GetLocalHost()));
    CString strAddress = dotted ? CString(dotted.get()) : CString("127.0.0.1");
    const int nDot = strAddress.ReverseFind('.');
    return nDot > 0 ? strAddress.Left(nDot) : strAddress;
}

bool SameText(const char* a, const char* b)
{
    // Null and empty count as equal, so a record whose name was never set matches one whose name
    // was stored as an empty string.
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// One agent: the same port, core object type and name, and dotted address.
bool SameAgent(const CXmlServer& a, const CXmlServer& b)
{
    // The host name is left out of the comparison: two records with different m_pszHost but the
    // same m_pszAddress, port, type and name are one agent.
    return a.m_nPort == b.m_nPort && SameText(a.m_pszCoreObjectType, b.m_pszCoreObjectType) &&
           SameText(a.m_pszCoreObjectName, b.m_pszCoreObjectName) && SameText(a.m_pszAddress, b.m_pszAddress);
}

// The network search of one Discover, shared with its task.
struct Search {
    CDlgStep1* pPage = nullptr;
    // The callback runs on the search's threads, so it is given the window handle to post to and
    // not the page object.
    HWND hPage = nullptr;
    CDiscoveryService service;
};

// Agents reach the list while the search is still running, as copies posted by AddAgent. The map
// that Discover returns at the end is therefore only freed here, not read for results.
UINT SearchTask(void* pArg)
{
    auto* pSearch = static_cast<Search*>(pArg);
    CStringArray hosts;
    const BOOL bThisMachine = CHostList::LoadHosts(&hosts, nullptr);
    CString strHost;
    // With the this-machine-only flag set, the saved hosts are dropped and only the loopback
    // address is searched; the hosts stay in the registry for when the flag is cleared.
    if (bThisMachine) {
        hosts.RemoveAll();
        strHost = "127.0.0.1";
    } else {
        strHost = CXmlServer::GetLocalHost();
    }
    std::unique_ptr<CMapStringToPtr> found(pSearch->service.Discover(
        strHost, kDiscoveryStartPort, kDiscoveryPorts, nullptr, &hosts, &CDlgStep1::AddAgent, pSearch->hPage));
    CString strKey;
    void* pValue = nullptr;
    // The map holds untyped pointers, so the smart pointer frees the map but not its records; each
    // is deleted here under its real type. A null map gives a null position and the loop does not
    // run.
    for (POSITION pos = found ? found->GetStartPosition() : nullptr; pos != nullptr;) {
        found->GetNextAssoc(pos, strKey, pValue);
        delete static_cast<CXmlServer*>(pValue);
    }
    return 0;
}

// RunTask passes a single pointer, so the agent and the place for its answer travel together. If
// pProps is still null after a zero result, OnWizardNext tells the user that there are no
// properties.
struct PropertiesCall {
    CRZPXKAgent* pAgent = nullptr;
    AgentPropArray* pProps = nullptr;
};

UINT InitTask(void* pArg)
{
    return static_cast<CRZPXKAgent*>(pArg)->Init();
}

UINT TerminateFormerTask(void* pArg)
{
    return static_cast<CRZPXKAgent*>(pArg)->Terminate();
}

UINT PropertiesTask(void* pArg)
{
    auto* pCall = static_cast<PropertiesCall*>(pArg);
    return pCall->pAgent->GetAgentProperties(1, pCall->pProps);
}

// The connection's end, told to the sheet at once (from the connection's thread).
void AgentConnectionEnded(void* pContext)
{
    ::PostMessage(static_cast<HWND>(pContext), WM_BR_AGENTDOWN, 0, 0);
}

// The default for the file destination: TEMP first, then TMPDIR. A variable that is set but empty
// is passed over, so with neither holding text the result is /tmp.
CString TempFolder()
{
    for (const char* name : {"TEMP", "TMPDIR"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return value;
    return "/tmp";
}

} // namespace

// --- CPeeredEdit ---

BEGIN_MESSAGE_MAP(CPeeredEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

void CPeeredEdit::SetPeer(CWnd* pPeer)
{
    m_pPeer = pPeer;
    // Applied at once, so that the peer fits the text already in the edit and does not wait for
    // the next keystroke.
    UpdatePeer();
}

void CPeeredEdit::UpdatePeer()
{
    if (m_pPeer == nullptr || m_pPeer->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr)
        return;
    CString strText;
    GetWindowText(strText);
    // Blanks alone count as no text: three spaces disable the peer, "8080" enables it.
    strText.Trim();
    m_pPeer->EnableWindow(!strText.IsEmpty());
}

void CPeeredEdit::OnChange()
{
    UpdatePeer();
}

// --- CHostList ---

BOOL CHostList::LoadHosts(CStringArray* pProbed, CListCtrl* pList)
{
    // The state is stored as its display text, so it is compared with the same string resource
    // that SaveHosts writes. Any other text, an unknown one included, counts as not probed.
    const CString strProbed = WizardString(IDS_WZ_PROBED);
    const CString strNotProbed = WizardString(IDS_WZ_NOT_PROBED);
    HKEY hKey = OpenKey(WizardRegistryKey("RZmiHosts"));
    if (hKey == nullptr)
        return FALSE;
    BOOL bThisMachine = FALSE;
    for (DWORD i = 0;; ++i) {
        char name[256] = {};
        // Both sizes must be set again on each round, because RegEnumValue overwrites them with
        // the lengths it found; a short entry would otherwise shrink the room for the next one.
        DWORD cchName = sizeof name;
        char data[256] = {};
        DWORD cbData = sizeof data - 1;
        DWORD type = 0;
        if (RegEnumValueA(hKey, i, name, &cchName, nullptr, &type, reinterpret_cast<LPBYTE>(data), &cbData) !=
            ERROR_SUCCESS)
            break;
        const CString strState = data;
        const bool bProbed = strState == strProbed;
        if (CString(name) == kThisMachineOnly) {
            bThisMachine = bProbed;
            continue;
        }
        if (pList != nullptr) {
            const int nRow = pList->InsertItem(pList->GetItemCount(), name);
            pList->SetItemText(nRow, 1, bProbed ? strProbed : strNotProbed);
        }
        if (pProbed != nullptr && bProbed)
            pProbed->Add(name);
    }
    RegCloseKey(hKey);
    return bThisMachine;
}

// The key is rebuilt from the list, so a host removed from the list also leaves the registry.
// Registry value names are unique: a host listed twice ends up as one value, with the state of its
// later row.
void CHostList::SaveHosts(CListCtrl& list, BOOL bThisMachineOnly)
{
    const CString strKey = WizardRegistryKey("RZmiHosts");
    if (RegDeleteTreeA(HKEY_CURRENT_USER, strKey) != ERROR_SUCCESS) {
        // A key that is not there yet is no failure.
        HKEY hProbe = nullptr;
        // If the key can still be opened, the deletion really failed. Nothing is written then,
        // since the new rows would mix with the old ones.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hProbe) == ERROR_SUCCESS) {
            RegCloseKey(hProbe);
            return;
        }
    }
    HKEY hKey = OpenKey(strKey);
    if (hKey == nullptr)
        return;
    for (int i = 0; i < list.GetItemCount(); ++i)
        WriteString(hKey, list.GetItemText(i, 0), list.GetItemText(i, 1));
    WriteString(hKey, kThisMachineOnly, WizardString(bThisMachineOnly ? IDS_WZ_PROBED : IDS_WZ_NOT_PROBED));
    RegCloseKey(hKey);
}

// --- CDXAHostDlg ---

BEGIN_MESSAGE_MAP(CDXAHostDlg, CDialog)
    ON_BN_CLICKED(IDC_WZ_THIS_MACHINE, OnThisMachine)
    ON_BN_CLICKED(IDC_WZ_ADD, OnAdd)
    ON_BN_CLICKED(IDC_WZ_UP, OnUp)
    ON_BN_CLICKED(IDC_WZ_DOWN, OnDown)
    ON_BN_CLICKED(IDC_WZ_PROBE, OnProbe)
    ON_BN_CLICKED(IDC_WZ_DONT_PROBE, OnDontProbe)
    ON_BN_CLICKED(IDC_WZ_DELETE, OnRemove)
END_MESSAGE_MAP()

CDXAHostDlg::CDXAHostDlg(CWnd* pParent) : CDialog(IDD_WZ_HOSTS, pParent, ResHandle<kWizardResources>) {}

BOOL CDXAHostDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list and the address control have no window until they are subclassed, so this comes
    // before the columns and the loading of the hosts.
    m_list.SubclassDlgItem(IDC_WZ_HOST_LIST, this);
    m_address.SubclassDlgItem(IDC_WZ_ADDRESS, this);
    m_list.InsertColumn(0, WizardString(IDS_WZ_HOST_COLUMN), LVCFMT_LEFT, 95);
    m_list.InsertColumn(1, WizardString(IDS_WZ_STATE_COLUMN), LVCFMT_LEFT, 69);
    const BOOL bThisMachine = CHostList::LoadHosts(nullptr, &m_list);
    CheckDlgButton(IDC_WZ_THIS_MACHINE, bThisMachine ? BST_CHECKED : BST_UNCHECKED);
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ApplyThisMachine();
    return TRUE;
}

// Ticking the box only disables the controls. The rows stay in the list and OnOK still saves them,
// so unticking it later brings the same hosts back into use.
void CDXAHostDlg::ApplyThisMachine()
{
    const BOOL bEnable = IsDlgButtonChecked(IDC_WZ_THIS_MACHINE) != BST_CHECKED;
    for (int nId : {IDC_WZ_ADDRESS, IDC_WZ_ADD, IDC_WZ_HOST_LIST, IDC_WZ_UP, IDC_WZ_DOWN, IDC_WZ_PROBE,
                    IDC_WZ_DONT_PROBE, IDC_WZ_DELETE})
        if (CWnd* pWnd = GetDlgItem(nId))
            pWnd->EnableWindow(bEnable);
}

void CDXAHostDlg::OnThisMachine()
{
    ApplyThisMachine();
}

void CDXAHostDlg::OnAdd()
{
    if (m_address.IsBlank())
        return;
    const int nRow = m_list.InsertItem(m_list.GetItemCount(), m_address.GetAddressText());
    m_list.SetItemText(nRow, 1, WizardString(IDS_WZ_PROBED));
}

// Moves the first selected row and does nothing at either end of the list. Deleting before
// inserting makes one index right for both directions: in A, B, C, moving B down leaves A, C and
// inserts at 2, giving A, C, B; moving it up inserts at 0, giving B, A, C.
void CDXAHostDlg::Move(int nDelta)
{
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (pos == nullptr)
        return;
    const int nRow = m_list.GetNextSelectedItem(pos);
    const int nTarget = nRow + nDelta;
    if (nTarget < 0 || nTarget >= m_list.GetItemCount())
        return;
    const CString strHost = m_list.GetItemText(nRow, 0);
    const CString strState = m_list.GetItemText(nRow, 1);
    m_list.DeleteItem(nRow);
    const int nNew = m_list.InsertItem(nTarget, strHost);
    m_list.SetItemText(nNew, 1, strState);
    // The selection went with the deleted row; setting it on the new one lets repeated presses
    // carry the same host further.
    m_list.SetItemState(nNew, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetFocus();
}

void CDXAHostDlg::OnUp()
{
    Move(-1);
}

void CDXAHostDlg::OnDown()
{
    Move(1);
}

void CDXAHostDlg::SetSelectedState(UINT nState)
{
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != nullptr;)
        m_list.SetItemText(m_list.GetNextSelectedItem(pos), 1, WizardString(nState));
    m_list.SetFocus();
}

void CDXAHostDlg::OnProbe()
{
    SetSelectedState(IDS_WZ_PROBED);
}

void CDXAHostDlg::OnDontProbe()
{
    SetSelectedState(IDS_WZ_NOT_PROBED);
}

void CDXAHostDlg::OnRemove()
{
    // Runs from the last row to the first, because a deletion shifts the rows after it and an
    // upward loop would skip one.
    for (int i = m_list.GetItemCount() - 1; i >= 0; --i)
        if (m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            m_list.DeleteItem(i);
}

void CDXAHostDlg::OnOK()
{
    // The registry is written only here, so Cancel discards every change to the rows and the flag.
    CHostList::SaveHosts(m_list, IsDlgButtonChecked(IDC_WZ_THIS_MACHINE) == BST_CHECKED);
    CDialog::OnOK();
}

// --- CDXAList ---

BEGIN_MESSAGE_MAP(CDXAList, CListBox)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CXmlServer* CDXAList::GetRecord(int nIndex) const
{
    const DWORD_PTR data = GetItemData(nIndex);
    // GetItemData answers LB_ERR for an index without a line, such as the -1 of GetCurSel when
    // nothing is selected; that must become null and not a pointer made of it.
    return data == static_cast<DWORD_PTR>(LB_ERR) ? nullptr : reinterpret_cast<CXmlServer*>(data);
}

void CDXAList::DeleteLine(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // The list box does not free item data, and the record cannot be reached once its line is
    // gone, so it is deleted first.
    delete GetRecord(nIndex);
    DeleteString(static_cast<UINT>(nIndex));
}

void CDXAList::DeleteAll()
{
    while (GetCount() > 0)
        DeleteLine(GetCount() - 1);
}

void CDXAList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE) {
        DeleteLine(GetCurSel());
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

// --- CDlgStep1 ---

BEGIN_MESSAGE_MAP(CDlgStep1, CWzDialog)
    ON_LBN_SELCHANGE(IDC_WZ_AGENTS, OnSelChange)
    ON_LBN_DBLCLK(IDC_WZ_AGENTS, OnDoubleClick)
    ON_BN_CLICKED(IDC_WZ_DISCOVER, OnDiscover)
    ON_BN_CLICKED(IDC_WZ_HOSTS_BUTTON, OnHosts)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_WZ_AGENT_FOUND, OnAgentFound)
END_MESSAGE_MAP()

CDlgStep1::CDlgStep1() : CWzDialog(IDD_WZ_STEP1, IDS_WZ_STEP1_TITLE) {}

CDlgStep1::~CDlgStep1()
{
    // A search still running ends with the wait window, before the page goes.
    m_pWaitWnd.reset();
    // OnDestroy normally has emptied the list by now. Without a window the lines cannot be
    // reached, so the list is touched only while it still has one.
    if (m_agents.GetSafeHwnd() != nullptr)
        m_agents.DeleteAll();
}

BOOL CDlgStep1::OnInitDialog()
{
    CWzDialog::OnInitDialog();
    m_port.SubclassDlgItem(IDC_WZ_PORT, this);
    m_host.SubclassDlgItem(IDC_WZ_HOST, this);
    m_agents.SubclassDlgItem(IDC_WZ_AGENTS, this);
    m_discover.SubclassDlgItem(IDC_WZ_DISCOVER, this);
    m_name.SubclassDlgItem(IDC_WZ_NAME, this);
    const CString strSubnet = SubnetPrefix();
    // Both texts come from the dialog template as format strings, and the subnet is filled into
    // their placeholder.
    for (int nId : {IDC_WZ_TEXT1, IDC_WZ_TEXT2}) {
        CString strFormat;
        GetDlgItemText(nId, strFormat);
        CString strText;
        strText.Format(strFormat, strSubnet.GetString());
        SetDlgItemText(nId, strText);
    }
    LoadRememberedAgents();
    return TRUE;
}

void CDlgStep1::OnSheetReady()
{
    if (m_pSheet == nullptr)
        return;
    m_port.SetPeer(m_pSheet->GetDlgItem(static_cast<int>(kWizNext)));
    m_pSheet->EnableButton(kWizBack, FALSE);
    m_port.UpdatePeer();
}

BOOL CDlgStep1::OnSetActive()
{
    CWzDialog::OnSetActive();
    if (m_pSheet != nullptr) {
        m_pSheet->SetWizardButtons(PSWIZB_NEXT);
        // SetWizardButtons has just enabled Next whatever the port says, so the peer is set after
        // it to apply the port's rule again.
        m_port.SetPeer(m_pSheet->GetDlgItem(static_cast<int>(kWizNext)));
    }
    return TRUE;
}

void CDlgStep1::AddAgent(void* pPage, CXmlServer* pRecord)
{
    // On the search's threads: a copy of the record goes to the page's
    // thread (the search keeps and deletes its own).
    auto* pCopy = new CXmlServer(*pRecord);
    if (!::PostOwnedMessage(static_cast<HWND>(pPage), WM_WZ_AGENT_FOUND, 0, reinterpret_cast<LPARAM>(pCopy),
                            DeleteRecord))
        delete pCopy;
}

LRESULT CDlgStep1::OnAgentFound(WPARAM, LPARAM lParam)
{
    AddAgentLine(reinterpret_cast<CXmlServer*>(lParam));
    return 0;
}

void CDlgStep1::AddAgentLine(CXmlServer* pRecord)
{
    if (pRecord == nullptr)
        return;
    for (int i = 0; i < m_agents.GetCount(); ++i) {
        if (CXmlServer* pListed = m_agents.GetRecord(i); pListed != nullptr && SameAgent(*pListed, *pRecord)) {
            delete pRecord;
            return;
        }
    }
    CString strLine;
    strLine.Format("%s [%s:%d]", pRecord->m_pszCoreObjectName ? pRecord->m_pszCoreObjectName : "",
                   pRecord->m_pszHost ? pRecord->m_pszHost : "", static_cast<int>(pRecord->m_nPort));
    // The index returned is used for the item data because a sorting list box may not put the line
    // last. From here the line owns the record, and DeleteLine frees it.
    const int nIndex = m_agents.AddString(strLine);
    m_agents.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pRecord));
    // The list box scrolls sideways by itself when a line is wider than it.
}

void CDlgStep1::LoadRememberedAgents()
{
    HKEY hKey = OpenKey(WizardRegistryKey("RZmiServers"));
    if (hKey == nullptr)
        return;
    for (DWORD i = 0;; ++i) {
        char name[64] = {};
        DWORD cch = sizeof name;
        if (RegEnumKeyExA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY hAgent = nullptr;
        if (RegOpenKeyExA(hKey, name, 0, KEY_READ, &hAgent) != ERROR_SUCCESS)
            continue;
        // Stays 0 when the agent's key has no port value; the agent is listed all the same.
        DWORD nPort = 0;
        DWORD cb = sizeof nPort;
        DWORD type = 0;
        RegQueryValueExA(hAgent, "Port", nullptr, &type, reinterpret_cast<LPBYTE>(&nPort), &cb);
        AddAgentLine(new CXmlServer(ReadString(hAgent, "HostName"), nPort, nullptr,
                                    ReadString(hAgent, "CoreObjectType"), ReadString(hAgent, "CoreObjectName")));
        RegCloseKey(hAgent);
    }
    RegCloseKey(hKey);
}

// Writes one subkey per line, named by its index ("0", "1" and so on), after deleting the old tree
// so that agents removed from the list are forgotten. As in SaveHosts, a tree that cannot be
// deleted is left as it was.
void CDlgStep1::SaveRememberedAgents()
{
    const CString strKey = WizardRegistryKey("RZmiServers");
    if (RegDeleteTreeA(HKEY_CURRENT_USER, strKey) != ERROR_SUCCESS) {
        HKEY hProbe = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hProbe) == ERROR_SUCCESS) {
            RegCloseKey(hProbe);
            return;
        }
    }
    HKEY hKey = OpenKey(strKey);
    if (hKey == nullptr)
        return;
    for (int i = 0; i < m_agents.GetCount(); ++i) {
        CXmlServer* pRecord = m_agents.GetRecord(i);
        if (pRecord == nullptr)
            continue;
        CString strName;
        strName.Format("%d", i);
        HKEY hAgent = OpenKey(strKey + "\\" + strName);
        if (hAgent == nullptr)
            continue;
        WriteString(hAgent, "HostName", pRecord->m_pszHost ? pRecord->m_pszHost : "");
        WriteString(hAgent, "CoreObjectType", pRecord->m_pszCoreObjectType ? pRecord->m_pszCoreObjectType : "");
        WriteString(hAgent, "CoreObjectName", pRecord->m_pszCoreObjectName ? pRecord->m_pszCoreObjectName : "");
        const DWORD nPort = pRecord->m_nPort;
        RegSetValueExA(hAgent, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nPort), sizeof nPort);
        RegCloseKey(hAgent);
    }
    RegCloseKey(hKey);
}

void CDlgStep1::OnDestroy()
{
    // The order matters: saving reads the records that DeleteAll then frees, and both need the
    // list's window, which still exists while its parent handles WM_DESTROY.
    SaveRememberedAgents();
    m_agents.DeleteAll();
    CWzDialog::OnDestroy();
}

// Choosing a line only fills the fields. OnWizardNext connects by what the fields hold, so an edit
// made after the choice wins over the record.
void CDlgStep1::OnSelChange()
{
    CXmlServer* pRecord = m_agents.GetRecord(m_agents.GetCurSel());
    if (pRecord == nullptr)
        return;
    m_name.SetWindowText(pRecord->m_pszCoreObjectName ? pRecord->m_pszCoreObjectName : "");
    m_host.SetWindowText(pRecord->m_pszHost ? pRecord->m_pszHost : "");
    CString strPort;
    strPort.Format("%u", pRecord->m_nPort);
    m_port.SetWindowText(strPort);
}

void CDlgStep1::OnDoubleClick()
{
    m_bDoubleClick = 1;
    if (m_pSheet != nullptr)
        m_pSheet->PressButton(PSBTN_NEXT);
    m_bDoubleClick = 0;
}

void CDlgStep1::OnHosts()
{
    CDXAHostDlg dlg(this);
    dlg.DoModal();
}

void CDlgStep1::OnDiscover()
{
    // Remembered agents go as well: the list then holds what this search finds, and OnDestroy
    // saves that in their place.
    m_agents.DeleteAll();
    const BOOL bThisMachine = CHostList::LoadHosts(nullptr, nullptr);
    CString strEstimate;
    strEstimate.Format(WizardString(IDS_WZ_ESTIMATE), bThisMachine ? "22" : "55");
    if (!m_pWaitWnd)
        return;
    // The search lives as long as the window whose worker may still use it.
    static std::vector<std::unique_ptr<Search>> searches;
    searches.push_back(std::make_unique<Search>());
    Search* pSearch = searches.back().get();
    pSearch->pPage = this;
    pSearch->hPage = GetSafeHwnd();
    const DWORD dwResult = RunTask(SearchTask, pSearch, WizardString(IDS_WZ_SEARCHING) + " " + strEstimate);
    // A cancel only ends the waiting, so the search itself is told to stop. Its Search object
    // stays in the vector, as the task may still be using it.
    if (dwResult == AFXTASK_CANCELLED)
        pSearch->service.StopDiscovery();
}

int CDlgStep1::ShowAgentResult(unsigned nCode, const CString& strName, UINT nType)
{
    CString strText;
    if (nCode == srvlink2::PXK_REMOTE_ERROR) {
        strText = CString(); // filled by the caller's agent: see OnWizardNext
    } else {
        strText = AgentResultMessage(nCode) + " ";
        // Codes 1, 2, 3 and 7 have messages that run straight on into the agent's name, code 4
        // takes no name, and the rest get a linking phrase first: code 5 gives the message, the
        // phrase and then the name.
        if (nCode == 1 || nCode == 2 || nCode == 3 || nCode == 7)
            strText += strName;
        else if (nCode != 4)
            strText += WizardString(IDS_WZ_FOR_AGENT) + " " + strName;
    }
    return WizardBox(strText, IDS_WZ_CAPTION, nType | MB_ICONERROR);
}

namespace {

int ShowResult(CRZPXKAgent* pAgent, unsigned nCode, const CString& strName, UINT nType)
{
    // The text of a remote error is held by the agent alone, so callers show the result before
    // they drop the agent from the sheet.
    if (nCode == srvlink2::PXK_REMOTE_ERROR && pAgent != nullptr)
        return WizardBox(pAgent->GetLastErrorMessage(), IDS_WZ_CAPTION, nType | MB_ICONERROR);
    return CDlgStep1::ShowAgentResult(nCode, strName, nType);
}

} // namespace

// Returns 0 to go on and -1 to stay on the page. The way through is: build a record from the
// fields, end the former agent, connect the new one, read its properties, then hook up its
// messages. Cancelling or failing to connect or to read the properties drops the new agent.
LRESULT CDlgStep1::OnWizardNext()
{
    CGenerateWizard* pSheet = m_pSheet;
    if (pSheet == nullptr)
        return -1;
    CString strName;
    m_name.GetWindowText(strName);
    strName.Trim();
    if (strName == WizardString(IDS_WZ_ANY_AGENT))
        strName = WizardString(IDS_WZ_UNIDENTIFIED);
    CString strPort;
    m_port.GetWindowText(strPort);
    // Text that does not start with a number gives port 0, and characters after the digits are
    // ignored.
    const UINT nPort = static_cast<UINT>(std::strtoul(strPort, nullptr, 10));
    CString strHost;
    m_host.GetWindowText(strHost);
    strHost.Trim();
    if (strHost.IsEmpty())
        strHost = CXmlServer::GetLocalHost();
    auto pRecord = std::make_unique<CXmlServer>(strHost, nPort, nullptr, kAgentType, strName);

    // The agent connected last: on without a new connection.
    if (m_pConnected && SameAgent(*m_pConnected, *pRecord) && pSheet->GetAgent() != nullptr) {
        // The match with m_pConnected alone is not enough to get here: that record outlives an
        // agent that was dropped, so the sheet must still hold an agent too.
        pSheet->EnableButton(kWizBack, TRUE);
        m_bDoubleClick = 0;
        return 0;
    }
    if (CRZPXKAgent* pFormer = pSheet->GetAgent()) {
        // Cleared before the termination, or this intended end of the connection would be posted
        // to the sheet as an agent that went down.
        pFormer->GetConnection().SetShutdownDelegate(nullptr, nullptr);
        const CString strText = WizardString(IDS_WZ_TERMINATING) +
                                (m_pConnected ? CString(m_pConnected->m_pszCoreObjectName) : CString()) +
                                WizardString(IDS_WZ_ELLIPSIS);
        const DWORD dwResult = RunTask(TerminateFormerTask, pFormer, strText, false, &pFormer->GetConnection());
        // A failed termination is reported but does not hold up the change; the former agent is
        // dropped either way.
        if (dwResult != 0 && dwResult != AFXTASK_CANCELLED)
            ShowResult(pFormer, dwResult, pSheet->GetAgentName(), MB_OK);
        pSheet->SetAgent(nullptr);
    }
    auto* pAgent = new CRZPXKAgent(pRecord.release());
    // The sheet owns the agent from here on, before any call is made, so the failure paths below
    // free it with SetAgent(nullptr) and must not delete it themselves.
    pSheet->SetAgent(pAgent);

    CString strConnecting;
    strConnecting.Format(WizardString(IDS_WZ_CONNECTING), strName.GetString());
    for (;;) {
        const DWORD dwResult = RunTask(InitTask, pAgent, strConnecting, false, &pAgent->GetConnection());
        if (dwResult == 0)
            break;
        if (dwResult == AFXTASK_CANCELLED) {
            // The person stopped waiting: no box, the page stays.
            pSheet->SetAgent(nullptr);
            m_bDoubleClick = 0;
            return -1;
        }
        // After a double click the box offers Ignore as well, which removes the unreachable
        // agent's line from the list. Retry goes round again with the same agent object.
        const int nAnswer =
            ShowResult(pAgent, dwResult, strName, m_bDoubleClick ? MB_ABORTRETRYIGNORE : MB_RETRYCANCEL);
        if (nAnswer == IDRETRY)
            continue;
        pSheet->SetAgent(nullptr);
        if (m_bDoubleClick && nAnswer == IDIGNORE)
            m_agents.DeleteLine(m_agents.GetCurSel());
        m_bDoubleClick = 0;
        return -1;
    }
    // The fields now show the address as the agent holds it after connecting. The same address is
    // copied to m_pConnected below, so pressing Next again with untouched fields compares like
    // with like.
    const CXmlServer* pAddress = pAgent->GetAgentAddress();
    m_host.SetWindowText(pAddress->m_pszHost ? pAddress->m_pszHost : "");
    m_name.SetWindowText(pAddress->m_pszCoreObjectName ? pAddress->m_pszCoreObjectName : "");

    PropertiesCall call;
    call.pAgent = pAgent;
    const DWORD dwProps = RunTask(PropertiesTask, &call,
                                  WizardString(IDS_WZ_READING_PROPERTIES) + strName + WizardString(IDS_WZ_ELLIPSIS),
                                  false, &pAgent->GetConnection());
    if (dwProps != 0) {
        if (dwProps != AFXTASK_CANCELLED)
            ShowResult(pAgent, dwProps, strName, MB_OK);
        pSheet->SetAgent(nullptr);
        m_bDoubleClick = 0;
        return -1;
    }
    pSheet->SetAgentProps(call.pProps);
    if (call.pProps == nullptr) {
        WizardBox(WizardString(IDS_WZ_NO_PROPERTIES), IDS_WZ_CAPTION, MB_OK);
        m_bDoubleClick = 0;
        return -1;
    }
    // An agent that delivers files gets the folder they go into, a property
    // of the wizard's own that is never sent to the agent.
    if (pAgent->m_metaData.GetContentProtocol(srvlink2::CT_BINARY_FILE) != 0 &&
        call.pProps->FindProperty("File destination") == nullptr) {
        auto* pFolder = new AgentProperty;
        pFolder->m_strName = "File destination";
        pFolder->m_strDescription = WizardString(IDS_WZ_FILE_DESTINATION);
        pFolder->m_strValidType = "9";
        pFolder->m_strCardinality = "1";
        pFolder->m_bIsRequired = TRUE;
        pFolder->m_defaultValues.Add(TempFolder());
        pFolder->m_bExcluded = TRUE;
        call.pProps->Add(pFolder);
    }
    // Set only after the connection and the properties have succeeded, so that failures above are
    // reported by their own boxes alone. The delegate gets the window handle because it runs on
    // the connection's thread and merely posts.
    pAgent->GetConnection().SetShutdownDelegate(AgentConnectionEnded, pSheet->GetSafeHwnd());
    if (pAgent->m_pListener != nullptr)
        pAgent->m_pListener->m_pReceiver = pSheet;
    // A copy, because the address comes from the agent and SetAgent may delete that agent while
    // this page still needs the record for its comparison.
    m_pConnected = std::make_unique<CXmlServer>(*pAddress);
    MarkDone();
    m_bDoubleClick = 0;
    return 0;
}

} // namespace bowright
