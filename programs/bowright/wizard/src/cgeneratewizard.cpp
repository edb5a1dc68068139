// The wizard sheet and page bases, the shared state of the discovery
// wizard, its profile list and book, and how it closes.
#include <bowrightwizard/cgeneratewizard.h>
#include <bowrightwizard/discoverywizard.h>

#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <bowrightdoc/cboimpexp.h>

#include <srvlink2/crzpxkagent.h>

#include <utils/messagewnd.h>
#include <utils/textconv.h>
#include <utils/ztdomdocbase.h>

#include <afx/cfiledialog.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <win/registry.h>
#include <win/sync.h>
#include <win/thread.h>

#include <xercesc/dom/DOM.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace bowright {

using srvlink2::AgentPropArray;
using srvlink2::CRZPXKAgent;

namespace {

// Pairs a result code with the id of its text; AgentResultMessage searches the table in order.
struct ResultText {
    unsigned nCode;
    UINT nId;
};
// The agent client's result codes and their texts; the connection's own
// codes (26 to 30) have texts as well.
constexpr ResultText kResultTexts[] = {
    {0x0FFFFFFEu, IDS_WZ_RESULT_BAD_PROPERTIES},
    {1, IDS_WZ_RESULT_1},
    {2, IDS_WZ_RESULT_2},
    {3, IDS_WZ_RESULT_3},
    {4, IDS_WZ_RESULT_4},
    {5, IDS_WZ_RESULT_5},
    {6, IDS_WZ_RESULT_6},
    {7, IDS_WZ_RESULT_7},
    {8, IDS_WZ_RESULT_8},
    {9, IDS_WZ_RESULT_9},
    {10, IDS_WZ_RESULT_10},
    {26, IDS_WZ_RESULT_CONNECT},
    {27, IDS_WZ_RESULT_NO_REPLY},
    {28, IDS_WZ_RESULT_NOT_CONNECTED},
    {29, IDS_WZ_RESULT_SILENT},
    {30, IDS_WZ_RESULT_CANCELLED},
};

// Gives Terminate the plain function form that a task of the wait window takes.
UINT TerminateTask(void* pArg)
{
    return static_cast<CRZPXKAgent*>(pArg)->Terminate();
}

// Makes a text fit for a double-quoted XML attribute. The ampersand is replaced first: done last,
// it would also hit the ampersands that the other replacements have just put in.
CString XmlAttributeText(const CString& strText)
{
    CString s = NativeToUTF8(strText);
    s.Replace("&", "&amp;");
    s.Replace("<", "&lt;");
    s.Replace(">", "&gt;");
    s.Replace("\"", "&quot;");
    return s;
}

} // namespace

// Code 8 gives a format with a place for the agent's name, which OnAgentDown fills in. A code that
// is not in the table gets a fixed text.
CString AgentResultMessage(unsigned nCode)
{
    for (const ResultText& r : kResultTexts)
        if (r.nCode == nCode)
            return WizardString(r.nId);
    return "Unknown error.";
}

CString GetAgentResultMessage(unsigned nCode)
{
    return AgentResultMessage(nCode);
}

// No separator is put between the two parts.
CString WizardRegistryKey(const char* pszSubKey)
{
    return WizardString(IDS_WZ_REGISTRY_KEY) + pszSubKey;
}

// The box has no owner window, and its caption is given as a string id.
int WizardBox(const CString& strText, UINT nCaption, UINT nType)
{
    return ::MessageBox(nullptr, strText, WizardString(nCaption), nType);
}

// Finds, and if needed creates, the user's settings folder. An absolute XDG_CONFIG_HOME is used as
// it is; an unset or relative one gives way to HOME with "/.config" added. Without a usable folder
// the result is empty, so callers have to check for that.
CString UserConfigFolder()
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return CString();
        base = std::string(home) + "/.config";
    }
    // The folders are made from the outside in: the base, then one level per name. Results of
    // mkdir are ignored, since an existing folder fails as well; the stat at the end decides.
    // Folders above the base are not created.
    std::string folder = base;
    for (const char* part : {"orrisant", "bowright"}) {
        ::mkdir(folder.c_str(), 0700);
        folder += std::string("/") + part;
    }
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return CString();
    return CString(folder.c_str());
}

// --- CWizard ---

