// The console in process against the simulated server: started as
// "-sSimServer -uops --password-fd N -oCollabA -t19", its selection page is
// preset and narrowed, Get fills the grid (a waiting event's status in four
// lines), header clicks sort, a second Get with nothing changed asks only
// for the count; resubmit, discard and cancel take away only the rows the
// server took, and a failure asks whether to go on.
#include <eventwatchapp/cbodlg.h>
#include <eventwatchapp/cdlgindoubttrans.h>
#include <eventwatchapp/csmalldialogs.h>
#include <eventwatchapp/ceventfilterdlg.h>
#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/ceventtimedlg.h>
#include <eventwatchapp/ceventwatchapp.h>
#include <eventwatchapp/ceventwatchdlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"
#include "simharness.h"

#include <srvlink/ceventinfo.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzobj.h>
#include <srvlink/crztransaction.h>
#include <win/registry.h>

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <afx/cdatetimectrl.h>
#include <gridkit/cgridcontrol.h>
#include <afx/cmodalscript.h>
#include <afx/msgbox.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <eventwatchcore/cbodump.h>
#include <eventwatchcore/ctimerange.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using eventwatch::CEventwatchApp;
using eventwatch::CEventwatchDlg;
using eventwatch::CTimeRange;
using simharness::control;

constexpr const char* kUser = "ops";
constexpr const char* kPassword = "ops-pw";

// Four events of CollabA (the second waiting), one of CollabB.
constexpr const char* kEvents =
    "E1\tConnA\tCollabA\tOrder\tCreate\tmapping failed\tZuordnung\t1\t2\tfailed_events/order_bo.bin\tId=1\n"
    "E2\tConnA\tCollabA\tOrder\tUpdate\tno reply\tkeine Antwort\t2\t11\tfailed_events/order_bo.bin\tId=2\t"
    "InvoiceCollab\tawaiting reply\t3\n"
    "E3\tConnB\tCollabA\tItem\tDelete\tdeferred\tzurueck\t3\t4\tfailed_events/order_bo.bin\tId=3;Line=7\n"
    "E4\tConnB\tCollabA\tItem\tCreate\tlost\tverloren\t4\t2\tfailed_events/order_bo.bin\t\n"
    "E5\tConnC\tCollabB\tInvoice\tCreate\tlate\tspaet\t5\t2\tfailed_events/order_bo.bin\t\n";

// Serves the window thread's events until done() holds, at most nMs.
bool PumpFor(const std::function<bool()>& done, int nMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(10000);
    }
    return true;
}

class Console : public testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        ASSERT_EQ(control()->setFailedEvents(kEvents), 5);
        // The collaboration the console is started for.
        IdlStubs::IEngine_var engine = idlorb::bindEngine(simharness::servers().serverName(), false);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        IdlStubs::IReposCollaboration_var collab = session->IcreateCollaboration("CollabA", "OrderTemplate");
        collab->Isave();
    }
    void TearDown() override
    {
        m_pConsole.reset();
        if (srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager)
            pManager->Disconnect(false);
    }
    // The application started with these arguments and the password on a
    // descriptor, logged on; the console made on what it watches.
    void Start(std::vector<CString> args)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string line = std::string(kPassword) + "\n";
        ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fds[1]);
        args.insert(args.begin(), "eventwatch");
        args.emplace_back("--password-fd");
        args.emplace_back(std::to_string(fds[0]).c_str());
        m_app.ResetCommandLine().ParseArgs(args);
        ASSERT_TRUE(suite::ReadPasswordFd(m_app.GetCommandLine()));
        const eventwatch::CCmdLine& cmd = m_app.GetCommandLine();
        ASSERT_TRUE(m_app.ConnectToServer(cmd.m_strServer, cmd.m_strUser, cmd.m_strPassword));
        m_pConsole = std::make_unique<CEventwatchDlg>(m_app.GetWatchedObject(), m_app.GetWatchedKind(), &m_prefs);
        ASSERT_TRUE(m_pConsole->Create(IDD_EVENTWATCH_DIALOG, nullptr));
        // No stored queries of an earlier test.
        RegDeleteTreeA(HKEY_CURRENT_USER, m_pConsole->GetQueriesKey());
        m_pConsole->LoadQueries();
        m_pConsole->ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    void StartForCollabA()
    {
        Start({("-s" + simharness::servers().serverName()).c_str(), "-uops", "-oCollabA", "-t19"});
    }
    // CollabB at Best Effort with the in-doubt transactions T1 (steps on
    // ConnA, ConnB, ConnC) and T2 (ConnA); the application logged on as
    // "-oCollabB -t19 -r", the in-doubt window not yet open.
    void StartForInDoubt()
    {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(simharness::servers().serverName(), false);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        IdlStubs::IReposCollaboration_var collab = session->IcreateCollaboration("CollabB", "OrderTemplate");
        collab->IsetTranLevel(2);
        collab->Isave();
        IdlStubs::ICollaboration_var loaded = engine->IloadCollaboration("CollabB");
        CORBA::Object_var t1 = control()->makeRepositoryObject("IDL:IdlStubs/ITransactionState:1.0", "T1");
        CORBA::Object_var t2 = control()->makeRepositoryObject("IDL:IdlStubs/ITransactionState:1.0", "T2");
        for (const char* step : {"T1/ConnA", "T1/ConnB", "T1/ConnC", "T2/ConnA"})
            CORBA::Object_var made = control()->makeRepositoryObject("IDL:IdlStubs/ITransactionStep:1.0", step);

        const std::string server = simharness::servers().serverName();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string line = std::string(kPassword) + "\n";
        ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fds[1]);
        m_app.ResetCommandLine().ParseArgs({"eventwatch", ("-s" + server).c_str(), "-uops", "-oCollabB", "-t19", "-r",
                                            "--password-fd", std::to_string(fds[0]).c_str()});
        ASSERT_TRUE(suite::ReadPasswordFd(m_app.GetCommandLine()));
        const eventwatch::CCmdLine& cmd = m_app.GetCommandLine();
        ASSERT_TRUE(m_app.ConnectToServer(cmd.m_strServer, cmd.m_strUser, cmd.m_strPassword));
    }
    std::vector<std::string> ShownNames() const
    {
        std::vector<std::string> names;
        for (const srvlink::CEventInfo* e : m_pConsole->GetShown())
            names.emplace_back(e->m_strIdent1.GetString());
        return names;
    }
    // The shown events' names of the selected rows.
    std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (ROWCOL row : m_pConsole->GetGrid().GetSelectedRows())
            names.emplace_back(m_pConsole->GetShown()[row - 1]->m_strIdent1.GetString());
        return names;
    }
    void SelectNames(const std::vector<std::string>& names)
    {
        std::vector<ROWCOL> rows;
        for (size_t i = 0; i < m_pConsole->GetShown().size(); ++i)
            for (const std::string& name : names)
                if (name == m_pConsole->GetShown()[i]->m_strIdent1.GetString())
                    rows.push_back(static_cast<ROWCOL>(i + 1));
        m_pConsole->GetGrid().SelectRows(rows);
    }
    // A click on the header of a grid column, as a person makes it.
    void ClickHeader(ROWCOL nCol)
    {
        auto* table = static_cast<QTableView*>(m_pConsole->GetGrid().GetGridWidget());
        QHeaderView* header = table->horizontalHeader();
        QWidget* view = header->viewport();
        const QPoint at(header->sectionViewportPosition(static_cast<int>(nCol) - 1) + 6, header->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
    }
    // The journal's calls of an operation: "<number> <outcome>" each, and
    // for the flow-trace resubmission its mode and level.
    static std::vector<std::string> Calls(const char* operation)
    {
        std::vector<std::string> calls;
        SimControl::CallSeq_var journal = control()->journal();
        for (CORBA::ULong i = 0; i < journal->length(); ++i) {
            if (std::string(journal[i].operation.in()) != operation)
                continue;
            CORBA::Long number = -1, mode = -1, level = -1;
            journal[i].args[2] >>= number;
            std::string call = std::to_string(number);
            if (std::string(operation) == "IresubmitEventWithFlowTrace") {
                journal[i].args[3] >>= mode;
                journal[i].args[4] >>= level;
                call += " mode " + std::to_string(mode) + " level " + std::to_string(level);
            }
            if (*journal[i].outcome.in() != '\0')
                call += std::string(" ") + journal[i].outcome.in();
            calls.push_back(call);
        }
        return calls;
    }

    eventwatch::CEventwatchResources m_resources;
    CEventwatchApp m_app;
    eventwatch::CUserPref m_prefs;
    std::unique_ptr<CEventwatchDlg> m_pConsole;
};

