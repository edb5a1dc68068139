// The real monitor offscreen against the simulated server, showing
// statistics: "-TCONNECTOR -N<name>" opens a connector's traffic and
// subscriptions, and with two agents in parallel and the agent running the
// resource bar, which goes at the first poll that finds the degree or the
// agent otherwise; the server's statistics ("-TSERVER") show its cache,
// pools and queues, and a collaboration's (from the system view's menu)
// its figures, counters and long flows; each statistics view is polled at
// every fifth tick of the frame's one-second timer.
//
// Besides the fixture's lines of program_test.cpp, the program writes:
// "statview" (<class> of a statistics view at its first update), "poll"
// (<mode>\t<ticks since the mode was set> of each statistics poll),
// "statrefresh" (<class>\t<polls> of each refresh), "resourcebar"
// ("shown" or "hidden"), "resourcefigures" (<degree>\t<event usage>\t<call
// usage>\t<event allocation>\t<call allocation> at each refresh of the
// bar); the verb "statistics" writes "statrow", "statfield" and
// "barfield" lines of what the view and the bar show, then "statistics\tend"
// ("statistics refresh": after a refresh of the view).
// With MONITOR_TEST_PICTURES set to a folder, each test leaves a picture of
// the window there.
#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "Qu1etRiver";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
// A poll comes every fifth second; a refresh of the view as long after it.
constexpr auto kPollLimit = seconds(25);

class MonitorStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        m_logPath = m_folder.Path() + "/monitor.log";
        m_engine = idlorb::bindEngine(kServer);
        m_repos = m_engine->IgetRepositorySession(kUser, kPassword);
    }
    void TearDown() override { m_run.Kill(); }

    bool Start(std::vector<std::string> extra)
    {
        ProgramOptions options = FixtureOptions(
            SuiteProgramPath("monitor"),
            {std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)},
            "MONITOR", m_logPath);
        options.args.insert(options.args.end(), extra.begin(), extra.end());
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(std::move(options));
    }
    // The connector's resources: the parallel process degree and the two
    // classes' allocations; in the repository, or of the running connector.
    // nAllocations: how many of the two classes' allocations it lists; a
    // degree of 0 lists no resource at all.
    void Resources(const char* pszConnector, int nDegree, bool bRunning, CORBA::ULong nAllocations = 2)
    {
        IdlStubs::IResourceArray resources;
        resources.length(nDegree > 0 ? 1 : 0);
        if (nDegree > 0) {
            resources[0].name = "ParallelProcessDegree";
            resources[0].value = nDegree;
            resources[0].allocations.length(nAllocations);
        }
        const char* classes[2] = {"Call Triggered Requests", "Event Triggered Requests"};
        for (CORBA::ULong i = 0; nDegree > 0 && i < nAllocations; ++i) {
            resources[0].allocations[i].className = classes[i];
            resources[0].allocations[i].tag = "";
            resources[0].allocations[i].minimum = 1;
            resources[0].allocations[i].maximum = 2;
        }
        if (bRunning) {
            IdlStubs::IConnector_var connector = m_engine->IgetConnector(pszConnector);
            connector->IupdateResources(resources);
        } else {
            IdlStubs::IReposConnector_var connector = m_repos->IgetConnector(pszConnector);
            connector->IupdateResources(resources);
        }
    }
    void PushState(const char* pszName, int nType, int nStatus, const char* pszText)
    {
        control()->pushDomainState(pszName, "1.0.0", nType, CORBA::WString_var(idlorb::dupWideUtf8(pszText)).in(),
                                   nStatus, false);
    }
    // What the view shows now: "<list>\t<cells>" rows and "<id>\t<text>" fields.
    // With bRefresh, the view refreshes from the frame's results first.
    void Shown(std::vector<std::string>& rows, std::vector<std::string>& fields,
               std::vector<std::string>* bar = nullptr, bool bRefresh = false)
    {
        std::vector<std::string> lines;
        ASSERT_TRUE(m_run.Ask(bRefresh ? "statistics refresh" : "statistics", &lines));
        for (const std::string& line : lines) {
            if (line.rfind("statrow\t", 0) == 0)
                rows.push_back(line.substr(8));
            else if (line.rfind("statfield\t", 0) == 0)
                fields.push_back(line.substr(10));
            else if (bar != nullptr && line.rfind("barfield\t", 0) == 0)
                bar->push_back(line.substr(9));
        }
    }
    // Every poll of the mode came at a fifth tick, the first at the fifth.
    void ExpectEveryFifthTick(int nMode)
    {
        const std::string prefix = "poll\t" + std::to_string(nMode) + "\t";
        std::vector<int> ticks;
        for (const std::string& line : m_run.Lines())
            if (line.rfind(prefix, 0) == 0)
                ticks.push_back(std::atoi(line.c_str() + prefix.size()));
        ASSERT_GE(ticks.size(), 2u) << m_run.Text();
        EXPECT_EQ(ticks.front(), 5) << m_run.Text();
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i] - ticks[i - 1], 5) << m_run.Text();
    }
    void Picture(const std::string& strName)
    {
        const char* pszFolder = std::getenv("MONITOR_TEST_PICTURES");
        if (pszFolder == nullptr)
            return;
        EXPECT_EQ(m_run.Answer("picture " + std::string(pszFolder) + "/" + strName + ".png", "picture"), "1");
    }
    void Close()
    {
        ASSERT_TRUE(m_run.Send("close"));
        EXPECT_EQ(m_run.WaitForExitCode(seconds(20)), 0) << m_run.Stdout();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
    }

    PrivateFolder m_folder{"/tmp/mons-"};
    std::string m_logPath;
    ProgramRun m_run;
    IdlStubs::IEngine_var m_engine;
    IdlStubs::IReposSession_var m_repos;
};

