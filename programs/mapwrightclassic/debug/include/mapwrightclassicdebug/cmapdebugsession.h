// The document's side of the map debugger: the debug session with its
// call-back servant, the notices queued from the ORB's thread and shown one
// at a time on the main frame's timer, the breakpoints of destination
// attributes and the variables read at a halt. No window is touched: what
// the frame must do is asked of DebugSessionEvents.
#pragma once

#include <mapwrightclassicdebug/mapwrightclassicdebug_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <IdlStubsFwd.hh>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <thread>

class BusinessObject;

// The notice record and the servant's holder are the current library's,
// shared with the earlier one.
namespace srvlink2 {
class CRZRTEDebugContextInfo;
template <class Servant> class CallbackService;
} // namespace srvlink2
namespace srvlink {
class CRZOrrisantMap;
class CRZRTEDebuggerCallback;
} // namespace srvlink

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODef;
class CObjMapBODefAttr;

// What the session asks of the frame and the views (all on the window's
// thread).
class MAPWRIGHTCLASSICDEBUG_EXPORT DebugSessionEvents {
public:
    virtual ~DebugSessionEvents() = default;
    virtual void UpdateViews(int /*nHint*/) {}
    virtual void ShowRow(CObjMapBODefAttr& /*attr*/) {}
    // Post WM_MWC_REFRESHINPUTS to the main frame.
    virtual void RequestRefreshInputs() {}
    // The variables read at a halt were replaced or dropped: what showed
    // the old ones shows them anew (they are freed).
    virtual void VariablesChanged() {}
    virtual void StartDebugTimer() {}
    virtual void StopDebugTimer() {}
};

class MAPWRIGHTCLASSICDEBUG_EXPORT CMapDebugSession {
public:
    enum DebugState { NoSession = 0, Running = 1, Halted = 2 };

    CMapDebugSession(CNativeMapModel& model, DebugSessionEvents& events);
    // Ends an open session as Detach does (the servant stopped first).
    ~CMapDebugSession();
    CMapDebugSession(const CMapDebugSession&) = delete;
    CMapDebugSession& operator=(const CMapDebugSession&) = delete;

    // Starts the debug session on a worker thread (the servant brought into
    // service, its notices posted to hFrame) and waits for that start, at
    // most nWaitMs, before it attaches under the server's name, off the
    // window's thread through the bounded reference (one box within seconds
    // when the server does not answer). False, with everything torn down
    // again, when the start did not come in time or the attach failed.
    bool Attach(srvlink::CRZOrrisantMap& map, const CString& serverName, HWND hFrame, int nWaitMs = 2000);
    // Clears the marks and the server's breakpoints, detaches, then stops
    // the servant before freeing the records it writes to. The server's
    // calls, as those of go, step over and the breakpoints, run off the
    // window's thread with a time-out of seconds (one box when the server
    // does not answer) while the window serves its events; their thread
    // uses nothing of the map or the session, so the map may close while a
    // wait the person cancelled still runs.
    void Detach();
    // Let the halted run go on (the current context's first text, empty
    // when none); the state is running until the next notice is shown.
    void Go();
    void StepOver();

    // A notice of the servant (WM_MWC_DEBUGEVENT): queued, the timer
    // started. Taken over; dropped when no session is open.
    void QueueContext(srvlink2::CRZRTEDebugContextInfo* pContext);
    // One step of the frame's timer: while running, the first queued notice
    // is shown as the halt; the timer stops when the queue is empty.
    void TimerStep();
    // WM_MWC_REFRESHINPUTS: the variables of every source and destination
    // slot at the current halt, read off the window's thread (bounded) once
    // attached.
    void RefreshVariables();
    // The variable read for a slot at the last refresh (watch mode 1).
    BusinessObject* Variable(const CObjMapBODef& def) const;

    // Sets or clears the attribute's breakpoint; one the server did not
    // take stays unmarked.
    void ToggleBreakpoint(CObjMapBODefAttr& attr);
    // The end of a test run: the marks back, the highlight forgotten.
    void EndTestRun();

    int State() const { return m_nState; }
    bool IsAttached() const { return m_pService != nullptr; }
    size_t QueuedCount() const { return m_queue.size(); }
    const srvlink2::CRZRTEDebugContextInfo* CurrentContext() const { return m_pCurrent.get(); }
    CObjMapBODefAttr* Highlighted() const { return m_pHighlighted; }

private:
    void ShowHalt();
    void Continue(bool bStep);
    void ForAllNonSourceAttrs(void (*fn)(CObjMapBODefAttr&));
    bool HasBoundedEntity() const;
    // Runs call on the bounded reference on a thread of its own while the
    // window serves its events (see the .cpp); true when it ended and the
    // server answered.
    bool CallAside(std::function<void(IdlStubs::IRunTimeEntity_ptr)> call);
    void TearDown();

    struct BoundedEntity;

    CNativeMapModel& m_model;
    DebugSessionEvents& m_events;
    srvlink::CRZOrrisantMap* m_pMap = nullptr;
    std::unique_ptr<srvlink2::CRZRTEDebugContextInfo> m_pBlockContext; // the servant's working record
    std::unique_ptr<srvlink2::CallbackService<srvlink::CRZRTEDebuggerCallback>> m_pService;
    std::unique_ptr<BoundedEntity> m_pBounded;
    std::thread m_startThread;
    std::unique_ptr<srvlink2::CRZRTEDebugContextInfo> m_pCurrent;
    std::deque<std::unique_ptr<srvlink2::CRZRTEDebugContextInfo>> m_queue;
    int m_nState = NoSession;
    CObjMapBODefAttr* m_pHighlighted = nullptr;
    LONG m_nHighlightedState = 0;
    std::map<const CObjMapBODef*, std::unique_ptr<BusinessObject>> m_variables;
};

} // namespace mapwrightclassic
