// The failed-event flow in the real monitor, offscreen against the
// simulated server, from the connector menu's Failed Events on: counting by
// "any" and by "today", listing with the events' key columns, resolving
// (Submit with Apply to all asks once and resubmits each event; a row
// leaves only when the server took the action), the business object dump
// and its ".bo" file, and stored queries across a restart of the program.
// The program is driven through its test fixture's verbs on the modal
// dialog in front (see apptestfixture_p.h).
#include "simharness.h"

#include "../../dialogs/res/monitordialogsids.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace failedevents {

using namespace testsupport;
using simharness::callCount;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "Qu1etRiver";
constexpr const char* kConnector = "SAPConnector";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);
// Where the stored queries of every server and connector live.
constexpr const char* kQueriesKey = "software\\Orrisant\\Monitor\\FailedEventsQueries";

// A dump as the server's formatter gives it: an order with a line item.
constexpr const char* kDump = "Business object dump\nStartBO: Order\nBusinessObject = Sales/Order\nVerb = Create\n"
                              "OrderId = A-17\nNote = QvBlank\nLines = \nStartBO: L\nBusinessObject = OrderLine\n"
                              "Verb = Update\nSku = X1\nEndBO\nEndBO\n";

std::string ReadProfileText(const std::string& strKey, const char* pszName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    char szValue[2048] = {};
    DWORD type = 0, size = sizeof szValue - 1;
    const LONG result = RegQueryValueExA(key, pszName, nullptr, &type, reinterpret_cast<BYTE*>(szValue), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::string(szValue) : "<no value>";
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Today's date less some days, at midnight, local time.
std::tm DaysBack(int nDays)
{
    std::time_t now = std::time(nullptr);
    std::tm day = *std::localtime(&now);
    day.tm_mday -= nDays;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    std::mktime(&day);
    return day;
}

// A date as the query shows it: the month's name, day and year.
std::string Shown(int nDaysBack)
{
    const std::tm day = DaysBack(nDaysBack);
    return std::string(kMonths[day.tm_mon]) + " " + std::to_string(day.tm_mday) + " " +
           std::to_string(day.tm_year + 1900);
}

// What the query sends for a date: the month's English name, day, year and
// the time, a blank at the end.
std::string WireDate(int nDaysBack)
{
    const std::tm day = DaysBack(nDaysBack);
    char szText[64];
    std::snprintf(szText, sizeof szText, "%s %02d %d 00:00:00 ", kMonths[day.tm_mon], day.tm_mday, day.tm_year + 1900);
    return szText;
}

// The filter rows of the last call of the operation, "point|bo|verb|connector".
std::vector<std::string> SentRows(const char* pszOperation)
{
    CORBA::Any a = simharness::lastArgument(pszOperation, 0);
    const IdlStubs::CollabAndTriggerDefArray* pRows = nullptr;
    std::vector<std::string> rows;
    if (!(a >>= pRows) || pRows == nullptr)
        return rows;
    for (CORBA::ULong i = 0; i < pRows->length(); ++i)
        rows.push_back(std::string((*pRows)[i].failurePoint.in()) + "|" + (*pRows)[i].busObjType.in() + "|" +
                       (*pRows)[i].verb.in() + "|" + (*pRows)[i].connectorName.in());
    return rows;
}

std::string SentText(const char* pszOperation, CORBA::ULong index)
{
    CORBA::Any a = simharness::lastArgument(pszOperation, index);
    const char* pszText = nullptr;
    return (a >>= pszText) && pszText != nullptr ? pszText : "?";
}

// Each call of the operation in the journal, as "<event>|<connector>|<number>|<mode>|<level>".
std::vector<std::string> Resubmits(const char* pszOperation)
{
    SimControl::CallSeq_var journal = control()->journal();
    std::vector<std::string> calls;
    for (CORBA::ULong i = 0; i < journal->length(); ++i) {
        if (std::string(journal[i].operation.in()) != pszOperation)
            continue;
        const SimControl::AnySeq& args = journal[i].args;
        std::string line;
        for (CORBA::ULong k = 0; k < args.length() && k < 5; ++k) {
            const char* pszText = nullptr;
            CORBA::Long number = 0;
            if (args[k] >>= pszText)
                line += std::string(k > 0 ? "|" : "") + pszText;
            else if (args[k] >>= number)
                line += (k > 0 ? "|" : "") + std::to_string(number);
        }
        calls.push_back(line);
    }
    return calls;
}

// A list of the modal dialog as the fixture tells it.
struct DialogList {
    std::vector<std::string> columns;
    std::vector<std::string> rows; // "<selected>\t<text>\t..."
    size_t Count() const { return rows.size(); }
};

class MonitorFailedEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        m_logPath = m_folder.Path() + "/monitor.log";
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
        IdlStubs::IReposSession_var repos = engine->IgetRepositorySession(kUser, kPassword);
        IdlStubs::IReposConnector_var connector = repos->IcreateConnector(kConnector);
        repos->IsaveConn(connector.in());
        repos->IloadConnector(kConnector);
        // Its controller runs: the system view lists it as running.
        control()->pushDomainState(kConnector, "1.0.0", 2,
                                   CORBA::WString_var(idlorb::dupWideUtf8("controller up")).in(), 4, false);
    }
    void TearDown() override { m_run.Kill(); }

    bool Start()
    {
        ProgramOptions options = FixtureOptions(
            SuiteProgramPath("monitor"),
            {std::string("-S") + kServer, std::string("-U") + kUser, "--password-fd", std::to_string(kPasswordFd)},
            "MONITOR", m_logPath);
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(std::move(options));
    }
    // Waits, bounded, for a modal dialog whose title holds the text.
    bool WaitForModal(const std::string& title)
    {
        for (int i = 0; i < 100; ++i) {
            const std::string modal = m_run.Answer("modal", "modal", seconds(5));
            if (modal.find(title) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The program started, the connector's Failed Events chosen: the query.
    void OpenQuery(bool bStart = true)
    {
        if (bStart) {
            ASSERT_TRUE(Start());
            ASSERT_TRUE(m_run.WaitForWholeLine("systemview\topen", kStartLimit)) << m_run.Text() << m_run.Stdout();
            ASSERT_TRUE(m_run.WaitForWholeLine("connected\t1", kStepLimit)) << m_run.Text();
        }
        ASSERT_EQ(m_run.Answer(std::string("select connectors ") + kConnector, "select"), "1") << m_run.Text();
        ASSERT_TRUE(m_run.Send("run 33418"));
        ASSERT_TRUE(WaitForModal("Unresolved Flows - Sandbox : SAPConnector")) << m_run.Text();
    }
    // Get Flows: the resolution dialog in front.
    void OpenResolution()
    {
        ASSERT_NO_FATAL_FAILURE(OpenQuery());
        ASSERT_EQ(m_run.Answer("dlgselect 1379 any", "dlgselect"), "1");
        ASSERT_NO_FATAL_FAILURE(PressOpening(1));
        ASSERT_TRUE(WaitForModal("Resolve Flows - Sandbox")) << m_run.Text();
    }
    DialogList List(int nId)
    {
        std::vector<std::string> lines;
        DialogList list;
        EXPECT_TRUE(m_run.Ask("dlglist " + std::to_string(nId), &lines));
        list.columns = OfKind(lines, "dlgcolumn");
        list.rows = OfKind(lines, "dlgrow");
        return list;
    }
    // Presses a button that opens a modal dialog: its command ends only when
    // that dialog does.
    void PressOpening(int nId)
    {
        const size_t nFrom = m_run.LineCount();
        ASSERT_TRUE(m_run.Send("press " + std::to_string(nId)));
        ASSERT_TRUE(m_run.WaitForWholeLine("press\t" + std::to_string(nId) + "\t1", kStepLimit, nFrom)) << m_run.Text();
    }
    // Presses the button; true when a box with the text showed afterwards.
    bool PressAndSeeBox(int nId, const std::string& text)
    {
        const size_t nFrom = m_run.LineCount();
        if (m_run.Answer("press " + std::to_string(nId), "press") != std::to_string(nId) + "\t1")
            return false;
        return m_run.WaitForLineWith("box\t", text, kStepLimit, nFrom);
    }
    // Closes the dialogs in front and the program; nothing is left running.
    void CloseAll()
    {
        for (int i = 0; i < 5 && m_run.Answer("modal", "modal") != "none"; ++i) {
            m_run.Answer("press 2", "press");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(m_run.Send("close"));
        EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
    }

    PrivateFolder m_folder{"/tmp/monfe-"};
    std::string m_logPath;
    ProgramRun m_run;
};

// Counting: the rows sent for the selection and the times for the range.
TEST_F(MonitorFailedEvents, GetNumberSendsTheSelectedRowsAndTheRangesTimes)
{
    struct Case {
        const char* pszSelect;
        const char* pszRange;
        std::vector<std::string> rows;
        std::string start;
    };
    const std::vector<Case> cases = {
        {"any", "any time", {"|||SAPConnector"}, ""},
        {"any", "today", {"|||SAPConnector"}, WireDate(0)},
        {"OrderCollab",
         "yesterday",
         {"OrderCollab|Order|Create|SAPConnector", "OrderCollab|Order|Update|SAPConnector"},
         WireDate(1)},
    };
    ASSERT_NO_FATAL_FAILURE(OpenQuery());
    const DialogList offered = List(IDC_QUERY_BY_LIST);
    EXPECT_EQ(offered.Count(), 3u) << "the server's two rows and \"any\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszSelect) + " " + c.pszRange);
        ASSERT_NE(m_run.Answer(std::string("dlgselect 1379 ") + c.pszSelect, "dlgselect"), "0");
        ASSERT_EQ(m_run.Answer(std::string("dlgselect 1402 ") + c.pszRange, "dlgselect"), "1");
        const int nCalls = callCount("IQueryNumFailedEvents");
        EXPECT_TRUE(PressAndSeeBox(IDC_GET_NUMBER, "Number of unresolved flows: 2")) << m_run.Text();
        EXPECT_EQ(callCount("IQueryNumFailedEvents"), nCalls + 1);
        EXPECT_EQ(SentRows("IQueryNumFailedEvents"), c.rows);
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), c.start);
        EXPECT_EQ(SentText("IQueryNumFailedEvents", 2), c.pszRange == std::string("yesterday") ? WireDate(0) : "");
    }
    EXPECT_EQ(m_run.Answer("dlggettext 1345", "dlggettext"),
              "(failure_point = OrderCollab AND bo_type = Order AND verb = Create AND connector_name = SAPConnector) "
              "OR  (failure_point = OrderCollab AND bo_type = Order AND verb = Update AND connector_name = "
              "SAPConnector) ) AND  (event_time > " +
                  Shown(1) + " AND event_time < " + Shown(0) + ")")
        << "the query text";
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

TEST_F(MonitorFailedEvents, GetFlowsListsTheEventsWithTheirKeyColumns)
{
    ASSERT_NO_FATAL_FAILURE(OpenResolution());
    const DialogList events = List(IDC_EVENT_LIST);
    ASSERT_EQ(events.columns.size(), 6u) << m_run.Text();
    EXPECT_EQ(events.columns[4], "Key Attribute");
    EXPECT_EQ(events.columns[5], "Key Attribute");
    std::vector<std::string> rows = events.rows;
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"0\tOrderSync\tOrder.Create\tmapping failed\tZuordnung fehlgeschlagen: "
                                              "Straße € 𝄞\tOrderId=A-17\tCustomer=Grüße",
                                              "0\tOrderSync\tOrder.Update\tno reply\tkeine Antwort\tOrderId=A-18\t"}))
        << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

