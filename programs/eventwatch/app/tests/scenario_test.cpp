// The real eventwatch, started offscreen against the simulated server as
// "eventwatch -sSandbox -uops --password-fd 3 -oCollabA -t19" and observed
// through its test fixture (EVENTWATCH_TEST_LOG, EVENTWATCH_TEST_COMMAND_FD):
// the selection page's first row is preset and its choices narrowed; Get
// fills the grid; a waiting event's status cell shows its four lines;
// header clicks sort ascending, descending, ascending; a second Get with
// nothing changed makes no query call; the password is in no log; closing
// ends the program with exit code 0.
#include "simharness.h"
#include "simoutage.h"

#include <idlorb/orb.h>
#include <win/registry.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "ops";
constexpr const char* kPassword = "Gr3yHeron";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);

constexpr const char* kEvents =
    "E1\tConnA\tCollabA\tOrder\tCreate\tmapping failed\tZuordnung\t1\t2\tfailed_events/order_bo.bin\tId=1\n"
    "E2\tConnA\tCollabA\tOrder\tUpdate\tno reply\tkeine Antwort\t2\t11\tfailed_events/order_bo.bin\tId=2\t"
    "InvoiceCollab\tawaiting reply\t3\n"
    "E3\tConnB\tCollabA\tItem\tDelete\tdeferred\tzurueck\t3\t4\tfailed_events/order_bo.bin\tId=3\n"
    "E5\tConnC\tCollabB\tInvoice\tCreate\tlate\tspaet\t5\t2\tfailed_events/order_bo.bin\t\n";

class EventwatchScenario : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        ASSERT_EQ(control()->setFailedEvents(kEvents), 4);
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        IdlStubs::IReposCollaboration_var collab = session->IcreateCollaboration("CollabA", "OrderTemplate");
        collab->Isave();
        session->Iclose();
        m_logPath = m_folder.Path() + "/eventwatch.log";
    }
    void TearDown() override { m_run.Kill(); }

    // The lines of a verb's answer of that kind, their text after the kind.
    std::vector<std::string> Lines(const std::string& verb, const std::string& kind)
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(m_run.Ask(verb, kind, &lines, kStepLimit)) << m_run.Text();
        return lines;
    }

    PrivateFolder m_folder{"/tmp/ewsc-"};
    std::string m_logPath;
    ProgramRun m_run;
};

TEST_F(EventwatchScenario, StartedForACollaborationItPresetsNarrowsFillsAndSorts)
{
    ProgramOptions options = FixtureOptions(SuiteProgramPath("eventwatch"),
                                            {std::string("-s") + kServer, std::string("-u") + kUser, "--password-fd",
                                             std::to_string(kPasswordFd), "-oCollabA", "-t19"},
                                            "EVENTWATCH", m_logPath);
    options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "QT_QPA_PLATFORM=offscreen"};
    options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
    ASSERT_TRUE(m_run.Start(options));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();

    // The first row is preset with the collaboration and its choices narrowed.
    const std::vector<std::string> page = Lines("page", "page");
    ASSERT_GE(page.size(), 8u) << m_run.Text();
    EXPECT_EQ(page[0], "1\t1\tCollabA\t<any>|CollabA|CollabB");
    EXPECT_EQ(page[1], "1\t2\t<any>\t<any>|Order|Item");
    EXPECT_EQ(page[3], "1\t4\t<any>\t<any>|ConnA|ConnB");
    EXPECT_EQ(page[4].substr(0, 5), "2\t1\t\t") << "an empty row follows";

    // Get fills the grid; the waiting event's status cell has four lines.
    ASSERT_TRUE(m_run.Ask("command 32779", nullptr, kStepLimit)) << m_run.Text();
    std::vector<std::string> rows = Lines("grid", "row");
    ASSERT_EQ(rows.size(), 3u) << m_run.Text();
    EXPECT_NE(rows[1].find("\\n[Waiting for: InvoiceCollab]\\n[Reason: awaiting reply]\\n[Number: 3]"),
              std::string::npos)
        << rows[1];
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 1);

    // Header clicks on the detail column: ascending, descending, ascending.
    const std::vector<std::string> expected = {"5\t0\tE3", "5\t1\tE2", "5\t0\tE3"};
    for (const std::string& sorted : expected) {
        const std::vector<std::string> lines = Lines("header 5", "sorted");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], sorted);
    }

    // With only deferred events asked for (no waiting one shown), a second
    // Get with nothing changed asks for the count and makes no query call.
    ASSERT_TRUE(m_run.Ask("status 4", nullptr, kStepLimit));
    ASSERT_TRUE(m_run.Ask("command 32779", nullptr, kStepLimit));
    EXPECT_EQ(Lines("grid", "row").size(), 1u);
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 2);
    const int counts = simharness::callCount("IQueryNumFailedEvents");
    ASSERT_TRUE(m_run.Ask("command 32779", nullptr, kStepLimit));
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 2) << "no query call for an unchanged query";
    EXPECT_EQ(simharness::callCount("IQueryNumFailedEvents"), counts + 1);

    // Closing ends the program; the password is in neither its log nor its output.
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Text().find(kPassword), std::string::npos);
    EXPECT_EQ(m_run.Stdout().find(kPassword), std::string::npos);
}

