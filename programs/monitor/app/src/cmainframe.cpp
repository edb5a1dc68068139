// The Monitor's main frame: the timer and the polling thread, the poll of the system view, the close.
#include <monitorapp/cmainframe.h>

#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cmonitordoc.h>
#include <monitordialogs/dlgprogress.h>
#include <monitorapp/cstatviews.h>
#include <monitorapp/dlgmonitor.h>
#include <monitordialogs/cdlgchoosers.h>

#include "apptestfixture_p.h"
#include "monitorres.h"
#include "statpolls_p.h"

#include <monitor/cnamedimagelist.h>
#include <monitor/crzconnector.h>
#include <monitor/crzobj.h>
#include <monitor/crzserver.h>
#include <monitor/crzsystem.h>
#include <monitor/qvfolder.h>

#include <suiteapp/csuiteapp.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <map>

namespace monitor {

// ---- the frame ----

namespace {

const UINT kIndicators[] = {0};

// The name of the object tree's root.
constexpr const char* kSystemName = "Pellagor System";

// Kinds of a poll's failure.
constexpr WPARAM kPollSilent = 1;
constexpr WPARAM kPollServerError = 2;

int CountOf(const char* pszValue)
{
    return pszValue != nullptr ? std::atoi(pszValue) : 0;
}

CString Decimal(long long n)
{
    CString strText;
    strText.Format("%lld", n);
    return strText;
}

} // namespace

// What a tick hands the polling thread: copied on the window's thread.
struct CMainFrame::PollRequest {
    int nMode = 0;
    IdlStubs::IMonitorManager_var manager;
    std::string strServer;
    std::vector<std::string> collaborations;
    std::string strObject;        // the collaboration or connector of modes 3 and 4
    IdlStubs::IEngine_var engine; // mode 4: the connector's resources
    int nGeneration = 0;          // the mode it was asked in
};

IMPLEMENT_DYNCREATE(CMainFrame, ::CSDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, ::CSDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_MONITOR_POLL_FAILED, OnPollFailed)
    ON_MESSAGE(WM_MONITOR_RESOURCE_BAR, OnResourceBar)
    ON_MESSAGE(WM_MONITOR_RESOURCE_REFRESH, OnResourceRefresh)
    ON_MESSAGE(WM_MONITOR_POLLED, OnPolled)
    ON_MESSAGE(WM_MONITOR_SHOW_STATISTICS, OnShowStatisticsLater)
    ON_COMMAND(ID_SYSTEM_VIEW, OnSystemView)
    ON_UPDATE_COMMAND_UI(ID_SYSTEM_VIEW, OnUpdateSystemView)
    ON_COMMAND(ID_SERVER_STATISTICS, OnServerStatistics)
    ON_UPDATE_COMMAND_UI(ID_SERVER_STATISTICS, OnUpdateServerStatistics)
    ON_COMMAND(ID_OPEN_COLLABORATION, OnOpenCollaboration)
    ON_UPDATE_COMMAND_UI(ID_OPEN_COLLABORATION, OnUpdateConnected)
    ON_COMMAND(ID_COLLAB_STATISTICS, OnOpenCollaboration)
    ON_UPDATE_COMMAND_UI(ID_COLLAB_STATISTICS, OnUpdateConnected)
    ON_COMMAND(ID_OPEN_CONNECTOR, OnOpenConnector)
    ON_UPDATE_COMMAND_UI(ID_OPEN_CONNECTOR, OnUpdateConnected)
    ON_COMMAND(ID_CONNECTOR_STATISTICS, OnOpenConnector)
    ON_UPDATE_COMMAND_UI(ID_CONNECTOR_STATISTICS, OnUpdateConnected)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewToolBar)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    StopPolling();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!::CSDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~static_cast<LONG>(FWS_PREFIXTITLE);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (::CSDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 1))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    SetStatusText(DllLoadString(IDS_STATUS_NOT_CONNECTED));
    // The bar of a watched connector's parallel agents, docked along the
    // bottom and hidden until such a connector is watched.
    m_pResourceBar = std::make_unique<CDlgConnectorResource>();
    if (!m_pResourceBar->Create(this, IDD_CONNECTOR_RESOURCE, CBRS_BOTTOM | WS_VISIBLE, IDW_CONNECTOR_RESOURCE))
        return -1;
    m_pResourceBar->EnableDocking(CBRS_ALIGN_ANY);
    DockControlBarEx(m_pResourceBar.get(), AFX_IDW_DOCKBAR_BOTTOM, 1, 1, 1.0f, 230);
    m_bResourceBarShown = false;
    ShowControlBar(m_pResourceBar.get(), FALSE, TRUE);
    // The hidden tree that owns the server's objects; a lost server's
    // disconnect message comes to it.
    if (!m_tree.CreateHidden(this, 101))
        return -1;
    if (CMonitorApp* pApp = CMonitorApp::Get(); pApp != nullptr && pApp->GetSmallImages() != nullptr)
        m_tree.SetImageList(&pApp->GetSmallImages()->GetImageList(), TVSIL_NORMAL);
    // The system's root, first at the top of the tree, with the servers the
    // profile registers below it (their items own them).
    auto* pSystem = new CRZSystem(kSystemName);
    if (HTREEITEM hRoot = m_tree.InsertObject(pSystem, nullptr, TVI_FIRST); hRoot != nullptr) {
        m_hSystem = hRoot;
        const CString strRegistered =
            AfxGetApp() != nullptr ? AfxGetApp()->GetProfileString("RZSystem", "RegisteredServers", "") : CString();
        pSystem->LoadRegisteredServers(strRegistered);
        m_tree.Expand(hRoot, TVE_EXPAND);
    } else {
        delete pSystem;
    }
    m_tree.SetDisconnectHandler([hTree = m_tree.GetSafeHwnd()](HTREEITEM) {
        // A command that waits for the server still uses its objects and
        // view: the disconnect comes once it has returned.
        if (CRZServer::WaitingAside() > 0) {
            QTimer::singleShot(100, [hTree] { ::PostMessage(hTree, WM_MONITOR_DISCONNECT, 0, 0); });
            return;
        }
        if (CMonitorApp* pApp = CMonitorApp::Get())
            pApp->Disconnect();
    });
    m_nIDHelp = 50000;
    // The caption: the program's name, then the document's title.
    m_strTitle = DllLoadString(IDS_APP_TITLE);
    OnUpdateFrameTitle(TRUE);
    // 900 by 600, grown on a larger screen and inside a smaller one.
    suite::CSuiteApp::MoveToFirstPlace(*this, 900, 600);
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    m_pDoc = pContext != nullptr ? dynamic_cast<CMonitorDoc*>(pContext->m_pCurrentDoc) : nullptr;
    for (UINT_PTR id = 1; id <= 19 && m_nTimer == 0; ++id)
        m_nTimer = SetTimer(id, 1000, nullptr);
    m_pollThread = std::thread([this] { PollThreadMain(); });
    CMonitorApp* pApp = CMonitorApp::Get();
    CMonitorDocTemplate* pFirst = pApp != nullptr ? pApp->GetFirstMonitorTemplate() : nullptr;
    if (pFirst == nullptr)
        return FALSE;
    SwitchView(pFirst->m_pViewClass, pContext);
    return GetActiveView() != nullptr;
}