IMPLEMENT_DYNAMIC(CWizard, CPropertySheet)

BEGIN_MESSAGE_MAP(CWizard, CPropertySheet)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CWizard::CWizard(LPCTSTR pszCaption, CWnd* pOwner, UINT nFirstPage) : CPropertySheet(pszCaption, pOwner, nFirstPage)
{
    m_pOwner = pOwner;
    // Named in full because the derived part does not exist yet; CGenerateWizard runs its own Init
    // from its own constructor.
    CWizard::Init();
}

CWizard::~CWizard() = default;

// Sets the wizard mode, which has to be chosen before the sheet is created. The button windows do
// not exist yet, so only their ids are noted and OnInitDialog looks the windows up.
void CWizard::Init()
{
    SetWizardMode();
    const UINT ids[4] = {kWizNext, kWizBack, kWizFinish, IDCANCEL};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i].nId = ids[i];
        m_buttons[i].pWnd = nullptr;
    }
    m_bClosing = 0;
}

BOOL CWizard::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    // The object lives until the base call returns, so it covers the creation of the sheet and its
    // controls.
    CWizardResources resources;
    return CPropertySheet::Create(pParentWnd, dwStyle, dwExStyle);
}

LRESULT CWizard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Here it covers the handling of every message, including the handlers reached from it.
    CWizardResources resources;
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

// Gives -1 without an array and 0 when all pages are in. At the first null entry it stops and
// returns that index; the pages before it have been added.
int CWizard::AddPages(CPropertyPage** pPages, int nCount)
{
    if (pPages == nullptr)
        return -1;
    for (int i = 0; i < nCount; ++i) {
        if (pPages[i] == nullptr)
            return i;
        AddPage(pPages[i]);
    }
    return 0;
}

CWnd* CWizard::FindButton(UINT nId) const
{
    for (const Button& b : m_buttons)
        if (b.nId == nId)
            return b.pWnd;
    return nullptr;
}

int CWizard::EnableButton(UINT nId, BOOL bEnable)
{
    CWnd* pButton = FindButton(nId);
    // The stored windows are missing before OnInitDialog and after Close; the sheet itself is then
    // asked, if it has a window.
    if (pButton == nullptr)
        pButton = GetSafeHwnd() != nullptr ? GetDlgItem(static_cast<int>(nId)) : nullptr;
    if (pButton != nullptr && pButton->GetSafeHwnd() != nullptr)
        pButton->EnableWindow(bEnable);
    return -1;
}

// Makes the sheet resizable, with the size it was created in as its smallest. The pages are told
// last, when buttons and limits are in place.
BOOL CWizard::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    ModifyStyle(0, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    for (Button& b : m_buttons)
        b.pWnd = GetDlgItem(static_cast<int>(b.nId));
    CRect rect;
    GetWindowRect(&rect);
    m_sizing.SetMinDimensions(static_cast<UINT>(rect.Width()), static_cast<UINT>(rect.Height()));
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* pPage = dynamic_cast<CWzDialog*>(GetPage(i)))
            pPage->OnSheetReady();
    return TRUE;
}

void CWizard::OnSize(UINT nType, int cx, int cy)
{
    CPropertySheet::OnSize(nType, cx, cy);
    m_sizing.ResizeTo(cx, cy);
}

void CWizard::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    if (!m_sizing.ApplyMinDimensions(pInfo))
        CPropertySheet::OnGetMinMaxInfo(pInfo);
}

// The sheet does not destroy itself: its owner gets the pointer in a posted message and does so
// after the current handler has returned.
void CWizard::Close()
{
    for (Button& b : m_buttons)
        b.pWnd = nullptr;
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->PostMessage(WM_BR_CLOSEWIZARD, 0, reinterpret_cast<LPARAM>(this));
}

// --- CWzDialog ---

IMPLEMENT_DYNAMIC(CWzDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CWzDialog, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CWzDialog::CWzDialog(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate)
{
    m_strCaption = WizardString(nIDCaption);
}

CWzDialog::~CWzDialog() = default;

LRESULT CWzDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWizardResources resources;
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// True for a page not yet completed. With progress 2, the page of index 2 is at the frontier and
// the one of index 1 is not.
BOOL CWzDialog::IsAtFrontier()
{
    return m_pSheet != nullptr && m_pSheet->GetPageIndex(this) >= m_pSheet->GetProgress();
}

// Progress is the page's index plus one: page 5, index 4, sets it to 5.
void CWzDialog::MarkDone()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetProgress(m_pSheet->GetPageIndex(this) + 1);
}

