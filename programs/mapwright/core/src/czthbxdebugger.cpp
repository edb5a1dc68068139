// The facade's map debugger: the attach worker that holds the server's
// debug session open, attaching with a bounded wait for the worker's
// signal, teardown in a safe order, test runs on workers of their own, and
// the facade's debugger operations. The workers touch no window: what they
// would show and the end of a run go to the window thread.
#include <mapwrightcore/chbxwindowside.h>
#include <mapwrightcore/cmapdebugger.h>

#include <tarnlink/cserverdm.h>
#include <tarnlink/ctarnmap.h>

#include <srvlink2/crzrtedebuggercallback.h>
#include <srvlink2/keptreports.h>
#include <srvlink2/reporter.h>

#include <afx/cuintarray.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <functional>
#include <utility>
#include <vector>

namespace mapwright {

using tarnlink::CServerDM;
using tarnlink::CTarnMap;

namespace {

bool OnWindowThread()
{
    const QCoreApplication* pApp = QCoreApplication::instance();
    return pApp == nullptr || QThread::currentThread() == pApp->thread();
}

// Runs fn on the application's thread and waits until it has run; at once
// on that thread or without an application.
void RunOnWindowThread(const std::function<void()>& fn)
{
    if (OnWindowThread())
        fn();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

// A worker's kept boxes, shown on the application's thread when it comes to
// them; the worker does not wait (the window thread may be waiting for it).
void ShowOnWindowThread(std::vector<srvlink2::KeptReports::Report> reports)
{
    if (reports.empty())
        return;
    if (OnWindowThread())
        srvlink2::KeptReports::Show(reports);
    else
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reports = std::move(reports)] { srvlink2::KeptReports::Show(reports); },
            Qt::QueuedConnection);
}

} // namespace

// The session of one attach: the servant, the worker holding the server's
// session open, and the worker's signal.
struct CZTHBXServer::CMapDebugger::DebugSessionBlock {
    HWND hResultWnd = nullptr;
    CTarnMap* pMap = nullptr; // Tarnlink's
    // Shared with an attach call that was given up and still runs.
    std::shared_ptr<tarnlink::DebugCallback> pCallback;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable signal;
    bool bSignalled = false; // the worker put the servant into service (or failed to)
    bool bInService = false;
    bool bFinished = false;
};

// One test run: what the worker needs, owned jointly by the debugger and
// the worker.
struct CZTHBXServer::CMapDebugger::TestRun {
    CTarnMap* pMap = nullptr;
    const DebugSessionBlock* pSession = nullptr; // the session the run was started in (not owned)
    CStringArray inputs;
    CString strGenericBO;
    CString strCallingContext;
    HWND hResultWnd = nullptr;
    std::thread worker;
    std::atomic<bool> bDone{false};
    bool Finished() const { return bDone; }
    void JoinThreads() { worker.join(); }
    void DetachThreads() { worker.detach(); }
};

CZTHBXServer::CMapDebugger::CMapDebugger(CZTHBXServer& server)
    : m_server(server),
      m_pAlive(std::make_shared<CMapDebugger*>(this))
{}

CZTHBXServer::CMapDebugger::~CMapDebugger()
{
    // A run that ends from now on leaves this debugger alone.
    *m_pAlive = nullptr;
    if (IsAttached())
        EndSession();
    Teardown();
    JoinTestRuns(30000);
}

void CZTHBXServer::CMapDebugger::SetMap(const CString& strMap)
{
    Teardown();
    m_strMapName = strMap;
    m_nState = STATE_MAP_CHOSEN;
}

