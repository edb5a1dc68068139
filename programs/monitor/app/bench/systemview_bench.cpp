// A refresh of the system view with 1,000 collaborations: the poll (1,001
// IpollMonitors calls through the Monitor's poll), the copy of its figures
// and the counts shown in the collaborations list, repainted; beside bare
// omniORB making the same 1,001 calls and keeping the answers. And 1,000
// state pushes of those collaborations shown as lights by the Monitor's
// session and its list, beside a bare servant receiving them. Against the
// simulated server in its own process.
#include "simharness.h"

#include <monitorapp/cmainframe.h>
#include <monitorapp/dlgmonitor.h>

#include <monitor/ccotree.h>
#include <monitor/crzobj.h>
#include <monitor/crzserver.h>
#include <monitor/qvfolder.h>

#include <afx/cwnd.h>
#include <afx/winstyles.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <QApplication>
#include <QWidget>

#include <testsupport/serverbenchmain.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kServer = "MonitorViewBenchServer";
constexpr int kCollaborations = 1000;

// Filled by Seed and read by the benchmarks, so Seed has to run before them.
std::vector<std::string> g_names;

constexpr const char* kUser = "bench";
constexpr const char* kPassword = "B3nchPass";

// Prepares the simulated server through its control: the account, four counters per collaboration,
// the description list and the server's own two figures.
void Seed()
{
    SimControl::Control_ptr control = simharness::control();
    control->setAccount(kUser, kPassword);
    IdlStubs::CollaborationDetailedDescriptionArray all;
    all.length(kCollaborations);
    for (int i = 0; i < kCollaborations; ++i) {
        g_names.push_back("Collaboration" + std::to_string(i));
        const std::string& name = g_names.back();
        // The values vary with the index: collaboration 10 has 3 failed and 30 processed events.
        control->setCounter(name.c_str(), "1", "CollabNumOfEventsFailed", std::to_string(i % 7).c_str());
        control->setCounter(name.c_str(), "1", "CollabNumOfEventsProc", std::to_string(i * 3).c_str());
        control->setCounter(name.c_str(), "1", "CollabNumOfAccessEvents", "2");
        control->setCounter(name.c_str(), "1", "CollabNumOfFailedAccessEvents", "1");
        // Equals i because g_names is empty when Seed starts. A second call would index behind the
        // sequence's 1,000 elements.
        const CORBA::ULong n = static_cast<CORBA::ULong>(g_names.size() - 1);
        // The string member takes over the duplicate and frees it later.
        all[n].collaborationName = CORBA::string_dup(name.c_str());
        all[n].text2 = CORBA::string_dup("1.0.0");
        all[n].wideText3 = idlorb::dupWideUtf8("");
        // State 4 goes with the text "active", the same pair that PushAll sends.
        all[n].state = 4;
        all[n].stateText = idlorb::dupWideUtf8("active");
        all[n].templateName = CORBA::string_dup("BenchTemplate");
        all[n].number12 = 0;
        all[n].flag13 = false;
        all[n].number18 = 0;
    }
    CORBA::Any a;
    // Inserting by reference copies the sequence into the Any.
    a <<= all;
    control->setResult("", "IgetAllCollaborationDescriptions", a, SimControl::AnySeq());
    control->setCounter(kServer, "0", "ServerBootTime", "2026-12-19 07:58:12, UTC");
    control->setCounter(kServer, "0", "ServerUpTime", "2766000");
}

IdlStubs::IMonitorManager_ptr Manager()
{
    // Bound at the first call and kept for later ones, so binding is not repeated in each round.
    static IdlStubs::IMonitorManager_var s_manager = [] {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
        return IdlStubs::IMonitorManager_var(engine->IgetMonitorManager());
    }();
    // The static variable keeps ownership; callers must not release the pointer.
    return s_manager.in();
}

