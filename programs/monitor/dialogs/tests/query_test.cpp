// The failed-event query and its resolution against the simulated server:
// counting and listing by "any" and by a named range, submitting with one
// trace-level question for all, a refused resubmission, the dump of an
// event's business object, and stored queries read back by a new dialog.
#include "simharness.h"
#include "snap.h"

#include <monitordialogs/cbodlg.h>
#include <monitordialogs/cdlgresubmitevents.h>
#include <monitordialogs/dlgquery.h>

#include "../res/monitordialogsids.h"

#include <monitor/ccotree.h>
#include <monitor/crzconnector.h>
#include <monitor/crzserver.h>

#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <idlorb/wire.h>
#include <toolkit/secpopupcalendar.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport/pump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace querytest {

// The calendar's table of days, where the keys go.
QWidget* DayTable(SECPopupCalendar& calendar)
{
    // QCalendarWidget has no accessor for its grid, so the table is found by type among the
    // widget's descendants. The callers send Enter and Escape to it directly, as keys pressed in
    // the grid.
    return calendar.GetCalendarWidget()->findChild<QTableView*>();
}

using namespace monitor;
using simharness::callCount;
using simharness::control;

// The same pair goes into the simulated server's account and into connect(), so the login of the
// fixture succeeds only while both use these constants.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";

// Gives the checks a std::string, which gtest compares by content and prints readably when an
// expectation fails.
std::string Text(const CString& s)
{
    return s.GetString();
}

using testsupport::PumpUntil;

// Selects exactly the items whose first column is one of texts, and tells
// the dialog as the list does when the operator clicks.
void SelectItems(CWnd& dialog, CListCtrl& list, int id, const std::vector<std::string>& texts)
{
    // Stays -1 when no text matches; the notification then names no item and reports an empty new
    // state.
    int last = -1;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        // The whole text must match, and each row that carries it is taken: {"OrderCollab"}
        // selects both rows of that name. Rows that share a text can't be told apart here and have
        // to be selected by index.
        const bool on = std::find(texts.begin(), texts.end(), Text(list.GetItemText(i, 0))) != texts.end();
        // The mask limits the change to the selection bit, and rows that don't match are cleared,
        // so the call replaces an earlier selection instead of adding to it.
        list.SetItemState(i, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
        if (on)
            last = i;
    }
    // One notification is sent after the states of all items are set, so a handler that reads the
    // list sees the finished selection. SendMessage returns only when the handler is done, which
    // is why a local structure can be passed and why the callers may check the dialog on their
    // next line.
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(id);
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = last;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = last >= 0 ? LVIS_SELECTED : 0;
    dialog.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
}

// Adds to what is selected and, unlike SelectItems, sends no notification of its own. The tests
// use it on the event list, where the button pressed next works on the selected rows.
void SelectAll(CListCtrl& list)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

// The filter rows of the last call of operation, as "point|bo|verb|connector".
std::vector<std::string> SentRows(const char* operation)
{
    // The Any is kept in a local because the extraction below yields a pointer into it: the Any
    // still owns the sequence, and rows is valid only as long as a lives.
    CORBA::Any a = simharness::lastArgument(operation, 0);
    const IdlStubs::CollabAndTriggerDefArray* rows = nullptr;
    std::vector<std::string> out;
    // An argument of another type or a null sequence gives an empty vector, so the caller's
    // comparison fails with a readable difference instead of a crash.
    if (!(a >>= rows) || rows == nullptr)
        return out;
    // The order of the rows is kept, and empty fields leave their bars standing: a row that names
    // only its connector reads "|||SAPConnector".
    for (CORBA::ULong i = 0; i < rows->length(); ++i)
        out.push_back(std::string((*rows)[i].failurePoint.in()) + "|" + (*rows)[i].busObjType.in() + "|" +
                      (*rows)[i].verb.in() + "|" + (*rows)[i].connectorName.in());
    return out;
}

// Reads one text argument of the last call by its position. For IQueryNumFailedEvents the tests
// read the start of the time range at 1 and its end at 2, with the rows at 0.
std::string SentText(const char* operation, CORBA::ULong index)
{
    CORBA::Any a = simharness::lastArgument(operation, index);
    const char* text = nullptr;
    // "?" marks an argument that is no text. It must differ from "", which is what the tests
    // expect for a bound that is left out.
    return (a >>= text) && text != nullptr ? text : "?";
}

