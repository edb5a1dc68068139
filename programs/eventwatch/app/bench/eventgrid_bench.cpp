// 1,000 failed events of a collaboration from the query to the painted grid:
// the console's Get Events (the server's query through srvlink, the event
// records, the grid's seven columns filled, its rows fitted to their texts)
// and the grid painted; beside the same query through bare omniORB and a
// bare QTableWidget filled with the same seven texts and painted. Against
// the simulated server in its own process.
#include "simharness.h"

#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/ceventwatchdlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <testsupport/serverbenchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr const char* kServer = "EventwatchBenchServer";
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "B3nchPass";
// Used to check both the seeding and the grid, so a run that handles fewer events is not measured
// as a full one.
constexpr int kEvents = 1000;

// Hands the server its events as lines of tab-separated fields. Every tenth event is a waiting
// one, 100 of the 1,000: it has 11 where the others have 2, and three more fields at its end.
// Event10, for example, comes from Connector3 with the verb Update, fails at step 10, belongs to
// Customer C10 and ends with InvoiceCollab, awaiting reply and 0.
void Seed()
{
    SimControl::Control_ptr control = simharness::control();
    control->setAccount(kUser, kPassword);
    std::string lines;
    for (int i = 1; i <= kEvents; ++i) {
        const bool waiting = i % 10 == 0;
        lines += "Event" + std::to_string(i) + "\tConnector" + std::to_string(i % 7) + "\tCollabA\tOrder\t" +
                 (i % 2 ? "Create" : "Update") + "\tmapping failed at step " + std::to_string(i % 13) +
                 "\tZuordnung fehlgeschlagen\t" + std::to_string(i) + "\t" + (waiting ? "11" : "2") +
                 "\tfailed_events/order_bo.bin\tOrderId=A-" + std::to_string(i) + ";Customer=C" +
                 std::to_string(i % 50);
        if (waiting)
            lines += "\tInvoiceCollab\tawaiting reply\t" + std::to_string(i % 5);
        lines += "\n";
    }
    // The server answers with the number of events it took. Anything but the full count stops the
    // run before a figure is measured.
    if (control->setFailedEvents(lines.c_str()) != kEvents)
        throw std::runtime_error("the server did not take the events");
}

// Builds the one criterion of the query, with just the failurePoint filled. The sequence needs its
// length before rows[0] may be used, and string_dup gives each member a copy of its own to free.
IdlStubs::CollabAndTriggerDefArray CollabARow()
{
    IdlStubs::CollabAndTriggerDefArray rows;
    rows.length(1);
    rows[0].connectorName = CORBA::string_dup("");
    rows[0].failurePoint = CORBA::string_dup("CollabA");
    rows[0].busObjType = CORBA::string_dup("");
    rows[0].verb = CORBA::string_dup("");
    rows[0].number = 0;
    return rows;
}

// The baseline. Log-on and the opening of the table lie outside the timed loop, so a pass consists
// of the query, the seven texts of each row, the fitting of the rows and the painting.
void BareOmniOrbAndTableWidget(benchmark::State& state)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::ISubmission_var submission = engine->IgetSubmissionManager();
    const IdlStubs::CollabAndTriggerDefArray rows = CollabARow();
    QTableWidget table(0, 7);
    table.resize(900, 600);
    table.show();
    for (auto _ : state) {
        IdlStubs::FailedEventDefArray_var events = submission->IQueryFailedEvents(rows, "", "", 0);
        // Going to zero rows first deletes the items of the previous pass, so each pass fills an
        // empty table.
        table.setRowCount(0);
        table.setRowCount(static_cast<int>(events->length()));
        for (CORBA::ULong i = 0; i < events->length(); ++i) {
            const IdlStubs::FailedEventDef& e = events[i];
            std::string keys;
            // Puts each key on its own line, without a break before the first: event 1 gives
            // "OrderId=A-1" above "Customer=C1". These two-line texts give the row fitting
            // something to do.
            for (CORBA::ULong k = 0; k < e.keyValues.length(); ++k)
                keys += (k ? "\n" : "") + std::string(e.keyValues[k].name.in()) + "=" +
                        idlorb::toUtf8(e.keyValues[k].value.in());
            const QString texts[7] = {QString::number(e.status),
                                      QString::fromUtf8(e.eventName.in()),
                                      QString::fromUtf8(e.connectorName.in()),
                                      QString::fromUtf8(e.busObjType.in()) + "." + QString::fromUtf8(e.verb.in()),
                                      QString::fromUtf8(e.detail.in()),
                                      QString::fromStdString(idlorb::toUtf8(e.wideDetail.in())),
                                      QString::fromStdString(keys)};
            for (int c = 0; c < 7; ++c)
                table.setItem(static_cast<int>(i), c, new QTableWidgetItem(texts[c]));
        }
        table.resizeRowsToContents();
        // Unlike update, repaint paints before it returns, which keeps the painting inside the
        // timed pass.
        table.viewport()->repaint();
    }
    session->Iclose();
}

