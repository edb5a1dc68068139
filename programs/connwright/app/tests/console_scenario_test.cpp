// The console stops answering while a person works on a project's
// connector: the real `connwright` binary, started from an installation of
// its own with -jP -oOrders on a private X server (Xvfb), against the
// stand-in console (a java process on 127.0.0.1 serving this folder's
// fixture projects). With the connector changed and unsaved the console's
// process is stopped (SIGSTOP): Save All to Projects, clicked on the
// toolbar (xdotool), says within seconds that the console does not answer,
// the window keeps answering and the connector keeps its change; the
// console resumed (SIGCONT), the same save, its dialog accepted with
// Return, puts the change into the project's file. The console's watch
// tells in the results bar that it does not answer, and that it answers
// again once resumed. A save at once after the stop is measured from
// outside: the window answers the window manager's pings throughout.
#include "connwrightconsoletest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace cwtest;

// The console call time-out the program runs with here.
constexpr unsigned kConsoleTimeoutMs = 3000;

class ConnwrightConsoleScenario : public ConnwrightConsoleTest {
protected:
    ConnwrightConsoleScenario() : ConnwrightConsoleTest("cwconsole", true) {}
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::SetConsoleCallTimeout(kConsoleTimeoutMs));
        ConnwrightConsoleTest::SetUp();
    }
    bool Start() { return StartProgram({"-jP", "-oOrders"}); }
    size_t LineCount() const { return m_run.LineCount(); }
    bool Ask(const std::string& command, milliseconds limit = kStepLimit) { return m_run.Ask(command, nullptr, limit); }
    // The connector window's title as the fixture lists it.
    std::string ConnectorTitle()
    {
        const std::string window = m_run.Answer("windows", "window");
        return window.substr(0, window.find('\t'));
    }
    // A click on the toolbar's Save All to Projects button (the sixth;
    // the display has no window manager, so the window's origin is its
    // client area's).
    void ClickSaveAllToProjects()
    {
        const unsigned long main = m_pPerson->FindWindow("Connwright");
        ASSERT_NE(main, 0u) << "no main window on the display";
        ASSERT_TRUE(m_pPerson->Focus(main));
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(m_pPerson->Geometry(main, x, y, width, height));
        ASSERT_TRUE(m_pPerson->Click(x + 147, y + 53));
    }
};

TEST_F(ConnwrightConsoleScenario, AStoppedConsoleIsToldWithinSecondsAndTheChangeIsSavedOnceItResumes)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_run.WaitForLine("openconnector\tP|Orders", kStartLimit)) << m_run.Text() << m_run.Stdout();
    // The required values the fixture lacks, and the change.
    ASSERT_TRUE(Ask("stdvalue AdminQueueName admin.queue"));
    ASSERT_TRUE(Ask("stdvalue AgentURL http://127.0.0.1/agent"));
    ASSERT_TRUE(Ask("stdvalue PollFrequency 20000"));
    ASSERT_EQ(ConnectorTitle(), "HBX - Orders* : P") << m_run.Text();

    // Stopped: the save says within seconds that the console does not
    // answer; the window keeps answering and keeps the change.
    ASSERT_TRUE(m_console->Pause());
    const size_t nPaused = LineCount();
    size_t nFrom = LineCount();
    const auto started = Clock::now();
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects());
    EXPECT_TRUE(
        m_run.WaitForLineWith("box\t", "Sysdesk does not answer", milliseconds(kConsoleTimeoutMs) + seconds(4), nFrom))
        << m_run.Text();
    std::printf("stopped console reported after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    EXPECT_TRUE(Ask("windows", milliseconds(2000))) << "no answer while the console is stopped";
    // A second try while it is still stopped says so at once, and that it
    // did not wait: no time-out is named.
    nFrom = LineCount();
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects());
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "Sysdesk does not answer", seconds(2), nFrom)) << m_run.Text();
    const std::vector<std::string> lines = m_run.Lines();
    for (size_t i = nFrom; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("no reply within"), std::string::npos) << m_run.Text();
    }
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders* : P");
    const std::string file = (m_root / "P/connectors/Orders.cfg").string();
    EXPECT_NE(StandardValueIn(ReadText(file), "PollFrequency"), "20000");
    // The console's watch told it in the results bar without being asked.
    EXPECT_TRUE(m_run.WaitForLine("result\tThe console does not answer; calls to it fail at once until it responds.",
                                  seconds(6), nullptr, nPaused))
        << m_run.Text();

    // Resumed: the same save puts the change into the project; the watch
    // tells that the console answers again.
    const size_t nResumed = LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForLine("result\tThe console answers again.", milliseconds(kConsoleTimeoutMs) + seconds(6),
                                  nullptr, nResumed))
        << m_run.Text();
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects());
    const unsigned long dialog = m_pPerson->FindWindow("Save Connectors");
    ASSERT_NE(dialog, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(dialog));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    for (int nTry = 0; nTry < 50 && ConnectorTitle() != "HBX - Orders : P"; ++nTry)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders : P") << m_run.Text();
    EXPECT_EQ(StandardValueIn(ReadText(file), "PollFrequency"), "20000");
    EXPECT_NE(m_console->Command("journal").find("objectModified"), std::string::npos);

    ASSERT_TRUE(Ask("close"));
    EXPECT_EQ(m_run.WaitForExit(kStepLimit), 0) << "the program did not end well: " << m_run.Stdout();
}

// Save All to Projects at once after the console stopped, before its watch
// has found it silent: the window answers the window manager's pings within
// 2 s all the while, the save says that the console does not answer, and
// once it answers again the same save goes through.
TEST_F(ConnwrightConsoleScenario, ASaveToAStoppedConsoleNeverKeepsTheWindowFromAnswering)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_run.WaitForLine("openconnector\tP|Orders", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(Ask("stdvalue AdminQueueName admin.queue"));
    ASSERT_TRUE(Ask("stdvalue AgentURL http://127.0.0.1/agent"));
    ASSERT_TRUE(Ask("stdvalue PollFrequency 20000"));
    const unsigned long main = m_pPerson->FindWindow("Connwright");
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(m_console->Pause());
    const size_t nFrom = LineCount();
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects());
    const milliseconds longest =
        m_pPerson->LongestPing(main, milliseconds(kConsoleTimeoutMs) + seconds(3), milliseconds(2000));
    std::printf("the longest unanswered ping during the save: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the save kept the window from answering";
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "Sysdesk does not answer", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders* : P");

    // Resumed: the same save goes through.
    const size_t nResumed = LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForLine("result\tThe console answers again.", milliseconds(kConsoleTimeoutMs) + seconds(6),
                                  nullptr, nResumed))
        << m_run.Text();
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects());
    const unsigned long dialog = m_pPerson->FindWindow("Save Connectors");
    ASSERT_NE(dialog, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(dialog));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    for (int nTry = 0; nTry < 50 && ConnectorTitle() != "HBX - Orders : P"; ++nTry)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders : P") << m_run.Text();
    ASSERT_TRUE(Ask("close"));
    EXPECT_EQ(m_run.WaitForExit(kStepLimit), 0) << "the program did not end well: " << m_run.Stdout();
}

} // namespace