// Gives each test a connected, listening session with a connector on it, and a frame window to own
// the dialogs. A test scripts the dialogs first and then calls DoModal, which runs the scripted
// steps while it is open; message boxes and call counts are checked after it returns.
class MonitorDialogsQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare absolute call counts and plant results and faults through this one
        // control object, so each begins with a reset. The account is entered after that and
        // before connect(), which needs it.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "tree", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_tree.CreateHidden(&m_frame, 1));
        m_session = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        m_session->SetObjectTree(&m_tree);
        ASSERT_TRUE(m_session->connect(kUser, kPassword));
        // A successful connect() does not yet mean that the session listens, so messages are
        // pumped until it does and the tests start from a settled state.
        ASSERT_TRUE(PumpUntil([&] { return m_session->IsListening(); }));
        m_connector = std::make_unique<CRZConnector>("SAPConnector", m_session.get());
    }
    void TearDown() override
    {
        // The connector was built on a raw pointer to the session and therefore goes first. The
        // session is disconnected while it still exists, and the tree it was given is a member
        // that outlives it.
        m_connector.reset();
        m_session->disconnect();
        m_session.reset();
    }

    // Members are destroyed in reverse order of declaration, so the tree, a child window of the
    // frame, goes before the frame. Keep the frame first.
    CWnd m_frame;
    CCOTree m_tree;
    std::unique_ptr<CRZServer> m_session;
    std::unique_ptr<CRZConnector> m_connector;
};

TEST_F(MonitorDialogsQuery, AnyAndTodayCountAndSendTheirRowsAndTimes)
{
    CModalScript script;
    // The step runs inside DoModal, so what it captures by reference must live until that returns.
    // The cast is unchecked and relies on the order of the script: the first dialog to open is the
    // query.
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<DlgQuery&>(w);
        EXPECT_EQ(dlg.m_byList.GetItemCount(), 3) << "two offered rows and \"any\"";
        SelectItems(dlg, dlg.m_byList, IDC_QUERY_BY_LIST, {"any"});
        EXPECT_EQ(Text(dlg.m_filterText), "( connector_name = SAPConnector )");
        EXPECT_EQ(Text(dlg.m_queryText), "( connector_name = SAPConnector )") << "any time: no time condition";
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_NUMBER, BN_CLICKED), 0);
        // "any" is sent as a single row whose point, business object and verb are empty, not as
        // the two offered rows. With no time range both bounds go out as empty texts.
        EXPECT_EQ(SentRows("IQueryNumFailedEvents"), std::vector<std::string>{"|||SAPConnector"});
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), "");
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 2), "");

        SelectItems(dlg, dlg.m_rangeList, IDC_TIME_RANGE_LIST, {"today"});
        // An ASSERT in a scripted step leaves only that step's lambda; the test itself goes on
        // after DoModal. "today" sets just a start, so the condition is open towards the present.
        ASSERT_TRUE(dlg.m_startSet);
        EXPECT_FALSE(dlg.m_endSet);
        // One date has two spellings: DisplayText for the controls and the query text, WireText
        // for the request. September 4 2025 is shown as "September 4 2025" but sent with a
        // two-digit day and a time, as "September 04 2025 07:05:00 ".
        const CString shown = DisplayText(Today(), dlg.m_months);
        EXPECT_EQ(Text(dlg.m_queryText), "( connector_name = SAPConnector ) AND\r\n event_time > " + Text(shown));
        CString startText;
        dlg.GetDlgItemText(IDC_START_DATE, startText);
        EXPECT_EQ(Text(startText), Text(shown));
        Snap(w, "query");
        // CheckDlgButton changes only the mark and does not notify the dialog, so the click is
        // sent by hand. Switching to the calendars and back must leave the chosen range in force,
        // which the count after it confirms.
        dlg.CheckDlgButton(IDC_USE_CALENDARS, BST_CHECKED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_CALENDARS, BN_CLICKED), 0);
        Snap(w, "query-calendars");
        dlg.CheckDlgButton(IDC_USE_CALENDARS, BST_UNCHECKED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_CALENDARS, BN_CLICKED), 0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_NUMBER, BN_CLICKED), 0);
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), Text(WireText(Today())));
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 2), "");
    });
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
    const auto boxes = script.GetBoxes();
    // One box for each of the two counts; both the request without times and the one from today on
    // find the server's two events.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Text(boxes[0].text), "Number of unresolved flows: 2");
    EXPECT_EQ(Text(boxes[1].text), "Number of unresolved flows: 2");
    // The offered rows are fetched once and reused, although the dialog counted twice.
    EXPECT_EQ(callCount("IgetCollaborationsAndTriggers"), 1);
}

