// The program as a process, offscreen: --help answered before any window
// (no window system at all), a real start observed through the program's
// test fixture (CONNWRIGHT_TEST_LOG, CONNWRIGHT_TEST_COMMAND_FD), and a
// second start handing its request over: with a project and -n it ends
// with 0 and the first asks for the new connector of that project; with a
// project alone it ends with 0 and the first opens nothing; with a hostile
// name it is refused and ends with 1, and nothing reaches the first.
// Started with -jP -oOrders from an installation of its own against the
// stand-in console (a java process on 127.0.0.1 serving this folder's
// fixture projects), it logs on and opens the project's connector in a
// window with the server broker's eight tabs; a standard value typed into
// its grid and saved to the project is in the project's file, the console
// hears objectModified and the modified mark goes.
#include "connwrightconsoletest.h"
#include "connwrightrun.h"

#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace cwtest;

TEST(ConnwrightProgram, HelpIsAnsweredWithoutAnyWindowSystem)
{
    ProgramOptions options;
    options.program = BuiltProgram();
    options.args = {"--help"};
    options.outPath = fs::temp_directory_path() / "connwright-help.out";
    options.bWithoutWindowSystem = true;
    options.commandFd = -1;
    ProgramRun run;
    ASSERT_TRUE(run.Start(options));
    EXPECT_EQ(run.WaitForExitCode(kStepLimit), 0);
    const std::string text = run.Stdout();
    EXPECT_NE(text.find("Usage: connwright"), std::string::npos);
    EXPECT_NE(text.find("-j<project>"), std::string::npos);
}

// The first instance, started for one test and closed at its end.
class FirstInstance : public testing::Test {
protected:
    void SetUp() override
    {
        // Short: a socket's path has room for about a hundred bytes.
        ASSERT_FALSE(m_runtime.Path().empty());
        m_log = (fs::temp_directory_path() / "connwright-first.log").string();
        ASSERT_TRUE(m_first.Start(ConnwrightOptions(BuiltProgram(), {"-jP"}, m_log, m_runtime.Path())));
        ASSERT_TRUE(m_first.WaitForWholeLine("ready\t", kStartLimit)) << m_first.Stdout();
    }
    void TearDown() override
    {
        if (m_first.Pid() > 0) {
            m_first.Send("close");
            EXPECT_EQ(m_first.WaitForExitCode(kStepLimit), 0);
        }
    }
    void Command(const std::string& line) { ASSERT_TRUE(m_first.Send(line)); }
    bool WaitForLine(const std::string& line, std::chrono::seconds limit)
    {
        return m_first.WaitForWholeLine(line, limit);
    }
    int RunSecond(const std::vector<std::string>& args)
    {
        ProgramOptions options = ConnwrightOptions(BuiltProgram(), args, m_log + ".second", m_runtime.Path());
        options.prefix.clear();
        options.commandFd = -1;
        ProgramRun second;
        return second.Start(options) ? second.WaitForExitCode(kStepLimit) : -2;
    }

    PrivateFolder m_runtime{"/tmp/cwprog-"};
    std::string m_log;
    ProgramRun m_first;
};