void CMainFrame::OnViewSwitched(CView* pView)
{
    // The caption stays the program's name before the document's title: the
    // templates' texts title the document, not the frame.
    m_strTitle = DllLoadString(IDS_APP_TITLE);
    OnUpdateFrameTitle(TRUE);
    apptest::Note("view", pView->GetRuntimeClass()->m_lpszClassName);
}

bool CMainFrame::IsBarShown(const CControlBar& bar)
{
    // Hidden by its own close button or by the menu; shown otherwise, also
    // while the frame itself is not on the screen yet.
    const QWidget* pWidget = bar.GetWidget();
    return pWidget != nullptr && !pWidget->isHidden();
}

void CMainFrame::ToggleBar(CControlBar& bar)
{
    ShowControlBar(&bar, IsBarShown(bar) ? FALSE : TRUE, FALSE);
}

bool CMainFrame::IsToolBarShown() const
{
    return IsBarShown(m_wndToolBar);
}

bool CMainFrame::IsStatusBarShown() const
{
    return IsBarShown(m_wndStatusBar);
}

void CMainFrame::OnViewToolBar()
{
    ToggleBar(m_wndToolBar);
}

void CMainFrame::OnUpdateViewToolBar(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndToolBar.GetSafeHwnd() != nullptr);
    pCmdUI->SetCheck(IsToolBarShown() ? 1 : 0);
}

