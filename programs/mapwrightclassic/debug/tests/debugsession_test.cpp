// The map debugger and a test run against the simulated server: attach
// waits for the session's start; two breakpoints, the first halt shown and
// the second notice queued until Go; the variables of source and
// destination at the halt; attach, the variables and the calls of go, step
// and the breakpoints told within seconds when the server is silent; the
// run's results stored before the window is told; detach clearing marks,
// queue and servant; a failed run and a refused attach.
#include "../../model/tests/modelfixture.h"
#include "simharness.h"

#include <mapwrightclassicdebug/cmapdebugsession.h>
#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/debugmessages.h>
#include <mapwrightclassicdebug/testbusobj.h>
#include <mapwrightclassicdebug/watchcontent.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzrtedebugcontextinfo.h>
#include <srvlink/crzserver.h>
#include <srvlink/windowreporter.h>

#include <adapterkit/businessobject.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <testsupport/pump.h>

#include <IdlStubs.hh>

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;
using simharness::control;
using testsupport::PumpUntil;

namespace {

constexpr const char* kUser = "classic";
constexpr const char* kPassword = "classic-pw";
constexpr LONG kIdNode = 11;
constexpr LONG kNameNode = 12;

// The frame's part: notices to the session, the test run's messages
// recorded with what the worker had stored when each arrived.
class CFrameWnd : public CWnd {
public:
    CMapDebugSession* m_pSession = nullptr;
    CTestRunWorker* m_pWorker = nullptr;
    std::vector<UINT> m_outputs;
    int m_nDone = 0;
    size_t m_nResultsAtDone = 0;

protected:
    afx_msg LRESULT OnDebugEvent(WPARAM, LPARAM lParam)
    {
        m_pSession->QueueContext(reinterpret_cast<srvlink::CRZRTEDebugContextInfo*>(lParam));
        return 0;
    }
    afx_msg LRESULT OnOutput(WPARAM wParam, LPARAM)
    {
        m_outputs.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    afx_msg LRESULT OnDone(WPARAM, LPARAM)
    {
        ++m_nDone;
        m_nResultsAtDone = m_pWorker->Results().size();
        m_pWorker->Finish();
        if (m_pSession != nullptr)
            m_pSession->EndTestRun();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_MWC_DEBUGEVENT, OnDebugEvent)
    ON_MESSAGE(WM_MWC_OUTPUTSTRING, OnOutput)
    ON_MESSAGE(WM_MWC_TESTRUNDONE, OnDone)
END_MESSAGE_MAP()

struct Events : DebugSessionEvents {
    bool timer = false;
    int refreshes = 0;
    int updates = 0;
    void UpdateViews(int) override { ++updates; }
    void RequestRefreshInputs() override { ++refreshes; }
    void StartDebugTimer() override { timer = true; }
    void StopDebugTimer() override { timer = false; }
};

int Calls(const char* op)
{
    return simharness::callCount(op);
}

bool Answered(const char* op)
{
    return simharness::answeredCount(op) > 0;
}

// The window side's reporter, but the person cancels every wait for a call
// that lasts more than a moment.
class CancellingReporter : public srvlink::CWindowReporter {
public:
    srvlink::CallWait WaitForCall(const std::function<bool(unsigned long)>& ended, unsigned long, const char* pszPeer,
                                  const char* pszCaption, const char* pszText) override
    {
        const srvlink::CallWait end = CWindowReporter::WaitForCall(ended, 300, pszPeer, pszCaption, pszText);
        return end == srvlink::CallWait::TimedOut ? srvlink::CallWait::Cancelled : end;
    }
};

// Puts a reporter in place for one scope.
class ReporterInPlace {
public:
    explicit ReporterInPlace(srvlink::Reporter& reporter) : m_pPrevious(srvlink::SetReporter(&reporter)) {}
    ~ReporterInPlace() { srvlink::SetReporter(m_pPrevious); }
    ReporterInPlace(const ReporterInPlace&) = delete;
    ReporterInPlace& operator=(const ReporterInPlace&) = delete;

private:
    srvlink::Reporter* m_pPrevious;
};

class DebugSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        ASSERT_NE(m_dm, nullptr);
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
        StoreMap("ClassicDebug");
        DocumentResult opened = m_doc.OpenFromServer(*m_dm, "ClassicDebug");
        ASSERT_TRUE(opened.ok) << opened.text.GetString();
        ASSERT_NE(m_doc.NativeMap(), nullptr);
        ASSERT_EQ(m_doc.Model().m_windows.size(), 2u);
        m_in = m_doc.Model().m_windows[0]->m_pDef;
        m_out = m_doc.Model().m_windows[1]->m_pDef;
        ASSERT_EQ(m_out->GetAttrCount(), 2);
        ASSERT_EQ(m_out->GetAttr(0)->m_nNumber, kIdNode);
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        m_wnd.m_pSession = &m_session;
        m_wnd.m_pWorker = &m_worker;
    }
    void TearDown() override
    {
        m_session.Detach();
        // A run still going ends (the detach lets it on) before its server goes.
        PumpUntil([&] { return !m_worker.IsRunning(); }, 30000);
        m_worker.Finish();
        m_wnd.DestroyWindow();
        m_dm->Disconnect(false);
    }