TEST_F(FirstInstance, StartsItsWindowAndTakesASecondStartsRequest)
{
    EXPECT_TRUE(WaitForLine("deferred\tP", kStepLimit));
    // The socket lies in the private folder.
    struct stat info {};
    ASSERT_EQ(::stat((m_runtime.Path() + "/connwright").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string picture = (fs::temp_directory_path() / "connwright-main.png").string();
    Command("picture " + picture);
    ASSERT_TRUE(WaitForLine("done\tpicture " + picture, kStepLimit));
    EXPECT_GT(fs::file_size(picture), 0u);

    EXPECT_EQ(RunSecond({"-jP", "-n"}), 0);
    EXPECT_TRUE(WaitForLine("request\tP|new|", kStepLimit));
    EXPECT_TRUE(WaitForLine("newconnector\tP", kStepLimit));
}

TEST_F(FirstInstance, HostileNamesAreRefusedAndNeverReachTheFirst)
{
    EXPECT_EQ(RunSecond({"-j../x", "-n"}), 1);
    EXPECT_EQ(RunSecond({"-jP", "-o../../etc/passwd"}), 1);
    EXPECT_EQ(RunSecond({"-jP;rm", "-oOrders"}), 1);
    // A good request after them is the first the window hears of.
    EXPECT_EQ(RunSecond({"-jP", "-oOrders"}), 0);
    EXPECT_TRUE(WaitForLine("request\tP|open|Orders", kStepLimit));
    const std::string log = m_first.Text();
    EXPECT_EQ(log.find("request\t../x"), std::string::npos);
    EXPECT_EQ(log.find("etc/passwd"), std::string::npos);
    EXPECT_EQ(log.find("P;rm"), std::string::npos);
}

// A second start with a project and no connector is taken: the first comes
// up with that project and opens nothing.
TEST_F(FirstInstance, ASecondStartWithAProjectAloneIsTaken)
{
    EXPECT_EQ(RunSecond({"-jSales"}), 0) << ReadText(m_log + ".second.stdout");
    EXPECT_TRUE(WaitForLine("request\tSales|open|", kStepLimit));
    Command("windows");
    ASSERT_TRUE(WaitForLine("done\twindows", kStepLimit));
    EXPECT_EQ(m_first.Text().find("openconnector\t"), std::string::npos) << m_first.Text();
}

// A start without a project while the first runs is an instance of its own;
// when the first closes, it takes the later starts' requests.
TEST_F(FirstInstance, AnInstanceBesideTakesOverTheRequestsWhenTheFirstCloses)
{
    const std::string log = (fs::temp_directory_path() / "connwright-beside.log").string();
    ProgramRun beside;
    ASSERT_TRUE(beside.Start(ConnwrightOptions(BuiltProgram(), {}, log, m_runtime.Path())));
    const bool bReady = beside.WaitForWholeLine("ready\t", kStartLimit);

    Command("close");
    EXPECT_EQ(m_first.WaitForExitCode(kStepLimit), 0);
    if (bReady) {
        // Bounded: the take-over follows the first's end within moments.
        int nExit = -2;
        for (int nTry = 0; nTry < 50 && nExit != 0; ++nTry) {
            nExit = RunSecond({"-jP", "-n"});
            if (nExit != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(nExit, 0);
        EXPECT_TRUE(beside.WaitForWholeLine("request\tP|new|", kStepLimit));
    }
    ASSERT_TRUE(beside.Send("close"));
    EXPECT_EQ(beside.WaitForExitCode(kStepLimit), 0);
    EXPECT_TRUE(bReady) << beside.Stdout();
}

// The program from an installation of its own against the stand-in console.
class ConsoleInstance : public ConnwrightConsoleTest {
protected:
    ConsoleInstance() : ConnwrightConsoleTest("cwinstall", false) {}
    // Started with -jP -oOrders: the project's connector opens.
    bool StartWithConnector() { return StartProgram({"-jP", "-oOrders"}); }
    void Command(const std::string& line) { ASSERT_TRUE(m_run.Send(line)); }
    bool WaitForLogLine(const std::string& line, std::chrono::seconds limit)
    {
        return m_run.WaitForWholeLine(line, limit);
    }
};

TEST_F(ConsoleInstance, ProjectAndConnectorOnTheCommandLineOpenTheConnectorsWindow)
{
    ASSERT_TRUE(StartWithConnector());
    ASSERT_TRUE(WaitForLogLine("ready\t", kStartLimit)) << m_run.Stdout();
    ASSERT_TRUE(WaitForLogLine("openconnector\tP|Orders", kStartLimit)) << m_run.Text();
    Command("windows");
    ASSERT_TRUE(WaitForLogLine("done\twindows", kStepLimit)) << m_run.Text();
    EXPECT_TRUE(WaitForLogLine("window\tHBX - Orders : P\tStandard Properties\tConnector-Specific Properties"
                               "\tSupported Business Objects\tAssociated Maps\tResources\tTrace/Log Files"
                               "\tMessaging\tData Handler",
                               kStepLimit))
        << m_run.Text();
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    EXPECT_NE(m_console->Command("journal").find("listConnectors P"), std::string::npos);
    Command("close");
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
}

TEST_F(ConsoleInstance, StandardValueTypedInTheGridIsSavedToTheProject)
{
    ASSERT_TRUE(StartWithConnector());
    ASSERT_TRUE(WaitForLogLine("openconnector\tP|Orders", kStartLimit)) << m_run.Stdout();

    // The required values the fixture lacks, and the changed one.
    Command("stdvalue AdminQueueName admin.queue");
    Command("stdvalue AgentURL http://127.0.0.1/agent");
    Command("stdvalue PollFrequency 20000");
    Command("windows");
    ASSERT_TRUE(WaitForLogLine("done\twindows", kStepLimit)) << m_run.Text();
    const std::string tabs = "\tStandard Properties\tConnector-Specific Properties\tSupported Business Objects"
                             "\tAssociated Maps\tResources\tTrace/Log Files\tMessaging\tData Handler";
    EXPECT_TRUE(WaitForLogLine("window\tHBX - Orders* : P" + tabs, kStepLimit)) << m_run.Text();

    // Save to project (the window's command through the main frame).
    Command("command 32813");
    ASSERT_TRUE(WaitForLogLine("done\tcommand 32813", kStepLimit)) << m_run.Text();
    Command("windows");
    EXPECT_TRUE(WaitForLogLine("window\tHBX - Orders : P" + tabs, kStepLimit)) << m_run.Text();
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    EXPECT_NE(m_console->Command("journal").find("objectModified"), std::string::npos);

    const std::string saved = ReadText((m_root / "P/connectors/Orders.cfg").string());
    EXPECT_EQ(StandardValueIn(saved, "PollFrequency"), "20000") << saved;
    EXPECT_EQ(StandardValueIn(saved, "AgentURL"), "http://127.0.0.1/agent");
    EXPECT_EQ(StandardValueIn(saved, "AdminQueueName"), "admin.queue");
    EXPECT_EQ(StandardValueIn(saved, "DeliveryTransport"), "IDL");
    Command("close");
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
}

} // namespace
