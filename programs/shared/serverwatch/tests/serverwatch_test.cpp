// The server watch against the simulated server: a server that answers, one
// the Naming Service does not know, one stopped (SIGSTOP) and resumed; the
// watch tells the silence and the answer again, each once.
#include "simharness.h"

#include <suiteprogramcore/canswerwatch.h>
#include <suiteserverwatch/serverwatch.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// A short answer time keeps the stopped server's cases quick.
constexpr unsigned long kAnswerMs = 500;

// Keeps the shared simulated server usable between tests: m_bPaused remembers a pause, so TearDown
// resumes the server even when an ASSERT leaves the body early. Without it the next test would
// find the server still stopped.
class ServerWatch : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_bPaused)
            simharness::servers().resumeServer();
    }
    void Pause()
    {
        simharness::servers().pauseServer();
        m_bPaused = true;
    }
    void Resume()
    {
        simharness::servers().resumeServer();
        m_bPaused = false;
    }
    bool m_bPaused = false;
};

TEST_F(ServerWatch, AServerAnswersUnlessItIsUnknownOrStopped)
{
    const std::string server = simharness::servers().serverName();
    struct Case {
        const char* name;
        bool stopped;
        const char* server; // null: the simulated server
        bool answers;
    };
    const Case cases[] = {
        {"the running server", false, nullptr, true},
        {"a name the Naming Service does not know", false, "NoSuchServer", false},
        {"the server stopped", true, nullptr, false},
        {"the server resumed", false, nullptr, true},
    };
    // The cases build on each other: the third pauses the server and the fourth, finding m_bPaused
    // set, resumes it, so their order matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stopped)
            Pause();
        else if (m_bPaused)
            Resume();
        const auto start = steady_clock::now();
        EXPECT_EQ(suite::ServerAnswers(c.server ? c.server : server, kAnswerMs), c.answers);
        // With kAnswerMs at 500 the limit is 3000 ms; the extra 2500 leave room for the binding,
        // which comes before the timed call.
        EXPECT_LT(steady_clock::now() - start, milliseconds(kAnswerMs + 2500)) << "bounded by the answer time";
    }
}

TEST_F(ServerWatch, TheWatchTellsTheSilenceAndTheAnswerAgainOnce)
{
    std::mutex mutex;
    std::vector<bool> changes;
    // Copies the list under the lock, as the callback appends to it on the watch's thread.
    const auto told = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return changes;
    };
    const auto waitFor = [&](size_t n, seconds limit) {
        const auto deadline = steady_clock::now() + limit;
        while (told().size() < n && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(50));
        return told().size() >= n;
    };
    // Declared after mutex and changes and so destroyed before them: a failed ASSERT below ends
    // the watch while the variables its callback captured still exist.
    std::unique_ptr<suite::CAnswerWatch> watch = suite::WatchServer(
        simharness::servers().serverName(),
        [&](bool bAnswering) {
            std::lock_guard<std::mutex> lock(mutex);
            changes.push_back(bAnswering);
        },
        kAnswerMs);
    // Longer than the second between two probes, so a false report has time to show.
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_TRUE(told().empty()) << "an answering server is no change";
    Pause();
    const auto paused = steady_clock::now();
    ASSERT_TRUE(waitFor(1, seconds(8)));
    EXPECT_LT(steady_clock::now() - paused, seconds(5)) << "told within seconds";
    Resume();
    ASSERT_TRUE(waitFor(2, seconds(10)));
    // Gives a repeated report time to arrive; waitFor accepts more than n changes, so the
    // comparison at the end is what catches one.
    std::this_thread::sleep_for(milliseconds(1500));
    watch->Stop();
    EXPECT_EQ(told(), (std::vector<bool>{false, true})) << "each change once";
}

} // namespace