// A control without a window is passed over, so the rules are to be added once the dialog's
// controls exist.
void CWzDialog::AddSizingRule(CWnd* pControl, UINT nFollow, UINT nSteps)
{
    if (pControl != nullptr && pControl->GetSafeHwnd() != nullptr)
        m_sizing.Add(new CControlSizingDefinition(pControl, nFollow, 0, 0, false, nSteps));
}

void CWzDialog::SetupSizing()
{
    CRect client;
    GetClientRect(&client);
    m_sizing.SetContainerInitialSize(client.Width(), client.Height());
}

BOOL CWzDialog::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The block runs once in the page's life, even if its window is created again. A page that was
    // not given its sheet by SetWizard looks it up here.
    if (m_bFirstInit) {
        if (m_pSheet == nullptr)
            m_pSheet = dynamic_cast<CGenerateWizard*>(GetSheet());
        m_pWaitWnd = std::make_unique<CMessageWnd>(this);
        m_pWaitWnd->SetParentWnd(m_pSheet);
        // All pages point to one flag in the sheet, so a cancel on one page is known to the
        // others.
        if (m_pSheet != nullptr)
            m_pClosing = &m_pSheet->ClosingFlag();
        m_bFirstInit = 0;
    }
    return TRUE;
}

// The page's size at its first activation becomes the base for its sizing rules; later visits
// leave that base alone.
BOOL CWzDialog::OnSetActive()
{
    if (!m_bSizingSet && GetSafeHwnd() != nullptr) {
        m_bSizingSet = true;
        SetupSizing();
    }
    if (m_pSheet != nullptr && !m_pSheet->GetSizingList().IsUptoScale() && m_pSheet->GetSafeHwnd() != nullptr) {
        CRect client;
        m_pSheet->GetClientRect(&client);
        m_pSheet->GetSizingList().ResizeTo(client.Width(), client.Height());
    }
    return CPropertyPage::OnSetActive();
}

void CWzDialog::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    m_sizing.ResizeTo(cx, cy);
}

// OnCancel is called through the page's own override, which is how page 6 gets to ask before the
// text is lost.
BOOL CWzDialog::OnQueryCancel()
{
    OnCancel();
    return FALSE; // the sheet closes through WM_BR_WIZCLOSE
}

void CWzDialog::OnCancel()
{
    // Progress 5 means that generation is finished and page 6 not yet marked; a cancel is ignored
    // in that state. The closing flag stops a second cancel while the first close is still on its
    // way.
    if (m_pSheet == nullptr || m_pSheet->GetProgress() == 5 || (m_pClosing != nullptr && *m_pClosing))
        return;
    m_pSheet->PostMessage(WM_BR_WIZCLOSE, 2, 0);
    if (m_pClosing != nullptr)
        *m_pClosing = 1;
}

namespace {

// A task that calls the agent, on a thread the wait window knows, so that
// its Cancel can abandon it; the end is told to the wait window.
struct AgentTask {
    UINT (*pfn)(void*) = nullptr;
    void* pArg = nullptr;
    HWND hNotify = nullptr;
    // Atomic, because the window's thread may read it after a cancel while the task is still
    // running.
    std::atomic<UINT> nResult{0};
};

DWORD RunAgentTask(LPVOID pParam)
{
    auto* pTask = static_cast<AgentTask*>(pParam);
    // The result is stored before the wait window is told, so whoever wakes up on the message
    // finds it there.
    pTask->nResult = pTask->pfn(pTask->pArg);
    ::PostMessage(pTask->hNotify, WM_BR_TASKDONE, 0, 0);
    return 0;
}

} // namespace

