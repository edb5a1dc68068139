// The exit's wait for a busy ORB: it ends at once when the ORB is idle, as
// soon as it becomes idle, and after its limit when it stays busy, asking
// the process-wide busy flag every few milliseconds.
#include <suiteapp/csuiteapp.h>

#include <srvlink2/srvlink2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using suite::CSuiteApp;
using Clock = std::chrono::steady_clock;

// The exit waits at most 30 seconds and asks briefly.
static_assert(CSuiteApp::kOrbWaitLimitMs == 30000);
static_assert(CSuiteApp::kOrbPollMs > 0 && CSuiteApp::kOrbPollMs <= 200);

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

struct BusyOrb {
    BusyOrb() { SetOrbBusy(1); }
    ~BusyOrb() { SetOrbBusy(0); }
};

TEST(SuiteExitWait, IdleOrbEndsTheWaitAtOnce)
{
    SetOrbBusy(0);
    const auto start = Clock::now();
    EXPECT_TRUE(CSuiteApp::WaitForIdleOrb(CSuiteApp::kOrbWaitLimitMs, CSuiteApp::kOrbPollMs));
    EXPECT_LT(MsSince(start), 100);
}

TEST(SuiteExitWait, AnOrbThatStaysBusyEndsTheWaitAtItsLimit)
{
    BusyOrb busy;
    const auto start = Clock::now();
    EXPECT_FALSE(CSuiteApp::WaitForIdleOrb(400, 20));
    const long long nElapsed = MsSince(start);
    EXPECT_GE(nElapsed, 400);
    EXPECT_LT(nElapsed, 400 + 1000);
}

TEST(SuiteExitWait, TheWaitEndsSoonAfterTheOrbBecomesIdle)
{
    BusyOrb busy;
    std::thread user([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SetOrbBusy(0);
    });
    const auto start = Clock::now();
    const bool bIdle = CSuiteApp::WaitForIdleOrb(10000, CSuiteApp::kOrbPollMs);
    const long long nElapsed = MsSince(start);
    user.join();
    EXPECT_TRUE(bIdle);
    EXPECT_GE(nElapsed, 140);
    // Within a few polls, far from the limit.
    EXPECT_LT(nElapsed, 150 + 5 * CSuiteApp::kOrbPollMs + 500);
}

} // namespace