TEST_F(Console, StartedForACollaborationItPresetsTheQueryFillsAndSortsTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    EXPECT_EQ(m_app.GetWatchedKind(), 19);
    ASSERT_NE(m_app.GetWatchedObject(), nullptr);
    EXPECT_EQ(std::string(m_app.GetWatchedObject()->m_strName), "CollabA");

    // The first row is preset and its choices narrowed; an empty row follows.
    eventwatch::CEventInfoDlg* page = m_pConsole->GetSelectionPage();
    ASSERT_NE(page, nullptr);
    auto& selection = page->GetGrid();
    EXPECT_EQ(selection.GetRowCount(), 2u);
    EXPECT_EQ(std::string(selection.CGridCore::GetValueRowCol(1, 1)), "CollabA");
    const std::string any(eventwatch::EventwatchString(IDS_ANY));
    EXPECT_EQ(std::string(selection.ComposeStyleRowCol(1, 2).GetChoiceList()), any + "\nOrder\nItem")
        << "CollabB's Invoice is not offered";
    EXPECT_EQ(std::string(selection.ComposeStyleRowCol(1, 4).GetChoiceList()), any + "\nConnA\nConnB");

    // Get fills the grid with the collaboration's four events.
    m_pConsole->OnGetEvents();
    EXPECT_EQ(m_pConsole->GetGrid().GetRowCount(), 4u);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E1", "E2", "E3", "E4"}));
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 1);
    const std::string waiting(m_pConsole->GetGrid().CGridCore::GetValueRowCol(2, 1));
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), '\n'), 3) << waiting;
    EXPECT_NE(waiting.find("InvoiceCollab"), std::string::npos);
    EXPECT_NE(waiting.find("awaiting reply"), std::string::npos);
    EXPECT_NE(waiting.find(": 3]"), std::string::npos);
    EXPECT_GT(m_pConsole->GetGrid().GetRowHeight(2), m_pConsole->GetGrid().GetRowHeight(1))
        << "the four lines fit their row";

    // Header clicks on the detail column: ascending, descending, ascending.
    struct Click {
        ROWCOL col;
        bool descending;
        std::vector<std::string> order;
    };
    const Click clicks[] = {
        {5, false, {"E3", "E4", "E1", "E2"}}, // deferred, lost, mapping failed, no reply
        {5, true, {"E2", "E1", "E4", "E3"}},
        {5, false, {"E3", "E4", "E1", "E2"}},
        {3, false, {"E1", "E2", "E3", "E4"}}, // another column starts ascending (ConnA, ConnB, stable)
    };
    for (const Click& c : clicks) {
        ClickHeader(c.col);
        EXPECT_EQ(m_pConsole->GetGrid().GetLastSortColumn(), c.col);
        EXPECT_EQ(m_pConsole->GetGrid().IsDescending(), c.descending);
        EXPECT_EQ(ShownNames(), c.order);
        EXPECT_EQ(std::string(m_pConsole->GetGrid().CGridCore::GetValueRowCol(1, 2)), c.order.front())
            << "the grid shows the sorted order";
    }

    // A waiting event shown makes the next Get ask again, though nothing changed.
    m_pConsole->OnGetEvents();
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 2);
    // Deferred events only: one event, no waiting one; then a second Get
    // with nothing changed asks for the count alone.
    page->SetStatusIndex(4);
    page->SetModified(true);
    m_pConsole->OnGetEvents();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E3"}));
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 3);
    const int counts = simharness::callCount("IQueryNumFailedEvents");
    m_pConsole->OnGetEvents();
    EXPECT_EQ(simharness::callCount("IQueryFailedEvents"), 3) << "no query call for an unchanged query";
    EXPECT_EQ(simharness::callCount("IQueryNumFailedEvents"), counts + 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E3"}));
}

TEST_F(Console, ResubmitTakesAwayOnlyWhatTheServerTookAndAFailureAsksToGoOn)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    m_pConsole->OnGetEvents();
    ASSERT_EQ(ShownNames(), (std::vector<std::string>{"E1", "E2", "E3", "E4"}));

    // Three rows, one waiting: level 2 for the rest, asked once.
    {
        CModalScript script;
        script.NextDialog().Select(IDC_TRACE_LEVEL, 2).Check(IDC_APPLY_TO_REST, 1).Press(IDOK);
        SelectNames({"E1", "E2", "E3"});
        m_pConsole->RunOperation(CEventwatchDlg::Operation::Resubmit);
        EXPECT_EQ(script.GetDialogs().size(), 1u) << "the trace level is asked once";
        EXPECT_EQ(script.GetBoxes().size(), 0u);
    }
    EXPECT_EQ(Calls("IresubmitEventWithFlowTrace"), (std::vector<std::string>{"1 mode 1 level 2", "3 mode 1 level 2"}));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E2", "E4"})) << "the resubmitted rows are gone";
    EXPECT_EQ(m_pConsole->GetGrid().GetRowCount(), 2u);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"E2"})) << "the waiting row stays selected";

    // Again with four rows; the server refuses the second resubmission:
    // No ends the loop, the rest stay selected.
    ASSERT_EQ(control()->setFailedEvents(kEvents), 5);
    m_pConsole->GetSelectionPage()->SetModified(true);
    m_pConsole->OnGetEvents();
    ASSERT_EQ(ShownNames(), (std::vector<std::string>{"E1", "E2", "E3", "E4"}));
    control()->setFault("IresubmitEventWithFlowTrace", 4, simharness::faultOf("IQvServerError"));
    {
        CModalScript script;
        script.NextDialog().Select(IDC_TRACE_LEVEL, 2).Check(IDC_APPLY_TO_REST, 1).Press(IDOK);
        script.Answer(IDNO);
        SelectNames({"E1", "E2", "E3", "E4"});
        m_pConsole->RunOperation(CEventwatchDlg::Operation::Resubmit);
        ASSERT_EQ(script.GetBoxes().size(), 1u) << "one question";
        EXPECT_NE(std::string(script.GetBoxes()[0].text.GetString()).find("IQvServerError from the test"),
                  std::string::npos);
        EXPECT_NE(script.GetBoxes()[0].type & MB_YESNO, 0u);
    }
    EXPECT_EQ(Calls("IresubmitEventWithFlowTrace").size(), 4u);
    EXPECT_EQ(Calls("IresubmitEventWithFlowTrace").back(), "3 mode 1 level 2 IQvServerError");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E2", "E3", "E4"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"E2", "E3", "E4"}));
}