void CMainFrame::OnViewStatusBar()
{
    ToggleBar(m_wndStatusBar);
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndStatusBar.GetSafeHwnd() != nullptr);
    pCmdUI->SetCheck(IsStatusBarShown() ? 1 : 0);
}

DlgControlThread* CMainFrame::GetProgressWindow()
{
    if (m_pProgress == nullptr) {
        m_pProgress = std::make_unique<DlgControlThread>(this);
        m_pProgress->m_onChange = [](const CString& name) {
            apptest::Note("progress", name.IsEmpty() ? CString("hidden") : "shown\t" + name);
        };
        if (!m_pProgress->CreateHidden())
            m_pProgress.reset();
    }
    return m_pProgress.get();
}

void CMainFrame::SetStatusText(const CString& strText)
{
    if (m_wndStatusBar.GetSafeHwnd() != nullptr)
        m_wndStatusBar.SetPaneText(0, strText);
    apptest::Note("status", strText);
}

void CMainFrame::SetPollMode(int nMode)
{
    m_nPollMode = nMode;
    m_nElapsed = 1000;
    m_nTicksInMode = 0;
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_nGeneration;
    // A statistics view starts from nothing: figures of the component
    // watched before are not shown as this one's.
    switch (nMode) {
    case 0: m_system = SystemFigures(); break;
    case 2: m_serverStats = ServerStatistics(); break;
    case 3: m_collaborationStats = CollaborationStatistics(); break;
    case 4: m_connectorStats = ConnectorStatistics(); break;
    default: break;
    }
}

SystemFigures CMainFrame::CopySystemFigures()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_system;
}

CRZObj* CMainFrame::GetSelectedCollaboration()
{
    auto* pView = dynamic_cast<DlgMonitor*>(GetActiveView());
    if (m_nPollMode != 1 || pView == nullptr)
        return nullptr;
    return pView->m_collaborations.ObjectAt(pView->m_collaborations.GetSelectedItem());
}

CRZObj* CMainFrame::GetSelectedConnector()
{
    auto* pView = dynamic_cast<DlgMonitor*>(GetActiveView());
    if (m_nPollMode != 1 || pView == nullptr)
        return nullptr;
    return pView->m_connectors.ObjectAt(pView->m_connectors.GetSelectedItem());
}

// ---- the timer and the polling thread ----

void CMainFrame::OnTimer(UINT_PTR)
{
    Tick();
}

void CMainFrame::PollNow()
{
    Tick();
}

int CMainFrame::GetInterval(int nMode) const
{
    switch (nMode) {
    case 2: return m_nServerInterval;
    case 3: return m_nCollaborationInterval;
    case 4: return m_nConnectorInterval;
    default: return 0;
    }
}

void CMainFrame::SetInterval(int nMode, int nIntervalMs)
{
    switch (nMode) {
    case 2: m_nServerInterval = nIntervalMs; break;
    case 3: m_nCollaborationInterval = nIntervalMs; break;
    case 4: m_nConnectorInterval = nIntervalMs; break;
    default: break;
    }
}

ServerStatistics CMainFrame::CopyServerStatistics()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_serverStats;
}

CollaborationStatistics CMainFrame::CopyCollaborationStatistics()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_collaborationStats;
}

ConnectorStatistics CMainFrame::CopyConnectorStatistics()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connectorStats;
}

