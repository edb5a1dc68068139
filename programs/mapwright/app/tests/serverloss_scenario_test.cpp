// The program as a person uses it when its integration server goes away:
// killed, or stopped (SIGSTOP) so that it no longer answers. The real
// `mapwright` binary runs on a private X server (Xvfb), driven by keyboard
// and mouse events (xdotool), against the simulated server and the
// stand-in console on the scenario project (fixtures/scenario); the
// program's test fixture reports what is on the screen and every box the
// program shows.
#include "simharness.h"
#include "scenariofixture.h"

#include <IdlStubs.hh>

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <win/registry.h>

#include <testsupport/standinconsole.h>

#include <omniORB4/Naming.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace mwscenario;

namespace {

class ServerLossTest : public ScenarioTest {
protected:
    void TearDown() override
    {
        ScenarioTest::TearDown();
        // The next test finds the server running, with the test's account.
        if (m_bServerPaused)
            simharness::servers().resumeServer();
        if (m_bServerKilled) {
            simharness::servers().restartServer();
            simharness::control()->setAccount(kUser, kPassword);
        }
    }
    // The simulated server ends at once, its registration left behind: a
    // log-on finds it and gets no answer.
    void KillServer()
    {
        m_bServerKilled = true;
        try {
            simharness::control()->shutdown();
        } catch (const CORBA::Exception&) {
            // It may end before it answers.
        }
    }
    void PauseServer()
    {
        m_bServerPaused = true;
        simharness::servers().pauseServer();
    }
    void ResumeServer()
    {
        m_bServerPaused = false;
        simharness::servers().resumeServer();
    }
    // The lines of the boxes shown from line nFrom of the log on (a box of
    // several lines gives one each).
    std::vector<std::string> BoxLines(size_t nFrom) const
    {
        std::vector<std::string> boxes;
        const std::vector<std::string> lines = m_pRun->Lines();
        for (size_t i = nFrom; i < lines.size(); ++i)
            if (lines[i].rfind("box\t", 0) == 0)
                boxes.push_back(lines[i].substr(4));
        return boxes;
    }
    std::string Joined(const std::vector<std::string>& lines) const
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
    // File > Log On with the keyboard: the person fills the dialog through
    // its labels' access keys and presses Enter.
    void LogOnThroughMenu()
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_NO_FATAL_FAILURE(OpenLogOn());
        ASSERT_TRUE(m_pPerson->FillLogOn(kServer, kUser, kPassword, m_tmp));
        ASSERT_TRUE(m_pPerson->Key("Return"));
    }
    // Ctrl+S: saved into the project when the output window says so.
    bool SaveToProject()
    {
        const size_t nFrom = m_pRun->LineCount();
        return m_pPerson->Key("ctrl+s") &&
               m_pRun->WaitForAnyLine({"output\tThe map was saved.", "output\tThe map was not saved."}, kStepLimit,
                                      nFrom) &&
               m_pRun->WaitForLine("output\tThe map was saved.", milliseconds(500), nullptr, nFrom);
    }
    // The screen rectangle of the operation cell of a destination grid's
    // attribute row.
    bool OperationCell(const std::string& var, const std::string& attribute, int& left, int& top, int& width,
                       int& height)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("rows " + var, &lines))
            return false;
        std::string row;
        const std::string suffix = "." + attribute;
        for (const std::string& line : lines)
            if (line.rfind("row\t", 0) == 0 && line.size() > suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                row = line.substr(line.find('\t', 4) + 1);
        if (row.empty() || !m_pRun->Ask("rows " + var + " " + row, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("opcell\t", 0) == 0) {
                std::istringstream(line.substr(7)) >> left >> top >> width >> height;
                return width > 0 && height > 0;
            }
        }
        return false;
    }
    bool m_bServerKilled = false;
    bool m_bServerPaused = false;
};

// The server is killed while a modified map is open and a new log-on
// fails: one box says that the log-on failed. An edit made after that is
// kept; Save to File writes the map with it and Save puts it into the
// project (the console still runs), neither telling of the server.
TEST_F(ServerLossTest, AKilledServerAndAFailedLogOnLoseNoEditAndHoldNoSaveBack)
{
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Kept"));
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_EQ(MapState(), "Kept\t1");

    // Killed: the watch says so.
    size_t nFrom = m_pRun->LineCount();
    KillServer();
    ASSERT_TRUE(m_pRun->WaitForLine(std::string("output\tThe server ") + kServer + " does not answer", seconds(10),
                                    nullptr, nFrom))
        << m_pRun->Text();

    // A new log-on fails: one box, with the reason.
    nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOnThroughMenu());
    ASSERT_TRUE(
        m_pRun->WaitForLine(std::string("box\tUnable to log on to the server ") + kServer, kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(Responsive());
    Shot("log-on-failed");
    std::vector<std::string> boxes = BoxLines(nFrom);
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                            [](const std::string& line) { return line.rfind("Unable to log on", 0) == 0; }),
              1)
        << Joined(boxes);

    // An edit after it.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("edited-after-failed-log-on");
    EXPECT_TRUE(BoxLines(nFrom).empty()) << Joined(BoxLines(nFrom));

    // Saved to a file: no server needed, no box, both edits in it.
    const std::string file = m_tmp + "/serverloss-kept.ztm";
    nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(SaveToFile(file));
    EXPECT_TRUE(fs::exists(file)) << m_pRun->Text();
    const std::string written = ReadFile(file);
    EXPECT_NE(written.find("<Path>Order.Name</Path>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Path>Order.Id</Path>"), std::string::npos) << "the edit after the failed log-on is lost";
    EXPECT_TRUE(BoxLines(nFrom).empty()) << Joined(BoxLines(nFrom));

    // Saved into its project, with both edits; the one box is the
    // question whether to compile it now.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    EXPECT_TRUE(SaveToProject()) << m_pRun->Text();
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Kept.xml";
    ASSERT_TRUE(fs::exists(saved)) << m_pRun->Text();
    EXPECT_NE(ReadFile(saved).find("<Path>Order.Id</Path>"), std::string::npos);
    EXPECT_EQ(BoxLines(nFrom), std::vector<std::string>{"Compile the map now?"}) << Joined(BoxLines(nFrom));
    EXPECT_EQ(MapState(), "Kept\t0");

    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
}