TEST_F(MonitorStatisticsTest, AConnectorShowsTrafficAndSubscriptionsAndTheResourceBarFollowsItsAgents)
{
    IdlStubs::IReposConnector_var connector = m_repos->IcreateConnector("SAPConnector");
    m_repos->IsaveConn(connector.in());
    Resources("SAPConnector", 2, false);
    m_repos->IloadConnector("SAPConnector");
    PushState("SAPConnector", 2, 4, "controller active");
    PushState("SAPConnector", 3, 4, "agent active");
    control()->setCounter("SAPConnector", "2", "ConnRequestsProc",
                          "{a:{ConnRequestsBusObjName:Customer,ConnRequestsNum:12},"
                          "b:{ConnRequestsBusObjName:Order,ConnRequestsNum:3}}");
    control()->setCounter("SAPConnector", "2", "ConnEventsRetrieved",
                          "{a:{ConnEventsBusObjName:Customer,ConnEventsNum:7},"
                          "b:{ConnEventsBusObjName:Invoice,ConnEventsNum:4}}");
    control()->setCounter("SAPConnector", "2", "ConnSubscriptions",
                          "{a:{ConnSubscriptionCollabName:CustomerSync,ConnSubscriptionBusObjName:Customer,"
                          "ConnSubscriptionVerb:Create},"
                          "b:{ConnSubscriptionCollabName:OrderFlow,ConnSubscriptionBusObjName:Order,"
                          "ConnSubscriptionVerb:Update}}");
    control()->setCounter("SAPConnector", "2", "ConnStartTime", "2026-12-19  08:30:00, CET");
    control()->setCounter("SAPConnector", "2", "ConnUpTime", "3725000");
    control()->setCounter("SAPConnector", "2", "ParallelAgentMonitor",
                          "{Call Triggered Requests:{ConnectorAgentResourceCurrentUsage:1,"
                          "ConnectorAgentResourceUsageHighWaterMark:2,ConnectorAgentResourceAverageQueueWaitTime:15,"
                          "ConnectorAgentResourcePeakQueueDepth:4,ConnectorAgentResourceCurrentQueueDepth:1,"
                          "ConnectorAgentResourcesActuallySpawned:2},"
                          "Event Triggered Requests:{ConnectorAgentResourceCurrentUsage:2,"
                          "ConnectorAgentResourceUsageHighWaterMark:2,ConnectorAgentResourceAverageQueueWaitTime:40,"
                          "ConnectorAgentResourcePeakQueueDepth:9,ConnectorAgentResourceCurrentQueueDepth:3,"
                          "ConnectorAgentResourcesActuallySpawned:2}}");

    ASSERT_TRUE(Start({"-TCONNECTOR", "-NSAPConnector"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("statview\tDlgConnectorStateMonitor", kStartLimit))
        << m_run.Text() << m_run.Stdout();
    // Two agents in parallel and the agent running: the bar is there at once.
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcebar\tshown", kPollLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("statrefresh\tDlgConnectorStateMonitor\t1", kPollLimit)) << m_run.Text();
    // The bar's figures: degree 2, event usage 2, call usage 1, both allocations 2.
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcefigures\t2\t2\t1\t2\t2", kPollLimit)) << m_run.Text();

    std::vector<std::string> rows, fields, bar;
    Shown(rows, fields, &bar);
    // Requests received under their heading, events sent under theirs; a
    // business object with only one of them leaves the other blank.
    EXPECT_EQ(rows, (std::vector<std::string>{"traffic\tCustomer\t12\t7", "traffic\tInvoice\t\t4",
                                              "traffic\tOrder\t3\t", "subscriptions\tCustomerSync\tCustomer.Create",
                                              "subscriptions\tOrderFlow\tOrder.Update"}))
        << m_run.Text();
    EXPECT_NE(std::find(fields.begin(), fields.end(), "1645\t15"), fields.end()) << "total received";
    EXPECT_NE(std::find(fields.begin(), fields.end(), "1646\t11"), fields.end()) << "total sent";
    EXPECT_NE(std::find(fields.begin(), fields.end(), "1344\t1 hr 2 min 5 sec"), fields.end());
    const auto start =
        std::find_if(fields.begin(), fields.end(), [](const std::string& f) { return f.rfind("1641\t", 0) == 0; });
    ASSERT_NE(start, fields.end());
    EXPECT_NE(start->find("08:30:00"), std::string::npos) << *start;
    EXPECT_NE(start->find("2026"), std::string::npos) << *start;
    // The event column's current usage and peak queue depth, the call column's wait.
    for (const char* pszField : {"1193\t2", "1203\t9", "1190\t15", "1202\t2"})
        EXPECT_NE(std::find(bar.begin(), bar.end(), pszField), bar.end()) << pszField;
    Picture("connector-statistics");
    // Two refreshes without a poll between them: the view copies the
    // frame's subscriptions, so the second still shows them.
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> again, ignored;
        ASSERT_NO_FATAL_FAILURE(Shown(again, ignored, nullptr, true));
        EXPECT_EQ(std::count_if(again.begin(), again.end(),
                                [](const std::string& row) { return row.rfind("subscriptions\t", 0) == 0; }),
                  2)
            << m_run.Text();
    }

    // The server reports one agent: the bar goes at the next poll.
    size_t nFrom = m_run.LineCount();
    Resources("SAPConnector", 1, true);
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcebar\thidden", kPollLimit, nFrom)) << m_run.Text();
    Resources("SAPConnector", 2, true);
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcebar\tshown", kPollLimit, nFrom)) << m_run.Text();
    // The agent stops: the bar goes again at the next poll.
    nFrom = m_run.LineCount();
    PushState("SAPConnector", 3, 6, "agent inactive");
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcebar\thidden", kPollLimit, nFrom)) << m_run.Text();
    // Resources the server lists short are read as far as they go: one
    // allocation (the call class's), then none at all; nothing fails.
    nFrom = m_run.LineCount();
    Resources("SAPConnector", 2, true, 1);
    PushState("SAPConnector", 3, 4, "agent active");
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcefigures\t2\t2\t1\t0\t2", kPollLimit, nFrom)) << m_run.Text();
    Resources("SAPConnector", 0, true);
    ASSERT_TRUE(m_run.WaitForWholeLine("resourcebar\thidden", kPollLimit, nFrom)) << m_run.Text();
    const std::vector<std::string> lines = m_run.Lines();
    for (size_t i = nFrom; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].rfind("box\t", 0) != 0 && lines[i].rfind("disconnected", 0) != 0) << lines[i];
    ExpectEveryFifthTick(4);
    Close();
}