// Submit on both events: one trace-level question, Apply to all checked
// beforehand; the server gets each event once with that level, and both
// rows leave the list.
TEST_F(MonitorFailedEvents, SubmitWithApplyToAllAsksOnceAndResubmitsEachEvent)
{
    ASSERT_NO_FATAL_FAILURE(OpenResolution());
    ASSERT_EQ(m_run.Answer("dlgselect 1331 *", "dlgselect"), "2");
    ASSERT_NO_FATAL_FAILURE(PressOpening(1336));
    ASSERT_TRUE(WaitForModal("Trace")) << m_run.Text();
    EXPECT_EQ(m_run.Answer("dlgcheck 1634", "dlgcheck"), "1634\t1") << "checked when the list holds more than one";
    ASSERT_EQ(m_run.Answer("dlgcombo 1630 3", "dlgcombo"), "1");
    ASSERT_NO_FATAL_FAILURE(PressOpening(1));
    ASSERT_TRUE(WaitForModal("Resolve Flows")) << m_run.Text();
    for (int i = 0; i < 50 && List(IDC_EVENT_LIST).Count() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(List(IDC_EVENT_LIST).Count(), 0u) << "both were taken";
    std::vector<std::string> calls = Resubmits("IresubmitEventWithFlowTrace");
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"OrderSync|SAPConnector|101|1|3", "OrderSync|SAPConnector|102|1|3"}));
    EXPECT_EQ(callCount("IresubmitEvent"), 0);
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