TEST_F(Console, DiscardAndCancelAskFirstAndKeepWhatFailed)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    m_pConsole->OnGetEvents();
    control()->setFault("IdropEvent", 2, simharness::faultOf("IQvServerError"));
    {
        CModalScript script;
        script.Answer(IDYES); // discard them?
        script.Answer(IDNO);  // go on after the failure?
        SelectNames({"E1", "E2", "E3", "E4"});
        m_pConsole->RunOperation(CEventwatchDlg::Operation::Discard);
        ASSERT_EQ(script.GetBoxes().size(), 2u);
        EXPECT_NE(script.GetBoxes()[0].type & MB_DEFBUTTON2, 0u) << "No is the default of the question";
    }
    // A discard takes waiting events too: E1 went, E2 failed, E3 and E4 were not tried.
    EXPECT_EQ(Calls("IdropEvent"), (std::vector<std::string>{"1", "2 IQvServerError"}));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E2", "E3", "E4"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"E2", "E3", "E4"}));

    // Cancel takes only the waiting event; No to the question does nothing.
    {
        CModalScript script;
        script.Answer(IDNO);
        m_pConsole->RunOperation(CEventwatchDlg::Operation::CancelWaiting);
    }
    EXPECT_TRUE(Calls("IcancelWaitingEvent").empty());
    {
        CModalScript script;
        script.Answer(IDYES);
        m_pConsole->RunOperation(CEventwatchDlg::Operation::CancelWaiting);
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
    EXPECT_EQ(Calls("IcancelWaitingEvent"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E3", "E4"}));
}

// An -o object the server does not know leaves the server watched as the
// server; the user without the right to resubmit gets one box and the
// program a non-zero exit code.
TEST_F(Console, AnUnknownObjectWatchesTheServerAndAMissingRightEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(
        Start({("-s" + simharness::servers().serverName()).c_str(), "-uops", "-oNoSuchCollab", "-t19"}));
    EXPECT_EQ(m_app.GetWatchedKind(), 2);
    EXPECT_EQ(std::string(m_pConsole->GetSelectionPage()->GetGrid().CGridCore::GetValueRowCol(1, 1)),
              std::string(eventwatch::EventwatchString(IDS_ANY)))
        << "the server's name is not taken for a collaboration";
    m_pConsole.reset();
    srvlink::CDataManager::dataManager->Disconnect(false);

    control()->setFault("IgetSubmissionManager", 0, simharness::faultOf("NO_PERMISSION"));
    CMessageBoxScript boxes;
    const std::string server = simharness::servers().serverName();
    EXPECT_FALSE(m_app.ConnectToServer(server.c_str(), kUser, kPassword));
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("ops"), std::string::npos);
    EXPECT_EQ(m_app.GetExitCode(), CEventwatchApp::kExitLogOnFailed);
}

// The limit keeps the first events; a limit of 0 shows all. A new query,
// confirmed, empties the grid and resets the selection. A disconnect notice
// about another server is ignored; about the console's own it closes it
// after one box.
TEST_F(Console, TheLimitANewQueryAndTheDisconnectNotice)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    struct Limit {
        int choice;
        int count;
        size_t shown;
    };
    for (const Limit& l : {Limit{1, 2, 2}, Limit{1, 0, 4}, Limit{0, 1, 4}, Limit{1, 9, 4}}) {
        m_pConsole->SetLimit(l.choice, l.count);
        m_pConsole->OnGetEvents();
        EXPECT_EQ(m_pConsole->GetShown().size(), l.shown) << l.choice << " " << l.count;
        EXPECT_EQ(m_pConsole->GetGrid().GetRowCount(), l.shown);
    }
    {
        CMessageBoxScript boxes;
        boxes.Answer(IDCANCEL);
        boxes.Answer(IDOK);
        m_pConsole->OnNewQuery();
        EXPECT_EQ(m_pConsole->GetShown().size(), 4u) << "cancelled";
        m_pConsole->OnNewQuery();
        EXPECT_TRUE(m_pConsole->GetShown().empty());
        EXPECT_EQ(m_pConsole->GetGrid().GetRowCount(), 0u);
        auto& selection = m_pConsole->GetSelectionPage()->GetGrid();
        EXPECT_EQ(selection.GetRowCount(), 1u);
        EXPECT_EQ(std::string(selection.CGridCore::GetValueRowCol(1, 1)),
                  std::string(eventwatch::EventwatchString(IDS_ANY)));
    }
    {
        CMessageBoxScript boxes;
        int other = 0;
        m_pConsole->SendMessage(srvlink::WM_RZ_SERVER_DISCONNECTED, 2, reinterpret_cast<LPARAM>(&other));
        EXPECT_EQ(boxes.GetCount(), 0) << "another server's notice";
        EXPECT_TRUE(m_pConsole->IsWindowVisible());
        m_pConsole->SendMessage(srvlink::WM_RZ_SERVER_DISCONNECTED, 2,
                                reinterpret_cast<LPARAM>(m_app.GetWatchedObject()->GetServer()));
        EXPECT_EQ(boxes.GetCount(), 1);
        QApplication::processEvents();
        EXPECT_FALSE(m_pConsole->IsWindowVisible()) << "the console closed";
    }
}

// The Delete key on the selection page takes the selected rows away, never
// the last, empty one (in the event grid it stays the discard key).
TEST_F(Console, DeleteOnTheSelectionPageRemovesRowsButTheLast)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    eventwatch::CEventInfoDlg* page = m_pConsole->GetSelectionPage();
    auto& grid = page->GetGrid();
    grid.SetValueRange(CGridRange(2, 1), "CollabB");
    page->OnCellChanged(2, 1);
    ASSERT_EQ(grid.GetRowCount(), 3u);
    page->SetModified(false);
    grid.ClearSelection();
    grid.SelectRange(CGridRange(1, 2, 1, 3));
    grid.SelectRange(CGridRange(3, 1));
    QTableView* table = static_cast<QTableView*>(grid.GetGridWidget());
    ASSERT_TRUE(grid.SetCurrentCell(1, 2));
    // The keys go to the focus window of the active window, as a person's do.
    QApplication::setActiveWindow(table->window());
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(table, &del);
    ASSERT_EQ(grid.GetRowCount(), 2u) << "row 1 went, the last row stayed";
    EXPECT_EQ(std::string(grid.CGridCore::GetValueRowCol(1, 1)), "CollabB");
    EXPECT_TRUE(grid.CGridCore::GetValueRowCol(2, 1).IsEmpty());
    EXPECT_TRUE(page->IsModified());
}

// In the event grid Delete is the console's discard key (its accelerator):
// the question first, No keeps the row, Yes drops only the selected event.
TEST_F(Console, DeleteInTheEventGridDiscardsTheSelectedRowsAfterTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    m_pConsole->OnGetEvents();
    ASSERT_EQ(ShownNames(), (std::vector<std::string>{"E1", "E2", "E3", "E4"}));
    SelectNames({"E3"});
    auto* table = static_cast<QTableView*>(m_pConsole->GetGrid().GetGridWidget());
    QApplication::setActiveWindow(table->window());
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);
    const auto pressDelete = [table] {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(table, &del);
    };
    struct Answer {
        int answer;
        std::vector<std::string> drops;
        std::vector<std::string> shown;
    };
    const Answer answers[] = {{IDNO, {}, {"E1", "E2", "E3", "E4"}}, {IDYES, {"3"}, {"E1", "E2", "E4"}}};
    for (const Answer& a : answers) {
        CMessageBoxScript boxes;
        boxes.Answer(a.answer);
        pressDelete();
        ASSERT_EQ(boxes.GetCount(), 1) << "the question";
        EXPECT_EQ(std::string(boxes.GetBoxes()[0].text.GetString()),
                  std::string(eventwatch::EventwatchString(IDS_DISCARD_QUESTION)));
        EXPECT_EQ(Calls("IdropEvent"), a.drops);
        EXPECT_EQ(ShownNames(), a.shown);
    }

    // In an edit of a query page Delete is the edit's: nothing is discarded.
    m_pConsole->ShowPage(1);
    eventwatch::CEventTimeDlg* time = m_pConsole->GetTimePage();
    time->CheckRadioButton(IDC_TIME_ANY, IDC_TIME_RESTRICTED, IDC_TIME_RESTRICTED);
    time->CheckRadioButton(IDC_TIME_BETWEEN, IDC_TIME_BEFORE, IDC_TIME_SINCE);
    time->UpdateControls();
    QWidget* count = time->GetDlgItem(IDC_TIME_COUNT)->GetWidget();
    ASSERT_NE(count, nullptr);
    QApplication::setActiveWindow(count->window());
    count->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), count);
    SelectNames({"E1"});
    {
        CMessageBoxScript boxes;
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(count, &del);
        EXPECT_EQ(boxes.GetCount(), 0) << "no discard question";
    }
    EXPECT_EQ(Calls("IdropEvent"), (std::vector<std::string>{"3"}));
}