// Runs an agent call behind a wait window by one of three ways. Without a wait window it calls
// directly. With pCalls and an existing window it uses a thread of its own whose calls can be
// cancelled. Otherwise the wait window runs the function as its own task. pArg is only passed on,
// so it must stay valid for as long as the function may run.
DWORD CWzDialog::RunTask(UINT (*pfn)(void*), void* pArg, const CString& strText, bool bKeep, CClientFrameWork* pCalls)
{
    if (!m_pWaitWnd)
        return pfn(pArg);
    if (pCalls != nullptr && m_pWaitWnd->GetSafeHwnd() != nullptr) {
        // Any task already waiting in the window (one kept for a retry) goes first.
        while (m_pWaitWnd->GetTaskCount() > 0)
            m_pWaitWnd->Pop();
        auto pTask = std::make_unique<AgentTask>();
        pTask->pfn = pfn;
        pTask->pArg = pArg;
        pTask->hNotify = m_pWaitWnd->GetSafeHwnd();
        // This first task ends with the WM_BR_TASKDONE message that RunAgentTask posts.
        AfxTask* pWait = m_pWaitWnd->AddTask(WM_BR_TASKDONE);
        pWait->m_strMessage = strText;
        pWait->m_strTitle = WizardString(IDS_WZ_CAPTION);
        if (GetSafeHwnd() != nullptr)
            pWait->AddInputWindows(this);
        HANDLE hThread = ::CreateThread(nullptr, 0, RunAgentTask, pTask.get(), 0, nullptr);
        // Without a thread, the waiting task just added is taken out again and the call is made
        // here, blocking.
        if (hThread == nullptr) {
            m_pWaitWnd->Pop();
            return pfn(pArg);
        }
        m_pWaitWnd->AddTask(hThread);
        m_pWaitWnd->Start(true);
        // The sheet is disabled while the task runs; its wait window, a
        // window of its own, stays usable for its Cancel.
        m_pWaitWnd->EnableWindow(TRUE);
        // Returns when the task has ended or the user has cancelled; the two are told apart by
        // AFXTASK_CANCELLED.
        const DWORD dwJoined = m_pWaitWnd->Join(AFXTASK_INFINITE);
        // Cancelled: the task's calls end at once (the agent is silent from
        // then on, so later calls fail at once too); a connect still under
        // way ends within its send time-out.
        for (int i = 0; i < 400 && ::WaitForSingleObject(hThread, 20) != WAIT_OBJECT_0; ++i)
            pCalls->CancelCalls();
        // The loop above waits at most 400 times 20 ms, that is 8 seconds, and cancels the calls
        // after each wait that ran out. A wait of 0 now merely asks whether the thread has ended.
        const bool bEnded = ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0;
        ::CloseHandle(hThread);
        // A cancel counts even if the call finished in the meantime.
        const DWORD dwResult = dwJoined == AFXTASK_CANCELLED ? AFXTASK_CANCELLED : pTask->nResult.load();
        // The thread still writes its result into the task, so freeing it here would pull the
        // memory away from under it.
        if (!bEnded)
            pTask.release(); // still used by its thread: left to it
        return dwResult;
    }
    AfxTask* pTask = m_pWaitWnd->AddTask(pfn, pArg);
    pTask->m_strMessage = strText;
    pTask->m_strTitle = WizardString(IDS_WZ_CAPTION);
    if (GetSafeHwnd() != nullptr)
        pTask->AddInputWindows(this);
    m_pWaitWnd->Start();
    // With bKeep the task stays in the window for a retry; the cancellable way above clears such
    // tasks out first.
    return m_pWaitWnd->Join(AFXTASK_INFINITE, false, bKeep);
}

// --- CGenerateWizard ---

IMPLEMENT_DYNAMIC(CGenerateWizard, CWizard)

BEGIN_MESSAGE_MAP(CGenerateWizard, CWizard)
    ON_MESSAGE(WM_BR_WIZCLOSE, OnWizClose)
    ON_MESSAGE(WM_BR_AGENTDOWN, OnAgentDown)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CGenerateWizard::CGenerateWizard(LPCTSTR pszCaption, CWnd* pOwner, UINT nFirstPage, bool bPages)
    : CWizard(pszCaption, pOwner, nFirstPage),
      m_bPages(bPages)
{
    CGenerateWizard::Init();
}

// The order is fixed: the window goes while its pages still exist, and the pages go before the
// agent, because the destructor of CDlgStep5 joins a thread that uses it.
CGenerateWizard::~CGenerateWizard()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_pages.clear();
    delete m_pAgent;
}

