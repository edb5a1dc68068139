// The exit's wait for a busy ORB: it ends at once when the ORB is idle, as
// soon as it becomes idle, and after its limit when it stays busy, asking
// the process-wide busy flag every few milliseconds.
#include <mapwrightapp/cmapwrightapp.h>

#include <srvlink2/srvlink2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using mapwright::CMapwrightApp;
using Clock = std::chrono::steady_clock;

// The exit waits at most 30 seconds and asks briefly.
static_assert(CMapwrightApp::kOrbWaitLimitMs == 30000);
static_assert(CMapwrightApp::kOrbPollMs > 0 && CMapwrightApp::kOrbPollMs <= 200);

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

struct BusyOrb {
    BusyOrb() { SetOrbBusy(1); }
    ~BusyOrb() { SetOrbBusy(0); }
};

TEST(MapwrightExitWait, IdleOrbEndsTheWaitAtOnce)
{
    SetOrbBusy(0);
    const auto start = Clock::now();
    EXPECT_TRUE(CMapwrightApp::WaitForIdleOrb(CMapwrightApp::kOrbWaitLimitMs, CMapwrightApp::kOrbPollMs));
    EXPECT_LT(MsSince(start), 100);
}

TEST(MapwrightExitWait, AnOrbThatStaysBusyEndsTheWaitAtItsLimit)
{
    BusyOrb busy;
    const auto start = Clock::now();
    EXPECT_FALSE(CMapwrightApp::WaitForIdleOrb(400, 20));
    const long long nElapsed = MsSince(start);
    EXPECT_GE(nElapsed, 400);
    EXPECT_LT(nElapsed, 400 + 1000);
}

TEST(MapwrightExitWait, TheWaitEndsSoonAfterTheOrbBecomesIdle)
{
    BusyOrb busy;
    std::thread user([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SetOrbBusy(0);
    });
    const auto start = Clock::now();
    const bool bIdle = CMapwrightApp::WaitForIdleOrb(10000, CMapwrightApp::kOrbPollMs);
    const long long nElapsed = MsSince(start);
    user.join();
    EXPECT_TRUE(bIdle);
    EXPECT_GE(nElapsed, 140);
    // Within a few polls, far from the limit.
    EXPECT_LT(nElapsed, 150 + 5 * CMapwrightApp::kOrbPollMs + 500);
}

} // namespace