void CMainFrame::Tick()
{
    ++m_nTicksInMode;
    int nInterval = 0;
    switch (m_nPollMode) {
    case 1: break;
    case 2: nInterval = m_nServerInterval; break;
    case 3: nInterval = m_nCollaborationInterval; break;
    case 4: nInterval = m_nConnectorInterval; break;
    default: m_nElapsed = 1000; return;
    }
    if (m_nPollMode != 1) {
        // A statistics view polls once its interval has passed, counted in
        // whole ticks (5000 ms: every fifth tick); an interval of 0 never.
        m_nElapsed += 1000;
        if (m_nElapsed <= nInterval)
            return;
        m_nElapsed = 1000;
        if (nInterval == 0)
            return;
    }
    CMonitorApp* pApp = CMonitorApp::Get();
    CRZServer* pServer = pApp != nullptr ? pApp->GetServer() : nullptr;
    if (pServer == nullptr || !pServer->IsConnected()) {
        // The session is gone: the application disconnects.
        m_tree.PostMessage(WM_MONITOR_DISCONNECT, 0, 0);
        return;
    }
    if (pServer->IsDead())
        return; // the loss is being told: its end disconnects
    if (m_bPolling)
        return; // the last poll still waits for its answers
    auto request = std::make_unique<PollRequest>();
    request->nMode = m_nPollMode;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        request->nGeneration = m_nGeneration;
    }
    CORBA::Object_var manager = pApp->DuplicateMonitorManager();
    request->manager = IdlStubs::IMonitorManager::_narrow(manager.in());
    if (CORBA::is_nil(request->manager.in()))
        return;
    request->strServer = pServer->GetName().GetString();
    if (m_nPollMode == 1) {
        QVFolder* pFolder = pServer->GetCollaborationObjectsFolder();
        if (pFolder == nullptr)
            return;
        std::vector<CRZObj*> objects;
        pFolder->GetChildObjects(objects);
        for (CRZObj* pObject : objects)
            request->collaborations.emplace_back(pObject->GetName().GetString());
    } else if (!FillStatisticsRequest(*request)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_request = std::move(request);
        m_bWake = true;
    }
    m_wake.notify_one();
}

// What a statistics poll asks about, taken from the document here on the
// window's thread; false when there is nothing to ask.
bool CMainFrame::FillStatisticsRequest(PollRequest& request)
{
    if (m_nPollMode == 3) {
        CRZObj* pCollaboration = m_pDoc != nullptr ? m_pDoc->GetCollaboration() : nullptr;
        if (pCollaboration == nullptr || CRZObj::IsLiveObject(pCollaboration) == 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_collaborationStats.flows.clear();
            return false;
        }
        request.strObject = pCollaboration->GetName().GetString();
    } else if (m_nPollMode == 4) {
        CRZObj* pConnector = m_pDoc != nullptr ? m_pDoc->GetConnector() : nullptr;
        if (pConnector == nullptr || CRZObj::IsLiveObject(pConnector) == 0)
            return false;
        request.strObject = pConnector->GetName().GetString();
        CMonitorApp* pApp = CMonitorApp::Get();
        CRZServer* pServer = pApp != nullptr ? pApp->GetServer() : nullptr;
        if (pServer != nullptr && pServer->Engine() != nullptr)
            request.engine = IdlStubs::IEngine::_duplicate(pServer->Engine());
    }
    return true;
}

void CMainFrame::PollThreadMain()
{
    for (;;) {
        std::unique_ptr<PollRequest> request;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_bWake || m_bClosing; });
            m_bWake = false;
            if (m_bClosing)
                return;
            request = std::move(m_request);
            if (request != nullptr)
                m_bPolling = true;
        }
        if (request != nullptr) {
            RunPoll(*request);
            m_bPolling = false;
        }
    }
}