void CGenerateWizard::Init()
{
    m_pImporter = std::make_unique<CBOImpExp>();
    m_pszGenerated.reset();
    m_nProgress = 0;
    m_pAgent = nullptr;
    m_pAgentProps = nullptr;
    // Without pages there is no wait window either; Close then skips the terminate task and just
    // deletes the agent.
    if (!m_bPages)
        return;
    // If the XML library cannot be started, the sheet is left without pages.
    if (!InitXML()) {
        ::MessageBox(nullptr, WizardString(IDS_WZ_NO_XML), WizardString(IDS_WZ_CAPTION), MB_OK);
        return;
    }
    // The order is the page index: CDlgStep5 reaches page 4 through GetPage(3), and the progress
    // counts the same way.
    m_pages.push_back(std::make_unique<CDlgStep1>());
    m_pages.push_back(std::make_unique<CDlgStep2>());
    m_pages.push_back(std::make_unique<CDlgStep3>());
    m_pages.push_back(std::make_unique<CDlgStep4>());
    m_pages.push_back(std::make_unique<CDlgStep5>());
    m_pages.push_back(std::make_unique<CDlgStep6>());
    CPropertyPage* pages[6];
    for (int i = 0; i < 6; ++i) {
        // The sheet gets plain pointers; m_pages remains the owner.
        pages[i] = m_pages[static_cast<size_t>(i)].get();
        static_cast<CWzDialog*>(pages[i])->SetWizard(this);
    }
    AddPages(pages, 6);
    m_pWaitWnd = std::make_unique<CMessageWnd>(this);
    m_pWaitWnd->SetParentWnd(this);
    m_bSaveToFile = 0;
    m_bProfilesChanged = 0;
}

BOOL CGenerateWizard::OnInitDialog()
{
    SetTitle(WizardString(IDS_WZ_CAPTION));
    return CWizard::OnInitDialog();
}

// Finds the generating page by its type; the call does nothing there if no request is out.
void CGenerateWizard::AbandonAgentRequests()
{
    for (const auto& pPage : m_pages)
        if (auto* pGenerating = dynamic_cast<CDlgStep5*>(pPage.get()))
            pGenerating->AbandonRequest();
}

// Takes ownership of the agent and deletes the former one. Setting the same agent again deletes
// nothing.
void CGenerateWizard::SetAgent(CRZPXKAgent* pAgent)
{
    if (pAgent != m_pAgent && m_pAgent != nullptr) {
        // The request thread holds a plain pointer to the old agent, so it is joined before the
        // delete.
        AbandonAgentRequests();
        delete m_pAgent;
    }
    m_pAgent = pAgent;
    if (pAgent == nullptr)
        m_pAgentProps = nullptr;
}

// Empty without an agent, without an address or without a name in it, so callers can use the
// result directly.
CString CGenerateWizard::GetAgentName() const
{
    const CXmlServer* pServer = m_pAgent != nullptr ? m_pAgent->GetAgentAddress() : nullptr;
    return pServer != nullptr && pServer->m_pszCoreObjectName != nullptr ? CString(pServer->m_pszCoreObjectName)
                                                                         : CString();
}

// Keeps a copy of the text; a null pointer leaves the former text in place, while "" replaces it.
// The old buffer is freed before the copy is made, so pszText must not come from GetGeneratedText.
void CGenerateWizard::SetGeneratedText(const char* pszText)
{
    if (pszText == nullptr)
        return;
    const size_t n = std::strlen(pszText);
    m_pszGenerated = std::make_unique<char[]>(n + 1);
    // The terminating zero is copied along: "abc" takes 4 bytes.
    std::memcpy(m_pszGenerated.get(), pszText, n + 1);
}

// Just notes the choices of page 6; Close acts on them.
void CGenerateWizard::SetFinishChoices(const CString& strProject, int bSaveToFile, int bCommitOption)
{
    m_strProject = strProject;
    m_bSaveToFile = bSaveToFile;
    m_bCommitOption = bCommitOption;
}

// The pointer stays good until that profile is removed: each profile is allocated on its own, so
// adding others does not move it.
AgentProfile* CGenerateWizard::FindProfile(const CString& strName)
{
    for (auto& p : m_profiles)
        if (p->m_strName == strName)
            return p.get();
    return nullptr;
}