TEST_F(MonitorDialogsQuery, GetFlowsListsKeyColumnsAndSubmitWithApplyToAllAsksOnce)
{
    CModalScript script;
    // Steps are matched to dialogs in the order these open. IDOK here opens the event list, and
    // that dialog's Submit opens the trace level question while the second step is still running,
    // so the third step is consumed inside the second.
    script.NextDialog()
        .Do([&](CWnd& w) {
            auto& dlg = static_cast<DlgQuery&>(w);
            SelectItems(dlg, dlg.m_byList, IDC_QUERY_BY_LIST, {"any"});
        })
        .Press(IDOK);
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<CDlgResubmitEvents&>(w);
        ASSERT_EQ(dlg.m_list.GetItemCount(), 2);
        // Key columns follow the fixed ones, so the column count is the fixed count plus the two
        // keys, and m_fixedColumns is the index of the first key column.
        EXPECT_EQ(dlg.m_columns, dlg.m_fixedColumns + 2) << "the first event's two keys";
        // The order in which the server's events arrive is not assumed. With two rows, first is 0
        // or 1 and 1 - first is the other one, which has no second key and must show an empty cell
        // there.
        int first = Text(dlg.m_list.GetItemText(0, 1)) == "Order.Create" ? 0 : 1;
        EXPECT_EQ(Text(dlg.m_list.GetItemText(first, 0)), "OrderSync");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(first, dlg.m_fixedColumns)), "OrderId=A-17");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(first, dlg.m_fixedColumns + 1)), "Customer=Grüße");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(1 - first, dlg.m_fixedColumns + 1)), "");
        // A click on a header sorts by that column's text, a key column too.
        for (const auto& [column, top] : std::vector<std::pair<int, std::string>>{
                 {dlg.m_fixedColumns, "OrderId=A-17"}, {1, "Order.Create"}, {dlg.m_fixedColumns + 1, ""}}) {
            // A click on a header is only a notification whose iSubItem holds the column. Each of
            // the three columns is clicked once and its smallest text must come to the top; for
            // the second key column that is the empty cell, ahead of "Customer=Grüße".
            NMLISTVIEW nm{};
            nm.hdr.hwndFrom = dlg.m_list.GetSafeHwnd();
            nm.hdr.idFrom = IDC_EVENT_LIST;
            nm.hdr.code = LVN_COLUMNCLICK;
            nm.iSubItem = column;
            dlg.SendMessage(WM_NOTIFY, IDC_EVENT_LIST, reinterpret_cast<LPARAM>(&nm));
            EXPECT_EQ(Text(dlg.m_list.GetItemText(0, column)), top) << column;
            // Each item's data points to its event. After a sort the text made from that event
            // must equal the cell, or a button would act on another event than the row shows.
            EXPECT_EQ(dlg.ColumnText(*reinterpret_cast<CEventInfo*>(dlg.m_list.GetItemData(0)), column).GetString(),
                      top);
        }
        Snap(w, "resolve-flows");
        SelectAll(dlg.m_list);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SUBMIT, BN_CLICKED), 0);
        EXPECT_EQ(dlg.m_list.GetItemCount(), 0) << "both were taken";
    });
    script.NextDialog()
        .Do([](CWnd& w) {
            // The box is already marked when the question opens, so accepting it once gives level
            // 3 to both selected events.
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_APPLY_TO_ALL), static_cast<UINT>(BST_CHECKED));
            Snap(w, "trace-level");
        })
        .Select(IDC_TRACE_LEVEL, 3)
        .Press(IDOK);
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
    EXPECT_EQ(script.GetPendingSteps(), 0);
    // Each event has its own resubmission, both through the call that carries a trace level; the
    // plain call is not used.
    EXPECT_EQ(callCount("IresubmitEventWithFlowTrace"), 2);
    EXPECT_EQ(callCount("IresubmitEvent"), 0);
    CORBA::Any level = simharness::lastArgument("IresubmitEventWithFlowTrace", 4);
    // Starts at a value the script does not choose, so a level that was never extracted can't pass
    // for the expected 3.
    CORBA::Long traceLevel = -1;
    ASSERT_TRUE(level >>= traceLevel);
    EXPECT_EQ(traceLevel, 3);
    const auto dialogs = script.GetDialogs();
    // The three are the query, the event list and a single trace level question; a question for
    // each event would make four.
    ASSERT_EQ(dialogs.size(), 3u) << "the trace level was asked once";
}

TEST_F(MonitorDialogsQuery, RefusedResubmissionKeepsTheRowAndDiscardRemovesIt)
{
    // The server answers the resubmission with its failure code.
    CORBA::Any refused;
    refused <<= static_cast<CORBA::Long>(1);
    control()->setResult("", "IresubmitEventWithFlowTrace", refused, SimControl::AnySeq());
    CModalScript script;
    // The query is accepted without selecting anything, so it runs with the rows the dialog
    // selects by itself, and these already find both events.
    script.NextDialog().Press(IDOK);
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<CDlgResubmitEvents&>(w);
        ASSERT_EQ(dlg.m_list.GetItemCount(), 2);
        // One selected row keeps the numbers down to one: one trace level question, one refused
        // resubmission and, later, one dropped event.
        dlg.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SUBMIT, BN_CLICKED), 0);
        EXPECT_EQ(dlg.m_list.GetItemCount(), 2) << "the server did not take it";
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REFRESH_SUBMIT, BN_CLICKED), 0);
        EXPECT_EQ(dlg.m_list.GetItemCount(), 2);
        // Nothing is selected again before this, so the refused event must still be selected after
        // the submission and the refresh for Discard to remove exactly one row.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DISCARD, BN_CLICKED), 0);
        EXPECT_EQ(dlg.m_list.GetItemCount(), 1);
    });
    script.NextDialog().Press(IDOK); // the trace level, for the one event
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
    EXPECT_EQ(callCount("IdropEvent"), 1);
    EXPECT_EQ(script.GetPendingSteps(), 0);
}