// The registry's value under the stored queries' key, its bytes and type.
std::string RegistryValue(const CString& strKey, const char* pszName, DWORD* pType = nullptr)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    DWORD type = 0, size = 0;
    std::string value = "<no value>";
    if (RegQueryValueExA(key, pszName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        value.assign(size, '\0');
        RegQueryValueExA(key, pszName, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    }
    RegCloseKey(key);
    if (pType != nullptr)
        *pType = type;
    return value;
}

std::string Le(int value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xff);
    return bytes;
}

std::string Str(const std::string& text)
{
    return Le(static_cast<int>(text.size())) + text;
}

// The time page's two moments are date-time pickers in the page's format,
// set at the page's clock; a day stepped down in the first by the person is
// the range the server is asked for, and marks the query changed; Reset
// brings the clock's moment back.
TEST_F(Console, TheTimePagesMomentsArePickersAndThePersonsChangeIsTheRange)
{
    struct ClockGuard {
        std::function<std::tm()> saved = CTimeRange::Clock();
        ~ClockGuard() { CTimeRange::Clock() = saved; }
    } clockGuard;
    CTimeRange::Clock() = [] { return CTimeRange::Moment{2026, 5, 14, 9, 41, 27}.ToTm(); };
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    m_pConsole->ShowPage(1);
    eventwatch::CEventTimeDlg* time = m_pConsole->GetTimePage();
    ASSERT_NE(time, nullptr);
    time->Reset();
    time->CheckRadioButton(IDC_TIME_ANY, IDC_TIME_RESTRICTED, IDC_TIME_RESTRICTED);
    time->CheckRadioButton(IDC_TIME_BETWEEN, IDC_TIME_BEFORE, IDC_TIME_BETWEEN);
    time->UpdateControls();
    CWnd* from = time->GetDlgItem(IDC_TIME_FROM);
    ASSERT_NE(from, nullptr);
    EXPECT_TRUE(from->IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
    EXPECT_TRUE(from->IsWindowEnabled());
    const auto text = [time](int id) {
        CString value;
        time->GetDlgItemText(id, value);
        return std::string(value);
    };
    EXPECT_EQ(text(IDC_TIME_FROM), "2026-05-14 09:41:27");
    EXPECT_EQ(text(IDC_TIME_TO), "2026-05-14 09:41:27");

    time->SetModified(false);
    auto* edit = qobject_cast<QDateTimeEdit*>(from->GetWidget());
    ASSERT_NE(edit, nullptr);
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(edit, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(edit, &up);
    QApplication::processEvents();
    EXPECT_TRUE(time->IsModified());
    EXPECT_EQ(text(IDC_TIME_FROM), "2026-05-13 09:41:27");
    const CTimeRange& range = time->ReadControls();
    EXPECT_EQ(range.m_from, (CTimeRange::Moment{2026, 5, 13, 9, 41, 27}));
    EXPECT_EQ(range.m_to, (CTimeRange::Moment{2026, 5, 14, 9, 41, 27}));
    CString serverFrom, serverTo;
    time->GetTimeRange(serverFrom, serverTo, true);
    EXPECT_EQ(std::string(serverFrom), "May 13 2026 09:41:00 ");
    EXPECT_EQ(std::string(serverTo), "May 14 2026 09:41:00 ");

    time->Reset();
    EXPECT_EQ(text(IDC_TIME_FROM), "2026-05-14 09:41:27");
    EXPECT_FALSE(from->IsWindowEnabled()) << "any time again";
}

// A query stored as "Q1" (a condition on an attribute, events of the last
// 3 days) lies in the registry in the stored layout, comes back into every
// page after a restart, and asks the server with the range at the page's
// clock; its filter loads the business objects once. The list is saved as
// n + 1 CR LF lines in UTF-8 with a quote doubled, and printed to a PDF
// that holds every row.
TEST_F(Console, AStoredQueryComesBackAfterARestartAndTheListIsSavedAndPrinted)
{
    // Events of CollabA, one message with a quote and a letter beyond ASCII.
    ASSERT_EQ(control()->setFailedEvents("E1\tConnA\tCollabA\tOrder\tCreate\trefused\tsaid \"no\" to Stra\xc3\x9f"
                                         "e\t1\t2\tfailed_events/order_busobjandspec.bin\tId=1\n"
                                         "E3\tConnB\tCollabA\tItem\tDelete\tdeferred\tzurueck\t3\t4\t"
                                         "failed_events/order_busobjandspec.bin\tId=3\n"),
              2);
    // The page's clock stands still for the test.
    struct ClockGuard {
        std::function<std::tm()> saved = CTimeRange::Clock();
        ~ClockGuard() { CTimeRange::Clock() = saved; }
    } clockGuard;
    CTimeRange::Clock() = [] { return CTimeRange::Moment{2026, 5, 14, 9, 41, 27}.ToTm(); };
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    eventwatch::CEventTimeDlg* time = m_pConsole->GetTimePage();
    eventwatch::CEventFilterDlg* filter = m_pConsole->GetFilterPage();
    ASSERT_NE(time, nullptr);
    ASSERT_NE(filter, nullptr);
    // Since 3 days ago; a condition on an attribute of the order.
    time->CheckRadioButton(IDC_TIME_ANY, IDC_TIME_RESTRICTED, IDC_TIME_RESTRICTED);
    time->CheckRadioButton(IDC_TIME_BETWEEN, IDC_TIME_BEFORE, IDC_TIME_SINCE);
    time->SetDlgItemInt(IDC_TIME_COUNT, 3, FALSE);
    time->UpdateControls();
    const std::string any(eventwatch::EventwatchString(IDS_ANY));
    auto& conditions = filter->GetGrid();
    conditions.SetValueRange(CGridRange(1, 1), "Order");
    filter->OnCellChanged(1, 1, "Order");
    conditions.SetValueRange(CGridRange(1, 4), "a-1");
    filter->OnCellChanged(1, 4, "a-1");
    ASSERT_EQ(conditions.GetRowCount(), 2u) << "typing a condition appends the empty row";
    EXPECT_EQ(std::string(conditions.CGridCore::GetValueRowCol(1, 2)), any);
    m_pConsole->SetLimit(1, 40);
    const std::string description(m_pConsole->GetQueryDescription());
    EXPECT_NE(description.find("Order.<any> contains \"a-1\""), std::string::npos) << description;
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_VALUE_EDIT, "Q1").Press(IDOK);
        m_pConsole->SendMessage(WM_COMMAND, ID_SAVE_QUERY_AS, 0);
        EXPECT_EQ(script.GetDialogs().size(), 1u);
    }

    // The registry holds the layout: the names, the length, the record.
    const CString key = m_pConsole->GetQueriesKey();
    EXPECT_NE(std::string(key).find("\\FailedEvents"), std::string::npos);
    DWORD type = 0;
    EXPECT_EQ(RegistryValue(key, "QueryNames", &type), std::string("Q1\n\0", 4));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    const std::string record = RegistryValue(key, "Q1", &type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(RegistryValue(key, "Q1Len", &type), Le(static_cast<int>(record.size())));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    const std::string limitAndTime = Le(300) + Le(1) + Le(40) + Le(300) + Le(1) + Le(1) + Le(3) + Le(1);
    const std::string filterPart = Le(400) + Str("") + Le(1) + Str("Order") + Str(any) + Str("contains") + Str("a-1");
    ASSERT_GT(record.size(), limitAndTime.size() + filterPart.size());
    EXPECT_EQ(record.substr(0, 10), Le(300) + Str("Q1"));
    EXPECT_EQ(record.substr(record.size() - filterPart.size() - 4),
              Le(static_cast<int>(filterPart.size())) + filterPart);
    EXPECT_NE(record.find(Le(static_cast<int>(limitAndTime.size())) + limitAndTime), std::string::npos);

    // A restart: the new console lists Q1, and choosing it restores every page.
    m_pConsole->DestroyWindow();
    m_pConsole = std::make_unique<CEventwatchDlg>(m_app.GetWatchedObject(), m_app.GetWatchedKind(), &m_prefs);
    ASSERT_TRUE(m_pConsole->Create(IDD_EVENTWATCH_DIALOG, nullptr));
    ASSERT_EQ(m_pConsole->GetQueries().size(), 1u);
    EXPECT_NE(std::string(m_pConsole->GetQueryDescription()), description) << "not loaded yet";
    ASSERT_TRUE(m_pConsole->SelectQuery("q1")) << "names are found in any letter case";
    EXPECT_EQ(std::string(m_pConsole->GetQueryDescription()), description);
    const CTimeRange& range = m_pConsole->GetTimePage()->ReadControls();
    EXPECT_TRUE(range.m_bRestricted);
    EXPECT_EQ(range.m_nKind, CTimeRange::kSince);
    EXPECT_EQ(range.m_nCount, 3);
    EXPECT_EQ(range.m_nUnit, CTimeRange::kDays);
    auto& restored = m_pConsole->GetFilterPage()->GetGrid();
    ASSERT_EQ(restored.GetRowCount(), 2u);
    EXPECT_EQ(std::string(restored.CGridCore::GetValueRowCol(1, 4)), "a-1");

    // Get asks with the range at the clock; the filter loads the business
    // objects once; only E1's object is an Order (E3's an Item).
    m_pConsole->OnGetEvents();
    SimControl::CallSeq_var journal = control()->journal();
    std::string from;
    for (CORBA::ULong i = 0; i < journal->length(); ++i) {
        const char* text = nullptr;
        if (std::string(journal[i].operation.in()) == "IQueryFailedEvents" && (journal[i].args[1] >>= text))
            from = text;
    }
    EXPECT_EQ(from, "May 11 2026 09:41:00 ");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E1"}));
    EXPECT_EQ(simharness::callCount("IgetBusObjOfEvent"), 2);
    restored.SetValueRange(CGridRange(1, 4), "no such value");
    m_pConsole->GetFilterPage()->OnCellChanged(1, 4, "no such value");
    m_pConsole->OnGetEvents();
    EXPECT_TRUE(ShownNames().empty());
    EXPECT_EQ(simharness::callCount("IgetBusObjOfEvent"), 2) << "loaded once";
    restored.SetValueRange(CGridRange(1, 4), "");
    m_pConsole->GetFilterPage()->SetText("stra\xc3\x9f"
                                         "e");
    m_pConsole->OnGetEvents();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"E1"})) << "the message text, letter case ignored";
    // Any object, any attribute, contains "": every event passes.
    m_pConsole->GetFilterPage()->SetText("");
    restored.SetValueRange(CGridRange(1, 1), any.c_str());
    m_pConsole->OnGetEvents();
    ASSERT_EQ(ShownNames(), (std::vector<std::string>{"E1", "E3"}));

    // The list: the header and two rows, CR LF between, a quote doubled.
    const std::string folder = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    const std::string listPath = folder + "/ew-list.txt";
    ASSERT_TRUE(m_pConsole->SaveList(listPath.c_str()));
    std::ifstream in(listPath, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = saved.find("\r\n", start);
        lines.push_back(saved.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u) << saved;
    EXPECT_EQ(lines[0].rfind("\"" + std::string(eventwatch::EventwatchString(IDS_COL_STATUS)) + "\"\t", 0), 0u);
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\t'), 6);
    EXPECT_NE(lines[1].find("\"said \"\"no\"\" to Stra\xc3\x9f"
                            "e\""),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(saved.back(), '"') << "no line end after the last line";
    {
        CMessageBoxScript boxes;
        EXPECT_FALSE(m_pConsole->SaveList((folder + "/no/such/folder/list.txt").c_str()));
        EXPECT_EQ(boxes.GetCount(), 1);
    }

    // The printed list holds every row: Print asks the print question (the
    // script answers with a PDF file, as the print dialog's PDF choice).
    const std::string pdfPath = folder + "/ew-list.pdf";
    {
        CModalScript script;
        script.ChooseFile(pdfPath.c_str());
        m_pConsole->SendMessage(WM_COMMAND, ID_PRINT_LIST, 0);
    }
    ASSERT_EQ(::access(pdfPath.c_str(), F_OK), 0);
    std::FILE* pipe = ::popen(("pdftotext -layout '" + pdfPath + "' -").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    for (const char* expected : {"E1", "E3", "ConnA", "ConnB", "deferred"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Names that would break the registry's layout are refused with one box;
// storing under an existing name in another letter case replaces it; a
// damaged value is said and skipped, the other queries still load.
TEST_F(Console, StoredQueryNamesAreCheckedAndADamagedOneIsSkipped)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    ASSERT_TRUE(m_pConsole->SaveQueryAs("Daily"));
    ASSERT_TRUE(m_pConsole->SaveQueryAs("Weekly"));
    for (const char* bad : {"", "a\nb", "QueryNames", "DailyLen"}) {
        CMessageBoxScript boxes;
        EXPECT_FALSE(m_pConsole->SaveQueryAs(bad)) << bad;
        EXPECT_EQ(boxes.GetCount(), 1) << bad;
    }
    m_pConsole->SetLimit(1, 7);
    ASSERT_TRUE(m_pConsole->SaveQueryAs("DAILY"));
    ASSERT_EQ(m_pConsole->GetQueries().size(), 2u) << "one query replaced";
    EXPECT_EQ(std::string(m_pConsole->GetQueries()[0].strName), "Daily");

    // Daily's value damaged: a length past its end.
    const CString key = m_pConsole->GetQueriesKey();
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_WRITE, &hKey), ERROR_SUCCESS);
    const std::string damaged = Le(300) + Str("Daily") + Le(100000) + "xy";
    const DWORD length = static_cast<DWORD>(damaged.size());
    RegSetValueExA(hKey, "Daily", 0, REG_BINARY, reinterpret_cast<const BYTE*>(damaged.data()), length);
    RegSetValueExA(hKey, "DailyLen", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&length), sizeof length);
    RegCloseKey(hKey);
    {
        CMessageBoxScript boxes;
        m_pConsole->LoadQueries();
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("Daily"), std::string::npos);
    }
    ASSERT_EQ(m_pConsole->GetQueries().size(), 1u);
    EXPECT_EQ(std::string(m_pConsole->GetQueries()[0].strName), "Weekly");
    // Deleting it rewrites the name list without it.
    EXPECT_TRUE(m_pConsole->DeleteQuery("weekly"));
    EXPECT_EQ(RegistryValue(key, "QueryNames"), std::string("\0", 1));
}

