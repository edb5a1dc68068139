// Debugging a native map through a scripted run-time entity: the callback
// comes into service, breakpoints go by the map's method name, the
// run-time entity is fetched when needed and forgotten on detach, and the
// server's breakpoint notices reach the debugger window as one message
// each, only while a window is attached and never more than the servant's
// bound waiting at once.
#include "nativemaptestutil.h"
#include "recordingwnd.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/crzrtedebuggercallback.h>

#include <IdlStubs.hh>

namespace {

using namespace nmaptest;
using simharness::anyOf;
using simharness::callCount;
using simharness::faultOf;
using simharness::lastArgument;
using srvlink2test::CRecordingWnd;

constexpr const char* kEntityId = "IDL:IdlStubs/IRunTimeEntity:1.0";

SimControl::AnySeq BreakpointArgs(const char* context, CORBA::Long node)
{
    SimControl::AnySeq args;
    args.length(8);
    const char* texts[] = {context, "Order", "Order_map", "Transform", "before", "after", "note"};
    for (CORBA::ULong i = 0; i < 7; ++i)
        args[i] <<= texts[i];
    args[7] <<= node;
    return args;
}

class NativeMapDebug : public NativeMapTest {
protected:
    void SetUp() override
    {
        NativeMapTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "debugger", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        // The engine hands out one run-time entity for the map.
        CORBA::Object_var obj = control()->makeObject(kEntityId, "rte:Order");
        IdlStubs::IRunTimeEntity_var entity = IdlStubs::IRunTimeEntity::_narrow(obj.in());
        CORBA::Any a;
        a <<= entity.in();
        control()->setResult("", "IgetRunTimeEntity", a, SimControl::AnySeq());
        // Its operations without a result are accepted.
        for (const char* op : {"IdebugAttach", "IdebugDetach", "IdebugClearAllBreakpoints", "IdebugGo"})
            control()->setResult("", op, CORBA::Any(), SimControl::AnySeq());
        m_map = ReadyMap();
    }
    void TearDown() override
    {
        m_callback.Deactivate();
        m_map.reset();
        m_wnd.DestroyWindow();
        NativeMapTest::TearDown();
    }

