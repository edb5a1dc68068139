// Loading a server's 1,000 collaborations and 200 connectors with their
// states into the session's folders and the hidden object tree, in the same
// run beside bare omniORB fetching the same records (the descriptions, the
// connector names one by one, the controller and agent states). Against the
// simulated server in its own process.

#include "simharness.h"

#include <monitor/ccotree.h>
#include <monitor/crzserver.h>
#include <monitor/qvfolder.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <afx/winstyles.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <QApplication>

#include <testsupport/serverbenchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-password";
constexpr int kCollaborations = 1000;
constexpr int kConnectors = 200;

// The server's records: scripted descriptions, repository connectors and
// their controller and agent states.
void Seed()
{
    SimControl::Control_ptr control = simharness::control();
    IdlStubs::CollaborationDetailedDescriptionArray all;
    all.length(kCollaborations);
    for (CORBA::ULong i = 0; i < all.length(); ++i) {
        const std::string name = "Collaboration" + std::to_string(i);
        all[i].collaborationName = CORBA::string_dup(name.c_str());
        all[i].text2 = CORBA::string_dup("1.0.0");
        all[i].wideText3 = idlorb::dupWideUtf8("");
        all[i].state = static_cast<CORBA::Long>(i % 12);
        all[i].stateText = idlorb::dupWideUtf8("state of " + name);
        all[i].templateName = CORBA::string_dup(i % 2 ? "OrderTemplate" : "CustomerTemplate");
        all[i].number12 = 0;
        all[i].flag13 = false;
        all[i].number18 = 0;
    }
    CORBA::Any a;
    a <<= all;
    control->setResult("", "IgetAllCollaborationDescriptions", a, SimControl::AnySeq());

    IdlStubs::IEngine_var engine = idlorb::bindEngine(simharness::servers().serverName(), false);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
    for (int i = 0; i < kConnectors; ++i) {
        const std::string name = "Connector" + std::to_string(i);
        IdlStubs::IReposConnector_var connector = session->IcreateConnector(name.c_str());
        session->IsaveConn(connector.in());
        CORBA::WString_var up = idlorb::dupWideUtf8("controller of " + name);
        control->pushDomainState(name.c_str(), "1.0.0", 2, up.in(), 4, false);
        CORBA::WString_var agent = idlorb::dupWideUtf8("agent of " + name);
        control->pushDomainState(name.c_str(), "1.0.0", 3, agent.in(), 4, false);
    }
    session->Iclose();
}

void BareOmniOrbSameRecords(benchmark::State& state)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(simharness::servers().serverName(), false);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IDomainStateManager_var manager = engine->IgetDomainStateManager();
    for (auto _ : state) {
        try {
            IdlStubs::CollaborationDetailedDescriptionArray_var all = session->IgetAllCollaborationDescriptions();
            IdlStubs::IReposStringEnum_var names = session->IgetAllConnectorNames();
            IdlStubs::DomainMemberSeq_var controllers = manager->IgetMembers(2);
            IdlStubs::DomainMemberSeq_var agents = manager->IgetMembers(3);
            int count = 0;
            while (names->IhasMoreElements()) {
                CORBA::String_var name = names->InextElement();
                ++count;
            }
            if (all->length() != kCollaborations || count != kConnectors) {
                state.SkipWithError("the records are not all there");
                break;
            }
        } catch (const CORBA::Exception& e) {
            state.SkipWithError(e._name());
            break;
        }
    }
    session->Iclose();
}

void LoadFoldersAndTree(benchmark::State& state)
{
    CMessageBoxScript boxes; // a failure shows up as a box
    CWnd frame;
    frame.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr);
    monitor::CCOTree tree;
    tree.CreateHidden(&frame, 1);
    monitor::CRZServer session(simharness::servers().serverName().c_str());
    session.SetObjectTree(&tree);
    if (!session.connect(kUser, kPassword)) {
        state.SkipWithError("connect failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree.DeleteItemAndFollowing(tree.GetRootItem());
        session.CreateFolders();
        state.ResumeTiming();
        monitor::QVFolder* collaborations = session.GetCollaborationObjectsFolder();
        monitor::QVFolder* connectors = session.GetConnectorsFolder();
        if (collaborations->GetChildCount() != kCollaborations || connectors->GetChildCount() != kConnectors ||
            boxes.GetCount() > 0) {
            state.SkipWithError("the folders are not all there");
            break;
        }
    }
    session.disconnect();
}

BENCHMARK(BareOmniOrbSameRecords)->UseRealTime();
BENCHMARK(LoadFoldersAndTree)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return testsupport::ServerBenchMain(argc, argv, "MonitorModelBench", "MonitorBenchServer", [] {
        simharness::servers().control()->setAccount(kUser, kPassword);
        Seed();
    });
}
