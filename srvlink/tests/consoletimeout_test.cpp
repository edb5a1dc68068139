// The console bridge's bound on console calls, against the stand-in console
// (testsupport/consoletest.h) with a short console call time-out: whatever
// blocks a call (the console's process stopped, so that the proxy's RMI
// call waits for its socket; a lock of the proxy held by someone else) the
// call fails within the time-out saying that the console does not answer,
// later calls fail at once, and once the block is gone the calls work again
// with nothing lost; a console that a watch found silent fails every call at
// once, the one under way as well, while the watch's probe goes through.
// Every call is watched by the test: one that hangs is
// recorded as a failure and its block lifted, so the test ends either way.
#include <srvlink2/ztsysdesk.h>

#include <testsupport/consoletest.h>

#include <win/registry.h>

#include <gtest/gtest.h>

#include <jni.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

using namespace srvlink2;
using namespace testsupport;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr DWORD kTimeoutMs = 1500;
// A call that has not ended by then hangs.
constexpr auto kHangLimit = milliseconds(kTimeoutMs + 4000);
// A call that fails "at once" ends within this.
constexpr auto kAtOnce = milliseconds(500);

// A call watched by the test: its failure text ("" when it worked), how
// long it took, and whether it hung (then the block was lifted for it).
struct Outcome {
    std::string failure;
    milliseconds took{0};
    bool bHung = false;
};

Outcome Watched(std::function<void()> call, const std::function<void()>& lift)
{
    Outcome outcome;
    const auto start = Clock::now();
    std::future<std::string> future = std::async(std::launch::async, [call] { return FailureOf(call); });
    if (future.wait_for(kHangLimit) != std::future_status::ready) {
        outcome.bHung = true;
        lift();
    }
    outcome.failure = future.get();
    outcome.took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    return outcome;
}

bool SaysNotAnswering(const std::string& failure)
{
    return failure.rfind("Sysdesk does not answer (no reply within 1500 ms)", 0) == 0;
}

// A call that failed at once behind one with no reply: no time-out named.
bool SaysStillUnanswered(const std::string& failure)
{
    return failure.rfind("Sysdesk does not answer: an earlier call to it has had no reply", 0) == 0 &&
           failure.find("within") == std::string::npos;
}

bool SaysSilent(const std::string& failure)
{
    return failure.rfind("Sysdesk does not answer: calls to it fail at once", 0) == 0;
}

void ListProjects()
{
    int count = 0;
    ztSysdesk::free(ztSysdesk::listProjects(&count), count);
}

// Holds the proxy class's lock (what its synchronized methods take) on a
// thread of its own until released.
class ProxyLock {
public:
    ~ProxyLock() { Release(); }
    bool Hold()
    {
        m_thread = std::thread([this] {
            JavaVM* vm = ztSysdesk::GetJavaVM();
            JNIEnv* env = nullptr;
            if (vm == nullptr || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                Signal(false);
                return;
            }
            jclass proxy = env->FindClass("com/veltrane/ptools/internal/comm/SysdeskCppProxy");
            const bool bHeld = proxy != nullptr && env->MonitorEnter(proxy) == JNI_OK;
            env->ExceptionClear();
            Signal(bHeld);
            if (bHeld) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_bRelease; });
                lock.unlock();
                env->MonitorExit(proxy);
            }
            vm->DetachCurrentThread();
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_bAnswered; });
        return m_bHeld;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bRelease = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Signal(bool bHeld)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bHeld = bHeld;
        m_bAnswered = true;
        m_changed.notify_all();
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bAnswered = false;
    bool m_bHeld = false;
    bool m_bRelease = false;
};

class ConsoleTimeoutTest : public ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        SetUpTestSuiteWithCallTimeout(kTimeoutMs);
        ASSERT_EQ(srvlink2::ztSysdesk::GetConsoleCallTimeout(), kTimeoutMs);
    }

    // Waits (bounded) until the console's projects can be listed again.
    static bool ListsAgain()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline) {
            int count = 0;
            if (FailureOf([&] { ztSysdesk::free(ztSysdesk::listProjects(&count), count); }).empty() && count == 2)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
};

// The state letter of each thread of a process (from /proc).
std::string ThreadStates(pid_t pid)
{
    std::string states;
    std::error_code error;
    for (const fs::directory_entry& task :
         fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        std::ifstream in(task.path() / "stat");
        std::string line;
        std::getline(in, line);
        const std::size_t close = line.rfind(')');
        states += close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    }
    return states;
}

// A paused console is stopped whole by the time Pause returns: no thread of
// its process runs on to answer a call made after the pause (the signal
// stops the others only once one thread has taken it, which on a loaded
// machine can take long).
TEST_F(ConsoleTimeoutTest, APausedConsoleHasEveryThreadStoppedWhenPauseReturns)
{
    for (int nRound = 0; nRound < 5; ++nRound) {
        ASSERT_TRUE(s_console->Pause()) << nRound;
        const std::string states = ThreadStates(s_console->pid());
        ASSERT_TRUE(s_console->Resume()) << nRound;
        ASSERT_FALSE(states.empty()) << nRound;
        EXPECT_EQ(states, std::string(states.size(), 'T')) << nRound;
    }
    EXPECT_TRUE(ListsAgain());
}

// The ways a call can block, each with the call that meets the block.
struct BlockCase {
    const char* pszName;
    std::function<bool(ConsoleProcess&, ProxyLock&)> block;
    std::function<void(ConsoleProcess&, ProxyLock&)> lift;
    std::function<void()> call;
};