// The start's refusals end the program with one box and a non-zero exit
// code: -o without a server, and a user without the right to resubmit.
TEST_F(EventwatchScenario, ARefusedStartSaysWhyOnceAndEndsWithANonZeroCode)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool refuseSubmission;
        const char* said;
    };
    const Case cases[] = {
        {"-o without -s", {"-uops", "-oCollabA"}, false, "-s"},
        {"no right to resubmit",
         {std::string("-s") + kServer, "-uops", "--password-fd", std::to_string(kPasswordFd), "-oCollabA"},
         true,
         "may not resubmit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        if (c.refuseSubmission)
            control()->setFault("IgetSubmissionManager", 0, simharness::faultOf("NO_PERMISSION"));
        ProgramOptions options = FixtureOptions(SuiteProgramPath("eventwatch"), c.args, "EVENTWATCH",
                                                m_logPath + "." + std::to_string(&c - cases));
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "QT_QPA_PLATFORM=offscreen"};
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        ProgramRun run;
        ASSERT_TRUE(run.Start(options));
        EXPECT_EQ(run.WaitForExitCode(kStartLimit), 1) << run.Text() << run.Stdout();
        int boxes = 0;
        for (const std::string& line : run.Lines())
            boxes += line.rfind("box\t", 0) == 0 ? 1 : 0;
        EXPECT_EQ(boxes, 1) << "one box" << run.Text();
        EXPECT_NE(run.Text().find(c.said), std::string::npos) << run.Text();
        EXPECT_EQ(run.Text().find(kPassword), std::string::npos);
    }
}

// A person's session on a real display (a private X server, keys through
// xdotool): query, sort, resubmit two events, store a query, start again,
// load it, save the list; the server stopped (SIGSTOP) during a resubmit is
// said within seconds while the window answers, and after SIGCONT the
// resubmit completes with no row lost; the server killed is said too, and
// the program then ends cleanly.
class EventwatchDisplayScenario : public EventwatchScenario {
protected:
    void SetUp() override
    {
        EventwatchScenario::SetUp();
        ASSERT_TRUE(m_display.Start("1024x768x24"));
        m_pPerson = std::make_unique<Person>(m_display.Name());
        // The resubmissions ask for no trace level (the shared preferences).
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Orrisant\\Common\\Preferences", &key), ERROR_SUCCESS);
        const DWORD yes = 1;
        RegSetValueExA(key, "AskFlowTraceLevel", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&yes), sizeof yes);
        RegCloseKey(key);
    }
    void TearDown() override
    {
        m_run.Kill();
        m_outage.Undo();
        m_display.Stop();
        EventwatchScenario::TearDown();
    }
    bool StartOnDisplay()
    {
        ProgramOptions options = FixtureOptions(SuiteProgramPath("eventwatch"),
                                                {std::string("-s") + kServer, std::string("-u") + kUser,
                                                 "--password-fd", std::to_string(kPasswordFd), "-oCollabA", "-t19"},
                                                "EVENTWATCH", m_logPath + "." + std::to_string(++m_nStarts));
        options.display = m_display.Name();
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(options) && m_run.WaitForLine("ready", kStartLimit);
    }
    std::vector<std::string> GridNames()
    {
        std::vector<std::string> names;
        for (const std::string& row : Lines("grid", "row")) {
            const size_t first = row.find('\t');
            const size_t second = row.find('\t', first + 1);
            const size_t third = row.find('\t', second + 1);
            names.push_back(row.substr(second + 1, third - second - 1));
        }
        return names;
    }
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    int m_nStarts = 0;
    simharness::SimOutage m_outage{kUser, kPassword};
};