bool CZTHBXServer::CMapDebugger::DebugAttach(CWnd* pResultWnd)
{
    if (!m_server.ServerGuard())
        return false;
    const HWND hWnd = GetHBXWindowSide().GetWindowHandle(pResultWnd);
    // The server's calls of the attach wait aside (the window answers
    // meanwhile, and the person may give them up).
    auto pFound = std::make_shared<CTarnMap*>(nullptr);
    if (!m_server.RunServerCall(
            [pFound, strMap = m_strMapName](CServerCall&) { *pFound = CServerDM::GetServerDM()->GetMap(strMap); }))
        return false;
    CTarnMap* pMap = *pFound;
    if (pMap == nullptr)
        return false;
    Teardown();
    m_nState = STATE_MAP_CHOSEN;
    m_pBlock = std::make_unique<DebugSessionBlock>();
    DebugSessionBlock* pBlock = m_pBlock.get();
    pBlock->hResultWnd = hWnd;
    pBlock->pMap = pMap;
    pBlock->pCallback = std::make_shared<tarnlink::DebugCallback>(nullptr);
    tarnlink::DebugCallback* pCallback = pBlock->pCallback.get();
    pBlock->worker = std::thread([pBlock, pMap, pCallback] {
        // The servant comes into service here, then the session is held
        // open until the debugger ends it. What the calls would show goes
        // to the window thread.
        srvlink2::KeptReports kept;
        bool bInService = false;
        try {
            pCallback->Activate();
            bInService = true;
        } catch (...) {}
        {
            std::lock_guard<std::mutex> lock(pBlock->mutex);
            pBlock->bSignalled = true;
            pBlock->bInService = bInService;
        }
        pBlock->signal.notify_all();
        if (bInService)
            pMap->DebugInitSession(pCallback);
        ShowOnWindowThread(kept.Take());
        {
            std::lock_guard<std::mutex> lock(pBlock->mutex);
            pBlock->bFinished = true;
        }
        pBlock->signal.notify_all();
    });
    // The worker's signal is waited for as a call is: the window answers.
    srvlink2::GetReporter().WaitForCall(
        [pBlock](unsigned long nMs) {
            std::unique_lock<std::mutex> lock(pBlock->mutex);
            return pBlock->signal.wait_for(lock, std::chrono::milliseconds(nMs),
                                           [pBlock] { return pBlock->bSignalled; });
        },
        static_cast<unsigned long>(s_nAttachTimeoutMs), "the server", nullptr, nullptr);
    bool bInService = false;
    {
        std::lock_guard<std::mutex> lock(pBlock->mutex);
        bInService = pBlock->bSignalled && pBlock->bInService;
    }
    auto pAttached = std::make_shared<bool>(false);
    if (bInService && m_server.RunServerCall([pMap, pShared = pBlock->pCallback, pAttached](CServerCall&) {
            *pAttached = pMap->DebugAttach(pShared.get()) && pMap->DebugIsAttached();
        }) &&
        *pAttached) {
        // Breakpoint notices reach the window from now on.
        pCallback->GetServant().m_hWnd = hWnd;
        m_nState = STATE_ATTACHED;
        return true;
    }
    Teardown();
    m_nState = STATE_MAP_CHOSEN;
    return false;
}

bool CZTHBXServer::CMapDebugger::Detach()
{
    auto pDetached = std::make_shared<bool>(false);
    return m_server.RunServerCall([pDetached, strMap = m_strMapName](CServerCall&) {
        if (CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap); pMap != nullptr) {
            pMap->DebugDetach();
            *pDetached = true;
        }
    }) && *pDetached;
}

bool CZTHBXServer::CMapDebugger::CallMap(std::function<bool(CTarnMap&)> call)
{
    auto pDone = std::make_shared<bool>(false);
    return m_server.RunServerCall([pDone, strMap = m_strMapName, call = std::move(call)](CServerCall&) {
        CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap);
        *pDone = pMap != nullptr && call(*pMap);
    }) && *pDone;
}

void CZTHBXServer::CMapDebugger::Teardown()
{
    if (m_pBlock != nullptr) {
        DebugSessionBlock& block = *m_pBlock;
        // No notice reaches the window any more.
        if (block.pCallback != nullptr)
            block.pCallback->GetServant().m_hWnd = nullptr;
        // The worker's session ends; Tarnlink ends it itself when it
        // dropped the map (its maps end their sessions before they go).
        // An end asked for before the worker opened its session is lost
        // (opening a session clears the request), so it is asked again
        // until the worker is done.
        const bool bEndHere = CServerDM::GetServerDM()->GetMap(m_strMapName) == block.pMap && block.pMap != nullptr;
        if (block.worker.joinable()) {
            std::unique_lock<std::mutex> lock(block.mutex);
            while (!block.bFinished) {
                if (bEndHere) {
                    lock.unlock();
                    block.pMap->EndSession();
                    lock.lock();
                }
                block.signal.wait_for(lock, std::chrono::milliseconds(20), [&block] { return block.bFinished; });
            }
            lock.unlock();
            block.worker.join();
        } else if (bEndHere) {
            block.pMap->EndSession();
        }
        // Only now, with nobody left to call it, the servant goes.
        if (block.pCallback != nullptr)
            block.pCallback->Deactivate();
        block.pCallback.reset();
        m_pBlock.reset();
    }
    m_nState = STATE_NO_SESSION;
}