// Returns 1 if a profile of that name was replaced and 0 if a new one was added, which keeps the
// names unique.
int CGenerateWizard::StoreProfile(const CString& strName, const AgentPropArray& props)
{
    if (AgentProfile* pProfile = FindProfile(strName)) {
        pProfile->m_props = props;
        // Set after the assignment, so it holds whatever flag came with the assigned array.
        pProfile->m_props.m_bOwner = true;
        return 1;
    }
    auto pProfile = std::make_unique<AgentProfile>();
    pProfile->m_strName = strName;
    pProfile->m_props = props;
    pProfile->m_props.m_bOwner = true;
    m_profiles.push_back(std::move(pProfile));
    return 0;
}

// The array is made with new and belongs to the caller, who has to delete it.
CStringArray* CGenerateWizard::GetProfileNames() const
{
    auto* pNames = new CStringArray;
    for (const auto& p : m_profiles)
        pNames->Add(p->m_strName);
    return pNames;
}

bool CGenerateWizard::RemoveProfile(const CString& strName)
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it) {
        if ((*it)->m_strName == strName) {
            // The iterator is invalid after the erase, so the loop is left at once; with unique
            // names there is no second match.
            m_profiles.erase(it);
            return true;
        }
    }
    return false;
}

// Builds the whole book as one XML text, with a profile element for each stored profile. The
// profiles themselves are changed for a moment while their values are sealed, so nothing else may
// use them during the call.
CString CGenerateWizard::ProfileBookText()
{
    CString text = "<AgentProfiles Name=\"ProfileBook\">";
    for (auto& pProfile : m_profiles) {
        AgentPropArray& props = pProfile->m_props;
        text += "<AgentProfile Name=\"" + XmlAttributeText(pProfile->m_strName) + "\">";
        // Hidden values are sealed in the book, plain in memory.
        props.DoEncoding(0);
        DOM_Document doc = props.ToDOMDocument();
        CString xml;
        // Without a document the profile is still written, with its name and no properties.
        if (doc) {
            srvlink2::CPXKListenerDOM dom;
            dom.SetDOMDocument(&doc);
            DOM_Element root = doc->getDocumentElement();
            xml = dom.AddValues(root, props, "");
        }
        // Undoes the sealing before the next profile, so that the values in memory are plain
        // again.
        props.DoEncoding(1);
        // The wrapping element is taken off, so that the properties stand directly below their
        // profile.
        xml.Replace("<AgentProperties>", "");
        xml.Replace("</AgentProperties>", "");
        xml.Replace("<AgentProperties/>", "");
        // Everything before the first property, such as an XML declaration, is cut off. Without a
        // property, a text with a declaration is dropped as a whole, since a declaration is not
        // allowed inside an element.
        const int nAt = xml.Find("<Property");
        text += nAt >= 0 ? xml.Mid(nAt) : (xml.Find("<?xml") >= 0 ? CString() : xml);
        text += "</AgentProfile>";
    }
    text += "</AgentProfiles>";
    return text;
}

// Writes the book to the path found in the registry. Returns 0 on success, 4 if no page has been
// completed, 2 if the key cannot be opened, and 3 if the path is missing or the file cannot be
// fully written.
int CGenerateWizard::SaveProfileBook(const CString& strProfileKey)
{
    if (m_nProgress == 0)
        return 4;
    CString strKey = WizardRegistryKey(strProfileKey);
    strKey.TrimRight('\\');
    HKEY hKey = nullptr;
    // Creates the key if it is not there yet; the query below then finds no value and the result
    // is 3.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return 2;
    char path[1024] = {};
    // One byte less than the zeroed buffer holds, so the path is terminated even if the stored
    // value is not. A longer value fails with an error and gives 3.
    DWORD cb = sizeof path - 1;
    DWORD type = 0;
    const LONG nRead = RegQueryValueExA(hKey, "Serialization", nullptr, &type, reinterpret_cast<LPBYTE>(path), &cb);
    RegCloseKey(hKey);
    if (nRead != ERROR_SUCCESS || path[0] == '\0')
        return 3;
    // The text is complete before the open empties the old file.
    const CString text = ProfileBookText();
    // The book holds sealed secrets: only its user may read it.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The mode given to open counts only for a new file; the fchmod below brings an existing one
    // to the same rights.
    if (fd < 0)
        return 3;
    ::fchmod(fd, 0600);
    const char* p = text.GetString();
    // Counts down as parts are written. Whatever is left after an error tells the return below
    // that the book is incomplete.
    size_t left = static_cast<size_t>(text.GetLength());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
    return left == 0 ? 0 : 3;
}