// The same work through the console's own classes. Opening the window and choosing the
// collaboration happen before the loop and are not timed.
void ConsoleQueryToPaintedGrid(benchmark::State& state)
{
    eventwatch::CEventwatchResources resources;
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    if (!pManager->LogToServer(kServer, kUser, kPassword) || pManager->GetServer() == nullptr) {
        // SkipWithError records the error but does not leave the function, so the return is
        // needed.
        state.SkipWithError("log-on failed");
        return;
    }
    srvlink::CRZServer* pServer = pManager->GetServer();
    srvlink::CRZObj* pCollab = pServer->GetDataManager()->GetObjectA(static_cast<_E_QvObjType>(19), "CollabA", 0);
    // The console gets a pointer to these preferences, so they are declared before it and outlive
    // it.
    eventwatch::CUserPref prefs;
    // The console gives its events back to the server's objects: it goes
    // before the log-off deletes them.
    auto pConsole = std::make_unique<eventwatch::CEventwatchDlg>(pCollab != nullptr ? pCollab : pServer,
                                                                 pCollab != nullptr ? 19 : 2, &prefs);
    eventwatch::CEventwatchDlg& console = *pConsole;
    if (!console.Create(IDD_EVENTWATCH_DIALOG, nullptr)) {
        state.SkipWithError("the console did not open");
        pConsole.reset();
        pManager->Disconnect(false);
        return;
    }
    console.MoveWindow(0, 0, 900, 700);
    console.ShowWindow(SW_SHOW);
    // The selection page asks for the collaboration's events.
    eventwatch::CEventInfoDlg* page = console.GetSelectionPage();
    page->GetGrid().SetValueRange(CGridRange(1, 1), "CollabA");
    // Setting the cell from the program does not tell the page, so the change is reported by hand.
    page->OnCellChanged(1, 1);
    // Works off the events left from opening the window, so that they do not count towards the
    // first pass.
    QApplication::processEvents();
    for (auto _ : state) {
        // Set again in each pass, so every query starts from a page marked as changed.
        page->SetModified(true);
        console.OnGetEvents();
        // Guards the figure: a pass that shows fewer events would be quicker and would look like a
        // gain.
        if (console.GetShown().size() != static_cast<size_t>(kEvents)) {
            state.SkipWithError("the grid does not show every event");
            break;
        }
        if (QWidget* widget = console.GetGrid().GetGridWidget())
            widget->repaint();
    }
    console.DestroyWindow();
    pConsole.reset();
    pManager->Disconnect(false);
}

// Wall-clock time is measured because the server works in another process; this process's CPU time
// would leave out the wait for the answer.
BENCHMARK(BareOmniOrbAndTableWidget)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleQueryToPaintedGrid)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::ServerBenchMain(argc, argv, "EventwatchGridBench", kServer, [] {
        // The events are seeded first, then the collaboration they name is created and saved, so
        // that the console can find "CollabA" by its name. The session used for this is closed
        // again before the benchmarks open their own.
        Seed();
        // The collaboration the console watches.
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        IdlStubs::IReposCollaboration_var collab = session->IcreateCollaboration("CollabA", "OrderTemplate");
        collab->Isave();
        session->Iclose();
    });
}