bool CZTHBXServer::CMapDebugger::EndSession()
{
    const bool bDetached = Detach();
    Teardown();
    return bDetached;
}

bool CZTHBXServer::CMapDebugger::StartTestRun(const CStringArray& inputs, const CString& strGenericBO,
                                              const CString& strCallingContext, CWnd* pResultWnd)
{
    if (m_nState == STATE_MAP_CHOSEN && !DebugAttach(pResultWnd))
        return false;
    CTarnMap* pMap = m_nState == STATE_NO_SESSION ? nullptr : CServerDM::GetServerDM()->GetMap(m_strMapName);
    if (pMap == nullptr)
        return false;
    auto pRun = std::make_shared<TestRun>();
    pRun->pMap = pMap;
    pRun->pSession = m_pBlock.get();
    pRun->inputs.Copy(inputs);
    pRun->strGenericBO = strGenericBO;
    pRun->strCallingContext = strCallingContext;
    pRun->hResultWnd = GetHBXWindowSide().GetWindowHandle(pResultWnd);
    std::lock_guard<std::mutex> lock(m_runsMutex);
    // Finished workers are joined as new ones start.
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        if ((*it)->Finished()) {
            (*it)->JoinThreads();
            it = m_runs.erase(it);
        } else {
            ++it;
        }
    }
    pRun->worker = std::thread([pRun, pAlive = m_pAlive] {
        auto* pResults = new CStringArray;
        bool bRan = false;
        std::vector<srvlink2::KeptReports::Report> reports;
        {
            // The server's failure is kept, not shown here: no window is
            // touched off the window thread.
            srvlink2::KeptReports kept;
            bRan = pRun->pMap->DebugStartTestRun(&pRun->inputs, pRun->strGenericBO, pRun->strCallingContext, pResults);
            reports = kept.Take();
        }
        // The run's outcome on the window thread, the worker waiting: its
        // boxes, the end of the session of a failed run, then the result
        // window, which copies what it needs while it handles the message;
        // the array goes afterwards whatever it answered.
        RunOnWindowThread([&] {
            srvlink2::KeptReports::Show(reports);
            if (!bRan && *pAlive != nullptr)
                (*pAlive)->EndSessionOfFailedRun(pRun->pSession);
            if (pRun->hResultWnd != nullptr)
                GetHBXWindowSide().SendTestRunFinished(pRun->hResultWnd, bRan, pResults);
        });
        delete pResults;
        // A server that stops meanwhile is told by the facade's server
        // watch (czthbxwatch.cpp).
        pRun->bDone = true;
    });
    m_runs.push_back(pRun);
    return true;
}

void CZTHBXServer::CMapDebugger::EndSessionOfFailedRun(const DebugSessionBlock* pSession)
{
    // Only the session the run was started in, when it is still the one.
    if (pSession != nullptr && pSession == m_pBlock.get() && IsAttached())
        EndSession();
}

int CZTHBXServer::CMapDebugger::RunningTestRuns()
{
    std::lock_guard<std::mutex> lock(m_runsMutex);
    int nRunning = 0;
    for (const auto& pRun : m_runs)
        nRunning += pRun->Finished() ? 0 : 1;
    return nRunning;
}

bool CZTHBXServer::CMapDebugger::JoinTestRuns(int nTimeoutMs)
{
    // A worker may be waiting for this thread to handle its message.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (RunningTestRuns() > 0 && std::chrono::steady_clock::now() < deadline) {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    std::lock_guard<std::mutex> lock(m_runsMutex);
    bool bAllJoined = true;
    for (auto& pRun : m_runs) {
        if (pRun->Finished()) {
            pRun->JoinThreads();
        } else {
            // Still blocked in the server past the bound: it owns its data
            // and is left to end on its own.
            pRun->DetachThreads();
            bAllJoined = false;
        }
    }
    m_runs.clear();
    return bAllJoined;
}