TEST_F(MonitorDialogsQuery, DisplayAllValuesShowsTheNestedDumpAndSaveAsWritesIt)
{
    // A nested object stands between its own StartBO and EndBO, right after the attribute that
    // holds it: "Line = " has no value on its line and is followed by the OrderLine block. The
    // first EndBO closes that block, the second the Order.
    const std::string dump = "Business object dump\nStartBO: Order\nBusinessObject = Order\nVerb = Create\n"
                             "OrderId = A-17\nLine = \nStartBO: L\nBusinessObject = OrderLine\nVerb = Update\n"
                             "Sku = X1\nEndBO\nEndBO\n";
    CORBA::Any formatted;
    // The variable owns the wide copy and frees it at the end of the test; the Any takes a copy of
    // its own.
    CORBA::WString_var wide = idlorb::dupWideUtf8(dump);
    formatted <<= wide.in();
    control()->setResult("formatter", "Isave", formatted, SimControl::AnySeq());
    // The directory and the saved file vanish with this object, so the file has to be read before
    // the test ends.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("order.bo").toStdString();
    CModalScript script;
    script.ChooseFile(path.c_str());
    script.NextDialog().Press(IDOK);
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<CDlgResubmitEvents&>(w);
        SelectAll(dlg.m_list);
        // The values are shown for one event at a time. With two rows selected no dialog opens, so
        // the step for the business object dialog is the one still pending.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_ALL, BN_CLICKED), 0);
        EXPECT_EQ(script.GetPendingSteps(), 1) << "nothing shows with two selected";
        // Starts at 1 to leave row 0 as the only selected one; the same button then opens the
        // dialog.
        for (int i = 1; i < dlg.m_list.GetItemCount(); ++i)
            dlg.m_list.SetItemState(i, 0, LVIS_SELECTED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_ALL, BN_CLICKED), 0);
    });
    script.NextDialog()
        .Do([&](CWnd& w) {
            auto& dlg = static_cast<CBODlg&>(w);
            EXPECT_EQ(Text(dlg.m_dump), dump);
            EXPECT_EQ(Text(dlg.m_strDefinition), "Order");
            // The walk follows the dump: under the root the first child is OrderId and its next
            // sibling the nested line. The line's label joins definition, index and verb into
            // "OrderLine[0].Update"; Sku lies two levels below it, with its value in column 1.
            HTREEITEM root = dlg.m_tree.GetRootItem();
            ASSERT_NE(root, nullptr);
            HTREEITEM id = dlg.m_tree.GetChildItem(root);
            ASSERT_NE(id, nullptr);
            HTREEITEM line = dlg.m_tree.GetNextSiblingItem(id);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(Text(dlg.m_tree.GetItemString(line, 0)), "OrderLine[0].Update");
            HTREEITEM child = dlg.m_tree.GetChildItem(line);
            ASSERT_NE(child, nullptr);
            HTREEITEM sku = dlg.m_tree.GetChildItem(child);
            ASSERT_NE(sku, nullptr);
            EXPECT_EQ(Text(dlg.m_tree.GetItemString(sku, 1)), "X1");
            dlg.m_tree.Expand(line, TVE_EXPAND);
            dlg.m_tree.Expand(child, TVE_EXPAND);
            Snap(w, "business-object");
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BO_SWITCH, BN_CLICKED), 0);
            Snap(w, "business-object-text");
        })
        .Press(IDC_BO_SAVE_AS);
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
    // The press with two rows selected asked the server for nothing.
    EXPECT_EQ(callCount("IgetBusObjOfEvent"), 1);
    QFile saved(QString::fromStdString(path));
    // Opened without the text flag, so no line ends are translated and the comparison covers the
    // exact bytes written.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), dump);
}