SystemFigures PollSystemFigures(CORBA::Object* manager, const std::string& strServer,
                                const std::vector<std::string>& collaborations, unsigned long nTimeoutMs,
                                const std::atomic<bool>* pStop)
{
    IdlStubs::IMonitorManager_var typed = IdlStubs::IMonitorManager::_narrow(manager);
    IdlStubs::IMonitorManager_var bounded = idlorb::withCallTimeout<IdlStubs::IMonitorManager>(typed.in(), nTimeoutMs);
    SystemFigures figures;
    if (CORBA::is_nil(bounded.in()))
        return figures;
    // The value of the i-th counter asked; null when the answer is short.
    auto value = [](const IdlStubs::MonitorValueSeq& values, CORBA::ULong i) -> const char* {
        return i < values.length() ? values[i].value.in() : nullptr;
    };
    IdlStubs::MonitorValueSeq_var server =
        bounded->IpollMonitors(strServer.c_str(), "0", StatNames({"ServerBootTime", "ServerUpTime"}));
    const IdlStubs::MonitorNameList collaborationNames =
        StatNames({"CollabNumOfEventsFailed", "CollabNumOfEventsProc", "CollabNumOfAccessEvents",
                   "CollabNumOfFailedAccessEvents"});
    long long nTotalFailed = 0;
    for (const std::string& name : collaborations) {
        if (pStop != nullptr && *pStop)
            break;
        IdlStubs::MonitorValueSeq_var counts = bounded->IpollMonitors(name.c_str(), "1", collaborationNames);
        const long long nFailed = CountOf(value(counts.in(), 0)) + CountOf(value(counts.in(), 3));
        const long long nProcessed = CountOf(value(counts.in(), 1)) + CountOf(value(counts.in(), 2));
        figures.failedByCollaboration[name] = Decimal(nFailed).GetString();
        figures.processedByCollaboration[name] = Decimal(nProcessed).GetString();
        nTotalFailed += nFailed;
    }
    const char* pszBoot = value(server.in(), 0);
    const char* pszUp = value(server.in(), 1);
    figures.strStartTime = pszBoot != nullptr ? pszBoot : "";
    // Kept as the server's milliseconds: the view makes it readable.
    figures.strUpTime = pszUp != nullptr ? pszUp : "";
    figures.strTotalFailed = Decimal(nTotalFailed);
    return figures;
}

namespace {

// Runs one server call of a poll; a failure is posted to the window's
// thread, which reports it. True when the call went through.
template <class Fn> bool Reported(HWND hWnd, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const CORBA::SystemException& e) {
        ::PostMessage(hWnd, WM_MONITOR_POLL_FAILED, kPollSilent,
                      reinterpret_cast<LPARAM>(CORBA::Exception::_duplicate(&e)));
    } catch (const IdlStubs::IQvServerError& e) {
        ::PostMessage(hWnd, WM_MONITOR_POLL_FAILED, kPollServerError,
                      reinterpret_cast<LPARAM>(CORBA::Exception::_duplicate(&e)));
    } catch (const CORBA::UserException&) {}
    return false;
}

} // namespace

// Each statistics poll works on a copy of the last results, taken and put
// back under the lock; the server calls run without it.
void CMainFrame::RunStatisticsPoll(const PollRequest& request)
{
    const HWND hWnd = GetSafeHwnd();
    const unsigned long nTimeout = idlorb::probeTimeoutMs();
    if (request.nMode == 2) {
        ServerStatistics figures = CopyServerStatistics();
        if (!Reported(hWnd,
                      [&] { PollServerStatistics(request.manager.in(), request.strServer, nTimeout, figures); }) ||
            m_bClosing)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        if (request.nGeneration != m_nGeneration)
            return; // the view asked for has gone
        figures.nPolls = m_serverStats.nPolls + 1;
        m_serverStats = std::move(figures);
    } else if (request.nMode == 3) {
        CollaborationStatistics figures = CopyCollaborationStatistics();
        if (!Reported(
                hWnd,
                [&] { PollCollaborationStatistics(request.manager.in(), request.strObject, nTimeout, figures); }) ||
            m_bClosing)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        if (request.nGeneration != m_nGeneration)
            return;
        figures.nPolls = m_collaborationStats.nPolls + 1;
        m_collaborationStats = std::move(figures);
    } else if (request.nMode == 4) {
        ConnectorStatistics figures = CopyConnectorStatistics();
        figures.bResourcesRead = false;
        // The resources first: a silent server ends the poll here; a
        // server's error leaves the figures of the last resources.
        bool bSilent = false;
        if (!CORBA::is_nil(request.engine.in())) {
            try {
                PollConnectorResources(request.engine.in(), request.strObject, nTimeout, figures);
            } catch (const CORBA::SystemException& e) {
                bSilent = true;
                ::PostMessage(hWnd, WM_MONITOR_POLL_FAILED, kPollSilent,
                              reinterpret_cast<LPARAM>(CORBA::Exception::_duplicate(&e)));
            } catch (const IdlStubs::IQvServerError& e) {
                ::PostMessage(hWnd, WM_MONITOR_POLL_FAILED, kPollServerError,
                              reinterpret_cast<LPARAM>(CORBA::Exception::_duplicate(&e)));
            } catch (const CORBA::UserException&) {}
        }
        if (bSilent || m_bClosing)
            return;
        const bool bCounted = Reported(
            hWnd, [&] { PollConnectorStatistics(request.manager.in(), request.strObject, nTimeout, figures); });
        if (m_bClosing)
            return;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (request.nGeneration != m_nGeneration)
                return;
            figures.nPolls = m_connectorStats.nPolls + (bCounted ? 1 : 0);
            m_connectorStats = std::move(figures);
        }
    } else {
        return;
    }
    ::PostMessage(hWnd, WM_MONITOR_POLLED, static_cast<WPARAM>(request.nMode), 0);
}

