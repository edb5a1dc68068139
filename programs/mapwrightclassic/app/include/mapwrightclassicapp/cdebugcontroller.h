// CDebugController: the main frame's side of the map debugger over the
// document's map: attach, detach, go, step over and the breakpoints of
// destination attributes (CMapDebugSession). The servant's notices arrive
// as WM_MWC_DEBUGEVENT and are queued; the frame's 100 ms timer shows them
// one at a time, a halt waiting for Go or Step Over. The check whether the
// map is compiled, and with it every debugger call, runs off the window's
// thread (the session's own calls, CServerWait for the check); the window
// serves its events meanwhile.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicdebug/cmapdebugsession.h>
#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/testbusobj.h>

#include <memory>

namespace srvlink2 {
class CRZRTEDebugContextInfo;
}

namespace mapwrightclassic {

class CMainFrame;
class CMapwrightclassicDoc;
class CNativeMapModel;
class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CDebugController : public DebugSessionEvents {
public:
    // The frame's timer that drains the notices.
    static constexpr UINT_PTR kDebugTimer = 1;
    static constexpr UINT kDebugTimerMs = 100;

    explicit CDebugController(CMainFrame& frame);
    ~CDebugController() override;
    CDebugController(const CDebugController&) = delete;
    CDebugController& operator=(const CDebugController&) = delete;

    // The commands; each does nothing without a map of the server. Attach
    // asks first (346) when the map is not compiled.
    bool Attach(CMapwrightclassicDoc& doc);
    void Detach();
    void Go();
    void StepOver();
    // Sets or clears the breakpoint of a destination or temporary attribute
    // of the model (a source's has none); before an attach only the mark.
    void ToggleBreakpoint(CNativeMapModel& model, CObjMapBODefAttr& attr);
    // The breakpoint list's "remove all": every mark and every breakpoint of
    // the map on the server.
    void ClearAllBreakpoints(CNativeMapModel& model);

    // The test run: the source slots' test objects (made when missing) and
    // the test-run dialog's input, run on the worker's thread; false when
    // it did not start (a run going, no test object, the dialog cancelled).
    bool StartTestRun(CMapwrightclassicDoc& doc);
    // WM_MWC_TESTRUNDONE: the worker joined, the marks back.
    void OnTestRunDone();
    const CTestRunWorker& Worker() const { return m_worker; }
    CTestObjects& TestObjects() { return m_objects; }

    // The frame's messages.
    void OnDebugEvent(srvlink2::CRZRTEDebugContextInfo* pContext);
    void OnTimer();
    void OnRefreshInputs();

    // The session of the map shown, or null while none is attached.
    CMapDebugSession* Session() const { return m_pSession.get(); }
    bool IsAttached() const { return m_pSession != nullptr && m_pSession->IsAttached(); }
    // The map shown is another than the one attached (opened since): the
    // session is ended first.
    void Forget(const CNativeMapModel& model);

    // DebugSessionEvents.
    void UpdateViews(int nHint) override;
    void ShowRow(CObjMapBODefAttr& attr) override;
    void RequestRefreshInputs() override;
    // The instance editors of the view mode show the instances read anew.
    void VariablesChanged() override;
    void StartDebugTimer() override;
    void StopDebugTimer() override;

private:
    // The session of that model, made anew when the model is another.
    CMapDebugSession& SessionOf(CNativeMapModel& model);

    CMainFrame& m_frame;
    const CNativeMapModel* m_pModel = nullptr;
    std::unique_ptr<CMapDebugSession> m_pSession;
    CTestRunWorker m_worker;
    CTestObjects m_objects;
    bool m_bTimer = false;
    bool m_bGoing = false; // the frame is being destroyed
};

} // namespace mapwrightclassic