// The baseline for SystemViewRefresh: one call for the server and one for each of the 1,000 names,
// without the Monitor's classes or a window.
void BareOmniOrbSameCalls(benchmark::State& state)
{
    IdlStubs::MonitorNameList server;
    // A CORBA sequence needs its length set before its elements may be assigned.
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
            // Keeps the first value of the answer, or an empty text if the answer has none.
            values[name] = v->length() > 0 ? v[0].value.in() : "";
        }
        // Stops the compiler from dropping the map, which nothing else reads.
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
    // The vector owns the objects and the list is given raw pointers, so the objects must stay
    // alive while the list is in use.
    std::vector<std::unique_ptr<monitor::CRZObj>> objects;
    for (const std::string& name : g_names) {
        objects.push_back(std::make_unique<monitor::CRZObj>(name.c_str(), 1));
        list.AddObject(objects.back().get());
    }
    // Counted up before the test, so rounds 2, 4 and so on append a "0": a failed count of "3" is
    // then shown as "30".
    int nRound = 0;
    for (auto _ : state) {
        monitor::SystemFigures figures =
            monitor::PollSystemFigures(Manager(), kServer, g_names, idlorb::probeTimeoutMs());
        // Every other round the counts differ, so that the list is rewritten.
        if (++nRound % 2 == 0)
            for (auto& [name, failed] : figures.failedByCollaboration)
                failed += "0";
        // The copy is part of what is measured.
        const monitor::SystemFigures copy = figures;
        list.ShowCounts(copy);
        // repaint() draws at once, whereas update() would merely queue the drawing and could move
        // it out of the round.
        if (QWidget* widget = list.GetWidget())
            widget->repaint();
        QApplication::processEvents();
    }
}

// Pushes the 1,000 collaborations' states (active or paused by round).
void PushAll(int nRound)
{
    // Odd rounds send 4 and even rounds 8, so each push from the second round on changes the
    // state.
    const CORBA::Long nState = nRound % 2 == 0 ? 8 : 4;
    CORBA::WString_var text = idlorb::dupWideUtf8(nState == 4 ? "active" : "paused");
    for (const std::string& name : g_names)
        simharness::control()->pushDomainState(name.c_str(), "1.0.0", 1, text.in(), nState, false);
}

class BareCallback : public POA_IdlStubs::IDomainStateCallback {
public:
    void InotifyCallback(const IdlStubs::DomainMember&) override { ++m_count; }
    void InotifyDeleteCallback(const IdlStubs::DomainMember&) override {}
    // Atomic because the ORB calls the servant on its own threads while the benchmark's thread
    // reads the count.
    std::atomic<int> m_count{0};
};

IdlStubs::DomainStateListener ListenerOf(IdlStubs::IDomainStateCallback_ptr callback)
{
    IdlStubs::DomainStateListener listener;
    listener.id.memberName = CORBA::string_dup("");
    listener.id.memberVersion = CORBA::string_dup("");
    listener.id.componentType = 15;
    listener.id.status = 13;
    // The struct's member releases its reference when it goes, so it needs a duplicate of the
    // caller's.
    listener.id.callback = IdlStubs::IDomainStateCallback::_duplicate(callback);
    listener.label = CORBA::string_dup("bare");
    return listener;
}

