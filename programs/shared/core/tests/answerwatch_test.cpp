// The answer watch on a probe the test controls: a server that stops
// answering (a probe that hangs, or says no) is told silent within the
// interval and the answer time, and answering again once a probe says so;
// AnswersNow and Stop are bounded while a probe hangs, and nothing is told
// after Stop.
#include <suiteprogramcore/canswerwatch.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The server the probe asks: it answers, says no, or hangs (until released).
struct FakeServer {
    std::mutex mutex;
    std::condition_variable wake;
    enum class Mode { Answer, Refuse, Hang } mode = Mode::Answer;
    std::vector<bool> told;

    void Set(Mode now)
    {
        std::lock_guard lock(mutex);
        mode = now;
        wake.notify_all();
    }
    bool Probe()
    {
        std::unique_lock lock(mutex);
        // A hanging probe gives up after 3 s, as a probe with a time-out does.
        wake.wait_for(lock, 3s, [this] { return mode != Mode::Hang; });
        return mode == Mode::Answer;
    }
    void Tell(bool bAnswering)
    {
        std::lock_guard lock(mutex);
        told.push_back(bAnswering);
        wake.notify_all();
    }
    // Waits (bounded) until n changes were told.
    bool WaitForTold(size_t n, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, limit, [this, n] { return told.size() >= n; });
    }
    std::vector<bool> Told()
    {
        std::lock_guard lock(mutex);
        return told;
    }
};

constexpr suite::CAnswerWatch::Timing kTiming{50ms, 200ms, 300ms};

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST(AnswerWatch, SilenceAndAnswersAgainAreToldWithinTheAnswerTime)
{
    struct Case {
        FakeServer::Mode silent;
        const char* pszName;
    };
    for (const Case& c : {Case{FakeServer::Mode::Hang, "hangs"}, Case{FakeServer::Mode::Refuse, "refuses"}}) {
        SCOPED_TRACE(c.pszName);
        FakeServer server;
        suite::CAnswerWatch watch([&server] { return server.Probe(); },
                                  [&server](bool bAnswering) { server.Tell(bAnswering); }, kTiming);
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(server.Told().empty()) << "an answering server is not told of";

        const auto start = Clock::now();
        server.Set(c.silent);
        ASSERT_TRUE(server.WaitForTold(1, 2s));
        EXPECT_LT(MsSince(start), 50 + 200 + 300);
        EXPECT_FALSE(server.Told()[0]);

        server.Set(FakeServer::Mode::Answer);
        ASSERT_TRUE(server.WaitForTold(2, 2s));
        EXPECT_TRUE(server.Told()[1]);
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(server.Told().size(), 2u) << "each change is told once";
    }
}

TEST(AnswerWatch, AnswersNowAndStopAreBoundedWhileAProbeHangs)
{
    FakeServer server;
    suite::CAnswerWatch watch([&server] { return server.Probe(); },
                              [&server](bool bAnswering) { server.Tell(bAnswering); }, kTiming);
    EXPECT_TRUE(watch.AnswersNow());

    server.Set(FakeServer::Mode::Hang);
    auto start = Clock::now();
    EXPECT_FALSE(watch.AnswersNow());
    EXPECT_LT(MsSince(start), 200 + 2 * 200 + 200);

    start = Clock::now();
    watch.Stop();
    EXPECT_LT(MsSince(start), 300 + 300);
    const size_t nTold = server.Told().size();
    server.Set(FakeServer::Mode::Answer);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(server.Told().size(), nTold) << "nothing is told after the stop";
    // Stopped, the probe runs on the caller's thread.
    EXPECT_TRUE(watch.AnswersNow());
}
