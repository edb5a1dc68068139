// The Monitor as a person gets it from ./run.sh monitor: the launcher starts
// the Naming Service and the simulated server with its running system, then
// the Monitor (the suite's own binary, so that the server's activity plays)
// on this test's private X server, logged on. Every action is an X input
// event; the program's test fixture only reports what the window shows.
//
// The person stops a running collaboration from its context menu: it stays
// listed, stopped, its counts grow no more while the others' do, and Start
// runs it again. Then the person disconnects (Ctrl+D) and logs on again
// through the log-on dialog (Ctrl+K), which the sandbox filled in: Return
// alone logs on.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using namespace sandboxtest;

constexpr auto kStartLimit = seconds(120);
constexpr auto kStepLimit = seconds(30);
// A running collaboration of the sample system, and another that keeps running.
constexpr const char* kStopped = "OrderFlow";
constexpr const char* kRunning = "CustomerSync";

class SandboxMonitorScenario : public SandboxScenario {
protected:
    SandboxMonitorScenario() : SandboxScenario({"monitor", "MONITOR", "Monitor", "/tmp/mnsbx-", "1280x900x24"}) {}

    // A right click on the collaboration's row of the system view, then the
    // menu item's key.
    void ContextCommand(const char* pszCollaboration, const char* pszKey)
    {
        std::string rect;
        for (int i = 0; i < 50 && rect.empty(); ++i) {
            rect = m_run.Answer(std::string("listitem collaborations ") + pszCollaboration, "listitem");
            if (rect == "<no answer>")
                rect.clear();
        }
        std::istringstream in(rect);
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(in >> x >> y >> width >> height) << rect << m_run.Text();
        ASSERT_TRUE(m_pPerson->RightClick(x + 12, y + height / 2));
        std::string modal;
        for (int i = 0; i < 50 && modal.find("QMenu") == std::string::npos; ++i)
            modal = m_run.Answer("modal", "modal");
        ASSERT_TRUE(m_pPerson->Key(pszKey));
    }
    // How many times the system view's counts of the collaboration changed
    // since line nFrom.
    size_t CountChanges(const std::string& collaboration, size_t nFrom)
    {
        const std::vector<std::string> lines = m_run.Lines();
        size_t n = 0;
        for (size_t i = nFrom; i < lines.size(); ++i)
            if (lines[i].rfind("counts\t" + collaboration + "\t", 0) == 0)
                ++n;
        return n;
    }
    // Waits, bounded, until the collaboration's counts changed n times since nFrom.
    bool WaitForChanges(const std::string& collaboration, size_t n, size_t nFrom)
    {
        const auto deadline = Clock::now() + kStepLimit;
        while (CountChanges(collaboration, nFrom) < n && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        return CountChanges(collaboration, nFrom) >= n;
    }
};

TEST_F(SandboxMonitorScenario, AStoppedCollaborationStopsCountingStartsAgainAndThePersonLogsOnAgain)
{
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForWholeLine("systemview\topen", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(WaitForChanges(kStopped, 2, 0)) << "the server's activity did not play\n" << m_run.Text();

    // Stop: the collaboration stays listed, stopped.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(ContextCommand(kStopped, "t"));
    ASSERT_TRUE(m_run.WaitForWholeLine(std::string("light\t") + kStopped + "\tLightRed", kStepLimit, nFrom))
        << m_run.Text();
    // A step of the activity may have been under way: from the next one on
    // the stopped collaboration counts no more while the other does. The
    // step writes its counters one by one, so a poll may see half of that
    // step and the next poll the rest: two changes of the other
    // collaboration pass before counting starts.
    ASSERT_TRUE(WaitForChanges(kRunning, 2, m_run.LineCount())) << m_run.Text();
    nFrom = m_run.LineCount();
    ASSERT_TRUE(WaitForChanges(kRunning, 3, nFrom)) << m_run.Text();
    EXPECT_EQ(CountChanges(kStopped, nFrom), 0u) << "a stopped collaboration counts flows\n" << m_run.Text();
    Shot("launcher-monitor-stopped");

    // Start is offered again and runs it.
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(ContextCommand(kStopped, "s"));
    EXPECT_TRUE(m_run.WaitForWholeLine(std::string("light\t") + kStopped + "\tLightGreen", kStepLimit, nFrom))
        << m_run.Text();

    // Disconnected, then logged on again: the dialog comes filled in.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+d"));
    ASSERT_TRUE(m_run.WaitForWholeLine("disconnected\t1", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+k"));
    const unsigned long logOn = m_pPerson->FindWindow("^Log On$", seconds(10));
    ASSERT_NE(logOn, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(logOn));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(m_run.WaitForWholeLine("connected\t1", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_FALSE(m_run.WaitForLine("box\t", milliseconds(0), nullptr, nFrom)) << "the log-on was refused";

    // Closed: the launcher ends by itself.
    ASSERT_TRUE(m_run.Send("close"));
    const int status = m_run.WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

} // namespace