    CRecordingWnd m_wnd;
    CallbackService<CRZRTEDebuggerCallback> m_callback;
    std::unique_ptr<CRZOrrisantMap> m_map;
};

TEST_F(NativeMapDebug, ABreakpointNoticeReachesTheAttachedWindowAsOneMessage)
{
    m_callback.GetServant().m_hWnd = m_wnd.m_hWnd;
    ASSERT_EQ(m_map->InitDebugSession(&m_callback), 0);
    EXPECT_EQ(m_map->InitDebugSession(nullptr), -1);
    control()->setCallback("IdebugAttach", 1, "IbreakpointEvent", BreakpointArgs("ctx-1", 7));
    ASSERT_EQ(m_map->DebugAttach("MapDebugger", &m_callback), 1);
    EXPECT_EQ(Text(lastArgument("IgetRunTimeEntity", 0)), "Order");

    ASSERT_TRUE(pumpUntil([&] { return !m_wnd.received.empty(); }));
    pumpUntil([] { return false; }, 200); // nothing more arrives
    ASSERT_EQ(m_wnd.received.size(), 1u);
    EXPECT_EQ(m_wnd.received[0].message, WM_RTE_BREAKPOINT);
    EXPECT_EQ(m_wnd.received[0].kind, 0u);
    ASSERT_EQ(m_wnd.breakpoints.size(), 1u);
    const CRZRTEDebugContextInfo& info = *m_wnd.breakpoints[0].info;
    EXPECT_STREQ(info.m_strExecContext, "ctx-1");
    EXPECT_STREQ(info.m_strText3, "Order_map");
    EXPECT_STREQ(info.m_strText7, "note");
    EXPECT_EQ(info.m_lStep, 7);
    EXPECT_EQ(info.m_nFilled, 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Without a window the notice is dropped; once one is attached the next
// notice reaches it.
TEST_F(NativeMapDebug, NoticesArePostedOnlyWhileAWindowIsAttached)
{
    ASSERT_EQ(m_map->InitDebugSession(&m_callback), 0);
    control()->setCallback("IdebugAttach", 1, "IbreakpointEvent", BreakpointArgs("unseen", 1));
    ASSERT_EQ(m_map->DebugAttach("MapDebugger", &m_callback), 1);
    ASSERT_TRUE(pumpUntil([] { return callCount("IdebugAttach") == 1; }));
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(m_wnd.received.empty());
    EXPECT_EQ(m_callback.GetServant().WaitingRecords(), 0);

    m_callback.GetServant().m_hWnd = m_wnd.m_hWnd;
    control()->setCallback("IdebugAttach", 1, "IbreakpointEvent", BreakpointArgs("seen", 2));
    ASSERT_EQ(m_map->DebugAttach("MapDebugger", &m_callback), 1);
    ASSERT_TRUE(pumpUntil([&] { return m_wnd.breakpoints.size() == 1; }));
    EXPECT_STREQ(m_wnd.breakpoints[0].info->m_strExecContext, "seen");

    // Detached: the window stops hearing.
    m_callback.GetServant().m_hWnd = nullptr;
    m_callback.GetServant().IbreakpointEvent("late", "", "", "", "", "", "", 3);
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_wnd.breakpoints.size(), 1u);
}

// A flood of notices leaves at most the bound waiting; once the window has
// dealt with them (deleted the records) notices flow again.
TEST_F(NativeMapDebug, TheRecordsWaitingForTheWindowAreBounded)
{
    CRZRTEDebuggerCallback& servant = m_callback.GetServant();
    servant.m_hWnd = m_wnd.m_hWnd;
    const int flood = CRZRTEDebuggerCallback::kMaxWaitingRecords + 40;
    for (int i = 0; i < flood; ++i)
        servant.IbreakpointEvent("flood", "", "", "", "", "", "", i);
    EXPECT_EQ(servant.WaitingRecords(), CRZRTEDebuggerCallback::kMaxWaitingRecords);
    pumpUntil([] { return false; }, 300);
    ASSERT_EQ(m_wnd.breakpoints.size(), static_cast<size_t>(CRZRTEDebuggerCallback::kMaxWaitingRecords));
    EXPECT_EQ(m_wnd.breakpoints.back().info->m_lStep, CRZRTEDebuggerCallback::kMaxWaitingRecords - 1);

    // The window still holds every record: a further notice is dropped.
    servant.IbreakpointEvent("dropped", "", "", "", "", "", "", -1);
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_wnd.breakpoints.size(), static_cast<size_t>(CRZRTEDebuggerCallback::kMaxWaitingRecords));

    m_wnd.breakpoints.clear();
    EXPECT_EQ(servant.WaitingRecords(), 0);
    servant.IbreakpointEvent("after", "", "", "", "", "", "", 1);
    ASSERT_TRUE(pumpUntil([&] { return m_wnd.breakpoints.size() == 1; }));
    EXPECT_STREQ(m_wnd.breakpoints[0].info->m_strExecContext, "after");
}

TEST_F(NativeMapDebug, BreakpointsGoByTheMethodNameAndDetachForgetsTheEntity)
{
    // No run-time entity held yet: not attached, and none is fetched.
    EXPECT_EQ(m_map->IsAttached(), 0);
    EXPECT_EQ(callCount("IgetRunTimeEntity"), 0);

    control()->setResult("", "IdebugSetBreakpoint", anyOf(CORBA::Any::from_boolean(false)), SimControl::AnySeq());
    EXPECT_EQ(m_map->SetBreakpoint(7), 1); // the server's answer is not used
    EXPECT_EQ(Text(lastArgument("IdebugSetBreakpoint", 0)), "Order_map");
    CORBA::Long node = 0;
    lastArgument("IdebugSetBreakpoint", 1) >>= node;
    EXPECT_EQ(node, 7);
    control()->setResult("", "IdebugIsAttached", anyOf(CORBA::Any::from_boolean(true)), SimControl::AnySeq());
    EXPECT_EQ(m_map->IsAttached(), 1);
    EXPECT_EQ(callCount("IgetRunTimeEntity"), 1);

    EXPECT_EQ(m_map->DebugDetach(), 1);
    EXPECT_EQ(m_map->IsAttached(), 0); // forgotten: no call
    control()->setResult("", "IdebugClearBreakpoint", anyOf(CORBA::Any::from_boolean(true)), SimControl::AnySeq());
    EXPECT_EQ(m_map->ClearBreakpoint(7), 1);
    EXPECT_EQ(callCount("IgetRunTimeEntity"), 2);

    // A failed detach is reported and forgets the entity all the same.
    control()->setFault("IdebugDetach", 0, faultOf("IQvServerError"));
    EXPECT_EQ(m_map->DebugDetach(), 0);
    EXPECT_EQ(m_map->DebugDetach(), 0);
    EXPECT_EQ(callCount("IdebugDetach"), 2);
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(NativeMapDebug, VariableNamesOnADeadAndOnALiveMap)
{
    CArray<CString, CString&> names;
    CString kept = "kept";
    names.Add(kept);
    CDataManager::SetConnectionProbe([] { return false; });
    m_map->GetAllVariables("ctx", &names);
    EXPECT_EQ(names.GetSize(), 1);
    EXPECT_EQ(callCount("IgetRunTimeEntity"), 0);
    CDataManager::SetConnectionProbe({});

    // The names are emptied before the entity is fetched: a failed fetch
    // leaves none.
    control()->setFault("IgetRunTimeEntity", 1, faultOf("TRANSIENT"));
    m_map->GetAllVariables("ctx", &names);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

} // namespace