    // In { Id; Name } copied to Out { Id (node 11); Name (node 12) }.
    void StoreMap(const char* name)
    {
        CNativeMapModel map;
        map.m_strName = name;
        CObjMapBODef* in = map.AddWindow("ClassicIn", SlotSource, 0, 0, nullptr)->m_pDef;
        CObjMapBODef* out = map.AddWindow("ClassicOut", SlotDestination, 300, 0, nullptr)->m_pDef;
        CObjMapBODefAttr* inId = AddSimple(*in, "Id");
        CObjMapBODefAttr* inName = AddSimple(*in, "Name");
        CObjMapBODefAttr* outId = AddSimple(*out, "Id");
        CObjMapBODefAttr* outName = AddSimple(*out, "Name");
        outId->m_nNumber = kIdNode;
        outName->m_nNumber = kNameNode;
        map.AddLink(inId, outId);
        map.AddLink(inName, outName);
        const std::vector<BYTE> data = map.ToBytes();
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposNativeMapDefinition_var def =
            session->IcreateEmptyNativeMapDefinition(name, CNativeMapDocument::kMapVersion);
        def->IsetStructureVersion("1.0.0");
        IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod((std::string(name) + "_map").c_str());
        IdlStubs::IByteArray bytes;
        bytes.length(static_cast<CORBA::ULong>(data.size()));
        for (CORBA::ULong i = 0; i < bytes.length(); ++i)
            bytes[i] = data[i];
        model->IsetClientData(-1, bytes);
        // Running on the engine, as a compiled map is.
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(name);
        id.version = CORBA::string_dup(CNativeMapDocument::kMapVersion);
        def->IloadMap(id);
    }

    bool Attach() { return m_session.Attach(*m_doc.NativeMap(), kServerName(), m_wnd.GetSafeHwnd()); }
    static CString kServerName() { return simharness::servers().serverName().c_str(); }

    srvlink::CDataManager* m_dm = nullptr;
    CMessageBoxScript m_boxes;
    CNativeMapDocument m_doc;
    CObjMapBODef* m_in = nullptr;
    CObjMapBODef* m_out = nullptr;
    Events m_events;
    CMapDebugSession m_session{m_doc.Model(), m_events};
    CTestRunWorker m_worker;
    CTestObjects m_objects;
    CFrameWnd m_wnd;
};

} // namespace

