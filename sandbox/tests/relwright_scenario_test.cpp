// Relwright as a person gets it from ./run.sh relwright: the launcher
// (suite-sandbox --program relwright) starts the Naming Service, the
// simulated integration server and the stand-in console on a state folder of
// the test's own, seeded from the tree's sample, then Relwright on this
// test's private X server (Xvfb) in the project Sample. Every action is an X
// input event (xdotool); the program's test fixture only reports what the
// screen shows (and where a tree item is), and what the services are is read
// from the launcher's info file alone.
//
// The person makes a relationship (Ctrl+N) and two roles (Edit > Add Role),
// typing their names, drags Customer from the palette onto a role and two of
// its attributes onto the role's business object, types the role's table in
// the storage settings and saves with Ctrl+S while the console is stopped
// (SIGSTOP): the status bar says within seconds that the console does not
// answer, the window answers, and once the console answers again it hears
// of the save it missed, and the same save reaches the project and the
// console's journal. The sample's CustXref saves first, on the fresh
// sandbox. The person logs on to the sandbox's server through the log-on
// dialog; a second log-on while the server is stopped shows the wait window
// and is refused within seconds. File > Exit ends Relwright, and the
// launcher ends by itself with nothing it started left. A second scenario
// measures the window from outside (the window manager's ping) through a
// save with the console just stopped and a log-on with the server stopped,
// which Escape in its busy window gives up.
// Apart, the person logs on with the sandbox's own log-on: Enter in the
// dialog it filled in, and again after a disconnect with what its private
// file says.
#include "scenariofixture.h"

#include <testsupport/standinconsole.h>

#include <SimControl.hh>
#include <idlorb/orb.h>
#include <omniORB4/Naming.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace testsupport;
using namespace sandboxtest;
namespace fs = std::filesystem;

constexpr auto kStartLimit = seconds(120);
constexpr auto kStepLimit = seconds(30);
// How soon the console's watch tells that the console fell silent or
// answers again (it asks once a second and calls it silent after 2 s). A
// save made while the console is stopped first waits out the bridge's call
// time-out (10 s) before the window shows the watch's notice, and the
// sanitizer build under a full test run is slower still.
constexpr auto kWatchLimit = seconds(16);
// The password the test gives the sandbox's account (the launcher's own is
// random and private).
constexpr const char* kPassword = "Sandb0xRel";

// The user the launcher logs on as (its own rule).
std::string SandboxUser()
{
    const char* user = std::getenv("USER");
    return user != nullptr && *user != '\0' ? user : "sandbox";
}

class SandboxRelwrightScenario : public SandboxScenario {
protected:
    SandboxRelwrightScenario() : SandboxScenario({"relwright", "RELWRIGHT", "Relwright", "/tmp/rwsbx-", "1024x768x24"})
    {}
    void SetUp() override
    {
        SandboxScenario::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The console's calls bounded at 3 s (the program reads the setting
        // from the test's own settings store).
        ASSERT_TRUE(SetConsoleCallTimeout(3000));
    }

    bool StartLauncher() { return SandboxScenario::StartLauncher({"--tool", m_bin + "/relwright"}); }

