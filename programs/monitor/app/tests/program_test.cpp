// The real monitor, started offscreen against the simulated server as
// "monitor -SSandbox -Uadmin --password-fd 3" and observed through its test
// fixture (MONITOR_TEST_LOG, MONITOR_TEST_COMMAND_FD): the system view
// lists the scripted collaborations with their lights and shows the counts
// the server's counters give, each by its own full name; a state the server
// pushes turns a light green within a second; the password is in no log;
// closing ends the program and leaves nothing running. Also: --help without
// any display, and an unknown switch refused with exit code 2.
#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "Qu1etRiver";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);
// The program's profile.
constexpr const char* kProfileKey = "software\\Orrisant\\Monitor";

// Writes (pszValue) or removes (null) a text of the program's profile.
void SetProfileText(const char* pszSection, const char* pszName, const char* pszValue)
{
    const std::string strKey = std::string(kProfileKey) + "\\" + pszSection;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (pszValue != nullptr)
        RegSetValueExA(key, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                       static_cast<DWORD>(std::strlen(pszValue) + 1));
    else
        RegDeleteValueA(key, pszName);
    RegCloseKey(key);
    RegFlushKey(HKEY_CURRENT_USER);
}

class MonitorProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        m_logPath = m_folder.Path() + "/monitor.log";
    }
    void TearDown() override { m_run.Kill(); }

    // Collaborations as the repository describes them: name and state.
    void ScriptCollaborations(const std::vector<std::pair<const char*, int>>& list)
    {
        IdlStubs::CollaborationDetailedDescriptionArray all;
        all.length(static_cast<CORBA::ULong>(list.size()));
        for (CORBA::ULong i = 0; i < all.length(); ++i) {
            all[i].collaborationName = CORBA::string_dup(list[i].first);
            all[i].text2 = CORBA::string_dup("1.0.0");
            all[i].wideText3 = idlorb::dupWideUtf8("");
            all[i].state = list[i].second;
            all[i].stateText = idlorb::dupWideUtf8(list[i].second == 4 ? "active" : "as read");
            all[i].templateName = CORBA::string_dup("OrderTemplate");
            all[i].number12 = 0;
            all[i].flag13 = false;
            all[i].number18 = 0;
        }
        CORBA::Any a;
        a <<= all;
        control()->setResult("", "IgetAllCollaborationDescriptions", a, SimControl::AnySeq());
    }
    void Counters(const char* pszCollaboration, const char* pszFailed, const char* pszProcessed, const char* pszAccess,
                  const char* pszFailedAccess)
    {
        control()->setCounter(pszCollaboration, "1", "CollabNumOfEventsFailed", pszFailed);
        control()->setCounter(pszCollaboration, "1", "CollabNumOfEventsProc", pszProcessed);
        control()->setCounter(pszCollaboration, "1", "CollabNumOfAccessEvents", pszAccess);
        control()->setCounter(pszCollaboration, "1", "CollabNumOfFailedAccessEvents", pszFailedAccess);
    }
    bool Start(std::vector<std::string> args, bool bWithPassword = true)
    {
        ProgramOptions options = FixtureOptions(SuiteProgramPath("monitor"), std::move(args), "MONITOR", m_logPath);
        if (bWithPassword)
            options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(std::move(options));
    }

    PrivateFolder m_folder{"/tmp/monp-"};
    std::string m_logPath;
    ProgramRun m_run;
};