TEST_F(DebugSessionTest, TwoBreakpointsHaltInTurnAndDetachClearsAll)
{
    ASSERT_TRUE(Attach());
    EXPECT_EQ(m_session.State(), CMapDebugSession::Running);
    EXPECT_EQ(Calls("IdebugAttach"), 1);
    CObjMapBODefAttr* outId = m_out->GetAttr(0);
    CObjMapBODefAttr* outName = m_out->GetAttr(1);
    m_session.ToggleBreakpoint(*outId);
    m_session.ToggleBreakpoint(*outName);
    EXPECT_EQ(Calls("IdebugSetBreakpoint"), 2);

    // What the map holds at a stop, for both slots.
    m_in->AddVerb("Create", "");
    m_out->AddVerb("Create", "");
    BusinessObject* pIn = m_objects.Get(*m_in, true);
    BusinessObject* pOut = m_objects.Get(*m_out, true);
    ASSERT_NE(pIn, nullptr);
    ASSERT_NE(pOut, nullptr);
    m_doc.NativeMap()->SetVariable("*", m_in->GetVarName(), pIn);
    m_doc.NativeMap()->SetVariable("*", m_out->GetVarName(), pOut);
    CStringArray results;
    const CString outForm = StringFormOf(*pOut);
    IdlStubs::WStringArray scripted;
    scripted.length(1);
    scripted[0] = idlorb::dupWideUtf8(outForm.GetString());
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(scripted), SimControl::AnySeq());

    CStringArray inputs;
    inputs.Add(StringFormOf(*pIn));
    ASSERT_TRUE(m_worker.Start(*m_doc.NativeMap(), inputs, "", "ctx", m_wnd.GetSafeHwnd()));
    EXPECT_FALSE(m_worker.Start(*m_doc.NativeMap(), inputs, "", "ctx", m_wnd.GetSafeHwnd())) << "one run at a time";

    // The first stop: queued from the ORB's thread, shown on a timer step.
    ASSERT_TRUE(PumpUntil([&] { return m_session.QueuedCount() == 1; }));
    EXPECT_TRUE(m_events.timer);
    m_session.TimerStep();
    EXPECT_EQ(m_session.State(), CMapDebugSession::Halted);
    EXPECT_EQ(m_session.Highlighted(), outId);
    EXPECT_EQ(outId->m_nBreakpoint, 2);
    EXPECT_EQ(outName->m_nBreakpoint, 1);
    EXPECT_EQ(m_events.refreshes, 1);
    m_session.RefreshVariables();
    ASSERT_NE(m_session.Variable(*m_in), nullptr);
    ASSERT_NE(m_session.Variable(*m_out), nullptr);
    EXPECT_EQ(StringFormOf(*m_session.Variable(*m_out)), outForm);
    // Watch mode 1: the slots under "Source" and "Destination" with what they hold.
    const std::vector<WatchRoot> watched =
        WatchMapObjects(m_doc.Model(), [&](const CObjMapBODef& def) { return m_session.Variable(def); });
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(watched[0].caption, "Source");
    ASSERT_EQ(watched[0].entries.size(), 1u);
    EXPECT_EQ(watched[0].entries[0].name, "ObjClassicIn");
    EXPECT_EQ(watched[0].entries[0].pObject, m_session.Variable(*m_in));
    EXPECT_EQ(watched[1].caption, "Destination");
    ASSERT_EQ(watched[1].entries.size(), 1u);
    EXPECT_EQ(watched[1].entries[0].type, "ClassicOut");
    EXPECT_NE(watched[1].entries[0].pObject, nullptr);

    // A notice that arrives while the halt is shown waits for Go.
    auto* pExtra = new srvlink::CRZRTEDebugContextInfo;
    pExtra->m_strExecContext = "elsewhere";
    pExtra->m_lStep = 999;
    m_session.QueueContext(pExtra);
    m_session.TimerStep();
    EXPECT_EQ(m_session.State(), CMapDebugSession::Halted);
    EXPECT_EQ(m_session.QueuedCount(), 1u);
    const std::string firstContext = m_session.CurrentContext()->m_strExecContext.GetString();
    m_session.Go();
    EXPECT_EQ(m_session.State(), CMapDebugSession::Running);
    EXPECT_EQ(m_session.CurrentContext(), nullptr);
    CORBA::Any sentGo = simharness::lastArgument("IdebugGo", 0);
    const char* pGo = nullptr;
    ASSERT_TRUE(sentGo >>= pGo);
    EXPECT_EQ(std::string(pGo), firstContext);
    // The waiting notice names no attribute: halted, nothing highlighted.
    m_session.TimerStep();
    EXPECT_EQ(m_session.State(), CMapDebugSession::Halted);
    EXPECT_EQ(m_session.Highlighted(), nullptr);
    EXPECT_EQ(outId->m_nBreakpoint, 1);
    m_session.Go(); // "elsewhere": no run waits there

    // The second breakpoint of the run.
    ASSERT_TRUE(PumpUntil([&] { return m_session.QueuedCount() == 1; }));
    m_session.TimerStep();
    ASSERT_NE(m_session.CurrentContext(), nullptr);
    EXPECT_EQ(m_session.CurrentContext()->m_lStep, kNameNode);
    EXPECT_EQ(m_session.Highlighted(), outName);
    m_session.StepOver();

    // The run ends: results stored before the window heard of it.
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_nDone == 1; }));
    EXPECT_EQ(m_wnd.m_outputs, std::vector<UINT>{kIdsTestRunResults});
    EXPECT_EQ(m_wnd.m_nResultsAtDone, 1u);
    ASSERT_EQ(m_worker.Results().size(), 1u);
    EXPECT_EQ(m_worker.Results()[0], outForm);
    EXPECT_EQ(m_worker.Verb(), "Create");
    EXPECT_FALSE(m_worker.IsRunning());
    EXPECT_EQ(Calls("IrunSpecificMap"), 1);
    EXPECT_EQ(outName->m_nBreakpoint, 1); // the marks are back after the run
    // Watch mode 2: the returned objects.
    const std::vector<WatchRoot> returned = WatchReturnedObjects(m_worker.Results());
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].caption, "ClassicOut");
    EXPECT_EQ(StringFormOf(*returned[0].entries[0].pObject), outForm);
    // The stops reached the servant as call backs, in the journal.
    EXPECT_EQ(simharness::answeredCount("IbreakpointEvent"), 2);

    m_session.Detach();
    EXPECT_EQ(m_session.State(), CMapDebugSession::NoSession);
    EXPECT_FALSE(m_session.IsAttached());
    EXPECT_EQ(m_session.QueuedCount(), 0u);
    EXPECT_EQ(outId->m_nBreakpoint, 0);
    EXPECT_EQ(outName->m_nBreakpoint, 0);
    EXPECT_EQ(Calls("IdebugClearAllBreakpoints"), 1);
    EXPECT_EQ(Calls("IdebugDetach"), 1);
    // A notice still on its way after the detach is dropped.
    m_session.QueueContext(new srvlink::CRZRTEDebugContextInfo);
    EXPECT_EQ(m_session.QueuedCount(), 0u);
}