void CMainFrame::RunPoll(const PollRequest& request)
{
    const HWND hWnd = GetSafeHwnd();
    if (request.nMode != 1) {
        RunStatisticsPoll(request);
        return;
    }
    try {
        // Each call is bounded by the poll time-out, whatever the server does.
        SystemFigures figures = PollSystemFigures(request.manager.in(), request.strServer, request.collaborations,
                                                  idlorb::probeTimeoutMs(), &m_bClosing);
        if (m_bClosing)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        figures.nPolls = m_system.nPolls + 1;
        m_system = std::move(figures);
    } catch (const CORBA::SystemException& e) {
        ::PostMessage(hWnd, WM_MONITOR_POLL_FAILED, kPollSilent,
                      reinterpret_cast<LPARAM>(CORBA::Exception::_duplicate(&e)));
    } catch (const IdlStubs::IQvServerError& e) {
        ::PostMessage(hWnd, WM_MONITOR_POLL_FAILED, kPollServerError,
                      reinterpret_cast<LPARAM>(CORBA::Exception::_duplicate(&e)));
    } catch (const CORBA::UserException&) {}
}

LRESULT CMainFrame::OnPollFailed(WPARAM wParam, LPARAM lParam)
{
    std::unique_ptr<CORBA::Exception> exception(reinterpret_cast<CORBA::Exception*>(lParam));
    CMonitorApp* pApp = CMonitorApp::Get();
    CRZServer* pServer = pApp != nullptr ? pApp->GetServer() : nullptr;
    if (pServer == nullptr || exception == nullptr)
        return 0;
    if (wParam == kPollSilent) {
        if (auto* pSystem = dynamic_cast<CORBA::SystemException*>(exception.get())) {
            CString strText;
            strText.Format(DllLoadString(IDS_STATUS_SILENT).GetString(), pServer->GetName().GetString());
            SetStatusText(strText);
            // The session's report: the server is gone, the application disconnects.
            pServer->OnCorbaError(*pSystem);
        }
    } else if (auto* pError = dynamic_cast<IdlStubs::IQvServerError*>(exception.get())) {
        OnServerError(*pError);
    }
    return 0;
}

namespace {

// The agent states in which a connector's parallel agents are watched.
bool IsAgentUp(const CString& strState)
{
    for (UINT nId : {IDS_AGENT_RUNNING, IDS_AGENT_PAUSED, IDS_AGENT_UNREACHABLE})
        if (strState.CompareNoCase(DllLoadString(nId)) == 0)
            return true;
    return false;
}

} // namespace

LRESULT CMainFrame::OnPolled(WPARAM wParam, LPARAM)
{
    const int nMode = static_cast<int>(wParam);
    if (nMode != m_nPollMode)
        return 0; // a poll of a view that has gone
    CString strNote;
    strNote.Format("%d\t%d", nMode, m_nTicksInMode);
    apptest::Note("poll", strNote);
    if (nMode == 4)
        AfterConnectorPoll();
    // The first results show as they come; later ones at the view's own pace.
    if (auto* pView = dynamic_cast<CStatisticsView*>(GetActiveView());
        pView != nullptr && pView->IsInitialised() && pView->GetPollsShown() == 0)
        pView->Refresh();
    return 0;
}