// The items of a tree list below hParent against the dump's tree, at every
// level; the deepest level reached.
int CompareTree(SECTreeCtrl& tree, HTREEITEM hParent, const std::vector<eventwatch::BODumpItem>& items, int nDepth)
{
    int deepest = nDepth;
    HTREEITEM h = tree.GetChildItem(hParent);
    for (const eventwatch::BODumpItem& item : items) {
        EXPECT_NE(h, nullptr) << std::string(item.strLabel);
        if (h == nullptr)
            return deepest;
        EXPECT_EQ(std::string(tree.GetItemString(h, 0)), std::string(item.strLabel));
        EXPECT_EQ(std::string(tree.GetItemString(h, 1)), std::string(item.strValue));
        deepest = std::max(deepest, CompareTree(tree, h, item.children, nDepth + 1));
        h = tree.GetNextItem(h, TVGN_NEXT);
    }
    EXPECT_EQ(h, nullptr) << "no item beyond the dump's";
    return deepest;
}

// The business object of an event: the tree's levels are the dump's, next
// and previous step through the grid's events, and Save writes the dump's
// bytes through a temporary file (a failed save leaves the old file).
TEST_F(Console, TheBusinessObjectWindowShowsTheDumpStepsThroughTheEventsAndSavesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    ASSERT_EQ(control()->setFailedEvents(
                  "E1\tConnA\tCollabA\tOrder\tCreate\tx\ty\t1\t2\tfailed_events/order_busobjandspec.bin\tId=1\n"
                  "E3\tConnB\tCollabA\tOrder\tDelete\tx\ty\t3\t4\tfailed_events/order_busobjandspec.bin\tId=3\n"),
              2);
    m_pConsole->GetSelectionPage()->SetModified(true);
    m_pConsole->OnGetEvents();
    ASSERT_EQ(ShownNames().size(), 2u);
    ASSERT_TRUE(m_pConsole->ShowEventRow(1));
    eventwatch::CBODlg* window = m_pConsole->GetBusinessObjectWindow();
    ASSERT_NE(window, nullptr);
    const CString dump = window->GetDump();
    ASSERT_NE(dump.Find("StartBO"), -1) << std::string(dump);
    const eventwatch::BODumpTree expected = eventwatch::BODumpTree::Parse(dump);
    EXPECT_EQ(std::string(window->GetName()), "Order");
    EXPECT_GE(CompareTree(window->GetTree(), TVI_ROOT, expected.items, 1), 2) << "the dump's nesting is shown";
    EXPECT_EQ(simharness::callCount("IgetBusObjOfEvent"), 1);

    // Next and previous: the grid's selection follows, the window takes the
    // event's dump, and the buttons end at the ends.
    window->OnNext();
    EXPECT_EQ(window->GetRow(), 2);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"E3"}));
    EXPECT_FALSE(window->GetDlgItem(IDC_BO_NEXT)->IsWindowEnabled());
    EXPECT_TRUE(window->GetDlgItem(IDC_BO_PREVIOUS)->IsWindowEnabled());
    EXPECT_EQ(simharness::callCount("IgetBusObjOfEvent"), 2);
    window->OnNext();
    EXPECT_EQ(window->GetRow(), 2) << "no row after the last";
    window->OnPrevious();
    EXPECT_EQ(window->GetRow(), 1);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"E1"}));
    EXPECT_EQ(m_pConsole->GetBusinessObjectWindow(), window) << "one window, reused";

    // Save: the dump's bytes exactly; over a folder it fails and leaves it.
    const std::string folder = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/ewbo";
    ::mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/Order.bo";
    ASSERT_TRUE(window->SaveTo(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, std::string(dump.GetString(), static_cast<size_t>(dump.GetLength())));
    const std::string blocked = folder + "/blocked";
    ::mkdir(blocked.c_str(), 0700);
    {
        CMessageBoxScript boxes;
        EXPECT_FALSE(window->SaveTo(blocked.c_str()));
        EXPECT_EQ(boxes.GetCount(), 1);
    }
    struct stat info {};
    EXPECT_EQ(::stat(blocked.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << "the old one stays";
    int entries = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            entries += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(dir);
    }
    EXPECT_EQ(entries, 2) << "no temporary file is left";

    // Closing the window tells the console.
    window->SendMessage(WM_COMMAND, IDOK, 0);
    QApplication::processEvents();
    EXPECT_EQ(m_pConsole->GetBusinessObjectWindow(), nullptr);
}

// Started with -r for a Best Effort collaboration: the in-doubt window lists
// its transactions and their steps; executing all steps of one with the
// second call failing leaves two; closing closes the session under the
// listing's name.
TEST_F(Console, TheInDoubtWindowListsExecutesUpToAFailureAndClosesItsSession)
{
    ASSERT_NO_FATAL_FAILURE(StartForInDoubt());
    control()->setFault("IexecuteStep", 2, simharness::faultOf("IQvServerError"));

    std::vector<std::string> listed, afterExecute;
    CString sessionName;
    {
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& window) {
                auto& dialog = dynamic_cast<eventwatch::CDlgInDoubtTrans&>(window);
                SECTreeCtrl& tree = dialog.GetTree();
                const auto read = [&tree](std::vector<std::string>& out) {
                    for (HTREEITEM t = tree.GetChildItem(TVI_ROOT); t != nullptr; t = tree.GetNextSiblingItem(t)) {
                        std::string text(tree.GetItemString(t, 0));
                        for (HTREEITEM s = tree.GetChildItem(t); s != nullptr; s = tree.GetNextSiblingItem(s))
                            text += " " + std::string(tree.GetItemString(s, 2));
                        out.push_back(text);
                    }
                };
                read(listed);
                sessionName = dialog.GetSessionName();
                dialog.ExecuteAll(); // T1 is selected first
                read(afterExecute);
            })
            .Press(IDCANCEL);
        m_app.RunInDoubtMode();
        EXPECT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetBoxes().size(), 0u);
        for (const auto& box : script.GetBoxes())
            ADD_FAILURE() << box.text.GetString();
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"T1 ConnA ConnB ConnC", "T2 ConnA"}));
    ASSERT_EQ(afterExecute.size(), 2u);
    EXPECT_EQ(std::count(afterExecute[0].begin(), afterExecute[0].end(), ' '), 2)
        << "two steps stay: " << afterExecute[0];
    EXPECT_EQ(simharness::callCount("IexecuteStep"), 2) << "it stops at the failure";

    // The session opened for the listing is the one closed.
    SimControl::CallSeq_var journal = control()->journal();
    std::string opened, closed;
    for (CORBA::ULong i = 0; i < journal->length(); ++i) {
        const char* text = nullptr;
        const std::string operation = journal[i].operation.in();
        if (operation == "IopenSession" && (journal[i].args[0] >>= text))
            opened = text;
        if (operation == "IcloseSession" && (journal[i].args[0] >>= text))
            closed = text;
    }
    EXPECT_EQ(opened, std::string(sessionName));
    EXPECT_EQ(closed, opened);
    EXPECT_NE(opened.find(':'), std::string::npos);
}