TEST_F(MonitorDialogsQuery, StoredQueriesSurviveANewDialog)
{
    // No stored query of an earlier run.
    CStoredQueries(CString(simharness::servers().serverName().c_str()) + ".SAPConnector").Save({});
    {
        // The inner block ends the first script and dialog before the second pair is made, so what
        // the new dialog lists can only have come from the store.
        CModalScript script;
        script.NextDialog().Do([&](CWnd& w) {
            auto& dlg = static_cast<DlgQuery&>(w);
            // A row of its own and "in last n days" with a count of 100.
            SelectItems(dlg, dlg.m_byList, IDC_QUERY_BY_LIST, {"OrderCollab"});
            SelectItems(dlg, dlg.m_rangeList, IDC_TIME_RANGE_LIST, {"in last n days"});
            dlg.SetDlgItemText(IDC_DAY_COUNT, "100");
            // Each save opens a name dialog, and the four scripted answers below are used in turn.
            // "Mine@Home/x\\y" holds the list separator and path separators; "Time" is the name of
            // an entry in the profile's own layout and is refused; the second "Dup" brings a
            // message but is kept beside the first. Hence two boxes and three stored queries.
            for (int i = 0; i < 4; ++i)
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_QUERY, BN_CLICKED), 0);
        });
        script.NextDialog().SetText(IDC_VALUE_EDIT, "Mine@Home/x\\y").Press(IDOK);
        script.NextDialog().SetText(IDC_VALUE_EDIT, "Time").Press(IDOK);
        script.NextDialog().SetText(IDC_VALUE_EDIT, "Dup").Press(IDOK);
        script.NextDialog().SetText(IDC_VALUE_EDIT, "Dup").Press(IDOK);
        DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
        dialog.DoModal();
        const auto boxes = script.GetBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(Text(boxes[0].text).find("kept for"), std::string::npos) << "a reserved name is refused";
        EXPECT_NE(Text(boxes[1].text).find("exists already"), std::string::npos);
    }
    CModalScript script;
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<DlgQuery&>(w);
        std::vector<std::string> names;
        for (int i = 0; i < dlg.m_storedList.GetItemCount(); ++i)
            names.push_back(Text(dlg.m_storedList.GetItemText(i, 0)));
        // Sorted because the order of the list is not part of what is checked.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Dup", "Dup", "Mine@Home/x\\y"}));
        ASSERT_EQ(dlg.m_stored.size(), 3u);
        const CStoredQuery* mine = nullptr;
        for (const auto& q : dlg.m_stored)
            if (q->m_name == "Mine@Home/x\\y")
                mine = q.get();
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(Text(mine->m_timeRange), "in last n days");
        EXPECT_EQ(mine->m_dayCount, 100);
        // Its rows are the ones the query was offered, the "any" row last
        // (its wildcards stored empty), not the two OrderCollab rows that
        // were selected.
        const auto field = [](const CString& text) { return text == "any" ? std::string() : Text(text); };
        std::vector<std::string> offered, rows;
        for (const auto& row : dlg.m_offered)
            offered.push_back(field(row->m_pointOfFailure) + "|" + field(row->m_businessObject) + "|" +
                              field(row->m_verb) + "|" + field(row->m_connector));
        for (const CPointEventType& row : mine->m_rows)
            rows.push_back(Text(row.m_pointOfFailure) + "|" + Text(row.m_businessObject) + "|" + Text(row.m_verb) +
                           "|" + Text(row.m_connector));
        EXPECT_EQ(offered.size(), 3u);
        EXPECT_EQ(rows, offered);
        // Applying it keeps the selection the person made: the request
        // sends that (here the whole connector).
        SelectItems(dlg, dlg.m_byList, IDC_QUERY_BY_LIST, {"any"});
        dlg.CheckDlgButton(IDC_USE_STORED, BST_CHECKED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_STORED, BN_CLICKED), 0);
        for (int i = 0; i < dlg.m_storedList.GetItemCount(); ++i)
            if (Text(dlg.m_storedList.GetItemText(i, 0)) == "Mine@Home/x\\y")
                SelectItems(dlg, dlg.m_storedList, IDC_STORED_LIST, {"Mine@Home/x\\y"});
        EXPECT_TRUE(dlg.m_startSet);
        // Day minus 100 is negative on any date: the 4th gives -96. The check relies on MakeDate
        // carrying such a day back over months and years.
        const CQueryDate start = MakeDate(Today().m_year, Today().m_month, Today().m_day - 100);
        EXPECT_EQ(dlg.m_start, start);
        // The stored text followed by the condition of the range it sends.
        EXPECT_EQ(Text(dlg.m_queryText), Text(mine->m_queryText) + " AND\r\n " + Text(dlg.m_columns.m_time) + " > " +
                                             Text(DisplayText(start, dlg.m_months)));
        // The selection is still the one "any" row, although the stored query holds three rows.
        EXPECT_EQ(dlg.m_selected.size(), 1u);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_NUMBER, BN_CLICKED), 0);
        EXPECT_EQ(SentRows("IQueryNumFailedEvents"), std::vector<std::string>{"|||SAPConnector"});
    });
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
}

// A stored query's rows come back as they were saved, whatever their
// fields hold: the separator, path separators, the escape character itself
// followed by hex digits, and the empty wildcard; and rows whose every
// field begins with a '.' (as the earlier build marked them all).
TEST(MonitorDialogsStoredQueries, RowsComeBackAsTheyWereSaved)
{
    // "%41" is where a missing escape would show: 41 is the hex code of 'A', so "50%41off" written
    // as it stands would come back as "50Aoff". "%", "%%" and "%4" cover an escape character with
    // too few digits or none after it.
    const std::vector<std::vector<CPointEventType>> cases = {
        {{"50%41off", "Order@Home", "Create/Update", "SAP\\Conn"},
         {"", "", "", "SAPConnector"},
         {"%", "%%", "%4", "%2F"}},
        {{".OrderCollab", ".Order", ".Create", ".SAPConnector"}, {"..", ".", ".x.", ".SAPConnector"}}};
    for (const auto& rows : cases) {
        SCOPED_TRACE(Text(rows[0].m_pointOfFailure));
        CStoredQuery query;
        query.m_name = "Rows%41";
        query.m_queryText = "( a = %41 )";
        query.m_timeRange = "today";
        query.m_rows = rows;
        // A key of its own, which keeps these queries apart from those of the dialog tests. The
        // empty Save at the end of each pass clears it again.
        CStoredQueries stored("RoundTrip.SAPConnector");
        stored.Save({&query});
        const auto loaded = stored.Load();
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(Text(loaded[0]->m_name), "Rows%41");
        EXPECT_EQ(Text(loaded[0]->m_queryText), "( a = %41 )");
        // Must stop the test on a mismatch, since the loop below indexes the loaded rows by the
        // count of the saved ones.
        ASSERT_EQ(loaded[0]->m_rows.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Text(loaded[0]->m_rows[i].m_pointOfFailure), Text(rows[i].m_pointOfFailure));
            EXPECT_EQ(Text(loaded[0]->m_rows[i].m_businessObject), Text(rows[i].m_businessObject));
            EXPECT_EQ(Text(loaded[0]->m_rows[i].m_verb), Text(rows[i].m_verb));
            EXPECT_EQ(Text(loaded[0]->m_rows[i].m_connector), Text(rows[i].m_connector));
        }
        stored.Save({});
    }
}

