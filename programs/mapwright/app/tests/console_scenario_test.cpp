// The console stops answering while a person works on a map: the real
// `mapwright` binary on a private X server (Xvfb), logged on through
// --password-fd and driven by X input events (xdotool), against the
// simulated server and the stand-in console on the scenario's project. The
// console's process is stopped (SIGSTOP) while the new map is unsaved: the
// save says within seconds that the console does not answer, the window
// keeps answering and the map keeps its edits; the console resumed
// (SIGCONT), the same save puts the map into the project. The console's
// watch says within seconds that the console does not answer, and that it
// answers again once resumed. A save at once after the stop is measured
// from outside: the window answers the window manager's pings throughout.
#include "scenariofixture.h"
#include "simharness.h"

#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <thread>

namespace {

using namespace mwscenario;

// The console call time-out the program runs with here.
constexpr unsigned kConsoleTimeoutMs = 3000;

class ConsoleScenarioTest : public ScenarioTest {
protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(testsupport::SetConsoleCallTimeout(kConsoleTimeoutMs));
        m_pRun = std::make_unique<MapwrightRun>(m_tmp + "/mapwright-console-scenario.log");
    }
    void TearDown() override
    {
        if (m_sandbox.pConsole != nullptr)
            m_sandbox.pConsole->Resume();
        ScenarioTest::TearDown();
    }
};

TEST_F(ConsoleScenarioTest, AStoppedConsoleIsToldWithinSecondsAndTheMapIsSavedOnceItResumes)
{
    ASSERT_TRUE(m_pRun->Start({}, m_display.Name(), false));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text();
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Quiet"));
    const std::string state = MapState();

    // Stopped: the save to the project says within seconds that the
    // console does not answer, and the window keeps answering.
    ASSERT_TRUE(m_sandbox.pConsole->Pause());
    const size_t nPaused = m_pRun->LineCount();
    size_t nFrom = m_pRun->LineCount();
    const auto started = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(
        m_pRun->WaitForLineWith("", "Sysdesk does not answer", milliseconds(kConsoleTimeoutMs) + seconds(4), nFrom))
        << m_pRun->Text();
    std::printf("stopped console reported after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    EXPECT_TRUE(Responsive()) << "no answer while the console is stopped";
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    // A second try while it is still stopped says so at once, and that it
    // did not wait: no time-out is named.
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLineWith("", "Sysdesk does not answer", seconds(2), nFrom)) << m_pRun->Text();
    EXPECT_TRUE(Responsive());
    const std::vector<std::string> lines = m_pRun->Lines();
    for (size_t i = nFrom; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("no reply within"), std::string::npos) << m_pRun->Text();
    }
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Quiet.xml";
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(MapState(), state) << "the map changed while the console was stopped";
    // Validating said the types were not checked, never that they are missing.
    const std::string said = m_pRun->Text();
    EXPECT_NE(said.find("The business object types were not checked: Sysdesk does not answer."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("does not exist"), std::string::npos) << said;
    // The watch told it without being asked.
    EXPECT_TRUE(m_pRun->WaitForLine("output\tSysdesk does not answer; calls to it fail at once until it responds.",
                                    seconds(6), nullptr, nPaused))
        << said;
    // Known silent now: a save fails at once and says so, naming no time-out.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLineWith("", "Sysdesk does not answer", seconds(2), nFrom)) << m_pRun->Text();
    EXPECT_TRUE(Responsive());
    const std::vector<std::string> silentLines = m_pRun->Lines();
    for (size_t i = nFrom; i < silentLines.size(); ++i) {
        EXPECT_EQ(silentLines[i].find("no reply within"), std::string::npos) << m_pRun->Text();
    }

    // A save to a file works while the console is stopped.
    const std::string file = m_tmp + "/quiet-saved.ztm";
    ASSERT_NO_FATAL_FAILURE(SaveToFile(file, kStepLimit));
    EXPECT_TRUE(fs::exists(file)) << m_pRun->Text();
    EXPECT_TRUE(Responsive());

    // Resumed: the same save puts the map into the project.
    const size_t nResumed = m_pRun->LineCount();
    ASSERT_TRUE(m_sandbox.pConsole->Resume());
    EXPECT_TRUE(m_pRun->WaitForLine("output\tSysdesk answers again.", milliseconds(kConsoleTimeoutMs) + seconds(6),
                                    nullptr, nResumed))
        << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    auto deadline = Clock::now() + kStepLimit;
    for (int nTry = 0; nTry < 5 && !fs::exists(saved); ++nTry) {
        std::this_thread::sleep_for(milliseconds(500));
        nFrom = m_pRun->LineCount();
        ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
        m_pRun->WaitForLine("output\tThe map was saved.", seconds(5), nullptr, nFrom);
    }
    while (!fs::exists(saved) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(fs::exists(saved)) << m_pRun->Text();
    EXPECT_EQ(MapState(), "Quiet\t0");
    EXPECT_NE(m_sandbox.pConsole->Command("journal").find("Quiet"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
    EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0);
}

// The new map saved to the project (Ctrl+S) at once after the console
// stopped, before its watch has found it silent: the window answers the
// window manager's pings within 2 s all the while, the save says that the
// console does not answer, and once it answers again the save goes through.
TEST_F(ConsoleScenarioTest, ASaveToAStoppedConsoleNeverKeepsTheWindowFromAnswering)
{
    ASSERT_TRUE(m_pRun->Start({}, m_display.Name(), false));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text();
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Patient"));

    ASSERT_TRUE(m_sandbox.pConsole->Pause());
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const milliseconds longest =
        m_pPerson->LongestPing(main, milliseconds(kConsoleTimeoutMs) + seconds(3), milliseconds(2000));
    std::printf("the longest unanswered ping during the save: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the save kept the window from answering";
    EXPECT_TRUE(m_pRun->WaitForLineWith("", "Sysdesk does not answer", kStepLimit, nFrom)) << m_pRun->Text();
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Patient.xml";
    EXPECT_FALSE(fs::exists(saved));

    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_sandbox.pConsole->Resume());
    EXPECT_TRUE(m_pRun->WaitForLine("output\tSysdesk answers again.", milliseconds(kConsoleTimeoutMs) + seconds(6),
                                    nullptr, nFrom))
        << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    for (int nTry = 0; nTry < 5 && !fs::exists(saved); ++nTry) {
        std::this_thread::sleep_for(milliseconds(500));
        nFrom = m_pRun->LineCount();
        ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
        m_pRun->WaitForLine("output\tThe map was saved.", seconds(5), nullptr, nFrom);
    }
    EXPECT_TRUE(fs::exists(saved)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
    EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0);
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