// A step's business object read that the person cancels runs on in the
// background with the step it reads: the step outlives its window and the
// in-doubt window's tree and goes once the read has ended; the session the
// listing opened is still closed, and no box shows.
TEST_F(Console, ACancelledStepReadKeepsItsStepUntilTheReadEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartForInDoubt());
    constexpr int kReadMs = 8000;
    using Clock = std::chrono::steady_clock;
    // Each busy window is cancelled as it shows, as the person would.
    int nCancelled = 0;
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [&nCancelled] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->objectName() == "callWaitWindow" && pWidget->isVisible()) {
                ++nCancelled;
                qobject_cast<QDialog*>(pWidget)->reject();
            }
    });
    cancel.start();

    std::weak_ptr<srvlink::CRZTransactionStep> step;
    CString sessionName;
    bool bStepShown = false;
    size_t nBoxes = 0;
    Clock::time_point readBegun;
    {
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& window) {
                auto& dialog = dynamic_cast<eventwatch::CDlgInDoubtTrans&>(window);
                sessionName = dialog.GetSessionName();
                SECTreeCtrl& tree = dialog.GetTree();
                HTREEITEM hStep = tree.GetChildItem(tree.GetChildItem(TVI_ROOT));
                ASSERT_NE(hStep, nullptr);
                tree.SelectItem(hStep);
                // Only the step window's read is held (the listing read
                // the steps' objects already).
                control()->setDelay("IgetBusinessObject", kReadMs);
                readBegun = Clock::now();
                dialog.OpenStepWindow();
                ASSERT_NE(dialog.GetStepWindow(), nullptr);
                step = dialog.StepOf(hStep);
                bStepShown = dialog.GetStepWindow()->GetTree().GetCount() != 0;
                // Closing the step window lets go of its step.
                dialog.GetStepWindow()->DestroyWindow();
            })
            .Press(IDCANCEL);
        m_app.RunInDoubtMode();
        nBoxes = script.GetBoxes().size();
    }
    const auto closedAfter = Clock::now() - readBegun;
    const bool bHeld = !step.expired();
    cancel.stop();
    // A call through the window's queue of calls begins after the ones given
    // up have ended.
    EXPECT_TRUE(eventwatch::CDlgInDoubtTransMin::RunCall([] {}));
    const bool bReleased = PumpFor([&step] { return step.expired(); }, 5000);

    EXPECT_GE(nCancelled, 1);
    EXPECT_FALSE(bStepShown) << "a cancelled read shows nothing";
    EXPECT_EQ(nBoxes, 0u);
    // Only while the read can still be held (a slow machine may have taken
    // longer than the read to get here).
    if (closedAfter < std::chrono::milliseconds(kReadMs - 2000)) {
        EXPECT_TRUE(bHeld) << "the window and the tree went, the read holds the step";
    }
    EXPECT_TRUE(bReleased) << "the ended read lets go of the step";
    EXPECT_GE(simharness::callCount("IgetBusinessObject"), 1);
    std::string closed;
    SimControl::CallSeq_var journal = control()->journal();
    for (CORBA::ULong i = 0; i < journal->length(); ++i) {
        const char* text = nullptr;
        if (std::string(journal[i].operation.in()) == "IcloseSession" && (journal[i].args[0] >>= text))
            closed = text;
    }
    EXPECT_EQ(closed, std::string(sessionName));
}