TEST_F(DebugSessionTest, DetachWhileHaltedLetsTheRunGoOn)
{
    ASSERT_TRUE(Attach());
    m_session.ToggleBreakpoint(*m_out->GetAttr(0));
    m_session.ToggleBreakpoint(*m_out->GetAttr(1)); // not reached: the detach ends the stops
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(IdlStubs::WStringArray()), SimControl::AnySeq());
    CStringArray inputs;
    inputs.Add(StringFormOf(*m_objects.Get(*m_in, true)));
    ASSERT_TRUE(m_worker.Start(*m_doc.NativeMap(), inputs, "", "ctx", m_wnd.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntil([&] { return m_session.QueuedCount() == 1; }));
    m_session.TimerStep();
    ASSERT_EQ(m_session.State(), CMapDebugSession::Halted);
    QElapsedTimer timer;
    timer.start();
    m_session.Detach();
    EXPECT_EQ(m_session.State(), CMapDebugSession::NoSession);
    EXPECT_EQ(m_out->GetAttr(0)->m_nBreakpoint, 0);
    // The stopped run is let go by the detach and ends without results.
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_nDone == 1; }, 5000));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(m_wnd.m_outputs, std::vector<UINT>{kIdsTestRunNoResults});
    EXPECT_TRUE(m_worker.Results().empty());
}

TEST_F(DebugSessionTest, AFailedRunIsToldAndEndsTheRun)
{
    control()->setFault("IrunSpecificMap", 0, simharness::faultOf("IQvServerError"));
    CStringArray inputs;
    inputs.Add(StringFormOf(*m_objects.Get(*m_in, true)));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(m_worker.Start(*m_doc.NativeMap(), inputs, "", "", m_wnd.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_nDone == 1; }, 5000));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(m_wnd.m_outputs, std::vector<UINT>{kIdsTestRunNoResults});
    EXPECT_TRUE(m_worker.Results().empty());
    EXPECT_FALSE(m_worker.IsRunning());
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u) << "one failure, one box";
}