// One event selected; the server's answer decides whether its row leaves.
TEST_F(MonitorFailedEvents, ARowLeavesOnlyWhenTheServerTookTheAction)
{
    struct Case {
        const char* pszName;
        int nButton;
        const char* pszFailing; // the operation that refuses, or none
        size_t nLeft;
    };
    const Case cases[] = {
        {"submit taken", IDC_SUBMIT, nullptr, 1},
        {"submit refused", IDC_SUBMIT, "IresubmitEventWithFlowTrace", 2},
        {"refresh and submit refused", IDC_REFRESH_SUBMIT, "IresubmitEventWithFlowTrace", 2},
        {"discard taken", IDC_DISCARD, nullptr, 1},
        {"discard refused", IDC_DISCARD, "IdropEvent", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        if (c.pszFailing != nullptr && std::string(c.pszFailing) == "IdropEvent") {
            control()->setFault("IdropEvent", 0, simharness::faultOf("IQvServerError"));
        } else if (c.pszFailing != nullptr) {
            // The server's answer for an event it did not take.
            control()->setResult("", c.pszFailing, simharness::anyOf(static_cast<CORBA::Long>(1)),
                                 SimControl::AnySeq());
        }
        ASSERT_NO_FATAL_FAILURE(OpenResolution());
        // The first row alone.
        const DialogList before = List(IDC_EVENT_LIST);
        ASSERT_EQ(before.Count(), 2u);
        const std::string first = before.rows[0].substr(2);
        ASSERT_EQ(m_run.Answer("dlgselectrow 1331 0", "dlgselectrow"), "1");
        if (c.nButton == IDC_SUBMIT) {
            ASSERT_NO_FATAL_FAILURE(PressOpening(1336));
            ASSERT_TRUE(WaitForModal("Trace")) << m_run.Text();
            ASSERT_NO_FATAL_FAILURE(PressOpening(1));
        } else {
            ASSERT_EQ(m_run.Answer("press " + std::to_string(c.nButton), "press"), std::to_string(c.nButton) + "\t1");
        }
        ASSERT_TRUE(WaitForModal("Resolve Flows")) << m_run.Text();
        // The call goes out aside and the list changes when its answer is
        // in, which on a busy machine can be after the dialog is back.
        DialogList after = List(IDC_EVENT_LIST);
        for (int i = 0; i < 100 && after.Count() != c.nLeft; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            after = List(IDC_EVENT_LIST);
        }
        EXPECT_EQ(after.Count(), c.nLeft) << m_run.Text();
        if (c.nLeft == 1) {
            EXPECT_NE(after.rows[0].substr(2), first) << "the row the server took left";
        }
        ASSERT_NO_FATAL_FAILURE(CloseAll());
        m_run.Kill();
    }
}

// Display All Values: the event's business object fetched and formatted by
// the server, shown as a tree with the child nested and numbered; Save As
// proposes the definition's name without path separators and writes the
// dump's bytes; a file that cannot be written is reported.
TEST_F(MonitorFailedEvents, DisplayAllValuesShowsTheNestedDumpAndSaveAsWritesItsBytes)
{
    CORBA::WString_var wide = idlorb::dupWideUtf8(kDump);
    CORBA::Any formatted;
    formatted <<= wide.in();
    control()->setResult("formatter", "Isave", formatted, SimControl::AnySeq());
    ASSERT_NO_FATAL_FAILURE(OpenResolution());
    ASSERT_EQ(m_run.Answer("dlgselect 1331 *", "dlgselect"), "2");
    // Two selected: nothing is shown.
    ASSERT_NO_FATAL_FAILURE(PressOpening(1352));
    EXPECT_EQ(callCount("IgetBusObjOfEvent"), 0);
    ASSERT_EQ(m_run.Answer("dlgselectrow 1331 0", "dlgselectrow"), "1");
    ASSERT_NO_FATAL_FAILURE(PressOpening(1352));
    ASSERT_TRUE(WaitForModal("Business Object")) << m_run.Text();
    EXPECT_EQ(callCount("IgetBusObjOfEvent"), 1);
    // The formatter was handed the business object's string form.
    const CORBA::WChar* pSent = nullptr;
    CORBA::Any sent = simharness::lastArgument("Isave", 0);
    ASSERT_TRUE(sent >>= pSent);
    EXPECT_NE(idlorb::toUtf8(pSent).find("Order"), std::string::npos);

    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("dlgtree", &lines));
    std::vector<std::string> tree;
    for (const std::string& line : lines)
        if (line.rfind("bonode\t", 0) == 0 || line.rfind("bo\t", 0) == 0)
            tree.push_back(line);
    EXPECT_EQ(tree, (std::vector<std::string>{"bo\tSales/Order\tCreate\t0\t0", "bonode\t0\tOrder\t",
                                              "bonode\t1\tOrderId\tA-17", "bonode\t1\tNote\t<none>",
                                              "bonode\t1\tOrderLine[0].Update\t", "bonode\t2\tOrderLine[0].Update\t",
                                              "bonode\t3\tSku\tX1"}))
        << m_run.Text();

    const std::string path = m_folder.Path() + "/order.bo";
    ASSERT_NO_FATAL_FAILURE(PressOpening(1051));
    std::string proposed;
    for (int i = 0; i < 50 && (proposed.empty() || proposed == "none"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        proposed = m_run.Answer("savefile " + path, "savefile");
    }
    EXPECT_EQ(proposed, "SalesOrder.bo");
    ASSERT_TRUE(WaitForModal("Business Object")) << m_run.Text();
    for (int i = 0; i < 50 && ReadText(path) != kDump; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadText(path), kDump) << "exactly the dump's bytes";

    // A file that cannot be written: the save fails and says why, naming
    // the file (a device that takes no bytes).
    const struct {
        std::string strTyped; // a final '.' takes no ".bo"
        std::string strPath;
        const char* pszReason;
    } failures[] = {{"/dev/full.", "/dev/full", "No space left on device"}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.strPath);
        const size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(PressOpening(1051));
        proposed.clear();
        for (int i = 0; i < 50 && (proposed.empty() || proposed == "none"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            proposed = m_run.Answer("savefile " + failure.strTyped, "savefile");
        }
        EXPECT_TRUE(m_run.WaitForWholeLine("box\tThe file " + failure.strPath +
                                               " could not be written: " + failure.pszReason + ".",
                                           kStepLimit, nFrom))
            << m_run.Text();
        ASSERT_TRUE(WaitForModal("Business Object")) << m_run.Text();
    }
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

// Save As's file question shows its files' modification dates whole.
TEST_F(MonitorFailedEvents, SaveAsShowsTheFilesDatesWhole)
{
    CORBA::WString_var wide = idlorb::dupWideUtf8(kDump);
    CORBA::Any formatted;
    formatted <<= wide.in();
    control()->setResult("formatter", "Isave", formatted, SimControl::AnySeq());
    // A folder of a few files, one with a long name.
    for (const char* pszName : {"a.bo", "orders-of-the-last-quarter-with-their-lines.bo", "z.bo"}) {
        std::FILE* pFile = std::fopen((m_folder.Path() + "/" + pszName).c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        std::fclose(pFile);
    }
    ASSERT_NO_FATAL_FAILURE(OpenResolution());
    ASSERT_EQ(m_run.Answer("dlgselectrow 1331 0", "dlgselectrow"), "1");
    ASSERT_NO_FATAL_FAILURE(PressOpening(1352));
    ASSERT_TRUE(WaitForModal("Business Object")) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(PressOpening(1051));
    // The folder typed into the name box: the question goes there.
    std::string proposed;
    for (int i = 0; i < 50 && (proposed.empty() || proposed == "none"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        proposed = m_run.Answer("savefile " + m_folder.Path(), "savefile");
    }
    ASSERT_EQ(proposed, "SalesOrder.bo");
    const char* pszPictures = std::getenv("MONITOR_TEST_PICTURES");
    const std::string strAsk = pszPictures != nullptr
                                   ? std::string("filedates picture ") + pszPictures + "/file-question.png"
                                   : std::string("filedates");
    std::string dates;
    for (int i = 0; i < 50 && (dates.empty() || dates == "none" || dates.substr(dates.rfind('\t') + 1) != "3"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dates = m_run.Answer(strAsk, "filedates");
    }
    EXPECT_EQ(dates.substr(0, 2), "1\t") << dates;
    ASSERT_NO_FATAL_FAILURE(m_run.Answer("savefile ", "savefile"));
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

// An event whose business object the server gives in a form that cannot
// be read: the operator is told, and no dump opens.
TEST_F(MonitorFailedEvents, DisplayAllValuesOfAnUnreadableBusinessObjectSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(OpenResolution());
    const DialogList events = List(IDC_EVENT_LIST);
    int nUpdate = -1;
    for (size_t i = 0; i < events.Count(); ++i)
        if (events.rows[i].find("\tOrder.Update\t") != std::string::npos)
            nUpdate = static_cast<int>(i);
    ASSERT_GE(nUpdate, 0) << m_run.Text();
    ASSERT_EQ(m_run.Answer("dlgselectrow 1331 " + std::to_string(nUpdate), "dlgselectrow"), "1");
    EXPECT_TRUE(PressAndSeeBox(IDC_DISPLAY_ALL, "The business object of this flow cannot be read.")) << m_run.Text();
    EXPECT_EQ(callCount("IgetBusObjOfEvent"), 1);
    EXPECT_EQ(m_run.Answer("modal", "modal").find("Business Object"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

// Stored queries: saved under the one key of the stored queries with their
// names escaped, a reserved name refused, a duplicate kept with a notice;
// a new run of the program lists them, and one applied sends its range
// with the rows selected.
TEST_F(MonitorFailedEvents, AStoredQuerySurvivesARestartOfTheProgram)
{
    // No stored query of an earlier run; on disk before the program starts.
    RegDeleteTreeA(HKEY_CURRENT_USER, kQueriesKey);
    RegFlushKey(HKEY_CURRENT_USER);
    ASSERT_NO_FATAL_FAILURE(OpenQuery());
    ASSERT_EQ(m_run.Answer("dlgselect 1379 OrderCollab", "dlgselect"), "2");
    ASSERT_EQ(m_run.Answer("dlgselect 1402 in last n days", "dlgselect"), "1");
    ASSERT_EQ(m_run.Answer("dlgsettext 1193 100", "dlgsettext"), "1");
    struct Save {
        const char* pszName;
        const char* pszBox; // the notice it gives, or none
    };
    const Save saves[] = {{"Mine@Home/x\\y", nullptr},
                          {"Time", "kept for the stored queries"},
                          {"", "The name is empty; give the query a name."},
                          {"   ", "The name is empty; give the query a name."},
                          {"Dup", nullptr},
                          {"Dup", "exists already"}};
    for (const Save& save : saves) {
        SCOPED_TRACE(save.pszName);
        const size_t nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(PressOpening(1404));
        ASSERT_TRUE(WaitForModal("Save Query")) << m_run.Text();
        ASSERT_EQ(m_run.Answer(std::string("dlgsettext 1055 ") + save.pszName, "dlgsettext"), "1");
        ASSERT_NO_FATAL_FAILURE(PressOpening(1));
        ASSERT_TRUE(WaitForModal("Unresolved Flows")) << m_run.Text();
        if (save.pszBox != nullptr) {
            EXPECT_TRUE(m_run.WaitForLineWith("box\t", save.pszBox, kStepLimit, nFrom)) << m_run.Text();
        } else {
            EXPECT_FALSE(m_run.WaitForLine("box\t", milliseconds(300), nullptr, nFrom)) << m_run.Text();
        }
    }
    ASSERT_NO_FATAL_FAILURE(CloseAll());
    // One entry for the server and connector, the names escaped, in the
    // list's (alphabetical) order.
    EXPECT_EQ(ReadProfileText(kQueriesKey, "Sandbox.SAPConnector"), "Dup@Dup@Mine%40Home%2Fx%5Cy@");
    // Its rows are the ones the query offered, the "any" row's wildcards
    // empty, not the two rows that were selected.
    const std::string strMine = std::string(kQueriesKey) + "\\Sandbox.SAPConnector\\Mine%40Home%2Fx%5Cy";
    const std::string strPoints = ReadProfileText(strMine, "Points");
    EXPECT_EQ(std::count(strPoints.begin(), strPoints.end(), '@'), 3) << strPoints;
    EXPECT_EQ(strPoints.substr(strPoints.size() - 2), "@@") << strPoints;

    ASSERT_NO_FATAL_FAILURE(OpenQuery());
    DialogList stored = List(IDC_STORED_LIST);
    std::vector<std::string> names;
    for (const std::string& row : stored.rows)
        names.push_back(row.substr(2));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Dup", "Dup", "Mine@Home/x\\y"}));
    ASSERT_EQ(m_run.Answer("dlgselect 1379 any", "dlgselect"), "1");
    ASSERT_EQ(m_run.Answer("dlgcheck 1405 1", "dlgcheck"), "1405\t1");
    ASSERT_EQ(m_run.Answer("dlgselect 1403 Mine@Home/x\\y", "dlgselect"), "1");
    // Applied, it keeps the person's selection: the whole connector.
    EXPECT_TRUE(PressAndSeeBox(IDC_GET_NUMBER, "Number of unresolved flows: ")) << m_run.Text();
    EXPECT_EQ(SentRows("IQueryNumFailedEvents"), std::vector<std::string>{"|||SAPConnector"});
    EXPECT_EQ(SentText("IQueryNumFailedEvents", 1), WireDate(100));
    ASSERT_NO_FATAL_FAILURE(CloseAll());
}

} // namespace failedevents