// The connector's agent state and the resource bar, on the window's
// thread where the connector lives: a change into a watched state reloads
// the connector once; the bar is shown while the connector runs more than
// one agent in such a state, and goes at the first poll that finds otherwise.
void CMainFrame::AfterConnectorPoll()
{
    auto* pConnector = m_pDoc != nullptr ? dynamic_cast<CRZConnector*>(m_pDoc->GetConnector()) : nullptr;
    if (pConnector != nullptr && CRZObj::IsLiveObject(pConnector) == 0)
        pConnector = nullptr;
    const CString strState = pConnector != nullptr ? pConnector->GetAgentStateText() : CString();
    if (pConnector != nullptr && strState != m_strLastConnectorState) {
        m_strLastConnectorState = strState;
        if (IsAgentUp(strState))
            pConnector->Load(1);
    }
    // The degree this poll read from the connector's resources; without
    // them, the connector's own table.
    int nDegree = 0;
    bool bRead = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        bRead = m_connectorStats.bResourcesRead;
        nDegree = m_connectorStats.nParallelDegree;
    }
    if (!bRead && pConnector != nullptr)
        nDegree = pConnector->GetResourceTable().empty() ? 0 : pConnector->GetResourceTable().front().number;
    if (pConnector != nullptr && nDegree > 1 && IsAgentUp(strState)) {
        if (!m_bResourceBarShown) {
            m_bResourceBarShown = true;
            PostMessage(WM_MONITOR_RESOURCE_BAR, 0, 0);
        }
        PostMessage(WM_MONITOR_RESOURCE_REFRESH, 0, 0);
    } else if (m_bResourceBarShown) {
        m_bResourceBarShown = false;
        PostMessage(WM_MONITOR_RESOURCE_BAR, 0, 0);
    }
}

LRESULT CMainFrame::OnResourceBar(WPARAM, LPARAM)
{
    if (m_pResourceBar == nullptr || m_pResourceBar->GetSafeHwnd() == nullptr)
        return 0;
    const bool bWasShown = (m_pResourceBar->GetStyle() & WS_VISIBLE) != 0;
    ShowControlBar(m_pResourceBar.get(), m_bResourceBarShown ? TRUE : FALSE, FALSE);
    // Below a connector's view the frame grows or shrinks by the bar.
    if (m_nPollMode == 4 && GetActiveView() != nullptr) {
        RecalcLayout();
        if (auto* pView = dynamic_cast<CScrollView*>(GetActiveView()))
            pView->ResizeParentToFit(FALSE);
    }
    if (bWasShown != m_bResourceBarShown)
        apptest::Note("resourcebar", m_bResourceBarShown ? "shown" : "hidden");
    return 0;
}

LRESULT CMainFrame::OnResourceRefresh(WPARAM, LPARAM)
{
    if (m_pResourceBar == nullptr || m_pResourceBar->GetSafeHwnd() == nullptr || !m_bResourceBarShown)
        return 0;
    return m_pResourceBar->Refresh();
}

void CMainFrame::StopPolling()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bClosing = true;
    }
    m_wake.notify_all();
    if (m_pollThread.joinable())
        m_pollThread.join();
}