// The stored queries of a profile written by hand, as the profile's layout
// gives them: under "software/Orrisant/Monitor/FailedEventsQueries" the
// names of the key's queries; below it, in the key's section, the lists of
// their texts, ranges and day counts and each query's own entry (its day
// count in "in last n days", else empty); in each query's section its rows,
// field by field, each field ended by '@'. The second query of a name has
// its own section and entry, the name followed by "%#2".
struct HandValue {
    // Empty means the root itself. Otherwise the text is appended directly to the key, which is
    // why it begins with a backslash: "\\Dup" gives the key's section "Dup", a lone backslash the
    // key's own section.
    const char* pszKey; // below FailedEventsQueries
    // "<key>" stands for the key itself: the root entry bears the name of the key, which differs
    // from test to test.
    const char* pszName;
    const char* pszValue;
};

// Returns void because gtest's ASSERT macros need that. A failure ends only this function, so the
// callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void WriteByHand(const std::string& key, const std::vector<HandValue>& values)
{
    const std::string root = "software\\Orrisant\\Monitor\\FailedEventsQueries";
    for (const HandValue& v : values) {
        const std::string path = std::string(v.pszKey).empty() ? root : root + "\\" + key + v.pszKey;
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        const std::string name = std::string(v.pszName) == "<key>" ? key : v.pszName;
        // The size of a REG_SZ value counts its terminating zero, hence the + 1; an empty value is
        // written with one byte.
        ASSERT_EQ(RegSetValueExA(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.pszValue),
                                 static_cast<DWORD>(std::strlen(v.pszValue) + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(h);
    }
}

// The two marker texts keep a missing section and a missing entry apart from an entry that exists
// and is empty, as those of the "Dup" queries are.
std::string ReadByHand(const std::string& key, const HandValue& v)
{
    const std::string root = "software\\Orrisant\\Monitor\\FailedEventsQueries";
    const std::string path = std::string(v.pszKey).empty() ? root : root + "\\" + key + v.pszKey;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<no section>";
    const std::string name = std::string(v.pszName) == "<key>" ? key : v.pszName;
    char buffer[1024] = {};
    // One byte less than the zero-filled buffer, so the result is terminated even if the stored
    // value is not. A value that does not fit makes the query fail and reads as "<no value>".
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(h, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::string(buffer) : "<no value>";
}

// Two queries of one name (each with rows of its own, one of them the
// wildcard fields) and a query with a time range.
const std::vector<HandValue> kHandProfile = {
    {"", "<key>", "Dup@Ranged@Dup@"},
    {"\\", "PointsBOs", "( first )@( ranged )@( second )@"},
    {"\\", "Time", "any time@in last n days@today@"},
    {"\\", "nDays", "2@7@2@"},
    {"\\", "Dup", ""},
    {"\\", "Ranged", "7"},
    {"\\", "Dup%#2", ""},
    {"\\Dup", "Points", "OrderCollab@"},
    {"\\Dup", "BOs", "Order@"},
    {"\\Dup", "Verbs", "Create@"},
    {"\\Dup", "Connectors", "SAPConnector@"},
    {"\\Dup", "strQ", "( first )"},
    {"\\Dup", "TimeQ", "any time"},
    {"\\Ranged", "Points", "OrderCollab@"},
    {"\\Ranged", "BOs", "Order@"},
    {"\\Ranged", "Verbs", "Update@"},
    {"\\Ranged", "Connectors", "SAPConnector@"},
    {"\\Ranged", "strQ", "( ranged )"},
    {"\\Ranged", "TimeQ", "in last n days"},
    {"\\Dup%#2", "Points", "@OrderCollab@"},
    {"\\Dup%#2", "BOs", "@Order@"},
    {"\\Dup%#2", "Verbs", "@Update@"},
    {"\\Dup%#2", "Connectors", "SAPConnector@SAPConnector@"},
    {"\\Dup%#2", "strQ", "( second )"},
    {"\\Dup%#2", "TimeQ", "today"},
};

// Flattens rows into one text, with a semicolon after each, so that number, order and fields are
// compared at once.
std::string RowsText(const std::vector<CPointEventType>& rows)
{
    std::string out;
    for (const CPointEventType& r : rows)
        out += Text(r.m_pointOfFailure) + "|" + Text(r.m_businessObject) + "|" + Text(r.m_verb) + "|" +
               Text(r.m_connector) + ";";
    return out;
}

// Read back whole, field by field; written again, the profile holds
// exactly the hand-written values.
TEST(MonitorDialogsStoredQueries, AHandWrittenProfileReadsWholeAndIsWrittenAlike)
{
    const std::string key = "Hand.SAPConnector";
    CStoredQueries stored(key.c_str());
    stored.Save({});
    ASSERT_NO_FATAL_FAILURE(WriteByHand(key, kHandProfile));
    const auto loaded = stored.Load();
    ASSERT_EQ(loaded.size(), 3u);
    struct Expected {
        const char* pszName;
        const char* pszText;
        const char* pszRange;
        int nDays;
        const char* pszRows;
    };
    // In the third query "@OrderCollab@" splits into an empty field and "OrderCollab", while the
    // connectors name SAPConnector twice. That makes the row "|||SAPConnector;" followed by a full
    // one. Its name comes back as "Dup", without the "%#2" of its section, and the day counts are
    // those of the list "2@7@2@".
    const Expected expected[] = {
        {"Dup", "( first )", "any time", 2, "OrderCollab|Order|Create|SAPConnector;"},
        {"Ranged", "( ranged )", "in last n days", 7, "OrderCollab|Order|Update|SAPConnector;"},
        {"Dup", "( second )", "today", 2, "|||SAPConnector;OrderCollab|Order|Update|SAPConnector;"},
    };
    for (size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(loaded[i]->m_name), expected[i].pszName);
        EXPECT_EQ(Text(loaded[i]->m_queryText), expected[i].pszText);
        EXPECT_EQ(Text(loaded[i]->m_timeRange), expected[i].pszRange);
        EXPECT_EQ(loaded[i]->m_dayCount, expected[i].nDays);
        EXPECT_EQ(RowsText(loaded[i]->m_rows), expected[i].pszRows);
    }
    // Save gets plain pointers; the loaded queries stay owned by loaded, which must outlive the
    // call.
    std::vector<const CStoredQuery*> again;
    for (const auto& q : loaded)
        again.push_back(q.get());
    // Removes the hand-written sections first, so that the values read from them below can only be
    // those Save has written.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("software\\Orrisant\\Monitor\\FailedEventsQueries\\" + key).c_str());
    stored.Save(again);
    for (const HandValue& v : kHandProfile) {
        SCOPED_TRACE(std::string(v.pszKey) + " " + v.pszName);
        EXPECT_EQ(ReadByHand(key, v), v.pszValue);
    }
    stored.Save({});
}

// The hand-written queries in the dialog: applying one keeps the rows the
// person selected (the request sends them, whatever rows the query holds);
// the one with a time range shows its range in the range list and its text
// followed by the range's condition, and sends that range.
TEST_F(MonitorDialogsQuery, HandWrittenStoredQueriesApplyWhole)
{
    // Has to be the key the dialog forms for this session and connector, or it would not list the
    // hand-written queries.
    const std::string key = simharness::servers().serverName() + ".SAPConnector";
    CStoredQueries(key.c_str()).Save({});
    ASSERT_NO_FATAL_FAILURE(WriteByHand(key, kHandProfile));
    CModalScript script;
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<DlgQuery&>(w);
        dlg.CheckDlgButton(IDC_USE_STORED, BST_CHECKED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_STORED, BN_CLICKED), 0);
        ASSERT_EQ(dlg.m_storedList.GetItemCount(), 3);
        // Copied by value, so the comparison does not depend on what applying a query does to the
        // dialog's own rows.
        std::vector<CPointEventType> chosen;
        for (const auto& row : dlg.m_selected)
            chosen.push_back(*row);
        ASSERT_FALSE(chosen.empty());
        for (int i = 0; i < dlg.m_storedList.GetItemCount(); ++i) {
            const std::string name = Text(dlg.m_storedList.GetItemText(i, 0));
            // Selected by index, because two queries are called "Dup" and SelectItems, which goes
            // by text, would select both.
            for (int j = 0; j < dlg.m_storedList.GetItemCount(); ++j)
                dlg.m_storedList.SetItemState(j, j == i ? LVIS_SELECTED : 0, LVIS_SELECTED);
            NMLISTVIEW nm{};
            nm.hdr.hwndFrom = dlg.m_storedList.GetSafeHwnd();
            nm.hdr.idFrom = IDC_STORED_LIST;
            nm.hdr.code = LVN_ITEMCHANGED;
            nm.iItem = i;
            nm.uChanged = LVIF_STATE;
            nm.uNewState = LVIS_SELECTED;
            dlg.SendMessage(WM_NOTIFY, IDC_STORED_LIST, reinterpret_cast<LPARAM>(&nm));
            std::vector<CPointEventType> selected;
            for (const auto& row : dlg.m_selected)
                selected.push_back(*row);
            EXPECT_EQ(RowsText(selected), RowsText(chosen)) << name;
            // For the two "Dup" queries only the unchanged selection is checked; the range and the
            // request are checked on the one named "Ranged".
            if (name == "Dup")
                continue;
            ASSERT_EQ(name, "Ranged");
            const int range = dlg.m_rangeList.GetNextItem(-1, LVNI_SELECTED);
            ASSERT_GE(range, 0) << "the range list shows the query's range";
            EXPECT_EQ(Text(dlg.m_rangeList.GetItemText(range, 0)), "in last n days");
            // Seven days back, from the query's own day count; in the first week of a month this
            // again passes a day of zero or less.
            const CQueryDate start = MakeDate(Today().m_year, Today().m_month, Today().m_day - 7);
            EXPECT_EQ(Text(dlg.m_queryText), "( ranged ) AND\r\n " + Text(dlg.m_columns.m_time) + " > " +
                                                 Text(DisplayText(start, dlg.m_months)));
            CString shown;
            dlg.GetDlgItemText(IDC_QUERY_TEXT, shown);
            EXPECT_EQ(Text(shown), Text(dlg.m_queryText));
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_NUMBER, BN_CLICKED), 0);
            EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), Text(WireText(start)));
            // The query holds one row of its own, but the request must carry as many as were
            // selected before it was applied.
            EXPECT_EQ(SentRows("IQueryNumFailedEvents").size(), chosen.size());
        }
    });
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
    EXPECT_EQ(script.GetPendingSteps(), 0);
    // Clears the key, which the dialogs of the other tests read too.
    CStoredQueries(key.c_str()).Save({});
}