TEST_F(MonitorStatisticsTest, TheServerAndACollaborationShowTheirCountsPolledAtEveryFifthTick)
{
    control()->setCounter(
        kServer, "0", "ServerDatabaseConnectionPools",
        "{a:{ServerPoolName:OrdersDb,ServerPoolNumOfInUseConnections:3,"
        "ServerPoolNumOfOpenConnections:5,ServerPoolMaxNumOfConnections:10,ServerPoolHighWaterMark:6}}");
    control()->setCounter(kServer, "0", "ServerMessagingQueues",
                          "{AP/ORDERS:{ServerQueueMaximumDepth:100,ServerQueueCurrentDepth:7}}");
    control()->setCounter(kServer, "0", "ServerMaxNumOfConnections", "50");
    control()->setCounter(kServer, "0", "ServerNumOfConnectionsInUse", "4");
    control()->setCounter(kServer, "0", "ServerHighWaterMark", "9");
    IdlStubs::IReposCollaboration_var collaboration = m_repos->IcreateCollaboration("Orders", "OrderTemplate");
    m_repos->IsaveCollab(collaboration.in());
    IdlStubs::ICollaboration_var run = m_engine->IloadCollaboration("Orders");
    run->Iactivate();
    const struct {
        const char* pszCounter;
        const char* pszValue;
    } counters[] = {{"CollabNumOfEventsProc", "40"},
                    {"CollabNumOfEventsFailed", "2"},
                    {"CollabNumOfAccessEvents", "5"},
                    {"CollabNumOfFailedAccessEvents", "1"},
                    {"CollabNumOfEventsQueued", "3"},
                    {"CollabNumOfConcurrentEvents", "2"},
                    {"CollabMaxNumOfConcurrentEvents", "4"},
                    {"CollabExecutionTime", "8000"},
                    {"CollabCurrentTime", "100000"},
                    {"CollabUpTime", "65000"},
                    {"CollabStartTime", "2026-12-19  09:00:00, CET"},
                    {"CollabConcurrentEvents",
                     "{a:{CollabEventObjectEventId:E-17,CollabEventBusObjName:Order,CollabEventVerbName:Create,"
                     "CollabEventStartTime:40000,CollabEventOutstandingRequests:{r:{CollabRequestDestination:SAP,"
                     "CollabRequestBusObjName:Order,CollabRequestVerb:Create,CollabRequestStartTime:70000}}},"
                     "b:{CollabEventObjectEventId:E-18,CollabEventBusObjName:Order,CollabEventVerbName:Update,"
                     "CollabEventStartTime:100000}}"}};
    for (const auto& counter : counters)
        control()->setCounter("Orders", "1", counter.pszCounter, counter.pszValue);

    ASSERT_TRUE(Start({"-TSERVER"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("statview\tDlgServerState", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForLine("statrefresh\tDlgServerState\t1", kPollLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("poll\t2\t10", kPollLimit)) << m_run.Text();
    ExpectEveryFifthTick(2);
    std::vector<std::string> rows, fields;
    Shown(rows, fields);
    // Idle = open - in use.
    EXPECT_EQ(rows, (std::vector<std::string>{"pools\tOrdersDb\t2\t3\t10\t6", "queues\tAP/ORDERS\t7\t100"}))
        << m_run.Text();
    EXPECT_EQ(fields, (std::vector<std::string>{"1648\t50", "1650\t4", "1652\t9"}));
    Picture("server-statistics");

    // From the system view's menu: the collaboration's statistics.
    EXPECT_EQ(m_run.Answer("run 32999", "run"), "32999\t1");
    ASSERT_TRUE(m_run.WaitForWholeLine("systemview\topen", kPollLimit)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("select collaborations Orders", "select"), "1") << m_run.Text();
    const size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Send("command 33393"));
    ASSERT_TRUE(m_run.WaitForWholeLine("statview\tDlgCOState\tOrders", kPollLimit, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("statrefresh\tDlgCOState\t1", kPollLimit, nullptr, nFrom)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("poll\t3\t10", kPollLimit, nullptr, nFrom)) << m_run.Text();
    ExpectEveryFifthTick(3);
    rows.clear();
    fields.clear();
    Shown(rows, fields);
    // Both flows have run a while (60 s and 0 s): the one of 0 s is not
    // longer than the threshold of 0; the counters: failed, succeeded, total.
    EXPECT_EQ(rows, (std::vector<std::string>{"flows\tE-17\t1 min 0 sec", "counters\tFailed\t1\t2",
                                              "counters\tSucceeded\t4\t38", "counters\tTotal\t5\t40"}))
        << m_run.Text();
    for (const char* pszField : {"1630\t1 min 5 sec", "1632\t2", "1635\t3", "1637\t0.200", "1344\t4"})
        EXPECT_NE(std::find(fields.begin(), fields.end(), pszField), fields.end()) << pszField << "\n" << m_run.Text();
    Picture("collaboration-statistics");
    Close();
}

// A start time with the server's time zone shows whole in the system view
// and in the statistics views of a collaboration and a connector.
TEST_F(MonitorStatisticsTest, StartTimesShowWholeWithTheirTimeZone)
{
    IdlStubs::IReposCollaboration_var collaboration = m_repos->IcreateCollaboration("Orders", "OrderTemplate");
    m_repos->IsaveCollab(collaboration.in());
    IdlStubs::ICollaboration_var run = m_engine->IloadCollaboration("Orders");
    run->Iactivate();
    IdlStubs::IReposConnector_var connector = m_repos->IcreateConnector("SAPConnector");
    m_repos->IsaveConn(connector.in());
    m_repos->IloadConnector("SAPConnector");
    PushState("SAPConnector", 2, 4, "controller active");
    PushState("SAPConnector", 3, 4, "agent active");
    // The longest day and month names of the year, in the longest zone.
    constexpr const char* kStart = "2026-09-30  23:59:59, PRT";
    constexpr const char* kZone = "Puerto Rico and US Virgin Islands Time time zone ( GMT-4)";
    const struct {
        std::vector<std::string> args;
        const char* pszShown; // the view's log line once it shows
        const char* pszObject;
        const char* pszKind;
        const char* pszCounter;
        int nId; // the start time's field
        const char* pszPicture;
    } views[] = {{{}, "systemview\topen", kServer, "0", "ServerBootTime", 1613, "start-system"},
                 {{"-TCOLLABORATION", "-NOrders"},
                  "statview\tDlgCOState",
                  "Orders",
                  "1",
                  "CollabStartTime",
                  1613,
                  "start-collaboration"},
                 {{"-TCONNECTOR", "-NSAPConnector"},
                  "statview\tDlgConnectorStateMonitor",
                  "SAPConnector",
                  "2",
                  "ConnStartTime",
                  1641,
                  "start-connector"}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.pszCounter);
        control()->setCounter(view.pszObject, view.pszKind, view.pszCounter, kStart);
        ASSERT_TRUE(Start(view.args));
        ASSERT_TRUE(m_run.WaitForLine(view.pszShown, kStartLimit)) << m_run.Text() << m_run.Stdout();
        std::string fits;
        const auto until = std::chrono::steady_clock::now() + kPollLimit;
        while (fits.find(kZone) == std::string::npos && std::chrono::steady_clock::now() < until) {
            fits = m_run.Answer("fits " + std::to_string(view.nId), "fits");
            if (fits.find(kZone) == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_NE(fits.find(kZone), std::string::npos) << fits << "\n" << m_run.Text();
        EXPECT_EQ(fits.substr(0, 2), "1\t") << fits;
        Picture(view.pszPicture);
        ASSERT_NO_FATAL_FAILURE(Close());
    }
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