TEST_F(DebugSessionTest, ARefusedAttachTearsTheSessionDown)
{
    control()->setFault("IdebugAttach", 1, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(Attach());
    EXPECT_EQ(m_session.State(), CMapDebugSession::NoSession);
    EXPECT_FALSE(m_session.IsAttached());
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u) << "one failure, one box";
    // A later attach starts afresh.
    EXPECT_TRUE(Attach());
    EXPECT_TRUE(m_session.IsAttached());
}

// The attach runs aside: a server that does not answer it is told in one
// box within seconds while the window serves its events, and nothing stays
// attached.
TEST_F(DebugSessionTest, ASilentServerAtAttachIsToldWithinSeconds)
{
    control()->setDelay("IdebugAttach", 5000);
    bool bServed = false;
    QTimer::singleShot(300, [&] { bServed = true; });
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(Attach());
    EXPECT_LT(timer.elapsed(), 4500);
    EXPECT_TRUE(bServed) << "the window served its events during the wait";
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u) << "one failure, one box";
    EXPECT_FALSE(m_session.IsAttached());
    EXPECT_EQ(m_session.State(), CMapDebugSession::NoSession);
    control()->setDelay("IdebugAttach", 0);
    ASSERT_TRUE(PumpUntil([&] { return Answered("IdebugAttach"); }, 8000));
}

// The server's process stopped (SIGSTOP), not only one operation held: the
// debugger's calls are told in one box within seconds all the same, while
// the window serves its events (no probe of the server keeps the person
// waiting after the call's time-out).
TEST_F(DebugSessionTest, AStoppedServerIsToldWithinSeconds)
{
    struct Case {
        const char* name;
        std::function<void(CObjMapBODefAttr&)> act;
    };
    const std::vector<Case> cases = {
        {"set breakpoint", [&](CObjMapBODefAttr& attr) { m_session.ToggleBreakpoint(attr); }},
        {"detach", [&](CObjMapBODefAttr&) { m_session.Detach(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Attach());
        CObjMapBODefAttr& attr = *m_out->GetAttr(0);
        const size_t boxes = m_boxes.GetBoxes().size();
        simharness::servers().pauseServer();
        bool bServed = false;
        QTimer::singleShot(300, [&] { bServed = true; });
        QElapsedTimer timer;
        timer.start();
        c.act(attr);
        const qint64 took = timer.elapsed();
        simharness::servers().resumeServer();
        EXPECT_LT(took, 4500);
        EXPECT_TRUE(bServed) << "the window served its events during the wait";
        ASSERT_EQ(m_boxes.GetBoxes().size(), boxes + 1) << "one failure, one box";
        EXPECT_NE(m_boxes.GetBoxes().back().text.Find("has not answered"), -1);
        m_session.Detach();
    }
}

// The server's process stopped before the attach: its first call, the
// engine's run-time entity, is told in one box within seconds while the
// window serves its events, and nothing stays attached.
TEST_F(DebugSessionTest, AStoppedServerAtTheAttachsFirstCallIsToldWithinSeconds)
{
    simharness::servers().pauseServer();
    bool bServed = false;
    QTimer::singleShot(300, [&] { bServed = true; });
    QElapsedTimer timer;
    timer.start();
    const bool bAttached = Attach();
    const qint64 took = timer.elapsed();
    simharness::servers().resumeServer();
    EXPECT_FALSE(bAttached);
    EXPECT_LT(took, 4500);
    EXPECT_TRUE(bServed) << "the window served its events during the wait";
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u) << "one failure, one box";
    EXPECT_NE(m_boxes.GetBoxes().back().text.Find("has not answered"), -1);
    EXPECT_EQ(m_session.State(), CMapDebugSession::NoSession);
    EXPECT_EQ(Calls("IdebugAttach"), 0);
    // Answering again, the attach goes through.
    EXPECT_TRUE(Attach());
}

// An attach the person cancelled while the server held it, then the map
// closed and the server logged off while its call still runs: the call,
// refused in the end, tells nobody and touches neither.
TEST_F(DebugSessionTest, ALogOffWhileACancelledAttachStillRunsTellsNothing)
{
    auto doc = std::make_unique<CNativeMapDocument>();
    ASSERT_TRUE(doc->OpenFromServer(*m_dm, "ClassicDebug").ok);
    Events events;
    auto session = std::make_unique<CMapDebugSession>(doc->Model(), events);
    control()->setDelay("IgetRunTimeEntity", 1500);
    control()->setFault("IdebugAttach", 1, simharness::faultOf("IQvServerError"));
    {
        CancellingReporter cancelling;
        ReporterInPlace inPlace(cancelling);
        EXPECT_FALSE(session->Attach(*doc->NativeMap(), kServerName(), m_wnd.GetSafeHwnd()));
    }
    EXPECT_EQ(Calls("IdebugAttach"), 0) << "cancelled while the first call was held";
    session.reset();
    doc.reset();
    m_dm->Disconnect(false);
    m_dm = nullptr;
    ASSERT_TRUE(PumpUntil([] { return Answered("IdebugAttach"); }, 8000));
    PumpUntil([] { return false; }, 300);
    control()->setDelay("IgetRunTimeEntity", 0);
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << "a wait given up tells nobody";
    // Logged on again for the fixture's end.
    m_dm = srvlink::CDataManager::InitInstance();
    ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
}

TEST_F(DebugSessionTest, AServerThatStopsAnsweringAGoIsToldWithinSeconds)
{
    ASSERT_TRUE(Attach());
    auto* pHalt = new srvlink::CRZRTEDebugContextInfo;
    pHalt->m_strExecContext = "run-silent";
    pHalt->m_lStep = kIdNode;
    m_session.QueueContext(pHalt);
    m_session.TimerStep();
    ASSERT_EQ(m_session.State(), CMapDebugSession::Halted);
    control()->setDelay("IdebugGo", 8000);
    QElapsedTimer timer;
    timer.start();
    m_session.Go();
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u) << "one failure, one box";
    EXPECT_EQ(m_session.State(), CMapDebugSession::Running);
    EXPECT_EQ(m_session.CurrentContext(), nullptr);
    control()->setDelay("IdebugGo", 0);
}

