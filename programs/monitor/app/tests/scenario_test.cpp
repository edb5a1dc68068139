// The real monitor on a private X server (Xvfb) with a person at it
// (xdotool), against the simulated server: the person logs on through the
// dialog (Ctrl+K), stops a collaboration from its context menu (the
// progress window shows meanwhile), pauses another and starts it again;
// the connector's failed events are counted and listed, one is resubmitted,
// another's business object saved as a ".bo" file and the query stored;
// the server is stopped (SIGSTOP): within seconds the window says so, goes
// back to the idle view and its menus open; the server resumes
// (SIGCONT) and a log-on works again; the server is killed and started
// again: the idle view returns, a log-on works and the stored query is
// there; closing leaves nothing running.
#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "Bl4ckHarbour";
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);

// The connector whose failed events the person resolves (the simulated
// server's own two), and the dump its formatter gives for a business object.
constexpr const char* kConnector = "SAPConnector";
constexpr const char* kDump = "Business object dump\nStartBO: Order\nBusinessObject = Order\nVerb = Create\n"
                              "OrderId = A-17\nLines = \nStartBO: L\nBusinessObject = OrderLine\nVerb = Update\n"
                              "Sku = X1\nEndBO\nEndBO\n";
constexpr const char* kStoredQuery = "Scenario query";

// The server's running system: two collaborations loaded and running, and
// a running connector.
void SeedServer()
{
    control()->reset();
    control()->setAccount(kUser, kPassword);
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
    IdlStubs::IReposSession_var repos = engine->IgetRepositorySession(kUser, kPassword);
    for (const char* name : {"Billing", "Orders"}) {
        IdlStubs::IReposCollaboration_var collaboration = repos->IcreateCollaboration(name, "OrderTemplate");
        repos->IsaveCollab(collaboration.in());
        IdlStubs::ICollaboration_var run = engine->IloadCollaboration(name);
        run->Iactivate();
        control()->setCounter(name, "1", "CollabNumOfEventsProc", "5");
        control()->setCounter(name, "1", "CollabNumOfEventsFailed", "1");
    }
    IdlStubs::IReposConnector_var connector = repos->IcreateConnector(kConnector);
    repos->IsaveConn(connector.in());
    repos->IloadConnector(kConnector);
    control()->pushDomainState(kConnector, "1.0.0", 2, CORBA::WString_var(idlorb::dupWideUtf8("controller up")).in(), 4,
                               false);
}