void CMainFrame::OnClose()
{
    // A log-on that waits is given up first: the window closes once its
    // wait has ended and its objects are gone.
    if (CMonitorApp* pApp = CMonitorApp::Get(); pApp != nullptr && pApp->IsLoggingOn()) {
        pApp->GiveUpLogOn();
        PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    // The polling thread is woken and joined: a poll that waits for a silent
    // server ends within the poll time-out.
    StopPolling();
    if (m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (m_pProgress != nullptr) {
        m_pProgress->DestroyWindow();
        m_pProgress.reset();
    }
    if (CMonitorApp* pApp = CMonitorApp::Get()) {
        pApp->SaveWindowPlacement();
        // The session ends while the tree that holds its objects is there.
        pApp->EndSession();
    }
    // The system's root and the registered sessions below it go with their
    // items while the tree is there.
    if (m_hSystem != nullptr) {
        m_tree.DeleteObjectItem(m_hSystem);
        m_hSystem = nullptr;
    }
    ::CSDIFrameWnd::OnClose();
}

// ---- commands ----

void CMainFrame::OnSystemView()
{
    CMonitorApp* pApp = CMonitorApp::Get();
    if (pApp == nullptr || !pApp->IsConnected())
        return;
    SwitchView(RUNTIME_CLASS(DlgMonitor));
    m_nIDHelp = 50006;
    pApp->SetViewTitle(RUNTIME_CLASS(DlgMonitor), pApp->GetServerName());
}

void CMainFrame::OnUpdateSystemView(CCmdUI* pCmdUI)
{
    CMonitorApp* pApp = CMonitorApp::Get();
    pCmdUI->Enable(pApp != nullptr && pApp->IsConnected() && !IsViewActive(RUNTIME_CLASS(DlgMonitor)));
}

void CMainFrame::OnServerStatistics()
{
    CMonitorApp* pApp = CMonitorApp::Get();
    if (pApp == nullptr || !pApp->IsConnected())
        return;
    SwitchView(RUNTIME_CLASS(DlgServerState));
    m_nIDHelp = 50007;
    pApp->SetViewTitle(RUNTIME_CLASS(DlgServerState), pApp->GetServerName());
}

void CMainFrame::OnUpdateServerStatistics(CCmdUI* pCmdUI)
{
    CMonitorApp* pApp = CMonitorApp::Get();
    pCmdUI->Enable(pApp != nullptr && pApp->IsConnected() && !IsViewActive(RUNTIME_CLASS(DlgServerState)));
}

void CMainFrame::OnUpdateConnected(CCmdUI* pCmdUI)
{
    CMonitorApp* pApp = CMonitorApp::Get();
    pCmdUI->Enable(pApp != nullptr && pApp->IsConnected());
}

void CMainFrame::OnOpenCollaboration()
{
    CMonitorApp* pApp = CMonitorApp::Get();
    if (pApp == nullptr || !pApp->IsConnected())
        return;
    CWaitCursor wait;
    CDlgCollaboration dialog(pApp->GetServer(), this);
    if (dialog.DoModal() == IDOK && dialog.m_pChosen != nullptr)
        ShowStatistics(dialog.m_pChosen);
}

void CMainFrame::OnOpenConnector()
{
    CMonitorApp* pApp = CMonitorApp::Get();
    if (pApp == nullptr || !pApp->IsConnected())
        return;
    CWaitCursor wait;
    CDlgConnector dialog(pApp->GetServer(), this);
    if (dialog.DoModal() == IDOK && dialog.m_pChosen != nullptr)
        ShowStatistics(dialog.m_pChosen);
}

LRESULT CMainFrame::OnShowStatisticsLater(WPARAM, LPARAM lParam)
{
    // The object may have gone with its session meanwhile.
    auto* pObject = reinterpret_cast<CRZObj*>(lParam);
    if (pObject != nullptr && CRZObj::IsLiveObject(pObject) != 0)
        ShowStatistics(pObject);
    return 0;
}

void CMainFrame::ShowStatistics(CRZObj* pObject)
{
    CMonitorApp* pApp = CMonitorApp::Get();
    if (pApp == nullptr || m_pDoc == nullptr || pObject == nullptr || CRZObj::IsLiveObject(pObject) == 0)
        return;
    const CString strName = pObject->GetName();
    CRuntimeClass* pViewClass = nullptr;
    if (pObject->IsCollaboration() != 0) {
        m_pDoc->SetCollaboration(pObject);
        pViewClass = RUNTIME_CLASS(DlgCOState);
    } else if (pObject->IsConnector() != 0) {
        m_pDoc->SetConnector(pObject);
        pViewClass = RUNTIME_CLASS(DlgConnectorStateMonitor);
    } else {
        return;
    }
    SwitchView(pViewClass);
    m_nIDHelp = 50008;
    pApp->SetViewTitle(pViewClass, strName);
}

} // namespace monitor
