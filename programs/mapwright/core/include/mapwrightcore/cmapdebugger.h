// CZTHBXServer::CMapDebugger: the debug session of one map kept natively
// in the integration server. It attaches srvlink2's debugger callback
// servant to the map's session through Tarnlink (an attach worker holds
// the session open), starts test runs on workers of their own, and passes
// Go, Step Over, breakpoints and variable reads on. Breakpoint notices
// reach the result window only while the session is attached; test-run
// results arrive there as UWM_TEST_RUN_FINISHED. The workers touch no
// window: a run's outcome (the boxes its calls would show, the end of the
// session of a failed run, the result window's message) is handled on the
// window thread while the worker waits. Teardown ends the
// session, joins the attach worker and only then releases the servant;
// the destructor also joins the test-run workers.
#pragma once

#include <mapwrightcore/czthbxserver.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CWnd;

namespace tarnlink {
class CTarnMap;
} // namespace tarnlink

namespace mapwright {

class MAPWRIGHTCORE_EXPORT CZTHBXServer::CMapDebugger {
public:
    enum : int { STATE_MAP_CHOSEN = 0, STATE_ATTACHED = 1, STATE_NO_SESSION = 3 };

    explicit CMapDebugger(CZTHBXServer& server);
    virtual ~CMapDebugger();
    CMapDebugger(const CMapDebugger&) = delete;
    CMapDebugger& operator=(const CMapDebugger&) = delete;

    void SetMap(const CString& strMap);
    // Starts the attach worker and waits for its signal (bounded by
    // s_nAttachTimeoutMs), then attaches; a failure tears the session down.
    bool DebugAttach(CWnd* pResultWnd);
    bool IsAttached() const { return m_nState == STATE_ATTACHED; }
    int GetState() const { return m_nState; }
    const CString& GetMapName() const { return m_strMapName; }
    bool Detach();
    void Teardown();
    bool EndSession();
    bool StartTestRun(const CStringArray& inputs, const CString& strGenericBO, const CString& strCallingContext,
                      CWnd* pResultWnd);
    bool Go(const CString& strContextId);
    bool StepOver(const CString& strContextId);
    bool SetBreakpoint(int nId);
    bool ClearBreakpoint(int nId);
    bool GetVariable(const CString& strContextId, const CString& strVariable, CString& strValue);
    // Waits (dispatching the thread's window messages) for the test-run
    // workers, bounded; true when none is left running.
    bool JoinTestRuns(int nTimeoutMs);
    // Test-run workers still running.
    int RunningTestRuns();

    // How long an attach waits for the attach worker's signal.
    static inline int s_nAttachTimeoutMs = 10000;

    struct DebugSessionBlock;
    struct TestRun;

    // A failed test run leaves no session attached: ends the session the
    // run was started in, when it is still the debugger's (window thread).
    void EndSessionOfFailedRun(const DebugSessionBlock* pSession);

private:
    // A call to the map's server object, made as the facade makes its
    // server calls (aside from the window thread); false when the map is
    // unknown, the call failed or it was given up.
    bool CallMap(std::function<bool(tarnlink::CTarnMap&)> call);

    CZTHBXServer& m_server;
    CString m_strMapName;
    int m_nState = STATE_NO_SESSION;
    std::unique_ptr<DebugSessionBlock> m_pBlock;
    std::mutex m_runsMutex;
    std::vector<std::shared_ptr<TestRun>> m_runs;
    // This debugger while it lives (null from its destructor on), for the
    // outcome of a run that ends late; read and written on the window thread.
    std::shared_ptr<CMapDebugger*> m_pAlive;
};

} // namespace mapwright