// The preferences: with nothing stored they are 0, 1, 0, 0, 0; OK stores
// what the page shows, Cancel after a change leaves stored and used values.
TEST_F(Console, ThePreferencesAreStoredOnOkAndUnchangedOnCancel)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    // No stored preferences (of an earlier run).
    const CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") +
                                          (app->m_pszRegistryKey != nullptr ? app->m_pszRegistryKey : "") +
                                          "\\Common\\Preferences");
    eventwatch::CUserPref fresh;
    fresh.Load();
    EXPECT_FALSE(fresh.m_bNoConfirmation);
    EXPECT_TRUE(fresh.m_bGridDropDown);
    EXPECT_EQ(fresh.m_nTimeFormat, 0);
    EXPECT_FALSE(fresh.m_bNoTraceLevelQuestion);
    EXPECT_EQ(fresh.m_nDefaultTraceLevel, 0);
    {
        CModalScript script;
        script.NextDialog()
            .Check(IDC_PREF_NO_CONFIRMATION, 1)
            .Select(IDC_PREF_TRACE_LEVEL, 3)
            .Check(IDC_PREF_TWENTY_FOUR_HOURS, 1)
            .Check(IDC_PREF_TWELVE_HOURS, 0)
            .Press(IDOK);
        m_pConsole->SendMessage(WM_COMMAND, ID_PREFERENCES, 0);
        EXPECT_EQ(script.GetDialogs().size(), 1u);
    }
    eventwatch::CUserPref stored;
    stored.Load();
    EXPECT_TRUE(stored.m_bNoConfirmation);
    EXPECT_EQ(stored.m_nDefaultTraceLevel, 3);
    EXPECT_EQ(stored.m_nTimeFormat, 1);
    EXPECT_TRUE(m_prefs.m_bNoConfirmation) << "the console uses them at once";
    {
        CModalScript script;
        script.NextDialog().Check(IDC_PREF_NO_CONFIRMATION, 0).Select(IDC_PREF_TRACE_LEVEL, 1).Press(IDCANCEL);
        m_pConsole->SendMessage(WM_COMMAND, ID_PREFERENCES, 0);
    }
    stored.Load();
    EXPECT_TRUE(stored.m_bNoConfirmation);
    EXPECT_TRUE(m_prefs.m_bNoConfirmation);
    EXPECT_EQ(m_prefs.m_nDefaultTraceLevel, 3);
    // Without a question a discard runs at once.
    m_pConsole->OnGetEvents();
    SelectNames({"E1"});
    {
        CMessageBoxScript boxes;
        m_pConsole->RunOperation(CEventwatchDlg::Operation::Discard);
        EXPECT_EQ(boxes.GetCount(), 0);
    }
    EXPECT_EQ(Calls("IdropEvent"), (std::vector<std::string>{"1"}));
}

// The grid drop-down preference reaches the choice grids of the selection
// and filter pages: on from the start, off after OK with it unchecked (the
// list then waits for the arrow), unchanged by Cancel.
TEST_F(Console, TheGridDropDownPreferenceReachesTheChoiceGrids)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    const auto dropDowns = [this] {
        std::vector<bool> on;
        auto* selection = dynamic_cast<CGridComboBox*>(
            m_pConsole->GetSelectionPage()->GetGrid().GetRegisteredControl(eventwatch::CEventInfoGrid::kChoiceControl));
        auto* filter = dynamic_cast<CGridComboBox*>(
            m_pConsole->GetFilterPage()->GetGrid().GetRegisteredControl(eventwatch::CEventFilterGrid::kChoiceControl));
        for (CGridComboBox* list : {selection, filter})
            on.push_back(list != nullptr && list->IsDropDownOnOpen());
        return on;
    };
    ASSERT_TRUE(m_prefs.m_bGridDropDown);
    EXPECT_EQ(dropDowns(), (std::vector<bool>{true, true}));
    {
        CModalScript script;
        script.NextDialog().Check(IDC_PREF_GRID_DROPDOWN, 0).Press(IDOK);
        m_pConsole->SendMessage(WM_COMMAND, ID_PREFERENCES, 0);
    }
    EXPECT_FALSE(m_prefs.m_bGridDropDown);
    EXPECT_EQ(dropDowns(), (std::vector<bool>{false, false}));
    {
        CModalScript script;
        script.NextDialog().Check(IDC_PREF_GRID_DROPDOWN, 1).Press(IDCANCEL);
        m_pConsole->SendMessage(WM_COMMAND, ID_PREFERENCES, 0);
    }
    EXPECT_EQ(dropDowns(), (std::vector<bool>{false, false})) << "Cancel changes nothing";
    // A second console starts from the stored preference.
    m_pConsole->DestroyWindow();
    eventwatch::CUserPref stored;
    stored.Load();
    m_pConsole = std::make_unique<CEventwatchDlg>(m_app.GetWatchedObject(), m_app.GetWatchedKind(), &stored);
    ASSERT_TRUE(m_pConsole->Create(IDD_EVENTWATCH_DIALOG, nullptr));
    EXPECT_EQ(dropDowns(), (std::vector<bool>{false, false}));
    m_pConsole->DestroyWindow();
    m_pConsole.reset();
    // The next test starts from no stored preferences.
    stored.m_bGridDropDown = true;
    stored.Save();
}

