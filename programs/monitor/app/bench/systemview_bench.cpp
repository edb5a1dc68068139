// A refresh of the system view with 1,000 collaborations: the poll (1,001
// IpollMonitors calls through the Monitor's poll), the copy of its figures
// and the counts shown in the collaborations list, repainted; beside bare
// omniORB making the same 1,001 calls and keeping the answers. Against the
// simulated server in its own process.
#include "simharness.h"

#include <monitorapp/cmainframe.h>
#include <monitorapp/dlgmonitor.h>

#include <monitor/crzobj.h>

#include <afx/cwnd.h>
#include <afx/winstyles.h>
#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kServer = "MonitorViewBenchServer";
constexpr int kCollaborations = 1000;

std::vector<std::string> g_names;

void Seed()
{
    SimControl::Control_ptr control = simharness::control();
    for (int i = 0; i < kCollaborations; ++i) {
        g_names.push_back("Collaboration" + std::to_string(i));
        const std::string& name = g_names.back();
        control->setCounter(name.c_str(), "1", "CollabNumOfEventsFailed", std::to_string(i % 7).c_str());
        control->setCounter(name.c_str(), "1", "CollabNumOfEventsProc", std::to_string(i * 3).c_str());
        control->setCounter(name.c_str(), "1", "CollabNumOfAccessEvents", "2");
        control->setCounter(name.c_str(), "1", "CollabNumOfFailedAccessEvents", "1");
    }
    control->setCounter(kServer, "0", "ServerBootTime", "2026-12-19 07:58:12, UTC");
    control->setCounter(kServer, "0", "ServerUpTime", "2766000");
}

IdlStubs::IMonitorManager_ptr Manager()
{
    static IdlStubs::IMonitorManager_var s_manager = [] {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
        return IdlStubs::IMonitorManager_var(engine->IgetMonitorManager());
    }();
    return s_manager.in();
}

void BareOmniOrbSameCalls(benchmark::State& state)
{
    IdlStubs::MonitorNameList server;
    server.length(2);
    server[0].name = "ServerBootTime";
    server[1].name = "ServerUpTime";
    IdlStubs::MonitorNameList counters;
    counters.length(4);
    counters[0].name = "CollabNumOfEventsFailed";
    counters[1].name = "CollabNumOfEventsProc";
    counters[2].name = "CollabNumOfAccessEvents";
    counters[3].name = "CollabNumOfFailedAccessEvents";
    for (auto _ : state) {
        std::map<std::string, std::string> values;
        IdlStubs::MonitorValueSeq_var s = Manager()->IpollMonitors(kServer, "0", server);
        for (const std::string& name : g_names) {
            IdlStubs::MonitorValueSeq_var v = Manager()->IpollMonitors(name.c_str(), "1", counters);
            values[name] = v->length() > 0 ? v[0].value.in() : "";
        }
        benchmark::DoNotOptimize(values);
    }
}

void SystemViewRefresh(benchmark::State& state)
{
    CWnd frame;
    frame.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 800, nullptr, nullptr);
    monitor::TreeCollabsMonitor list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 580, 780), &frame, 1343);
    list.InsertColumn(0, "Collaboration");
    list.InsertColumn(1, "Failed");
    list.InsertColumn(2, "Processed");
    std::vector<std::unique_ptr<monitor::CRZObj>> objects;
    for (const std::string& name : g_names) {
        objects.push_back(std::make_unique<monitor::CRZObj>(name.c_str(), 1));
        list.AddObject(objects.back().get());
    }
    int nRound = 0;
    for (auto _ : state) {
        monitor::SystemFigures figures =
            monitor::PollSystemFigures(Manager(), kServer, g_names, idlorb::probeTimeoutMs());
        // Every other round the counts differ, so that the list is rewritten.
        if (++nRound % 2 == 0)
            for (auto& [name, failed] : figures.failedByCollaboration)
                failed += "0";
        const monitor::SystemFigures copy = figures;
        list.ShowCounts(copy);
        if (QWidget* widget = list.GetWidget())
            widget->repaint();
        QApplication::processEvents();
    }
}

BENCHMARK(BareOmniOrbSameCalls)->UseRealTime();
BENCHMARK(SystemViewRefresh)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    simharness::SimServers& servers = simharness::servers();
    try {
        servers.start(kServer);
        Seed();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MonitorSystemViewBench: %s\n", e.what());
        servers.stop();
        return 1;
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "MonitorSystemViewBench: %s\n", e._name());
        servers.stop();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    servers.stop();
    idlorb::shutdownOrb();
    return 0;
}
