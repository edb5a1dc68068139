// The map debugger's callback: breakpoint events reach the debugger's window
// as posted messages, each with a record of its own, in the order of the
// server's calls; a record for a window that is gone is freed.
#include "callbacktestutil.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/callbackregistration.h>
#include <srvlink2/crzrtedebuggercallback.h>

#include <afx/cwnd.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace srvlink2;

// The debugger's window: takes each posted record over.
class CDebugWnd : public CWnd {
public:
    struct Received {
        WPARAM wParam;
        std::unique_ptr<CRZRTEDebugContextInfo> info;
    };
    std::vector<Received> received;

protected:
    afx_msg LRESULT OnBreakpoint(WPARAM wParam, LPARAM lParam)
    {
        received.push_back(
            {wParam, std::unique_ptr<CRZRTEDebugContextInfo>(reinterpret_cast<CRZRTEDebugContextInfo*>(lParam))});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDebugWnd, CWnd)
    ON_MESSAGE(WM_RTE_BREAKPOINT, OnBreakpoint)
END_MESSAGE_MAP()

struct Event {
    std::array<const char*, 7> texts;
    CORBA::Long step;
};

SimControl::AnySeq breakpointArgs(const Event& e)
{
    SimControl::AnySeq args;
    args.length(8);
    for (CORBA::ULong i = 0; i < 7; ++i)
        args[i] <<= e.texts[i];
    args[7] <<= e.step;
    return args;
}

void expectRecord(const CRZRTEDebugContextInfo& info, const Event& e)
{
    const CString* fields[] = {&info.m_strExecContext, &info.m_strText2, &info.m_strText3, &info.m_strText4,
                               &info.m_strText5,       &info.m_strText6, &info.m_strText7};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(static_cast<const char*>(*fields[i]), e.texts[static_cast<std::size_t>(i)]) << "text " << i + 1;
    EXPECT_EQ(info.m_lStep, e.step);
    EXPECT_EQ(info.m_nFilled, 1);
}

class DebuggerCallbackTest : public cbtest::ServerTest {
protected:
    void SetUp() override
    {
        cbtest::ServerTest::SetUp();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "debugger", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        callback.GetServant().m_hWnd = wnd.m_hWnd;
        callback.Activate();
        ref = callback.NewReference();
    }
    // A run-time entity whose IdebugAttach makes the server call operation
    // back on the attached callback.
    IdlStubs::IRunTimeEntity_ptr entityCallingBack(const char* operation, const SimControl::AnySeq& args)
    {
        CORBA::Object_var obj =
            cbtest::scriptedObject("IDL:IdlStubs/IRunTimeEntity:1.0", "IdebugAttach", 1, operation, args);
        return IdlStubs::IRunTimeEntity::_narrow(obj.in());
    }

    CDebugWnd wnd;
    CallbackService<CRZRTEDebuggerCallback> callback;
    CORBA::Object_var ref;
};

// A debugger callback whose first breakpoint waits in the servant until the
// test lets it go (bounded), so that a second one is triggered while the
// first is still being delivered.
class GatedDebuggerCallback : public CRZRTEDebuggerCallback {
public:
    void IbreakpointEvent(const char* execContext, const char* text2, const char* text3, const char* text4,
                          const char* text5, const char* text6, const char* text7, CORBA::Long step) override
    {
        {
            std::unique_lock lock(mutex);
            const bool first = ++entered == 1;
            changed.notify_all();
            if (first)
                changed.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
        }
        CRZRTEDebuggerCallback::IbreakpointEvent(execContext, text2, text3, text4, text5, text6, text7, step);
    }
    bool waitEntered(int count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return entered >= count; });
    }
    int enteredCount()
    {
        std::lock_guard lock(mutex);
        return entered;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool released = false;
};