// Closing the console with a changed query asks whether to store it first:
// Yes asks for the name and stores it, the default answer (No) closes
// without; an unchanged query closes without a question.
TEST_F(Console, ClosingWithAChangedQueryAsksToStoreItFirst)
{
    struct Case {
        bool bChange;
        int nAnswer; // 0: no box is expected
        size_t nStored;
    };
    const Case cases[] = {{false, 0, 0}, {true, IDNO, 0}, {true, IDYES, 1}};
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    for (const Case& c : cases) {
        m_pConsole = std::make_unique<CEventwatchDlg>(m_app.GetWatchedObject(), m_app.GetWatchedKind(), &m_prefs);
        ASSERT_TRUE(m_pConsole->Create(IDD_EVENTWATCH_DIALOG, nullptr));
        RegDeleteTreeA(HKEY_CURRENT_USER, m_pConsole->GetQueriesKey());
        if (c.bChange)
            m_pConsole->SetLimit(1, 12);
        CModalScript script;
        if (c.nAnswer != 0)
            script.Answer(c.nAnswer);
        if (c.nAnswer == IDYES)
            script.NextDialog().SetText(IDC_VALUE_EDIT, "Before closing").Press(IDOK);
        m_pConsole->SendMessage(WM_CLOSE, 0, 0);
        ASSERT_EQ(script.GetBoxes().size(), c.nAnswer != 0 ? 1u : 0u) << c.bChange << " " << c.nAnswer;
        if (c.nAnswer != 0) {
            EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()),
                      std::string(eventwatch::EventwatchString(IDS_SAVE_QUERY_QUESTION)));
            EXPECT_EQ(script.GetBoxes()[0].type & MB_DEFBUTTON2, static_cast<UINT>(MB_DEFBUTTON2))
                << "the default closes without storing";
        }
        EXPECT_EQ(script.GetDialogs().size(), c.nAnswer == IDYES ? 1u : 0u);
        EXPECT_EQ(m_pConsole->GetQueries().size(), c.nStored);
        if (c.nStored != 0) {
            EXPECT_EQ(std::string(m_pConsole->GetQueries()[0].strName), "Before closing");
        }
        if (m_pConsole->GetSafeHwnd() != nullptr)
            m_pConsole->DestroyWindow();
    }
}

// Choosing a collaboration: a name with blanks around it or in another
// letter case is taken as the listed one; an empty or unknown one is
// refused with a box and the dialog stays. The error message dialog shows
// the selected event's message.
TEST_F(Console, TheCollaborationChoiceChecksTheNameAndTheErrorMessageIsShown)
{
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    struct Case {
        const char* typed;
        int boxes;
        const char* taken;
    };
    const Case cases[] = {{"  CollabA ", 0, "CollabA"}, {"collabb", 0, "CollabB"}, {"", 1, ""}, {"Nope", 1, ""}};
    for (const Case& c : cases) {
        CModalScript script;
        script.NextDialog().SetText(IDC_COLLAB_NAME, c.typed).Press(IDOK).End(IDCANCEL);
        eventwatch::CDlgSelectCollaboration choose(m_pConsole.get(), true);
        choose.m_names = {"CollabA", "CollabB"};
        choose.m_bNamesGiven = true;
        const INT_PTR result = choose.DoModal();
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.boxes) << c.typed;
        if (c.boxes == 0) {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_EQ(std::string(choose.m_strName), c.taken);
        } else {
            EXPECT_EQ(result, IDCANCEL) << "the dialog stayed open: " << c.typed;
        }
    }

    m_pConsole->OnGetEvents();
    SelectNames({"E2"});
    CString shown;
    {
        CModalScript script;
        script.NextDialog().Do([&shown](CWnd& dialog) { dialog.GetDlgItemText(IDC_ERROR_TEXT, shown); }).Press(IDOK);
        m_pConsole->SendMessage(WM_COMMAND, ID_SHOW_ERROR, 0);
    }
    EXPECT_EQ(std::string(shown), "keine Antwort");
}

TEST(EventwatchLevels, TransactionLevelTextsGiveTheirIndexExactly)
{
    const std::pair<const char*, int> cases[] = {
        {"None", 0},  {"Minimal Effort", 1}, {"Best Effort", 2}, {"Stringent", 3},
        {"none", -1}, {"Best effort", -1},   {" Stringent", -1}, {"", -1}};
    for (const auto& [text, index] : cases)
        EXPECT_EQ(CEventwatchApp::TransactionLevelIndex(text), index) << text;
}

// A server that stops answering: within seconds the watch says so in one
// box, a Get then fails at once instead of waiting for the server, and the
// window serves its events throughout; when the server answers again, one
// box says that too.
TEST_F(Console, ASilentServerIsToldOnceAndItsCallsFailAtOnce)
{
    CMessageBoxScript boxes;
    ASSERT_NO_FATAL_FAILURE(StartForCollabA());
    m_pConsole->DestroyWindow();
    m_pConsole = std::make_unique<CEventwatchDlg>(m_app.GetWatchedObject(), m_app.GetWatchedKind(), &m_prefs);
    m_pConsole->EnableServerWatch(true);
    ASSERT_TRUE(m_pConsole->Create(IDD_EVENTWATCH_DIALOG, nullptr));
    m_pConsole->OnGetEvents();
    ASSERT_EQ(ShownNames().size(), 4u);
    const int before = boxes.GetCount();

    simharness::servers().pauseServer();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point paused = Clock::now();
    Clock::duration longestGap{};
    Clock::time_point last = Clock::now();
    while (!m_pConsole->IsServerSilent() && Clock::now() - paused < std::chrono::seconds(8)) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        longestGap = std::max(longestGap, Clock::now() - last);
        last = Clock::now();
    }
    EXPECT_TRUE(m_pConsole->IsServerSilent()) << "the watch tells within seconds";
    EXPECT_LT(Clock::now() - paused, std::chrono::seconds(6));
    EXPECT_LT(longestGap, std::chrono::seconds(2)) << "the window served its events";
    EXPECT_EQ(boxes.GetCount(), before + 1);

    // A Get now fails at once, with no box of its own, and keeps what is shown.
    const Clock::time_point asked = Clock::now();
    m_pConsole->GetSelectionPage()->SetModified(true);
    m_pConsole->OnGetEvents();
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(1500));
    EXPECT_EQ(boxes.GetCount(), before + 1);

    simharness::servers().resumeServer();
    const Clock::time_point resumed = Clock::now();
    while (m_pConsole->IsServerSilent() && Clock::now() - resumed < std::chrono::seconds(8))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(m_pConsole->IsServerSilent());
    EXPECT_EQ(boxes.GetCount(), before + 2);
    m_pConsole->DestroyWindow();
    m_pConsole.reset();
}

} // namespace