    // The control object of the launcher's simulated server, found through
    // the Naming Service the info file names.
    static SimControl::Control_ptr SandboxControl(const std::string& nameService, const std::string& server)
    {
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(nameService.c_str());
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        CosNaming::Name name;
        name.length(1);
        name[0].id = CORBA::string_dup(server.c_str());
        name[0].kind = CORBA::string_dup("SimControl");
        CORBA::Object_var obj = ns->resolve(name);
        return SimControl::Control::_narrow(obj.in());
    }
    // The centre of a tree item's label on the screen.
    bool Centre(const std::string& which, const std::string& path, int& x, int& y)
    {
        std::istringstream rect(m_run.Answer("place " + which + " " + path, "place"));
        int w = 0, h = 0;
        if (!(rect >> x >> y >> w >> h))
            return false;
        x += w / 2;
        y += h / 2;
        return true;
    }
    bool ClickItem(const std::string& path)
    {
        int x = 0, y = 0;
        return Centre("tree", path, x, y) && m_pPerson->Click(x, y);
    }
    bool DragOnto(const std::string& from, const std::string& onto)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        return Centre("palette", from, x0, y0) && Centre("tree", onto, x1, y1) && m_pPerson->Drag(x0, y0, x1, y1);
    }
    bool TreeHas(const std::string& line)
    {
        std::vector<std::string> lines;
        m_run.Ask("tree", &lines);
        for (const std::string& l : lines)
            if (l == "item\t" + line)
                return true;
        return false;
    }
    // Types a name into the label edit once it is open, then Return.
    bool Name(const std::string& name)
    {
        for (int i = 0; i < 50; ++i) {
            if (m_run.Answer("edit", "edit").rfind("1\t", 0) == 0)
                return m_pPerson->Type(name) && m_pPerson->Key("Return");
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    bool WaitForModal(bool bOpen)
    {
        for (int i = 0; i < 100; ++i) {
            if ((m_run.Answer("modal", "modal") != "none") == bOpen)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // Server > Connect, the dialog filled through its labels' access keys
    // (the password typed from a private file), then Enter.
    void LogOn(const std::string& server, const std::string& password = kPassword,
               const std::string& user = SandboxUser())
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_TRUE(m_pPerson->Key("alt+s"));
        ASSERT_TRUE(m_pPerson->Key("c"));
        ASSERT_TRUE(WaitForModal(true)) << m_run.Text();
        for (const auto& [key, text] : {std::pair<std::string, std::string>{"alt+s", server}, {"alt+u", user}}) {
            ASSERT_TRUE(m_pPerson->Key(key));
            ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
            ASSERT_TRUE(m_pPerson->Type(text));
        }
        ASSERT_TRUE(m_pPerson->Key("alt+p"));
        ASSERT_TRUE(m_pPerson->TypeSecret(password, m_runtime.Path()));
        m_pressed = Clock::now();
        ASSERT_TRUE(m_pPerson->Key("Return"));
    }
    // The sandbox's log-on file: "NAME<TAB>VALUE" lines.
    std::map<std::string, std::string> LogOnFile() const
    {
        std::map<std::string, std::string> logOn;
        std::istringstream lines(ReadText(m_state + "/logon"));
        for (std::string line; std::getline(lines, line);)
            if (const size_t tab = line.find('\t'); tab != std::string::npos)
                logOn[line.substr(0, tab)] = line.substr(tab + 1);
        return logOn;
    }
    Clock::time_point m_pressed; // when the log-on's Enter was pressed
};

// The sandbox tells its log-on: the dialog of Server > Connect comes filled
// in (Enter alone logs on), and the private file in the state folder holds
// the server, user and password, which log on again after a disconnect.
// The password is in no log and no output; the file goes with the sandbox.
TEST_F(SandboxRelwrightScenario, ThePersonLogsOnWithTheSandboxsLogOnAgainAfterADisconnect)
{
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tSample", kStartLimit)) << m_run.Text() << m_run.Stdout();

    // Server > Connect, Enter.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("alt+s"));
    ASSERT_TRUE(m_pPerson->Key("c"));
    ASSERT_TRUE(WaitForModal(true)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_run.WaitForWholeLine("logon\t1", kStepLimit, nFrom)) << m_run.Text();

    struct stat st {};
    ASSERT_EQ(::stat((m_state + "/logon").c_str(), &st), 0) << m_run.Stdout();
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    std::map<std::string, std::string> logOn = LogOnFile();
    EXPECT_EQ(logOn["server"], "Sandbox");
    EXPECT_FALSE(logOn["user"].empty());
    const std::string password = logOn["password"];
    ASSERT_GE(password.size(), 16u);

    // Disconnected, and on again with what the file says.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("alt+s"));
    ASSERT_TRUE(m_pPerson->Key("d"));
    ASSERT_TRUE(m_run.WaitForWholeLine("logoff\t1", kStepLimit, nFrom)) << m_run.Text();
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOn(logOn["server"], password, logOn["user"]));
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t1", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    EXPECT_EQ(m_run.Text().find(password), std::string::npos) << "the password is in the program's log";
    EXPECT_EQ(m_run.Stdout().find(password), std::string::npos) << "the password is in the sandbox's output";

    // File > Exit: the launcher ends, and the log-on file with it.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    const int status = m_run.WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_run.Stdout();
    EXPECT_FALSE(fs::exists(m_state + "/logon"));
}

TEST_F(SandboxRelwrightScenario, ARelationshipIsMadeByHandSavedThroughAStoppedConsoleAndThePersonLogsOn)
{
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tSample", kStartLimit)) << m_run.Text() << m_run.Stdout();

    // What the launcher started, from its info file.
    std::map<std::string, std::string> info = Info();
    for (int nTry = 0; nTry < 100 && info.count("tool") == 0; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        info = Info();
    }
    std::map<std::string, pid_t> services;
    for (const char* pszKey : {"names", "server", "console", "tool"}) {
        ASSERT_EQ(info.count(pszKey), 1u) << pszKey << "\n" << ReadText(m_state + "/sandbox.info");
        services[pszKey] = static_cast<pid_t>(std::stol(info.at(pszKey)));
        EXPECT_EQ(::kill(services[pszKey], 0), 0) << pszKey << " is not running";
    }
    for (const char* pszKey : {"console-journal", "nameservice", "servername"})
        ASSERT_EQ(info.count(pszKey), 1u) << pszKey;
    const std::string journal = info.at("console-journal");
    // The sample's relationships are in the tree.
    EXPECT_TRUE(TreeHas("1\tCustXref")) << m_run.Text();
    EXPECT_TRUE(TreeHas("1\tCurrency"));
    // The sample's own relationship, listed from its relationships/ folder,
    // saves on the fresh sandbox, before anything else is made.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(ClickItem("Sample : Relationships/CustXref")) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(WaitForJournaled(journal, "objectNew", "CustXref", 1)) << ReadText(journal) << m_run.Text();
    EXPECT_TRUE(fs::is_regular_file(m_state + "/console/Sample/DynamicRelationships/CustXref.ztr"));
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();

    // Ctrl+N and two roles, typed.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
    ASSERT_TRUE(Name("Orders"));
    ASSERT_TRUE(m_run.WaitForLine("done", seconds(5)));
    for (const char* role : {"Buyer", "Seller"}) {
        ASSERT_TRUE(ClickItem("Sample : Relationships/Orders")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("alt+e"));
        ASSERT_TRUE(m_pPerson->Key("a"));
        ASSERT_TRUE(Name(role)) << role;
    }
    EXPECT_TRUE(TreeHas("2\tBuyer")) << m_run.Text();
    EXPECT_TRUE(TreeHas("2\tSeller"));

    // The palette, and the drags by hand.
    ASSERT_TRUE(m_pPerson->Key("alt+v"));
    ASSERT_TRUE(m_pPerson->Key("b"));
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer", "Sample : Relationships/Orders/Buyer"));
    ASSERT_TRUE(TreeHas("3\tCustomer")) << m_run.Text();
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer/Id", "Sample : Relationships/Orders/Buyer/Customer"));
    ASSERT_TRUE(
        DragOnto("Business Objects/Definitions/Customer/Email", "Sample : Relationships/Orders/Buyer/Customer"));
    EXPECT_TRUE(TreeHas("4\tId")) << m_run.Text();
    EXPECT_TRUE(TreeHas("4\tEmail"));
    Shot("launcher-relwright-dragged");

    // The storage settings of the relationship's first role: its table.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(ClickItem("Sample : Relationships/Orders"));
    ASSERT_TRUE(m_pPerson->Key("alt+v"));
    ASSERT_TRUE(m_pPerson->Key("s"));
    ASSERT_TRUE(WaitForModal(true)) << m_run.Text();
    // The dialog's tree has the sample's relationships too, sorted, the
    // first selected; the person goes down to Orders and into its first
    // role, whose name the page shows.
    for (const char* pszKey : {"Down", "Down", "Right", "Down"})
        ASSERT_TRUE(m_pPerson->Key(pszKey));
    EXPECT_EQ(m_run.Answer("dialogtext 1038", "dialogtext"), "Buyer") << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("alt+t"));
    ASSERT_TRUE(m_pPerson->Type("ORDER_BUYERS"));
    Shot("launcher-relwright-storage");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(WaitForModal(false)) << m_run.Text();

    // Ctrl+S while the console is stopped: the status bar tells within
    // seconds, and the window answers.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(ClickItem("Sample : Relationships/Orders"));
    const size_t nPaused = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(services["console"]));
    const auto paused = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", kWatchLimit, nPaused)) << m_run.Text();
    EXPECT_LT(Clock::now() - paused, kWatchLimit);
    EXPECT_TRUE(m_run.Ask("tree", nullptr, milliseconds(5000))) << "no answer while the console is stopped";
    Shot("launcher-relwright-console-stopped");

    // Resumed: told again, the console hears of the save it missed without
    // a new one, and the same save reaches the project and the console.
    const size_t nResumed = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Resume(services["console"]));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", kWatchLimit, nResumed)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("told\tOrders", kWatchLimit, nResumed)) << m_run.Text();
    EXPECT_GE(Journaled(journal, "objectNew", "Orders"), 1u) << ReadText(journal);
    const size_t nBefore = Journaled(journal, "objectNew", "Orders");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(ClickItem("Sample : Relationships/Orders"));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(WaitForJournaled(journal, "objectNew", "Orders", nBefore + 1)) << ReadText(journal);
    EXPECT_EQ(Journaled(journal, "objectNew", "Orders"), nBefore + 1) << ReadText(journal);
    const std::string saved = ReadText(m_state + "/console/Sample/StaticRelationships/Orders.ztr");
    EXPECT_NE(saved.find("<zt:businessObject>Customer</zt:businessObject>"), std::string::npos) << saved;
    for (const char* pszPart : {"name=\"Buyer\"", "name=\"Seller\"", "name=\"Id\"", "name=\"Email\"", "ORDER_BUYERS"})
        EXPECT_NE(saved.find(pszPart), std::string::npos) << pszPart << "\n" << saved;

    // The log-on to the sandbox's server, with a password the test gave its
    // account.
    SimControl::Control_var control = SandboxControl(info.at("nameservice"), info.at("servername"));
    control->setAccount(SandboxUser().c_str(), kPassword);
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOn(info.at("servername")));
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t1", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    Shot("launcher-relwright-logged-on");

    // Logged off, then a log-on while the server is stopped: refused
    // within seconds.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("alt+s"));
    ASSERT_TRUE(m_pPerson->Key("d"));
    ASSERT_TRUE(m_run.WaitForWholeLine("logoff\t1", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(Pause(services["server"]));
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOn(info.at("servername")));
    EXPECT_NE(m_pPerson->FindWindow("Logging On", seconds(5)), 0u) << "no wait window";
    EXPECT_TRUE(m_run.WaitForLine("box\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    std::this_thread::sleep_for(milliseconds(500));
    std::printf("the stopped server's log-on was refused after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - m_pressed).count()));
    EXPECT_LT(Clock::now() - m_pressed, seconds(15));
    Shot("launcher-relwright-server-stopped");
    for (int i = 0; i < 5 && m_run.Answer("modal", "modal") != "none"; ++i) {
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::this_thread::sleep_for(milliseconds(300));
    }
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t0", seconds(5), nFrom)) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(Resume(services["server"]));

    // File > Exit: Relwright ends, the launcher ends by itself with 0, and
    // nothing it started is left.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    const int status = m_run.WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_run.Stdout();
    for (const auto& [name, pid] : services)
        EXPECT_NE(::kill(pid, 0), 0) << name << " (process " << pid << ") is left";
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
    EXPECT_FALSE(fs::exists(m_state + "/sandbox.info"));
}

// A save (Ctrl+S) at once after the console stopped, before its watch has
// found it silent, and a log-on while the server is stopped: the window
// answers the window manager's pings within 2 s throughout both. The
// log-on's busy window takes Escape at once (the log-on is given up without
// a box), and once the server answers again the next log-on works.
TEST_F(SandboxRelwrightScenario, ASaveAndALogOnWithTheirPeerStoppedLeaveTheWindowAnswering)
{
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tSample", kStartLimit)) << m_run.Text() << m_run.Stdout();
    std::map<std::string, std::string> info = Info();
    for (int nTry = 0; nTry < 100 && info.count("tool") == 0; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        info = Info();
    }
    for (const char* pszKey : {"server", "console", "nameservice", "servername"})
        ASSERT_EQ(info.count(pszKey), 1u) << pszKey << "\n" << ReadText(m_state + "/sandbox.info");
    const pid_t console = static_cast<pid_t>(std::stol(info.at("console")));
    const pid_t server = static_cast<pid_t>(std::stol(info.at("server")));
    const unsigned long main = m_pPerson->FindWindow("Relwright");
    ASSERT_NE(main, 0u);

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
    ASSERT_TRUE(Name("Orders"));
    ASSERT_TRUE(ClickItem("Sample : Relationships/Orders")) << m_run.Text();
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(console));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    milliseconds longest = m_pPerson->LongestPing(main, seconds(6), milliseconds(2000));
    std::printf("the longest unanswered ping during the save: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the save kept the window from answering";
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", kWatchLimit, nFrom)) << m_run.Text();
    EXPECT_LE(m_pPerson->Windows("^Relwright$").size(), 1u) << m_run.Text();
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Resume(console));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", kWatchLimit, nFrom)) << m_run.Text();
    for (int i = 0; i < 5 && m_run.Answer("modal", "modal") != "none"; ++i) {
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::this_thread::sleep_for(milliseconds(300));
    }

    SimControl::Control_var control = SandboxControl(info.at("nameservice"), info.at("servername"));
    control->setAccount(SandboxUser().c_str(), kPassword);
    ASSERT_NO_FATAL_FAILURE(Pause(server));
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOn(info.at("servername")));
    longest = m_pPerson->LongestPing(main, seconds(2), milliseconds(2000));
    std::printf("the longest unanswered ping during the log-on: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the log-on kept the window from answering";
    const unsigned long busy = m_pPerson->FindWindow("Logging On", seconds(5));
    ASSERT_NE(busy, 0u) << "no busy window";
    ASSERT_TRUE(m_pPerson->Focus(busy));
    const auto pressed = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t0", seconds(2), nFrom)) << m_run.Text();
    std::printf("the log-on was given up %lld ms after Escape\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - pressed).count()));
    EXPECT_FALSE(m_run.WaitForLine("box\t", milliseconds(500), nullptr, nFrom)) << m_run.Text();

    ASSERT_NO_FATAL_FAILURE(Resume(server));
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(LogOn(info.at("servername")));
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t1", kStepLimit, nFrom)) << m_run.Text();

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    const int status = m_run.WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_run.Stdout();
}

} // namespace