TEST_F(EventwatchDisplayScenario, APersonsSessionAndAServerThatStopsAndDies)
{
    ASSERT_TRUE(StartOnDisplay()) << m_run.Text() << m_run.Stdout();
    const unsigned long window = m_pPerson->FindWindow("^Eventwatch");
    ASSERT_NE(window, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(window));
    // Get Events with its key (Ctrl+F), then a sort by the detail column.
    ASSERT_TRUE(m_pPerson->Key("ctrl+f"));
    std::vector<std::string> names;
    for (int i = 0; i < 100 && names.size() != 3; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        names = GridNames();
    }
    ASSERT_EQ(names, (std::vector<std::string>{"E1", "E2", "E3"})) << m_run.Text();
    EXPECT_EQ(Lines("header 5", "sorted").front(), "5\t0\tE3");
    ASSERT_EQ(GridNames(), (std::vector<std::string>{"E3", "E1", "E2"}));

    // Resubmit E3 and E1 (rows 1 and 2): both leave the grid.
    ASSERT_TRUE(m_run.Ask("select 1 2", nullptr, kStepLimit));
    ASSERT_TRUE(m_run.Ask("command 32773", nullptr, kStepLimit));
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"E2"}));
    EXPECT_EQ(simharness::callCount("IresubmitEventWithFlowTrace"), 2);

    // Store a query, start again, load it, save the list.
    ASSERT_EQ(m_run.Answer("savequery Waiting ones", "query", kStepLimit), "Waiting ones\t1");
    ASSERT_TRUE(m_run.Send("close"));
    ASSERT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stderr() << m_run.Stdout();
    ASSERT_EQ(control()->setFailedEvents(kEvents), 4);
    ASSERT_TRUE(StartOnDisplay()) << m_run.Text() << m_run.Stdout();
    ASSERT_EQ(m_run.Answer("loadquery waiting ones", "query", kStepLimit), "waiting ones\t1");
    ASSERT_TRUE(m_run.Ask("command 32779", nullptr, kStepLimit));
    ASSERT_EQ(GridNames().size(), 3u);
    const std::string listPath = m_folder.Path() + "/list.txt";
    ASSERT_EQ(m_run.Answer("savelist " + listPath, "savelist", kStepLimit), "1");
    std::ifstream in(listPath, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines = 1;
    for (size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 4u) << "the header and three rows";

    // The server stops during a resubmit: said within seconds, the window answers.
    const unsigned long second = m_pPerson->FindWindow("^Eventwatch");
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(m_run.Ask("select 1 3", nullptr, kStepLimit));
    const size_t before = m_run.LineCount();
    m_outage.Pause();
    const auto paused = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_run.Send("command 32773"));
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "does not answer", seconds(8), before)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(7));
    EXPECT_LT(m_pPerson->LongestPing(second, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the server is stopped";
    m_outage.Resume();
    // The resubmit completes (or is reported); no row is lost.
    ASSERT_TRUE(m_run.WaitForLineWith("done\t", "command 32773", seconds(30), before)) << m_run.Text();
    const int resubmitted = simharness::callCount("IresubmitEventWithFlowTrace");
    const std::vector<std::string> left = GridNames();
    EXPECT_EQ(left.size() + static_cast<size_t>(resubmitted - 2), 3u) << "each row either resubmitted or still shown";

    // The server killed: said, and the program ends cleanly when closed.
    const size_t beforeKill = m_run.LineCount();
    m_outage.Kill();
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "does not answer", seconds(10), beforeKill) ||
                m_run.WaitForLineWith("box\t", "has ended", milliseconds(10), beforeKill))
        << m_run.Text();
    m_run.Send("close");
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