TEST_F(DebugSessionTest, EditorFilesGoThroughTheServersFormatter)
{
    srvlink::CRZServer& server = *m_dm->GetServer();
    BusinessObject* pObject = m_objects.Get(*m_in, true);
    ASSERT_NE(pObject, nullptr);
    const CString form = StringFormOf(*pObject);
    const std::string path = ::testing::TempDir() + "classic-editor.bo";
    ASSERT_EQ(SaveTestObjectFile(server, *pObject, path.c_str()), 0);
    CString written;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), written));
    EXPECT_EQ(written, server.IsaveBO(form)); // the formatter's text, not the string form
    EXPECT_NE(written, form);

    auto answer = [](const CString& text) {
        CORBA::WString_var wide = idlorb::dupWideUtf8(text.GetString());
        CORBA::Any a;
        a <<= wide.in();
        return a;
    };
    // The formatter's load direction gives the string form back.
    control()->setResult("", "Iload", answer(form), SimControl::AnySeq());
    CString error;
    BusinessObject* pLoaded = LoadTestObjectFile(server, m_objects, *m_in, path.c_str(), &error);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(StringFormOf(*pLoaded), form);
    EXPECT_EQ(simharness::callCount("Iload"), 1);
    // An object of another type: refused, the loaded one stays.
    control()->setResult("", "Iload", answer(StringFormOf(*m_objects.Get(*m_out, true))), SimControl::AnySeq());
    EXPECT_EQ(LoadTestObjectFile(server, m_objects, *m_in, path.c_str(), &error), nullptr);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(m_objects.Get(*m_in, false), pLoaded);
    // The formatter refuses: its text for the box.
    control()->setFault("Iload", 0, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(LoadTestObjectFile(server, m_objects, *m_in, path.c_str(), &error), nullptr);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(m_objects.Get(*m_in, false), pLoaded);
    std::remove(path.c_str());
}