// The person logs on again (File > Log On) while a project map is open,
// then the server is stopped (SIGSTOP): a mapping dragged at once is made
// without holding the window, and so is a comment typed into an unmapped
// destination row after the program found the server silent: the map's
// business objects come from its project, which needs no server.
TEST_F(ServerLossTest, DropsAndCommentsWhileTheServerIsStoppedAreMadeAtOnce)
{
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Stalled"));
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_TRUE(SaveToProject()) << m_pRun->Text();
    ASSERT_EQ(MapState(), "Stalled\t0");
    size_t nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOnThroughMenu());
    ASSERT_TRUE(m_pRun->WaitForLine(std::string("output\t\t>>> Logging on to ") + kServer, kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    ASSERT_TRUE(Responsive());
    ASSERT_NO_FATAL_FAILURE(FocusMain());

    // Stopped; a mapping dragged at once.
    nFrom = m_pRun->LineCount();
    PauseServer();
    const auto stopped = Clock::now();
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    EXPECT_TRUE(Responsive()) << "the drop holds the window";
    std::printf("the first drop was handled %lld ms after the server stopped\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - stopped).count()));
    Shot("dropped-while-stopped");
    EXPECT_EQ(MapState(), "Stalled\t1") << m_pRun->Text();

    // Found silent; a comment typed into an unmapped destination row.
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\tThe server ") + kServer + " does not answer", seconds(10),
                                    nullptr, nFrom))
        << m_pRun->Text();
    int x = 0, y = 0;
    ASSERT_TRUE(AttributeCentre("Order", "Total", x, y));
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(OperationCell("Order", "Total", left, top, width, height));
    // The comment column follows the operation column.
    ASSERT_TRUE(m_pPerson->Click(left + width + 12, top + height / 2));
    ASSERT_TRUE(m_pPerson->Type("typed while stopped"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(Responsive());
    Shot("comment-while-stopped");

    const std::string file = m_tmp + "/serverloss-stalled.ztm";
    ASSERT_NO_FATAL_FAILURE(SaveToFile(file));
    ASSERT_TRUE(fs::exists(file)) << m_pRun->Text();
    const std::string written = ReadFile(file);
    EXPECT_NE(written.find("<Path>Order.Id</Path>"), std::string::npos) << "the drop made no operation";
    EXPECT_NE(written.find("typed while stopped"), std::string::npos) << "the comment was dropped";
    EXPECT_TRUE(BoxLines(nFrom).empty()) << Joined(BoxLines(nFrom));

    ResumeServer();
    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
}

// Logged on to the server at the start (no map open: the program works
// with it), the person logs on again at once after the server stopped,
// before its watch has found it silent: the old session's end and the new
// log-on wait for the server aside, so the window answers the window
// manager's pings within 2 s all the while; the busy window's Escape gives
// the log-on up without a box. Once the server answers again, a log-on
// works and the program ends at once.
TEST_F(ServerLossTest, ALogOnToAStoppedServerNeverKeepsTheWindowFromAnswering)
{
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    // Logged on at the start (the command line names the server).
    const std::string pane = std::string("pane\tServer: ") + kServer;
    ASSERT_TRUE(m_pRun->WaitForLine(pane, kStepLimit)) << m_pRun->Text();
    ASSERT_TRUE(Responsive());

    PauseServer();
    size_t nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOnThroughMenu());
    const milliseconds longest = m_pPerson->LongestPing(main, seconds(8), milliseconds(2000));
    std::printf("the longest unanswered ping during the log-on: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the log-on kept the window from answering";
    const unsigned long busy = m_pPerson->FindWindow("^Please wait$", seconds(5));
    ASSERT_NE(busy, 0u) << "no busy window";
    ASSERT_TRUE(m_pPerson->Focus(busy));
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    EXPECT_TRUE(m_pRun->WaitForLine("pane\t", seconds(5), nullptr, nFrom)) << "the pane still names a server";
    EXPECT_TRUE(Responsive());
    Shot("log-on-to-stopped-server-given-up");
    EXPECT_TRUE(BoxLines(nFrom).empty()) << Joined(BoxLines(nFrom));

    ResumeServer();
    nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOnThroughMenu());
    EXPECT_TRUE(m_pRun->WaitForLine(pane, kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    EXPECT_TRUE(BoxLines(nFrom).empty()) << Joined(BoxLines(nFrom));
    const auto exiting = Clock::now();
    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
    EXPECT_LT(Clock::now() - exiting, seconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