TEST_F(DebuggerCallbackTest, TwoQuickBreakpointsArriveInOrderEachWithItsWholeRecord)
{
    const Event events[] = {
        {{"ctx-1", "Map_A", "Transform", "attr", "before", "after", "note one"}, 17},
        {{"ctx-2", "", "Lookup", "x", "1", "2", "note two"}, -3},
    };
    CallbackService<GatedDebuggerCallback> gated;
    GatedDebuggerCallback& servant = gated.GetServant();
    servant.m_hWnd = wnd.m_hWnd;
    gated.Activate();
    CORBA::Object_var gatedRef = gated.NewReference();
    // Lets a held breakpoint go however the test ends (before the service
    // is deactivated).
    struct Release {
        GatedDebuggerCallback& servant;
        ~Release() { servant.release(); }
    } releaseAtEnd{servant};

    // Both breakpoints are triggered back to back, neither waited for.
    IdlStubs::IRunTimeEntity_var entity = entityCallingBack("IbreakpointEvent", breakpointArgs(events[0]));
    AttachDebugger(entity.in(), "MapDebugger", gatedRef.in());
    cbtest::control()->setCallback("IdebugAttach", 1, "IbreakpointEvent", breakpointArgs(events[1]));
    AttachDebugger(entity.in(), "MapDebugger", gatedRef.in());

    // While the first is held in the servant, the second does not overtake
    // it.
    ASSERT_TRUE(servant.waitEntered(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(servant.enteredCount(), 1) << "the second breakpoint waits for the first";
    servant.release();

    const auto calls = cbtest::waitCallbacks("IbreakpointEvent", 2);
    ASSERT_EQ(calls.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(calls[i].outcome.in(), "");
        EXPECT_STREQ(calls[i].repositoryId.in(), "IDL:IdlStubs/IRTEDebuggerCallback:1.0");
        ASSERT_EQ(calls[i].args.length(), 8u);
        const char* context = nullptr;
        ASSERT_TRUE(calls[i].args[0] >>= context);
        EXPECT_STREQ(context, events[i].texts[0]);
    }
    EXPECT_LE(calls[0].finishedUs, calls[1].startedUs) << "the second call back began after the first had ended";
    // The servant returned without waiting for the window: both messages
    // are still queued.
    EXPECT_TRUE(wnd.received.empty());
    ASSERT_TRUE(cbtest::pumpUntil([&] { return wnd.received.size() == 2; }));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wnd.received[i].wParam, 0u);
        expectRecord(*wnd.received[i].info, events[i]);
    }
    EXPECT_NE(wnd.received[0].info.get(), wnd.received[1].info.get());
}

TEST_F(DebuggerCallbackTest, ExceptionAndConsoleEventsAreAnsweredAndPostNothing)
{
    const char* operations[] = {"IexceptionEvent", "IprintToConsole"};
    for (const char* op : operations) {
        IdlStubs::IRunTimeEntity_var entity =
            entityCallingBack(op, cbtest::anySeq({cbtest::anyText("ctx"), cbtest::anyText(""), cbtest::anyText("t")}));
        AttachDebugger(entity.in(), "MapDebugger", ref.in());
        const auto calls = cbtest::waitCallbacks(op, 1);
        ASSERT_EQ(calls.size(), 1u) << op;
        EXPECT_STREQ(calls[0].outcome.in(), "") << op;
    }
    cbtest::pumpUntil([] { return false; }, 200);
    EXPECT_TRUE(wnd.received.empty());
}

// A breakpoint for a window that is gone never reaches a window; the record
// is freed (the sanitizer build reports a leak otherwise).
TEST_F(DebuggerCallbackTest, BreakpointForAWindowThatIsGoneIsFreed)
{
    const Event e{{"c", "2", "3", "4", "5", "6", "7"}, 1};
    enum class Gone { NoWindow, DestroyedBefore, DestroyedWhileQueued };
    const Gone cases[] = {Gone::NoWindow, Gone::DestroyedBefore, Gone::DestroyedWhileQueued};
    std::size_t n = 0;
    for (Gone gone : cases) {
        SCOPED_TRACE(static_cast<int>(gone));
        CDebugWnd target;
        ASSERT_TRUE(target.CreateEx(0, nullptr, "gone", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
        const HWND h = target.m_hWnd;
        callback.GetServant().m_hWnd = gone == Gone::NoWindow ? nullptr : h;
        if (gone == Gone::DestroyedBefore)
            target.DestroyWindow();
        IdlStubs::IRunTimeEntity_var entity = entityCallingBack("IbreakpointEvent", breakpointArgs(e));
        AttachDebugger(entity.in(), "MapDebugger", ref.in());
        const auto calls = cbtest::waitCallbacks("IbreakpointEvent", ++n);
        ASSERT_EQ(calls.size(), n);
        EXPECT_STREQ(calls.back().outcome.in(), "");
        if (gone == Gone::DestroyedWhileQueued)
            target.DestroyWindow();
        cbtest::pumpUntil([] { return false; }, 200);
        EXPECT_TRUE(target.received.empty());
        EXPECT_EQ(::IsWindow(h) != FALSE, gone == Gone::NoWindow);
    }
    // The same without a server, called in this process.
    CDebugWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "gone", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CRZRTEDebuggerCallback local;
    local.m_hWnd = target.m_hWnd;
    local.IbreakpointEvent("c", "2", "3", "4", "5", "6", "7", 1);
    target.DestroyWindow();
    local.IbreakpointEvent("c", "2", "3", "4", "5", "6", "7", 2);
    cbtest::pumpUntil([] { return false; }, 200);
    EXPECT_TRUE(target.received.empty());
}

} // namespace