// Polls the condition for up to 60 seconds and returns false when the time runs out. Events are
// processed between the checks, because pushes that are handled on the window's thread would
// otherwise not get through.
bool WaitUntil(const std::function<bool()>& done)
{
    // The steady clock is not affected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The baseline for PushesShownAsLights: a servant that merely counts what arrives.
void BareServantReceivesPushes(benchmark::State& state)
{
    BareCallback servant;
    // Declared after the servant and therefore destroyed before it, so the activation does not
    // outlast the object it refers to.
    idlorb::ServantActivation activation(&servant);
    IdlStubs::IDomainStateCallback_var callback = IdlStubs::IDomainStateCallback::_narrow(activation.reference());
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
    IdlStubs::IReposSession_var repos = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IDomainStateManager_var manager = engine->IgetDomainStateManager();
    const IdlStubs::DomainStateListener listener = ListenerOf(callback.in());
    manager->IaddListener(listener);
    int nRound = 0;
    for (auto _ : state) {
        // Taken before the pushes, because some arrive while PushAll is still sending. With 1,000
        // counted so far the round waits for 2,000.
        const int nTarget = servant.m_count + kCollaborations;
        PushAll(++nRound);
        if (!WaitUntil([&] { return servant.m_count >= nTarget; })) {
            state.SkipWithError("the pushes did not all arrive");
            // Leaves the loop but not the function, so the listener is still removed below.
            break;
        }
    }
    // The server must let go of the callback before the servant is destroyed at the end of the
    // function.
    manager->IremoveListener(listener);
}

// The Monitor's session applies each push on the window's thread and the
// system view's receiver sets the light of the collaboration's item.
class LightsReceiver : public monitor::CStateReceiver {
public:
    explicit LightsReceiver(monitor::TreeMonitor& list) : m_list(list) {}
    void UpdateObjectState(const IdlStubs::DomainMember&, monitor::CRZObj* pObject) override
    {
        // The light is set before the push is counted, so a reached target means that the lights
        // are set as well.
        m_list.ShowObjectState(pObject);
        ++m_count;
    }
    monitor::TreeMonitor& m_list;
    // A plain int is enough, as the counting and the waiting happen on the window's thread.
    int m_count = 0;
};

void PushesShownAsLights(benchmark::State& state)
{
    CWnd frame;
    frame.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 800, nullptr, nullptr);
    monitor::CCOTree tree;
    tree.CreateHidden(&frame, 101);
    monitor::TreeCollabsMonitor list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 580, 780), &frame, 1343);
    list.InsertColumn(0, "Collaboration");
    monitor::CRZServer session(kServer);
    session.SetObjectTree(&tree);
    // A push sent before the session listens would be missed and the first round would wait in
    // vain. If connect fails, the wait is skipped.
    if (!session.connect(kUser, kPassword) || !WaitUntil([&] { return session.IsListening(); })) {
        state.SkipWithError("connect failed");
        return;
    }
    list.FillCollaborations(&session);
    // With fewer rows the rounds would measure less work than the name of the benchmark promises.
    if (list.GetItemCount() != kCollaborations) {
        state.SkipWithError("the collaborations are not all listed");
        session.disconnect();
        return;
    }
    LightsReceiver receiver(list);
    // Set once the list is filled, so the count starts with the first round's pushes.
    session.SetSystemView(&receiver);
    int nRound = 0;
    for (auto _ : state) {
        const int nTarget = receiver.m_count + kCollaborations;
        PushAll(++nRound);
        if (!WaitUntil([&] { return receiver.m_count >= nTarget; })) {
            state.SkipWithError("the pushes did not all arrive");
            break;
        }
        // One repaint per round, after the last of its pushes, not one for each push.
        if (QWidget* widget = list.GetWidget())
            widget->repaint();
    }
    // The session outlives the receiver, which is declared later and destroyed first, so its
    // pointer is taken back here.
    session.SetSystemView(nullptr);
    session.disconnect();
}

// Wall time is what counts in these benchmarks: much of a round is spent waiting for another
// process, which this thread's CPU time would not show.
BENCHMARK(BareOmniOrbSameCalls)->UseRealTime();
BENCHMARK(SystemViewRefresh)->UseRealTime();
BENCHMARK(BareServantReceivesPushes)->UseRealTime();
BENCHMARK(PushesShownAsLights)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Seed is handed over as a callback; it fills g_names in this process and the simulated server
    // through its control.
    return testsupport::ServerBenchMain(argc, argv, "MonitorSystemViewBench", kServer, [] { Seed(); });
}
