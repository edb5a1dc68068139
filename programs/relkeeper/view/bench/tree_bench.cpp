// 5,000 instances of a relationship of two roles from the retrieval to the
// painted tree, every instance expanded one level: the view's Retrieve
// (through srvlink's relationship service and its wait, the instance
// records, the instance items inserted with their children on demand), each
// instance expanded (its roles and participants loaded) and the tree
// painted; beside the same retrieval through bare omniORB and a bare
// QTreeWidget filled with the same items and texts and painted. Against the
// simulated server in its own process.
#include "simharness.h"

#include <relkeepercore/cretrievequery.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelationdef.h>
#include <srvlink/crzserver.h>

#include <afx/cwnd.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <toolkit/sectreectrl.h>

#include <IdlStubs.hh>

#include <QApplication>
#include <QTreeWidget>

#include <testsupport/serverbenchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kServer = "RelkeeperBenchServer";
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "B3nchPass";
constexpr int kInstances = 5000;

// Each instance becomes two tab-separated lines, one per role, tied together by the id in the
// first field. For i = 3 the SAP line ends in C-10003 and the Siebel line in 1-21X, so no two
// instances share a value.
void Seed()
{
    SimControl::Control_ptr control = simharness::control();
    control->setAccount(kUser, kPassword);
    std::string lines;
    for (int i = 1; i <= kInstances; ++i) {
        lines += std::to_string(i) + "\tSAP\t0\t2023-12-01 09:00:00\tC-" + std::to_string(10000 + i) + "\n";
        lines += std::to_string(i) + "\tSiebel\t0\t2023-12-01 09:01:00\t1-" + std::to_string(7 * i) + "X\n";
    }
    // Two lines per instance make 10,000 for 5,000 instances; any other count throws rather than
    // go on with part of the data.
    if (control->setRelationshipInstances("CustXref", lines.c_str()) != 2 * kInstances)
        throw std::runtime_error("the server did not take the instances");
}

// Built in memory with a nil repository reference. Its role names have to stay the ones Seed
// writes, SAP and Siebel, both holding plain string data.
class RelDef : public srvlink::CRZRelationDef {
public:
    RelDef() : CRZRelationDef("CustXref", IdlStubs::IReposRelationshipDefinition::_nil(), nullptr)
    {
        for (const char* name : {"SAP", "Siebel"}) {
            IdlStubs::RelationshipRoleInstanceAttributes desc{};
            desc.name = name;
            desc.type.isStringData = true;
            createRole(desc);
        }
    }
};

// The record counts months from 0 and days from 1: month 11, day 1 of 2023 at nine gives
// "12/01/2023 09:00:00".
QString DateText(const IdlStubs::DateDef& d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", d.month + 1, d.day, d.year, d.hour, d.minute,
                  d.second);
    return QString::fromLatin1(text);
}

void BareOmniOrbAndTreeWidget(benchmark::State& state)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
    IdlStubs::IRelationshipServices_var services = engine->IgetRelationshipServices(kUser, kPassword);
    IdlStubs::RelReqPkg request{};
    request.selector = 4;
    request.participant.participantName = "";
    request.participant.value = idlorb::dupWideUtf8("");
    QTreeWidget tree;
    tree.setColumnCount(4);
    tree.resize(900, 600);
    // A hidden widget ignores repaint, so without this the painting would drop out of the
    // measurement.
    tree.show();
    for (auto _ : state) {
        IdlStubs::RelationshipInstanceArray_var found = services->IretrieveRelationshipInstances("CustXref", request);
        // Clearing is inside the timing: from the second pass on it also frees the items of the
        // pass before.
        tree.clear();
        for (CORBA::ULong i = 0; i < found->length(); ++i) {
            const IdlStubs::RelationshipInstance& instance = found[i];
            auto* item = new QTreeWidgetItem(&tree, QStringList{QString("[%1]").arg(instance.instanceId)});
            // The participants are scanned once per role and n starts again at 0 each time, so
            // with one participant per role both are shown as "[0]".
            for (const char* role : {"SAP", "Siebel"}) {
                auto* roleItem = new QTreeWidgetItem(item, QStringList{QString::fromLatin1(role), "Data"});
                int n = 0;
                for (CORBA::ULong p = 0; p < instance.participants.length(); ++p) {
                    const IdlStubs::ParticipantInstance& part = instance.participants[p];
                    if (std::strcmp(part.participantName.in(), role) != 0)
                        continue;
                    new QTreeWidgetItem(roleItem, QStringList{QString("[%1]").arg(n++), QString(),
                                                              QString::fromStdString(idlorb::toUtf8(part.value.in())),
                                                              DateText(part.modifiedDate)});
                }
            }
            // Qt ignores the expanded state of an item that is in no tree; this one joined the
            // tree in its constructor.
            item->setExpanded(true);
        }
        // repaint paints before it returns, whereas update would only queue the work for an event
        // loop that this loop does not run.
        tree.viewport()->repaint();
    }
}

void ViewRetrieveExpandAndPaint(benchmark::State& state)
{
    // Server and definition are declared before the frame and so outlive it; the view uses both
    // without owning them.
    srvlink::CRZServer server(kServer);
    if (server.connect(kUser, kPassword) != 1) {
        state.SkipWithError("log-on failed");
        return;
    }
    RelDef def;
    CWnd frame;
    frame.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 900, 600, nullptr, nullptr);
    // Nothing here deletes the view; its window is a child of the frame and is destroyed with it.
    auto* view = new relkeeper::CRKPView;
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &frame, 1);
    frame.ShowWindow(SW_SHOW);
    // The view's columns and service, and a first retrieval out of the timing.
    if (!view->OpenRelationship(&server, &def, FALSE)) {
        state.SkipWithError("the relationship did not open");
        frame.DestroyWindow();
        server.disconnect();
        return;
    }
    relkeeper::CRetrieveQuery all;
    all.nKind = relkeeper::CRetrieveQuery::All;
    for (auto _ : state) {
        view->RunQuery(all);
        SECTreeCtrl& tree = view->GetTreeCtrl();
        int n = 0;
        // RunQuery has rebuilt the tree, so every pass pays again for loading the children.
        // Expanding adds rows below an item, not beside it, so n counts the instances alone.
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h), ++n)
            tree.Expand(h, TVE_EXPAND);
        if (n != kInstances) {
            // SkipWithError does not leave the loop by itself; the break does, and the clean-up
            // below still runs.
            state.SkipWithError("the tree does not show every instance");
            break;
        }
        tree.GetWidget()->repaint();
    }
    // The order matters: the instances go while the view and its service still exist, then the
    // windows, and the log-off comes last.
    view->ClearInstances();
    frame.DestroyWindow();
    server.disconnect();
}

// Wall-clock time is used because much of the work is waiting for another process, which the CPU
// time of this thread would leave out.
BENCHMARK(BareOmniOrbAndTreeWidget)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ViewRetrieveExpandAndPaint)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The server name handed over here has to be the one both benchmarks connect to.
    return testsupport::ServerBenchMain(argc, argv, "RelkeeperTreeBench", kServer, [] { Seed(); });
}