TEST_F(MonitorProgramTest, TheSystemViewShowsTheLightsAndCountsAndAPushTurnsALightGreen)
{
    ScriptCollaborations({{"Orders", 4}, {"orders", 6}, {"OrdersArchive", 8}, {"Lost", 11}});
    control()->setCounter(kServer, "0", "ServerBootTime", "2026-12-19 08:30:00, CET");
    control()->setCounter(kServer, "0", "ServerUpTime", "3723000");
    // "Orders", "orders" and "OrdersArchive" each get their own counts.
    Counters("Orders", "2", "40", "5", "1");
    Counters("orders", "7", "", "", "");
    Counters("OrdersArchive", "", "9", "", "");

    ASSERT_TRUE(
        Start({std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
    ASSERT_TRUE(m_run.WaitForWholeLine("systemview\topen", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStepLimit)) << m_run.Text();
    // Failed = events failed + failed access events; processed = events
    // processed + access events; a value the server leaves empty counts 0.
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tOrders\t3\t45", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\torders\t7\t0", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tOrdersArchive\t0\t9", kStepLimit)) << m_run.Text();
    std::string figures;
    ASSERT_TRUE(m_run.WaitForLine("figures\t", kStepLimit, &figures)) << m_run.Text();
    EXPECT_NE(figures.find("\t1 hr 2 min 3 sec\t10"), std::string::npos) << figures;
    EXPECT_NE(figures.find("2026"), std::string::npos) << figures;

    std::vector<std::string> rows;
    ASSERT_TRUE(m_run.Ask("lists", "row", &rows));
    // A collaboration in state 11 is not listed.
    EXPECT_EQ(rows, (std::vector<std::string>{"collaborations\tOrders\tLightGreen\t3\t45",
                                              "collaborations\torders\tLightRed\t7\t0",
                                              "collaborations\tOrdersArchive\tLightYellow\t0\t9"}))
        << m_run.Text();

    // The server pushes "orders" active: its light is green within a second.
    const size_t nBefore = m_run.LineCount();
    const auto pushed = std::chrono::steady_clock::now();
    control()->pushDomainState("orders", "1.0.0", 1, CORBA::WString_var(idlorb::dupWideUtf8("active")).in(), 4, false);
    ASSERT_TRUE(m_run.WaitForWholeLine("light\torders\tLightGreen", kStepLimit, nBefore)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - pushed, std::chrono::seconds(1));

    // The password is written nowhere.
    EXPECT_EQ(m_run.Text().find(kPassword), std::string::npos);
    EXPECT_EQ(m_run.Stdout().find(kPassword), std::string::npos);
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
    EXPECT_EQ(control()->listenerCount(), 0) << "closing unregistered the state listener";
}

TEST_F(MonitorProgramTest, AServerThatStopsAnsweringDisconnectsAndTheWindowKeepsAnswering)
{
    ASSERT_TRUE(SetOrbNumber("CallTimeout", 1500));
    ASSERT_TRUE(SetOrbNumber("ConnectTimeout", 1500));
    ScriptCollaborations({{"Orders", 4}});
    Counters("Orders", "1", "1", "0", "0");
    ASSERT_TRUE(
        Start({std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tOrders\t1\t1", kStartLimit)) << m_run.Text() << m_run.Stdout();
    // The polls wait for a silent server no longer than their time-out.
    control()->setDelay("IpollMonitors", 8000);
    const size_t nBefore = m_run.LineCount();
    ASSERT_TRUE(m_run.WaitForWholeLine("disconnected\t1", seconds(10), nBefore)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("view\tCMonitorView", kStepLimit, nBefore)) << m_run.Text();
    // The window answers at once.
    EXPECT_EQ(m_run.Answer("run 32999", "run", seconds(5)), "32999\t0");
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
    ASSERT_TRUE(SetOrbNumber("CallTimeout", 60000));
    ASSERT_TRUE(SetOrbNumber("ConnectTimeout", 10000));
}

// Stop on a running collaboration with queued events: the question is
// answered Yes (the fixture takes a box's default button), the progress
// window shows while the server unloads it and goes once the server has.
TEST_F(MonitorProgramTest, StopShowsTheProgressWindowUntilTheServerUnloadedTheCollaboration)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
    IdlStubs::IReposSession_var repos = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IReposCollaboration_var collaboration = repos->IcreateCollaboration("Orders", "OrderTemplate");
    repos->IsaveCollab(collaboration.in());
    IdlStubs::ICollaboration_var run = engine->IloadCollaboration("Orders");
    run->Iactivate();
    Counters("Orders", "0", "12", "0", "0");
    control()->setCounter("Orders", "1", "CollabNumOfEventsQueued", "3");
    control()->setDelay("IunloadCollaboration", 1500);

    ASSERT_TRUE(
        Start({std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tOrders\t0\t12", kStartLimit)) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Answer("select collaborations Orders", "select"), "1");
    const size_t nBefore = m_run.LineCount();
    EXPECT_EQ(m_run.Answer("run 32996", "run"), "32996\t1") << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("progress\tshown\tOrders", kStepLimit, nBefore)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "3", kStepLimit, nBefore)) << "the queued events were asked about";
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_run.WaitForWholeLine("progress\thidden", kStepLimit, nBefore)) << m_run.Text();
    EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(1000))
        << "shown while the server unloads";
    CORBA::Boolean bWait = false;
    ASSERT_TRUE(simharness::lastArgument("IunloadCollaboration", 1) >>= CORBA::Any::to_boolean(bWait));
    EXPECT_TRUE(bWait);
    // The unloaded collaboration is stopped: its light says so, it stays
    // listed and Start runs it again.
    EXPECT_TRUE(m_run.WaitForWholeLine("light\tOrders\tLightRed", kStepLimit, nBefore)) << m_run.Text();
    const size_t nStopped = m_run.LineCount();
    EXPECT_EQ(m_run.Answer("select collaborations Orders", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 32994", "run"), "32994\t1") << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("light\tOrders\tLightGreen", kStepLimit, nStopped)) << m_run.Text();
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// The connector menu's Failed Events on a connector the server runs: the
// modal query for that connector on the current session; Get Number asks the server and answers in a box; Cancel closes it.
TEST_F(MonitorProgramTest, FailedEventsOpensTheQueryForTheChosenConnectorAndGetNumberAnswers)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
    IdlStubs::IReposSession_var repos = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IReposConnector_var connector = repos->IcreateConnector("SAPConnector");
    repos->IsaveConn(connector.in());
    repos->IloadConnector("SAPConnector");
    // Its controller runs: the system view lists it and it can pause.
    control()->pushDomainState("SAPConnector", "1.0.0", 2,
                               CORBA::WString_var(idlorb::dupWideUtf8("controller up")).in(), 4, false);

    ASSERT_TRUE(
        Start({std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
    ASSERT_TRUE(m_run.WaitForWholeLine("systemview\topen", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStepLimit)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("select connectors SAPConnector", "select"), "1") << m_run.Text();

    const size_t nBefore = m_run.LineCount();
    ASSERT_TRUE(m_run.Send("run 33418"));
    // The dialog runs its own loop; the fixture answers inside it.
    std::string modal;
    for (int i = 0; i < 100 && modal.find("Unresolved Flows") == std::string::npos; ++i) {
        modal = m_run.Answer("modal", "modal", seconds(5));
        if (modal.find("Unresolved Flows") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(modal.find("Unresolved Flows"), std::string::npos) << modal << "\n" << m_run.Text();
    const int nCalls = simharness::callCount("IQueryNumFailedEvents");
    EXPECT_EQ(m_run.Answer("press 1411", "press"), "1411\t1");
    EXPECT_TRUE(m_run.WaitForLine("box\tNumber of unresolved flows: ", kStepLimit, nullptr, nBefore)) << m_run.Text();
    EXPECT_EQ(simharness::callCount("IQueryNumFailedEvents"), nCalls + 1);
    EXPECT_EQ(m_run.Answer("press 2", "press"), "2\t1");
    EXPECT_TRUE(m_run.WaitForWholeLine("run\t33418\t1", kStepLimit, nBefore)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("component\t33418\tSAPConnector\t2", kStepLimit, nBefore)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("modal", "modal"), "none");

    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// The object tree's root is the system, first at the top and expanded,
// with the servers the profile registers below it in sorted order, each a
// session of its own, whatever session the log-on opened.
TEST_F(MonitorProgramTest, TheObjectTreesRootHoldsTheRegisteredServers)
{
    const struct {
        const char* pszRegistered; // null: no value in the profile
        std::vector<std::string> below;
    } cases[] = {{"Zeta;Alpha;", {"Alpha", "Zeta"}}, {"Solo", {"Solo"}}, {nullptr, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszRegistered != nullptr ? c.pszRegistered : "(none)");
        SetProfileText("RZSystem", "RegisteredServers", c.pszRegistered);
        ASSERT_TRUE(Start(
            {std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
        ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStartLimit)) << m_run.Text() << m_run.Stdout();
        std::vector<std::string> objects;
        ASSERT_TRUE(m_run.Ask("objects", "object", &objects));
        ASSERT_FALSE(objects.empty()) << m_run.Text();
        EXPECT_EQ(objects.front(), "0\tPellagor System\tsystem\t1");
        std::vector<std::string> below;
        for (size_t i = 1; i < objects.size() && objects[i].rfind("1\t", 0) == 0; ++i)
            below.push_back(objects[i]);
        std::vector<std::string> expected;
        for (const std::string& name : c.below)
            expected.push_back("1\t" + name + "\tserver\t0");
        EXPECT_EQ(below, expected);
        ASSERT_TRUE(m_run.Send("close"));
        EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
    }
    SetProfileText("RZSystem", "RegisteredServers", nullptr);
}

// The toolbar hidden by its own close button comes back from View >
// Toolbar; View > Status Bar hides and shows the status bar. Both commands
// are enabled whether connected or not.
TEST_F(MonitorProgramTest, TheViewMenuHidesAndShowsTheToolbarAndTheStatusBar)
{
    ASSERT_TRUE(
        Start({std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
    ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStartLimit)) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Answer("bars", "bars"), "1\t1");
    EXPECT_EQ(m_run.Answer("closetoolbar", "closetoolbar"), "1");
    EXPECT_EQ(m_run.Answer("bars", "bars"), "0\t1");
    const struct {
        const char* pszCommand;
        const char* pszBars; // after the command
    } steps[] = {{"run 59392", "1\t1"}, {"run 59392", "0\t1"},  {"run 59392", "1\t1"}, {"run 59393", "1\t0"},
                 {"run 59393", "1\t1"}, {"run 33382", nullptr}, {"run 59392", "0\t1"}, {"run 59393", "0\t0"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszCommand);
        const std::string strId = std::string(step.pszCommand).substr(4);
        EXPECT_EQ(m_run.Answer(step.pszCommand, "run"), strId + "\t1") << m_run.Text();
        if (step.pszBars != nullptr) {
            EXPECT_EQ(m_run.Answer("bars", "bars"), step.pszBars);
        }
    }
    // Disconnected, the commands still answer.
    const size_t nBefore = m_run.LineCount();
    EXPECT_EQ(m_run.Answer("run 32791", "run"), "32791\t1") << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("view\tCMonitorView", kStepLimit, nBefore)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("run 59392", "run"), "59392\t1");
    EXPECT_EQ(m_run.Answer("run 59393", "run"), "59393\t1");
    EXPECT_EQ(m_run.Answer("bars", "bars"), "1\t1");
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// Help > About shows the program's name and version over its picture, up
// until it is clicked.
TEST_F(MonitorProgramTest, TheAboutBoxShowsTheProgramsNameAndVersion)
{
    ASSERT_TRUE(
        Start({std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)}));
    ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStartLimit)) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Answer("about", "about"), "none");
    EXPECT_EQ(m_run.Answer("run 57664", "run"), "57664\t1");
    const char* pszPictures = std::getenv("MONITOR_TEST_PICTURES");
    std::string about;
    for (int i = 0; i < 50 && (about.empty() || about == "none"); ++i) {
        about = m_run.Answer(pszPictures != nullptr ? std::string("about ") + pszPictures + "/about.png" : "about",
                             "about");
        if (about == "none")
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(about, "Monitor\tVersion 4.2.1.0");
    // Still up a while later: it waits for its click.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(m_run.Answer("about", "about"), "Monitor\tVersion 4.2.1.0");
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

TEST_F(MonitorProgramTest, HelpNeedsNoDisplayAndAnUnknownSwitchIsAUsageError)
{
    ProgramOptions options;
    options.program = SuiteProgramPath("monitor");
    options.args = {"--help"};
    options.prefix = "MONITOR";
    options.logPath = m_logPath;
    options.outPath = m_logPath + ".help";
    options.bWithoutWindowSystem = true;
    options.commandFd = -1;
    ASSERT_TRUE(m_run.Start(options));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0);
    const std::string help = m_run.Stdout();
    EXPECT_NE(help.find("--password-fd"), std::string::npos) << help;
    EXPECT_NE(help.find("-t<view>"), std::string::npos) << help;

    ProgramRun refused;
    options.args = {"-Ssrv", "-q"};
    options.outPath = m_logPath + ".refused";
    ASSERT_TRUE(refused.Start(options));
    EXPECT_EQ(refused.WaitForExitCode(kStepLimit), 2);
    EXPECT_NE(refused.Stdout().find("-q"), std::string::npos) << refused.Stdout();
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