// Each call the debugger makes while attached, to a server that stops
// answering it: told within seconds in one box, the window serving its
// events meanwhile; the marks follow what the server took.
TEST_F(DebugSessionTest, SilentServerCallsOfTheDebuggerAreToldWithinSeconds)
{
    struct Case {
        const char* name;
        const char* op;
        std::function<void(CObjMapBODefAttr&)> before; // answered normally
        std::function<void(CObjMapBODefAttr&)> act;
        std::function<void(CObjMapBODefAttr&)> check;
    };
    const std::vector<Case> cases = {
        {"set breakpoint", "IdebugSetBreakpoint", [](CObjMapBODefAttr&) {},
         [&](CObjMapBODefAttr& attr) { m_session.ToggleBreakpoint(attr); },
         [&](CObjMapBODefAttr& attr) {
             EXPECT_EQ(attr.m_nBreakpoint, 0) << "not taken, not marked";
             EXPECT_TRUE(m_session.IsAttached());
         }},
        {"clear breakpoint", "IdebugClearBreakpoint", [&](CObjMapBODefAttr& attr) { m_session.ToggleBreakpoint(attr); },
         [&](CObjMapBODefAttr& attr) { m_session.ToggleBreakpoint(attr); },
         [&](CObjMapBODefAttr& attr) {
             EXPECT_EQ(attr.m_nBreakpoint, 0);
             EXPECT_TRUE(m_session.IsAttached());
         }},
        {"detach", "IdebugClearAllBreakpoints", [&](CObjMapBODefAttr& attr) { m_session.ToggleBreakpoint(attr); },
         [&](CObjMapBODefAttr&) {
             const int detaches = Calls("IdebugDetach");
             m_session.Detach();
             EXPECT_EQ(Calls("IdebugDetach"), detaches) << "a silent server is not asked again";
         },
         [&](CObjMapBODefAttr& attr) {
             EXPECT_EQ(attr.m_nBreakpoint, 0);
             EXPECT_FALSE(m_session.IsAttached());
             EXPECT_EQ(m_session.State(), CMapDebugSession::NoSession);
         }},
        {"variables at a halt", "IdebugGetVariable",
         [&](CObjMapBODefAttr&) {
             auto* pHalt = new srvlink::CRZRTEDebugContextInfo;
             pHalt->m_strExecContext = "halt";
             pHalt->m_lStep = kIdNode;
             m_session.QueueContext(pHalt);
             m_session.TimerStep();
             ASSERT_EQ(m_session.State(), CMapDebugSession::Halted);
         },
         [&](CObjMapBODefAttr&) { m_session.RefreshVariables(); },
         [&](CObjMapBODefAttr&) {
             EXPECT_EQ(m_session.Variable(*m_in), nullptr) << "nothing read";
             EXPECT_EQ(m_session.State(), CMapDebugSession::Halted);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Attach());
        CObjMapBODefAttr& attr = *m_out->GetAttr(0);
        c.before(attr);
        const int answered = simharness::answeredCount(c.op);
        control()->setDelay(c.op, 5000);
        const size_t boxes = m_boxes.GetBoxes().size();
        bool bServed = false;
        QTimer::singleShot(300, [&] { bServed = true; });
        QElapsedTimer timer;
        timer.start();
        c.act(attr);
        EXPECT_LT(timer.elapsed(), 4500);
        EXPECT_GE(timer.elapsed(), 2500) << "the call waited for its time-out";
        EXPECT_TRUE(bServed) << "the window served its events during the wait";
        EXPECT_EQ(m_boxes.GetBoxes().size(), boxes + 1) << "one failure, one box";
        c.check(attr);
        control()->setDelay(c.op, 0);
        m_session.Detach();
        // The delayed call ends on the server before the next case.
        ASSERT_TRUE(PumpUntil([&] { return simharness::answeredCount(c.op) > answered; }, 8000));
    }
}

// The person cancels the wait on Go and the document closes at once: the
// call runs on to its time-out and its failure reaches nothing freed and
// shows no box.
TEST_F(DebugSessionTest, ACancelledGoOutlivesItsDocument)
{
    auto doc = std::make_unique<CNativeMapDocument>();
    ASSERT_TRUE(doc->OpenFromServer(*m_dm, "ClassicDebug").ok);
    Events events;
    auto session = std::make_unique<CMapDebugSession>(doc->Model(), events);
    ASSERT_TRUE(session->Attach(*doc->NativeMap(), kServerName(), m_wnd.GetSafeHwnd()));
    auto* pHalt = new srvlink::CRZRTEDebugContextInfo;
    pHalt->m_strExecContext = "run-cancelled";
    pHalt->m_lStep = kIdNode;
    session->QueueContext(pHalt);
    session->TimerStep();
    ASSERT_EQ(session->State(), CMapDebugSession::Halted);
    control()->setDelay("IdebugGo", 4500);
    QElapsedTimer timer;
    timer.start();
    {
        CancellingReporter cancelling;
        ReporterInPlace inPlace(cancelling);
        session->Go();
    }
    EXPECT_LT(timer.elapsed(), 2000);
    session.reset();
    doc.reset();
    // The call times out (3 s) on its thread, the map long gone.
    ASSERT_TRUE(PumpUntil([&] { return Answered("IdebugGo"); }, 8000));
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << "a wait given up tells nobody";
    control()->setDelay("IdebugGo", 0);
}

// The server's process stopped while a test run waits for it: told once
// within seconds while the window serves its events, the run still going;
// once the server goes on, the run ends once with its message.
TEST_F(DebugSessionTest, AStoppedServerDuringATestRunIsToldOnceAndTheRunEndsOnce)
{
    IdlStubs::WStringArray scripted;
    scripted.length(0);
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(scripted), SimControl::AnySeq());
    control()->setDelay("IrunSpecificMap", 1000); // under way when the server stops
    CStringArray inputs;
    inputs.Add(StringFormOf(*m_objects.Get(*m_in, true)));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(m_worker.Start(*m_doc.NativeMap(), inputs, "", "", m_wnd.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntil([] { return Calls("IrunSpecificMap") == 1; }, 5000));
    simharness::servers().pauseServer();
    bool bServed = false;
    QTimer::singleShot(1500, [&] { bServed = true; });
    const bool bTold = PumpUntil([&] { return !m_boxes.GetBoxes().empty(); }, 10000);
    const qint64 took = timer.elapsed();
    const bool bRunning = m_worker.IsRunning();
    PumpUntil([] { return false; }, 1500);
    const size_t nBoxes = m_boxes.GetBoxes().size();
    simharness::servers().resumeServer();
    ASSERT_TRUE(bTold);
    EXPECT_LT(took, static_cast<qint64>(CTestRunWorker::kSilentAfterMs) + 3000);
    EXPECT_TRUE(bServed) << "the window served its events while the run waited";
    EXPECT_TRUE(bRunning) << "the run goes on waiting";
    ASSERT_EQ(nBoxes, 1u) << "told once";
    EXPECT_NE(m_boxes.GetBoxes().front().text.Find("has not answered"), -1);

    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_nDone == 1; }, 15000));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_wnd.m_nDone, 1);
    EXPECT_EQ(m_wnd.m_outputs, (std::vector<UINT>{kIdsTestRunNoResults}));
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(Calls("IrunSpecificMap"), 1) << "the run went on, not again";
    control()->setDelay("IrunSpecificMap", 0);
}