class MonitorScenario : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        m_pPerson = std::make_unique<Person>(m_display.Name());
        ASSERT_TRUE(SetOrbText("NameService", simharness::servers().nameService()));
        // A silent server is told within seconds.
        ASSERT_TRUE(SetOrbNumber("CallTimeout", 2000));
        ASSERT_TRUE(SetOrbNumber("ConnectTimeout", 2000));
        // No stored query of an earlier run.
        RegDeleteTreeA(HKEY_CURRENT_USER, "software\\Orrisant\\Monitor\\FailedEventsQueries");
        RegFlushKey(HKEY_CURRENT_USER);
        SeedServer();
    }
    void TearDown() override
    {
        m_run.Kill();
        m_display.Stop();
        simharness::servers().resumeServer();
        // A test that ended the server leaves a new one to the next.
        if (m_bRestart)
            simharness::servers().restartServer();
    }
    bool Start(std::vector<std::string> env = {})
    {
        ProgramOptions options;
        options.env = std::move(env);
        options.program = SuiteProgramPath("monitor");
        // A server switch alone: no log-on at start, and no splash.
        options.args = {std::string("-S") + kServer};
        options.prefix = "MONITOR";
        options.logPath = m_folder.Path() + "/monitor.log";
        options.outPath = m_folder.Path() + "/monitor.out";
        options.display = m_display.Name();
        return m_run.Start(std::move(options));
    }
    bool WaitForActive(const std::string& title, milliseconds limit = kStepLimit)
    {
        return m_run.WaitForAnswer("active", "active", title, limit);
    }
    // The person logs on through the dialog: Ctrl+K on the main window, then
    // the fields through their labels' access keys (the password typed from
    // a private file, never from a command line), Return.
    void LogOn()
    {
        const size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(EnterLogOn());
        ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStepLimit, nFrom)) << m_run.Text();
        ASSERT_TRUE(m_run.WaitForWholeLine("systemview\topen", kStepLimit, nFrom)) << m_run.Text();
    }
    void EnterLogOn()
    {
        const unsigned long main = m_pPerson->FindWindow("Monitor");
        ASSERT_NE(main, 0u) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Focus(main));
        ASSERT_TRUE(WaitForActive("Monitor")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("ctrl+k"));
        ASSERT_TRUE(WaitForActive("Log On")) << m_run.Text();
        const unsigned long logOn = m_pPerson->FindWindow("^Log On$");
        ASSERT_NE(logOn, 0u);
        ASSERT_TRUE(m_pPerson->Focus(logOn));
        ASSERT_TRUE(m_pPerson->FillLogOn(kServer, kUser, kPassword, m_folder.Path()));
        ASSERT_TRUE(m_pPerson->Key("Return"));
    }
    // A right click on the component's item, then the menu item's key (none:
    // the menu is left open).
    void ContextCommand(const char* pszComponent, const char* pszKey, const char* pszList = "collaborations")
    {
        std::string rect;
        for (int i = 0; i < 50 && rect.empty(); ++i) {
            rect = m_run.Answer(std::string("listitem ") + pszList + " " + pszComponent, "listitem");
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
        if (*pszKey != '\0') {
            ASSERT_TRUE(m_pPerson->Key(pszKey));
            return;
        }
        // Left open: until the menu has the keyboard (bounded).
        for (int i = 0; i < 50 && m_run.Answer("active", "active").find("QMenu") == std::string::npos; ++i)
            std::this_thread::sleep_for(milliseconds(100));
    }

    // A click on the item of a list of the active window.
    void ClickItem(const std::string& text)
    {
        std::string rect;
        for (int i = 0; i < 50 && rect.empty(); ++i) {
            rect = m_run.Answer("item " + text, "item");
            if (rect == "<no answer>") {
                rect.clear();
                std::this_thread::sleep_for(milliseconds(100));
            }
        }
        std::istringstream in(rect);
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(in >> x >> y >> width >> height) << text << m_run.Text();
        ASSERT_TRUE(m_pPerson->Click(x + width / 2, y + height / 2));
    }
    bool ItemShown(const std::string& text) { return m_run.Answer("item " + text, "item") != "<no answer>"; }
    // Back to a dialog once the one above it closed: the person gives it the
    // keyboard (the private X server has no window manager to do it).
    bool BackTo(const std::string& title)
    {
        const unsigned long window = m_pPerson->FindWindow("^" + title);
        return window != 0 && m_pPerson->Focus(window) && WaitForActive(title);
    }
    // The modal dialog in front is of the class.
    bool WaitForModal(const std::string& className)
    {
        for (int i = 0; i < 100; ++i) {
            if (m_run.Answer("modal", "modal", seconds(5)).rfind(className + "\t", 0) == 0)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // From the connector's context menu: its failed events counted for
    // today, listed; one resubmitted with the trace level asked, the
    // other's business object shown and saved as a ".bo" file; the query
    // stored under a name; the query closed.
    void ResolveFailedEvents()
    {
        CORBA::WString_var wide = idlorb::dupWideUtf8(kDump);
        CORBA::Any formatted;
        formatted <<= wide.in();
        control()->setResult("formatter", "Isave", formatted, SimControl::AnySeq());
        size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(ContextCommand(kConnector, "f", "connectors"));
        ASSERT_TRUE(WaitForActive("Unresolved Flows - Sandbox : SAPConnector")) << m_run.Text();
        ASSERT_NO_FATAL_FAILURE(ClickItem("any"));
        // "today" is below the list's fold: a click on the first range, then
        // the keys (the ranges are in alphabetical order, "yesterday" last).
        ASSERT_NO_FATAL_FAILURE(ClickItem("any time"));
        ASSERT_TRUE(m_pPerson->Key("End"));
        ASSERT_TRUE(m_pPerson->Key("Up"));
        const std::string text = m_run.Answer("dlggettext 1345", "dlggettext");
        EXPECT_EQ(text.rfind("( connector_name = SAPConnector ) AND  event_time > ", 0), 0u) << text;
        ASSERT_TRUE(m_pPerson->Key("alt+n"));
        ASSERT_TRUE(m_run.WaitForWholeLine("box\tNumber of unresolved flows: 2", kStepLimit, nFrom)) << m_run.Text();
        // The text taken out belongs to the value: keep the value.
        const CORBA::Any start = simharness::lastArgument("IQueryNumFailedEvents", 1);
        const char* pszStart = nullptr;
        ASSERT_TRUE(start >>= pszStart);
        EXPECT_NE(std::string(pszStart), "") << "today's start went to the server";
        ASSERT_TRUE(m_pPerson->Key("alt+g"));
        ASSERT_TRUE(WaitForActive("Resolve Flows")) << m_run.Text();

        // Submit one: the trace level is asked, the server takes it, its row goes.
        ASSERT_NO_FATAL_FAILURE(ClickItem("Order.Update"));
        ASSERT_TRUE(m_pPerson->Key("alt+s"));
        ASSERT_TRUE(WaitForActive("Flow Trace Level")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(BackTo("Resolve Flows")) << m_run.Text();
        for (int i = 0; i < 50 && ItemShown("Order.Update"); ++i)
            std::this_thread::sleep_for(milliseconds(100));
        EXPECT_FALSE(ItemShown("Order.Update")) << "the resubmitted event left the list";
        ASSERT_EQ(simharness::callCount("IresubmitEventWithFlowTrace"), 1);
        CORBA::Long number = 0;
        ASSERT_TRUE(simharness::lastArgument("IresubmitEventWithFlowTrace", 2) >>= number);
        EXPECT_EQ(number, 102);

        // The other's business object, saved as a file typed into the question.
        ASSERT_NO_FATAL_FAILURE(ClickItem("Order.Create"));
        ASSERT_TRUE(m_pPerson->Key("alt+a"));
        ASSERT_TRUE(WaitForActive("Business Object")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("alt+a"));
        ASSERT_TRUE(WaitForModal("QFileDialog")) << m_run.Text();
        const std::string path = m_folder.Path() + "/order.bo";
        ASSERT_TRUE(testsupport::ConfirmFileName(*m_pPerson, m_run, path)) << m_run.Text();
        ASSERT_TRUE(BackTo("Business Object")) << m_run.Text();
        for (int i = 0; i < 50 && ReadText(path) != kDump; ++i)
            std::this_thread::sleep_for(milliseconds(100));
        EXPECT_EQ(ReadText(path), kDump) << "the .bo file holds exactly the dump";
        ASSERT_TRUE(m_pPerson->Key("Escape"));
        ASSERT_TRUE(BackTo("Resolve Flows")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("Escape"));
        ASSERT_TRUE(BackTo("Unresolved Flows")) << m_run.Text();

        // The query stored under a name, then closed.
        ASSERT_TRUE(m_pPerson->Key("alt+s"));
        ASSERT_TRUE(WaitForActive("Save Query")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Type(kStoredQuery));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(BackTo("Unresolved Flows")) << m_run.Text();
        for (int i = 0; i < 50 && !ItemShown(kStoredQuery); ++i)
            std::this_thread::sleep_for(milliseconds(100));
        EXPECT_TRUE(ItemShown(kStoredQuery)) << m_run.Text();
        nFrom = m_run.LineCount();
        ASSERT_TRUE(m_pPerson->Key("Escape"));
        ASSERT_TRUE(m_run.WaitForLine("component\t33418\tSAPConnector\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    }
    // The connector's failed-event query lists the stored query; used, it
    // counts again.
    void StoredQueryIsThere()
    {
        size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(ContextCommand(kConnector, "f", "connectors"));
        ASSERT_TRUE(WaitForActive("Unresolved Flows - Sandbox : SAPConnector")) << m_run.Text();
        for (int i = 0; i < 50 && !ItemShown(kStoredQuery); ++i)
            std::this_thread::sleep_for(milliseconds(100));
        EXPECT_TRUE(ItemShown(kStoredQuery)) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("alt+t"));
        ASSERT_TRUE(m_pPerson->Key("alt+n"));
        ASSERT_TRUE(m_run.WaitForWholeLine("box\tNumber of unresolved flows: 2", kStepLimit, nFrom)) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("Escape"));
        ASSERT_TRUE(m_run.WaitForLine("component\t33418\tSAPConnector\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    }

    bool m_bRestart = false;
    PrivateFolder m_folder{"/tmp/monscen-"};
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    ProgramRun m_run;
};

TEST_F(MonitorScenario, LogOnStopAndStartThenAStoppedAndAKilledServer)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForLine("painted", kStartLimit)) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tBilling\t1\t5", kStepLimit)) << m_run.Text();

    // Stop, then Start, from the collaboration's context menu.
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(ContextCommand("Billing", "t"));
    ASSERT_TRUE(m_run.WaitForWholeLine("component\t32996\tBilling\t1", kStepLimit, nFrom)) << m_run.Text();
    // Unloaded, the server reports it stopped (inactive): its light is red.
    ASSERT_TRUE(m_run.WaitForWholeLine("light\tBilling\tLightRed", kStepLimit, nFrom)) << m_run.Text();
    // Pause, then Start, on Orders.
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(ContextCommand("Orders", "p"));
    ASSERT_TRUE(m_run.WaitForWholeLine("component\t32995\tOrders\t1", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("light\tOrders\tLightYellow", kStepLimit, nFrom)) << m_run.Text();
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(ContextCommand("Orders", "s"));
    ASSERT_TRUE(m_run.WaitForWholeLine("component\t32994\tOrders\t1", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("light\tOrders\tLightGreen", kStepLimit, nFrom)) << m_run.Text();

    // The connector's failed events: one resubmitted, one saved, the query stored.
    ASSERT_NO_FATAL_FAILURE(ResolveFailedEvents());

    // The server stops answering: told within seconds, the idle view
    // returns and the window answers.
    nFrom = m_run.LineCount();
    simharness::servers().pauseServer();
    EXPECT_TRUE(m_run.WaitForWholeLine("status\tThe server Sandbox does not answer", seconds(10), nFrom))
        << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("disconnected\t1", seconds(10), nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("view\tCMonitorView", seconds(10), nFrom)) << m_run.Text();
    std::string menus = m_run.Answer("menubar", "menubar", seconds(5));
    EXPECT_NE(menus.find("Server"), std::string::npos) << menus;
    // Resumed, it takes a log-on again.
    simharness::servers().resumeServer();
    ASSERT_NO_FATAL_FAILURE(LogOn());

    // Killed and started again: the idle view returns; a log-on works.
    nFrom = m_run.LineCount();
    simharness::servers().restartServer();
    EXPECT_TRUE(m_run.WaitForWholeLine("disconnected\t1", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("view\tCMonitorView", kStepLimit, nFrom)) << m_run.Text();
    SeedServer();
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tOrders\t1\t5", kStepLimit)) << m_run.Text();
    // The stored query is there after the restart and the reconnect.
    ASSERT_NO_FATAL_FAILURE(StoredQueryIsThere());

    // The password was written nowhere.
    EXPECT_EQ(m_run.Text().find(kPassword), std::string::npos);
    EXPECT_EQ(m_run.Stdout().find(kPassword), std::string::npos);
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// The server stops (SIGSTOP) while the person waits for it: counting a
// connector's failed events, pausing a collaboration from its context
// menu. The window answers throughout (measured from outside, through the
// window manager's ping), and the request fails within the call time-out
// once the watch has found the server silent.
TEST_F(MonitorScenario, AServerStoppedDuringARequestLeavesTheWindowAnswering)
{
    // Calls may take long; the watch (the poll, bounded by the connect
    // time-out) finds a silent server within seconds.
    constexpr auto kCallTimeout = seconds(8);
    ASSERT_TRUE(SetOrbNumber("CallTimeout", static_cast<unsigned>(milliseconds(kCallTimeout).count())));
    struct Case {
        const char* pszWhat;
        std::function<void()> prepare; // with the server answering
        std::function<void()> press;   // the request, with the server stopped
        const char* pszDone;           // the log's line once it has failed
    };
    const Case cases[] = {
        {"Get Number of Flows",
         [&] {
             ASSERT_NO_FATAL_FAILURE(ContextCommand(kConnector, "f", "connectors"));
             ASSERT_TRUE(WaitForActive("Unresolved Flows - Sandbox : SAPConnector")) << m_run.Text();
             ASSERT_NO_FATAL_FAILURE(ClickItem("any"));
         },
         [&] { ASSERT_TRUE(m_pPerson->Key("alt+n")); }, "component\t33418\tSAPConnector\t"},
        {"Pause", [&] { ASSERT_NO_FATAL_FAILURE(ContextCommand("Orders", "")); },
         [&] { ASSERT_TRUE(m_pPerson->Key("p")); }, "component\t32995\tOrders\t0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(m_run.WaitForLine("painted", kStartLimit)) << m_run.Text() << m_run.Stdout();
        ASSERT_NO_FATAL_FAILURE(LogOn());
        ASSERT_TRUE(m_run.WaitForWholeLine("counts\tBilling\t1\t5", kStepLimit)) << m_run.Text();
        const size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        const unsigned long main = m_pPerson->FindWindow("Monitor");
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(m_pPerson->Ping(main, seconds(2)).has_value()) << "the window answers before the stop";
        simharness::servers().pauseServer();
        const auto pressed = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(c.press());
        // The program's windows answer within 2 s all along (the main
        // window's event loop is every dialog's), while the request waits
        // and fails.
        const milliseconds longest = m_pPerson->LongestPing(main, seconds(6), seconds(4));
        EXPECT_LT(longest, seconds(2)) << m_run.Text();
        EXPECT_TRUE(m_run.WaitForLine(c.pszDone, kCallTimeout + seconds(4), nullptr, nFrom))
            << "the request fails" << m_run.Text();
        EXPECT_LT(std::chrono::steady_clock::now() - pressed, kCallTimeout + seconds(4));
        EXPECT_TRUE(m_run.WaitForWholeLine("disconnected\t1", kStepLimit, nFrom)) << m_run.Text();
        EXPECT_TRUE(m_pPerson->Ping(main, seconds(2)).has_value());
        simharness::servers().resumeServer();
        ASSERT_TRUE(m_run.Send("close"));
        EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
        SeedServer();
    }
}

// A log-on to a stopped server, through the log-on dialog, the boxes left
// to the person: the window answers within 2 s all along (the calls wait
// aside) and a second log-on asked for meanwhile starts none; the log-on
// fails in one box within its time-outs, or Disconnect gives it up at once
// without one; once the server answers again a log-on works.
TEST_F(MonitorScenario, ALogOnToAStoppedServerLeavesTheWindowAnswering)
{
    constexpr auto kCallTimeout = seconds(5);
    ASSERT_TRUE(SetOrbNumber("CallTimeout", static_cast<unsigned>(milliseconds(kCallTimeout).count())));
    struct Case {
        const char* pszWhat;
        const char* pszGiveUp; // the key that gives the log-on up, or none
        size_t nBoxes;
    };
    for (const Case& c : {Case{"waited out", nullptr, 1}, Case{"given up", "ctrl+d", 0}}) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(Start({"MONITOR_TEST_BOXES=person"}));
        ASSERT_TRUE(m_run.WaitForLine("painted", kStartLimit)) << m_run.Text() << m_run.Stdout();
        const unsigned long main = m_pPerson->FindWindow("Monitor");
        ASSERT_NE(main, 0u);
        simharness::servers().pauseServer();
        const size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(EnterLogOn());
        const auto pressed = std::chrono::steady_clock::now();
        EXPECT_LT(m_pPerson->LongestPing(main, seconds(3), seconds(4)), seconds(2)) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("ctrl+k"));
        if (c.pszGiveUp != nullptr) {
            ASSERT_TRUE(m_pPerson->Key(c.pszGiveUp));
        }
        EXPECT_LT(m_pPerson->LongestPing(main, seconds(2), seconds(4)), seconds(2)) << m_run.Text();
        // The boxes until the log-on has failed (waited out) or a while
        // after it was given up.
        const auto until = pressed + (c.nBoxes > 0 ? kCallTimeout + seconds(10) : seconds(7));
        unsigned long box = 0;
        size_t nMost = 0;
        while (std::chrono::steady_clock::now() < until) {
            const std::vector<unsigned long> boxes = m_pPerson->Windows("^Server Connection$");
            nMost = std::max(nMost, boxes.size());
            if (!boxes.empty() && box == 0)
                box = boxes.front();
            if (box != 0 && std::chrono::steady_clock::now() > pressed + kCallTimeout + seconds(2))
                break;
            std::this_thread::sleep_for(milliseconds(250));
        }
        EXPECT_EQ(nMost, c.nBoxes) << m_run.Text();
        EXPECT_TRUE(m_pPerson->Windows("^Log On$").empty()) << "no second log-on" << m_run.Text();
        EXPECT_FALSE(m_run.WaitForWholeLine("connected\t1", milliseconds(0), nFrom)) << m_run.Text();
        if (box != 0) {
            ASSERT_TRUE(m_pPerson->Focus(box));
            ASSERT_TRUE(m_pPerson->Key("Return"));
        }
        simharness::servers().resumeServer();
        ASSERT_NO_FATAL_FAILURE(LogOn());
        EXPECT_TRUE(m_run.WaitForWholeLine("counts\tBilling\t1\t5", kStepLimit)) << m_run.Text();
        ASSERT_TRUE(m_run.Send("close"));
        EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    }
}

// The server killed, the boxes left to the person: the lost connection is
// told in one box, however long it stays unanswered; answered, the idle
// view returns.
TEST_F(MonitorScenario, AKilledServerIsToldInOneBox)
{
    ASSERT_TRUE(Start({"MONITOR_TEST_BOXES=person"}));
    ASSERT_TRUE(m_run.WaitForLine("painted", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tBilling\t1\t5", kStepLimit)) << m_run.Text();
    const size_t nFrom = m_run.LineCount();
    m_bRestart = true;
    try {
        control()->shutdown();
    } catch (const CORBA::Exception&) {
        // it ended before it answered
    }
    ASSERT_NE(m_pPerson->FindWindow("^Server Connection$"), 0u) << m_run.Text();
    // Several seconds (several poll ticks) with the box unanswered.
    size_t nMost = 0;
    const auto until = std::chrono::steady_clock::now() + seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        nMost = std::max(nMost, m_pPerson->Windows("^Server Connection$").size());
        std::this_thread::sleep_for(milliseconds(250));
    }
    EXPECT_EQ(nMost, 1u) << m_run.Text();
    size_t nLogged = 0;
    const std::vector<std::string> lines = m_run.Lines();
    for (size_t i = nFrom; i < lines.size(); ++i)
        if (lines[i].rfind("box\tThe connection with the server", 0) == 0)
            ++nLogged;
    EXPECT_EQ(nLogged, 1u) << m_run.Text();
    // Answered, the session ends and the idle view returns.
    const unsigned long box = m_pPerson->FindWindow("^Server Connection$");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(m_pPerson->Focus(box));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(m_run.WaitForWholeLine("disconnected\t1", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("view\tCMonitorView", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_TRUE(m_pPerson->Windows("^Server Connection$").empty());
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
}

// Statistics as a person opens them: a collaboration's from its context
// menu, then the server's from the Server menu; each view shows the
// server's counts once the frame has polled.
TEST_F(MonitorScenario, OpenStatisticsFromTheMenus)
{
    control()->setCounter("Billing", "1", "CollabNumOfEventsQueued", "2");
    control()->setCounter("Billing", "1", "CollabCurrentTime", "500000");
    control()->setCounter("Billing", "1", "CollabConcurrentEvents",
                          "{a:{CollabEventObjectEventId:B-7,CollabEventBusObjName:Invoice,CollabEventVerbName:Create,"
                          "CollabEventStartTime:380000,CollabEventOutstandingRequests:{r:{CollabRequestDestination:"
                          "ErpConnector,CollabRequestBusObjName:Invoice,CollabRequestVerb:Retrieve,"
                          "CollabRequestAppName:ERP,CollabRequestInstanceId:4,CollabRequestStartTime:470000}}}}");
    control()->setCounter(kServer, "0", "ServerMaxNumOfConnections", "50");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_run.WaitForLine("painted", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_TRUE(m_run.WaitForWholeLine("counts\tBilling\t1\t5", kStepLimit)) << m_run.Text();

    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(ContextCommand("Billing", "a"));
    ASSERT_TRUE(m_run.WaitForWholeLine("statview\tDlgCOState\tBilling", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("statrefresh\tDlgCOState\t1", kStepLimit, nullptr, nFrom)) << m_run.Text();
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("statistics", &lines));
    const auto has = [&](const std::string& line) {
        for (const std::string& one : lines)
            if (one == line)
                return true;
        return false;
    };
    EXPECT_TRUE(has("statfield\t1635\t2")) << "the queued flows" << m_run.Text();
    EXPECT_TRUE(has("statrow\tcounters\tTotal\t\t5")) << m_run.Text();
    EXPECT_TRUE(has("statrow\tflows\tB-7\t2 min 0 sec")) << m_run.Text();

    // Details: the long flow with its outstanding request; Escape closes it.
    std::istringstream button(m_run.Answer("button Details...", "button"));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(button >> x >> y >> width >> height) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x + width / 2, y + height / 2));
    ASSERT_TRUE(WaitForActive("Collaboration Billing Current Flows")) << m_run.Text();
    lines.clear();
    ASSERT_TRUE(m_run.Ask("cells", &lines));
    EXPECT_TRUE(has("cell\t0\t0\tB-7")) << m_run.Text();
    EXPECT_TRUE(has("cell\t0\t3\tErpConnector")) << m_run.Text();
    EXPECT_TRUE(has("cell\t0\t7\t30 sec")) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    std::string modal;
    for (int i = 0; i < 50 && modal != "none"; ++i) {
        modal = m_run.Answer("modal", "modal");
        if (modal != "none")
            std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_EQ(modal, "none") << m_run.Text();

    nFrom = m_run.LineCount();
    const unsigned long main = m_pPerson->FindWindow("Monitor");
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_TRUE(m_pPerson->Key("alt+s"));
    ASSERT_TRUE(m_pPerson->Key("t"));
    ASSERT_TRUE(m_run.WaitForWholeLine("statview\tDlgServerState", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("statrefresh\tDlgServerState\t1", kStepLimit, nullptr, nFrom)) << m_run.Text();
    lines.clear();
    ASSERT_TRUE(m_run.Ask("statistics", &lines));
    EXPECT_TRUE(has("statfield\t1648\t50")) << m_run.Text();

    // View, Update Speed: 60 a minute polls at every tick; 0 stops it.
    for (const auto& [pszSpeed, pszNote] :
         {std::pair<const char*, const char*>{"60", "speed\t2\t1000\t1"}, {"0", "speed\t2\t0\t0"}}) {
        nFrom = m_run.LineCount();
        ASSERT_TRUE(m_pPerson->Focus(main));
        ASSERT_TRUE(m_pPerson->Key("alt+v"));
        ASSERT_TRUE(m_pPerson->Key("u"));
        ASSERT_TRUE(WaitForActive("Update Speed")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
        ASSERT_TRUE(m_pPerson->Type(pszSpeed));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_run.WaitForWholeLine(pszNote, kStepLimit, nFrom)) << m_run.Text();
        if (std::string(pszSpeed) == "60") {
            std::string first, second;
            ASSERT_TRUE(m_run.WaitForLine("poll\t2\t", kStepLimit, &first, nFrom)) << m_run.Text();
            const size_t nNext = m_run.LineCount();
            ASSERT_TRUE(m_run.WaitForLine("poll\t2\t", seconds(5), &second, nNext)) << m_run.Text();
            EXPECT_EQ(std::stoi(second) - std::stoi(first), 1) << first << " " << second;
        }
    }
    const size_t nStopped = m_run.LineCount();
    std::this_thread::sleep_for(seconds(3));
    for (size_t i = nStopped; i < m_run.Lines().size(); ++i)
        EXPECT_NE(m_run.Lines()[i].rfind("poll\t", 0), 0u) << "polled after the speed was set to 0";
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