TEST_F(ConsoleTimeoutTest, ABlockedCallFailsInTimeLaterCallsAtOnceAndTheWorkGoesOnOnceItIsLifted)
{
    const BlockCase cases[] = {
        {"the console's process stopped (the RMI call waits for its socket)",
         [](ConsoleProcess& console, ProxyLock&) { return console.Pause(); },
         [](ConsoleProcess& console, ProxyLock&) { console.Resume(); },
         [] {
             int count = 0;
             ztSysdesk::free(ztSysdesk::listProjects(&count), count);
         }},
        {"the proxy's lock held (connecting waits for it)",
         [](ConsoleProcess&, ProxyLock& lock) { return lock.Hold(); },
         [](ConsoleProcess&, ProxyLock& lock) { lock.Release(); }, [] { ztSysdesk::connect(); }},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(ListsAgain());
        ProxyLock proxyLock;
        ASSERT_TRUE(c.block(*s_console, proxyLock));
        const auto lift = [&] { c.lift(*s_console, proxyLock); };

        const Outcome first = Watched(c.call, lift);
        EXPECT_FALSE(first.bHung) << "the call waited for the block";
        EXPECT_TRUE(SaysNotAnswering(first.failure)) << first.failure;
        EXPECT_GE(first.took, milliseconds(kTimeoutMs - 100));

        if (!first.bHung) {
            // Blocked still: the next calls, a notice of a new object among
            // them, fail at once and say why; the ping says not connected.
            const Outcome notice =
                Watched([] { ztSysdesk::objectNew("Orders", "Late", ztSysdesk::OBJECTTYPE_MAP); }, lift);
            EXPECT_TRUE(SaysStillUnanswered(notice.failure)) << notice.failure;
            EXPECT_LT(notice.took, kAtOnce);
            bool bConnected = true;
            const Outcome ping = Watched([&] { bConnected = ztSysdesk::isConnected(); }, lift);
            EXPECT_FALSE(bConnected);
            EXPECT_LT(ping.took, kAtOnce);
            lift();
        }

        // Lifted: the call given up ends in the background and the work
        // goes on; the notice that failed is sent again and arrives.
        ASSERT_TRUE(ListsAgain());
        EXPECT_TRUE(ztSysdesk::isConnected());
        s_console->Command("forget");
        EXPECT_EQ(FailureOf([] { ztSysdesk::objectNew("Orders", "Late", ztSysdesk::OBJECTTYPE_MAP); }), "");
        EXPECT_EQ(consoleCalls("objectNew"), 1) << s_console->Command("journal");
    }
}

// A watch's verdict reaches the bridge: told silent, every call fails at once
// (whether the console is really stopped or not), a call under way stops
// waiting for the time-out, and only the watch's probe still goes to the
// console; told answering again, the calls go through.
TEST_F(ConsoleTimeoutTest, ToldSilentEveryCallFailsAtOnceACallUnderWayStopsWaitingAndTheProbeGoesThrough)
{
    struct Case {
        const char* pszName;
        bool bStopped; // the console's process stopped as well
    } cases[] = {{"the console answers", false}, {"the console is stopped", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(ListsAgain());
        const auto lift = [&] {
            ztSysdesk::SetConsoleSilent(false);
            s_console->Resume();
        };
        if (c.bStopped) {
            ASSERT_TRUE(s_console->Pause());
            // A call under way when the verdict comes ends with it, long
            // before the time-out.
            auto underWay = std::async(std::launch::async, [&] { return Watched(ListProjects, lift); });
            std::this_thread::sleep_for(milliseconds(300));
            const auto told = Clock::now();
            ztSysdesk::SetConsoleSilent(true);
            ASSERT_EQ(underWay.wait_for(kHangLimit), std::future_status::ready);
            const Outcome outcome = underWay.get();
            EXPECT_TRUE(SaysSilent(outcome.failure)) << outcome.failure;
            EXPECT_LT(Clock::now() - told, kAtOnce) << "the call waited on after the verdict";
        } else {
            ztSysdesk::SetConsoleSilent(true);
        }
        EXPECT_TRUE(ztSysdesk::IsConsoleSilent());
        EXPECT_FALSE(ztSysdesk::IsConsoleAnswering());
        for (const auto& call : std::initializer_list<std::function<void()>>{
                 ListProjects, [] { ztSysdesk::objectNew("Orders", "Late", ztSysdesk::OBJECTTYPE_MAP); },
                 [] { ztSysdesk::refreshConnection(); }}) {
            const Outcome outcome = Watched(call, lift);
            EXPECT_FALSE(outcome.bHung);
            EXPECT_LT(outcome.took, kAtOnce);
            EXPECT_FALSE(outcome.failure.empty());
        }
        bool bConnected = true;
        EXPECT_LT(Watched([&] { bConnected = ztSysdesk::isConnected(); }, lift).took, kAtOnce);
        EXPECT_FALSE(bConnected);
        if (!c.bStopped) {
            // The probe still reaches the console.
            EXPECT_TRUE(ztSysdesk::ProbeConnection());
        }
        lift();
        EXPECT_FALSE(ztSysdesk::IsConsoleSilent());
        ASSERT_TRUE(ListsAgain());
        EXPECT_TRUE(ztSysdesk::ProbeConnection());
    }
}

} // namespace
