// Debugging a map over the simulated server: a breakpoint the server fires
// reaches the debugger's window as one message with the server's node;
// breakpoints, variables, detaching and the run-time entity fetched again;
// a map the engine does not run; the test run through the map service; and
// the bound on breakpoint records waiting for a window.
#include "maptestutil.h"
#include "recordingwnd.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/crzrtedebuggercallback.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <IdlStubs.hh>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace maptest;
using srvlink2test::CRecordingWnd;

// Runs the event loop until done() or the time is up; true when done.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The breakpoints a run-time entity keeps, "method:node" each.
std::vector<std::string> BreakpointsOf(IdlStubs::IRunTimeEntity_ptr entity)
{
    std::vector<std::string> out;
    IdlStubs::IStringEnumeration_var all = entity->IdebugGetAllBreakpoints();
    while (all->IhasMoreElements()) {
        CORBA::WString_var text = all->InextElement();
        out.push_back(idlorb::toUtf8(text.in()));
    }
    return out;
}

class MapDebugTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "map debugger", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        m_callback.GetServant().m_hWnd = m_wnd.m_hWnd;
        m_map = NewXmlMap("Orders", NewMapSettings{});
    }
    void TearDown() override
    {
        m_callback.Deactivate();
        MapTest::TearDown();
    }

    CRecordingWnd m_wnd;
    CallbackService<CRZRTEDebuggerCallback> m_callback;
    std::unique_ptr<CRZMap> m_map;
};

TEST_F(MapDebugTest, ABreakpointTheServerFiresReachesTheWindowWithItsNode)
{
    const std::array<const char*, 7> texts = {"ctx-1", "Orders_map", "Transform", "order.Id", "1", "2", "stopped"};
    SimControl::AnySeq args;
    args.length(8);
    for (CORBA::ULong i = 0; i < 7; ++i)
        args[i] <<= texts[i];
    args[7] <<= CORBA::Long(7);
    // The server stops the map at node 7 once a debugger is attached.
    control()->setCallback("IdebugAttach", 1, "IbreakpointEvent", args);

    ASSERT_EQ(m_map->Run(), 1);
    ASSERT_TRUE(m_map->DebugInitSession(&m_callback));
    ASSERT_TRUE(m_map->DebugAttach(&m_callback));
    EXPECT_TRUE(m_map->DebugIsAttached());
    ASSERT_TRUE(m_map->SetBreakpoint(7));

    ASSERT_TRUE(PumpUntil([&] { return !m_wnd.breakpoints.empty(); }));
    PumpUntil([] { return false; }, 300); // nothing more arrives
    ASSERT_EQ(m_wnd.breakpoints.size(), 1u);
    const CRZRTEDebugContextInfo& info = *m_wnd.breakpoints[0].info;
    EXPECT_EQ(m_wnd.breakpoints[0].wParam, 0u);
    EXPECT_EQ(info.m_lStep, 7);
    EXPECT_EQ(info.m_nFilled, 1);
    EXPECT_STREQ(info.m_strExecContext, "ctx-1");
    EXPECT_STREQ(info.m_strText7, "stopped");

    // The attachment names the session's server; the breakpoint the map's
    // method and the node.
    const char* client = nullptr;
    CORBA::Any attached = simharness::lastArgument("IdebugAttach", 0);
    ASSERT_TRUE(attached >>= client);
    EXPECT_STREQ(client, simharness::servers().serverName().c_str());
    EXPECT_EQ(BreakpointsOf(m_map->GetRunTimeEntity()), std::vector<std::string>{"Orders_map:7"});
    ASSERT_TRUE(m_map->ClearBreakpoint(7));
    EXPECT_EQ(BreakpointsOf(m_map->GetRunTimeEntity()), std::vector<std::string>{});
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(MapDebugTest, VariablesSteppingAndDetaching)
{
    ASSERT_EQ(m_map->Run(), 1);
    ASSERT_TRUE(m_map->DebugInitSession(&m_callback));
    ASSERT_TRUE(m_map->DebugAttach(&m_callback));
    ASSERT_TRUE(m_map->DebugSetVariable("ctx-1", "order.Name", "Grün Ωμέγα"));
    CString value = "untouched";
    ASSERT_TRUE(m_map->DebugGetVariable("ctx-1", "order.Name", value));
    EXPECT_STREQ(value, "Grün Ωμέγα");
    value = "untouched";
    EXPECT_FALSE(m_map->DebugGetVariable("ctx-2", "order.Name", value)); // never set there
    EXPECT_STREQ(value, "untouched");
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_TRUE(m_map->DebugGo("ctx-1"));
    EXPECT_TRUE(m_map->DebugStepInto("ctx-1"));
    EXPECT_TRUE(m_map->DebugStepOver("ctx-1"));

    // A detach the server refuses still forgets the run-time entity; the
    // next operation asks the engine again.
    control()->setFault("IdebugDetach", 0, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(m_map->DebugDetach());
    EXPECT_TRUE(CORBA::is_nil(m_map->GetRunTimeEntity()));
    const int fetched = simharness::callCount("IgetRunTimeEntity");
    EXPECT_TRUE(m_map->DebugGo("ctx-1"));
    EXPECT_EQ(simharness::callCount("IgetRunTimeEntity"), fetched + 1);

    // An information answer to IdebugIsAttached is no attachment.
    control()->setFault("IdebugIsAttached", 0, simharness::faultOf("IZtServerException", 1));
    EXPECT_FALSE(m_map->DebugIsAttached());
}

TEST_F(MapDebugTest, AMapTheEngineDoesNotRunCannotBeDebugged)
{
    // Not loaded: the engine has no run-time entity for it.
    EXPECT_FALSE(m_map->DebugGo("ctx"));
    EXPECT_FALSE(m_map->SetBreakpoint(3));
    EXPECT_FALSE(m_map->DebugIsAttached());
    EXPECT_EQ(simharness::callCount("IdebugGo"), 0);
    EXPECT_EQ(simharness::callCount("IdebugSetBreakpoint"), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(MapDebugTest, ATestRunSendsTheInputsAndCollectsTheResults)
{
    IdlStubs::WStringArray results;
    results.length(2);
    results[0] = idlorb::dupWideUtf8("<out>1</out>");
    results[1] = idlorb::dupWideUtf8("Ωμέγα");
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());

    CStringArray inputs, out;
    inputs.Add("<in>Grün</in>");
    out.Add("from an earlier run");
    ASSERT_TRUE(m_map->DebugStartTestRun(&inputs, "first", "second", &out));
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_STREQ(out[0], "<out>1</out>");
    EXPECT_STREQ(out[1], "Ωμέγα");
    const char* kind = nullptr;
    CORBA::Any kindArg = simharness::lastArgument("IrunSpecificMap", 1);
    ASSERT_TRUE(kindArg >>= kind);
    EXPECT_STREQ(kind, "ZTMap");
    const IdlStubs::WStringArray* sent = nullptr;
    CORBA::Any sentArg = simharness::lastArgument("IrunSpecificMap", 2);
    ASSERT_TRUE(sentArg >>= sent);
    ASSERT_EQ(sent->length(), 1u);
    EXPECT_EQ(idlorb::toUtf8((*sent)[0].in()), "<in>Grün</in>");

    // A failed run empties the results all the same.
    control()->setFault("IrunSpecificMap", 0, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(m_map->DebugStartTestRun(&inputs, "first", "second", &out));
    EXPECT_EQ(out.GetSize(), 0);
}

} // namespace