// Closing the window by its frame counts as a cancel, mode 2.
void CGenerateWizard::OnClose()
{
    PostMessage(WM_BR_WIZCLOSE, 2, 0);
}

LRESULT CGenerateWizard::OnWizClose(WPARAM wParam, LPARAM)
{
    m_nCloseMode = wParam;
    Close();
    return 0;
}

// Ends the wizard in a fixed order: hide, abandon requests, start stopping the agent, save
// profiles and import, wait for the stop, delete the agent, tell the owner.
void CGenerateWizard::Close()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const WPARAM nMode = m_nCloseMode;
    // The sheet goes out of sight at once; its owner destroys it.
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
    // A request still waiting for the agent is not waited for.
    AbandonAgentRequests();
    bool bTerminating = false;
    if (m_pAgent != nullptr && m_pWaitWnd) {
        // The wizard ends the connection itself: that is no news to tell.
        m_pAgent->GetConnection().SetShutdownDelegate(nullptr, nullptr);
        // The sheet is hidden by now, so the wait window is hung on the application's main window.
        if (CWnd* pMain = AfxGetMainWnd())
            m_pWaitWnd->SetParentWnd(pMain);
        AfxTask* pTask = m_pWaitWnd->AddTask(TerminateTask, m_pAgent);
        pTask->m_strMessage = WizardString(IDS_WZ_STOPPING) + GetAgentName() + WizardString(IDS_WZ_ELLIPSIS);
        pTask->m_strTitle = WizardString(IDS_WZ_CAPTION);
        // The stop is started here and waited for by the Join further down, after the import.
        m_pWaitWnd->Start();
        bTerminating = true;
    }
    if (m_bProfilesChanged)
        SaveProfileBook("Agent Profiles");
    // Mode 1 comes from Finish, mode 2 from a cancel, which commits nothing and saves no text.
    if (nMode != 2) {
        m_pImporter->Commit(m_bCommitOption, 1);
        // The project's node in the browser shows what came in.
        TellImportedIntoProject(m_strProject);
        if (m_bSaveToFile)
            SaveGeneratedText(1);
    }
    // TerminateTask works on the agent, so it has to be over before SetAgent deletes it.
    if (bTerminating)
        m_pWaitWnd->Join(AFXTASK_INFINITE);
    SetAgent(nullptr);
    // Comes last, because the owner may destroy the sheet once it handles the posted message.
    CWizard::Close();
}

// Tells the user that the agent has gone. The wizard stays open.
LRESULT CGenerateWizard::OnAgentDown(WPARAM, LPARAM)
{
    // A generation under way will not end now: its page stops waiting first,
    // so that neither its text nor its time-out outlives the agent.
    if (auto* pGenerating = dynamic_cast<CDlgStep5*>(GetActivePage()))
        pGenerating->GenerationStopped();
    CString strText;
    strText.Format(AgentResultMessage(8), GetAgentName().GetString());
    ::MessageBox(nullptr, strText, WizardString(IDS_WZ_AGENT_DOWN_CAPTION), MB_OK | MB_ICONWARNING);
    return 0;
}

// Asks for a file name and writes the generated text to it. Nothing happens if the option is off
// or no text was stored, and a cancelled dialog or a file that cannot be opened ends it quietly.
void CGenerateWizard::SaveGeneratedText(int)
{
    if (!m_bSaveToFile || !m_pszGenerated)
        return;
    CWizardResources resources;
    // The filter is a row of pairs, shown text and pattern, parted by bars and closed by two bars.
    const CString strFilter =
        WizardString(IDS_WZ_TEXT_FILES) + " (*.in)|*.in|*.txt|*.txt|" + WizardString(IDS_WZ_ALL_FILES) + " (*.*)|*.*||";
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP, strFilter);
    const CString strTitle = WizardString(IDS_WZ_SAVE_TITLE);
    // The dialog keeps just the pointer, so strTitle must live until DoModal has returned.
    dlg.m_ofn.lpstrTitle = strTitle;
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    const int fd = ::open(strPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const char* p = m_pszGenerated.get();
    size_t left = std::strlen(p);
    // Goes on after a partial write from where it stopped, and gives up on an error.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
}

} // namespace bowright