bool CZTHBXServer::CMapDebugger::Go(const CString& strContextId)
{
    return CallMap([strContextId](CTarnMap& map) { return map.DebugGo(strContextId); });
}

bool CZTHBXServer::CMapDebugger::StepOver(const CString& strContextId)
{
    return CallMap([strContextId](CTarnMap& map) { return map.DebugStepOver(strContextId); });
}

bool CZTHBXServer::CMapDebugger::SetBreakpoint(int nId)
{
    return CallMap([nId](CTarnMap& map) { return map.SetBreakpoint(nId); });
}

bool CZTHBXServer::CMapDebugger::ClearBreakpoint(int nId)
{
    return CallMap([nId](CTarnMap& map) { return map.ClearBreakpoint(nId); });
}

bool CZTHBXServer::CMapDebugger::GetVariable(const CString& strContextId, const CString& strVariable, CString& strValue)
{
    auto pValue = std::make_shared<CString>();
    if (!CallMap([strContextId, strVariable, pValue](CTarnMap& map) {
            return map.DebugGetVariable(strContextId, strVariable, *pValue);
        }))
        return false;
    strValue = *pValue;
    return true;
}

// ---- the facade ----

void CZTHBXServer::CDebuggerDeleter::operator()(CMapDebugger* pDebugger) const
{
    delete pDebugger;
}

CZTHBXServer::CMapDebugger& CZTHBXServer::GetDebugger()
{
    if (m_pDebugger == nullptr)
        m_pDebugger.reset(new CMapDebugger(*this));
    return *m_pDebugger;
}

void CZTHBXServer::ShutdownDebugger()
{
    m_pDebugger.reset();
}

bool CZTHBXServer::StartDebugSession(const CString& strMap, CWnd* pResultWnd, const CUIntArray* pBreakpoints)
{
    if (!ServerGuard())
        return false;
    CMapDebugger& debugger = GetDebugger();
    if (debugger.IsAttached())
        debugger.EndSession();
    debugger.SetMap(strMap);
    if (!debugger.DebugAttach(pResultWnd))
        return false;
    for (INT_PTR i = 0; pBreakpoints != nullptr && i < pBreakpoints->GetSize(); ++i)
        debugger.SetBreakpoint(static_cast<int>(pBreakpoints->GetAt(i)));
    return true;
}

bool CZTHBXServer::RunTestOnServer(const CString& strMap, const CStringArray& inputs, const CString& strGenericBO,
                                   const CString& strCallingContext, CWnd* pResultWnd, const CUIntArray* pBreakpoints)
{
    if (!StartDebugSession(strMap, pResultWnd, pBreakpoints))
        return false;
    return GetDebugger().StartTestRun(inputs, strGenericBO, strCallingContext, pResultWnd);
}

bool CZTHBXServer::EndDebugSession(const CString& strMap)
{
    if (!IsServerConnected() || m_pDebugger == nullptr || !m_pDebugger->IsAttached() || !IsMapCompiledInServer(strMap))
        return true;
    if (!ServerGuard())
        return false;
    if (m_pDebugger->GetMapName() != strMap)
        m_pDebugger->SetMap(strMap);
    return m_pDebugger->EndSession();
}

bool CZTHBXServer::IsDebugSessionActive(const CString& /*strMap*/)
{
    return IsServerConnected() && m_pDebugger != nullptr && m_pDebugger->IsAttached();
}

bool CZTHBXServer::DebugGo(const CString& /*strMap*/, const CString& strContextId)
{
    return ServerGuard() && GetDebugger().Go(strContextId);
}

bool CZTHBXServer::DebugStepOver(const CString& /*strMap*/, const CString& strContextId)
{
    return ServerGuard() && GetDebugger().StepOver(strContextId);
}

bool CZTHBXServer::SetBreakpoint(const CString& /*strMap*/, int nId)
{
    return ServerGuard() && GetDebugger().SetBreakpoint(nId);
}

bool CZTHBXServer::ClearBreakpoint(const CString& /*strMap*/, int nId)
{
    return ServerGuard() && GetDebugger().ClearBreakpoint(nId);
}

bool CZTHBXServer::GetDebugVariable(const CString& /*strMap*/, const CString& strContextId, const CString& strVariable,
                                    CString& strValue)
{
    return ServerGuard() && GetDebugger().GetVariable(strContextId, strVariable, strValue);
}

} // namespace mapwright