TEST_F(MonitorDialogsQuery, CalendarDatesHoursAndClear)
{
    CModalScript script;
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<DlgQuery&>(w);
        dlg.CheckDlgButton(IDC_USE_CALENDARS, BST_CHECKED);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_CALENDARS, BN_CLICKED), 0);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_TIME_RANGE_LIST)->IsWindowVisible());
        EXPECT_TRUE(dlg.GetDlgItem(IDC_START_DATE)->IsWindowVisible());
        // Select Date drops the calendar down; Escape leaves the bound as it was.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SELECT_START, BN_CLICKED), 0);
        SECPopupCalendar* calendar = dlg.GetOpenCalendar();
        ASSERT_NE(calendar, nullptr);
        QTest::keyClick(DayTable(*calendar), Qt::Key_Escape);
        // The calendar's closing reaches the dialog through the message queue, so the messages
        // must run before GetOpenCalendar can be expected to return null.
        AfxPumpMessages();
        EXPECT_EQ(dlg.GetOpenCalendar(), nullptr);
        CString shown;
        dlg.GetDlgItemText(IDC_START_DATE, shown);
        EXPECT_EQ(Text(shown), "<none>");
        // Again: a date chosen with Enter becomes the start.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SELECT_START, BN_CLICKED), 0);
        calendar = dlg.GetOpenCalendar();
        ASSERT_NE(calendar, nullptr);
        calendar->SetSelectedDate(COleDateTime(2025, 9, 4, 0, 0, 0));
        Snap(*calendar, "query-popup-calendar");
        QTest::keyClick(DayTable(*calendar), Qt::Key_Return);
        AfxPumpMessages();
        EXPECT_EQ(dlg.GetOpenCalendar(), nullptr);
        // Hour and minute are typed after the date. The date field goes on showing the date alone,
        // while the request pads both to "07:05:00".
        dlg.SetDlgItemText(IDC_START_HOUR, "7");
        dlg.SetDlgItemText(IDC_START_MINUTE, "5");
        dlg.GetDlgItemText(IDC_START_DATE, shown);
        EXPECT_EQ(Text(shown), "September 4 2025");
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_NUMBER, BN_CLICKED), 0);
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), "September 04 2025 07:05:00 ");
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CLEAR_START, BN_CLICKED), 0);
        dlg.GetDlgItemText(IDC_START_DATE, shown);
        EXPECT_EQ(Text(shown), "<none>");
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_NUMBER, BN_CLICKED), 0);
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), "") << "a cleared bound is left out";
        dlg.SetDlgItemText(IDC_START_HOUR, "8");
        dlg.GetDlgItemText(IDC_START_DATE, shown);
        EXPECT_EQ(Text(shown), "September 4 2025") << "the kept date shows again";
    });
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    dialog.DoModal();
    EXPECT_EQ(script.GetPendingSteps(), 0);
}

TEST_F(MonitorDialogsQuery, UnreachableColumnsCloseTheDialogWithItsMessage)
{
    // The fault hits the request for the column names, which the dialog needs on opening. It must
    // then close by itself with IDCANCEL after a single message; the scripted dialog has no step
    // that would press a button.
    control()->setFault("IgetEventTableColumnNames", 0, simharness::faultOf("TRANSIENT"));
    CModalScript script;
    script.NextDialog();
    DlgQuery dialog(m_session.get(), m_connector.get(), &m_frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(Text(boxes[0].text).find("cannot be reached"), std::string::npos);
}

} // namespace querytest
