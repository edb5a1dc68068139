// Logging the data managers on to the console or to a server, the
// connection test, disconnection, and stopping the update workers.
#include "cdatamanager_p.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/callbackregistration.h>
#include <srvlink2/updatecallback.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include <win/sync.h>

#include <IdlStubs.hh>

namespace srvlink2 {
namespace {

std::mutex g_probeMutex;

std::function<bool()>& ConnectionProbe()
{
    static std::function<bool()> probe;
    return probe;
}

#if !SUITE_EARLIER_GENERATION
template <class Connect> int LogOn(Connect connect)
{
    InstallConsoleHooks(CDataManager::InitInstance());
    try {
        if (!CDataManager::IsConnected()) {
            connect();
            Console().registerCallback();
        }
        return 1;
    } catch (ZtCommsException* e) {
        SetLastCommsError(e->GetMessage());
        delete e;
        return 0;
    }
}
#endif

} // namespace

#if !SUITE_EARLIER_GENERATION
int CDataManager::LogToSysdesk()
{
    return LogOn([] { Console().connect(); });
}

int CDataManager::LogToSysdesk(CString serviceName, int port)
{
    return LogOn([&] { Console().connect(serviceName, port); });
}
#endif

int CDataManager::IsConnected()
{
    InitInstance()->StartWorker();
    std::function<bool()> probe;
    {
        std::lock_guard<std::mutex> lock(g_probeMutex);
        probe = ConnectionProbe();
    }
    return (probe ? probe() : Console().isConnected()) ? 1 : 0;
}

std::function<bool()> CDataManager::SetConnectionProbe(std::function<bool()> probe)
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    std::swap(ConnectionProbe(), probe);
    return probe;
}

int CDataManager::LogToServer(const char* server, const char* user, const char* password)
{
    const CString strServer = server ? server : "";
    if (m_pServer == nullptr)
        m_pServer = new CRZServer(strServer);
    // A log-on reaches the server it names: the data manager's server
    // object (its cached objects point at it) leaves one it named before.
    m_pServer->Retarget(strServer);
    m_pServer->SetPassword(password ? password : "");
    m_pServer->m_strUser = user ? user : "";
    // A failed log-on leaves its reason for GetLastErrorMsg, never an earlier failure's.
    SetLastCommsError(CString());
    if (!m_pServer->connect(user ? user : "", password ? password : "")) {
        delete m_pServer;
        m_pServer = nullptr;
        return 0;
    }
    // The callback is served once per data manager; a second log-on hands
    // the same callback to the new session. A failure is reported quietly
    // and the log-on goes on.
    m_pServer->GuardedCall("", CallVariant::Quiet, [&] {
        if (!m_pUpdateService) {
            auto service = std::make_unique<CallbackService<UpdateCallback>>(this);
            service->Activate();
            m_pUpdateService = std::move(service);
        }
        CORBA::Object_var reference = m_pUpdateService->NewReference();
        m_pUpdateCallback = SubscribeUpdates(m_pServer->GetISession(), m_strClientId, reference.in());
    });
    // A second log-on keeps the worker that runs already.
    StartWorker();
    return 1;
}

void CDataManager::Disconnect(bool)
{
    if (IsConnected()) {
        StopAllThreadsInAllDataManagers();
        Console().disconnect();
    }
}

void CDataManager::ShutDown(int)
{
    if (IsConnected()) {
        StopAllThreadsInAllDataManagers();
        // The session ends with the VM: the server's notices stop with it
        // (the next log-on starts the worker again).
        InitInstance()->StopAllThreads();
        Console().end();
    }
}

void CDataManager::StopAllThreadsInAllDataManagers()
{
    ForEachProjectManager([](CDataManager* manager) { manager->StopAllThreads(); });
}

void CDataManager::StartWorker()
{
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    if (m_worker.joinable())
        return;
    if (m_hEvent == nullptr)
        m_hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_bStop = 0;
    m_worker = std::thread(&CDataManager::UpdateWorker, this);
}

void CDataManager::StopAllThreads()
{
    std::thread worker;
    {
        std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
        if (!m_worker.joinable())
            return;
        worker = std::move(m_worker);
    }
    // The worker sees the flag when it wakes, and gives up a message it is
    // waiting to deliver; it is joined, never killed.
    m_bStop = 1;
    if (m_hEvent != nullptr)
        SetEvent(m_hEvent);
    worker.join();
    m_bStop = 0;
}

void CDataManager::DisconnectFromServer()
{
    if (m_pServer != nullptr)
        DisconnectFromServer(m_pServer);
}

void CDataManager::DisconnectFromServer(CRZServer* pServer)
{
    const LPARAM server = reinterpret_cast<LPARAM>(pServer);
    for (CRZObj* key : {static_cast<CRZObj*>(pServer), s_allObjects}) {
        CList<HWND, HWND>* list = nullptr;
        if (key == nullptr || !m_mapObjWindows.Lookup(key, list) || list == nullptr)
            continue;
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = list->GetNext(pos);
            if (hWnd != nullptr && GetReporter().IsWindow(hWnd))
                GetReporter().PostMessage(hWnd, WM_RZ_SERVER_DISCONNECTED, 2, server);
        }
    }
}

} // namespace srvlink2