// A worker that goes while its run waits for a silent server returns at
// once; the run, owning what it uses, ends later without telling the window.
TEST_F(DebugSessionTest, AWorkerGoesWithoutWaitingForItsRun)
{
    auto doc = std::make_unique<CNativeMapDocument>();
    ASSERT_TRUE(doc->OpenFromServer(*m_dm, "ClassicDebug").ok);
    control()->setFault("IrunSpecificMap", 0, simharness::faultOf("IQvServerError"));
    control()->setDelay("IrunSpecificMap", 3000);
    auto worker = std::make_unique<CTestRunWorker>();
    CStringArray inputs;
    inputs.Add(StringFormOf(*m_objects.Get(*m_in, true)));
    ASSERT_TRUE(worker->Start(*doc->NativeMap(), inputs, "", "", m_wnd.GetSafeHwnd()));
    ASSERT_TRUE(PumpUntil([] { return Calls("IrunSpecificMap") == 1; }, 5000));
    QElapsedTimer timer;
    timer.start();
    worker.reset();
    doc.reset();
    EXPECT_LT(timer.elapsed(), 500) << "not bounded by the call's time-out";
    ASSERT_TRUE(PumpUntil([] { return Answered("IrunSpecificMap"); }, 8000));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_wnd.m_nDone, 0);
    EXPECT_TRUE(m_wnd.m_outputs.empty());
    EXPECT_TRUE(m_boxes.GetBoxes().empty()) << "an abandoned run's failure is nobody's";
    control()->setDelay("IrunSpecificMap", 0);
}
