// The session's failed-event operations against the simulated server: the
// filter entries a query sends, the business object of an event, the
// resubmission with its fallback to the plain form, discarding, and the
// column texts of an event.
#include "simharness.h"

#include <srvlink2/ceventinfo.h>
#include <srvlink2/crzserver.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using srvlink2::CEventInfo;
using srvlink2::CPointEventType;
using srvlink2::CRZServer;

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "events-pw";

using simharness::control;

std::string fixture(const std::string& file)
{
    std::ifstream in(std::string(SIM_FIXTURE_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void setFault(const char* operation, const char* kind, const char* message = "")
{
    SimControl::Fault f;
    f.kind = kind;
    f.message = idlorb::dupWideUtf8(message);
    f.errorCode = 4711;
    f.severity = 0;
    f.detailCode = 0;
    control()->setFault(operation, 0, f);
}

CORBA::Long longOf(const CORBA::Any& a)
{
    CORBA::Long v = -1;
    EXPECT_TRUE(a >>= v);
    return v;
}

std::string textOf(const CORBA::Any& a)
{
    const char* s = nullptr;
    EXPECT_TRUE(a >>= s);
    return s ? s : "";
}

class FailedEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>("SimServer");
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
    }
    void TearDown() override
    {
        if (m_server)
            m_server->disconnect();
    }

    std::unique_ptr<CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

// A query sends one filter entry per row, in list order, each laid out
// connector (text 4), failure point (text 1), type (text 2), verb (text 3),
// and lists what the server found.
TEST_F(FailedEvents, QuerySendsTheFilterRowsAsEntries)
{
    CPointEventType update("OrderCollab", "Order", "Update", "SAPConnector");
    CPointEventType other("ShipCollab", "Order", "Delete", "WebConnector");
    CList<CPointEventType*, CPointEventType*> filters;
    filters.AddTail(&update);
    filters.AddTail(&other);

    CList<CEventInfo*, CEventInfo*> events;
    ASSERT_EQ(m_server->QueryFailedEvents(&filters, "2024-01-01", "2024-12-31", 11, &events), 1);

    const IdlStubs::CollabAndTriggerDefArray* sent = nullptr;
    CORBA::Any entries = simharness::lastArgument("IQueryFailedEvents", 0);
    ASSERT_TRUE(entries >>= sent);
    ASSERT_EQ(sent->length(), 2u);
    const CPointEventType* rows[] = {&update, &other};
    for (CORBA::ULong i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ((*sent)[i].connectorName.in(), static_cast<const char*>(rows[i]->m_strText4));
        EXPECT_STREQ((*sent)[i].failurePoint.in(), static_cast<const char*>(rows[i]->m_strText1));
        EXPECT_STREQ((*sent)[i].busObjType.in(), static_cast<const char*>(rows[i]->m_strText2));
        EXPECT_STREQ((*sent)[i].verb.in(), static_cast<const char*>(rows[i]->m_strText3));
        EXPECT_EQ((*sent)[i].number, 0);
    }
    EXPECT_EQ(textOf(simharness::lastArgument("IQueryFailedEvents", 1)), "2024-01-01");
    EXPECT_EQ(textOf(simharness::lastArgument("IQueryFailedEvents", 2)), "2024-12-31");
    EXPECT_EQ(longOf(simharness::lastArgument("IQueryFailedEvents", 3)), 11);

    ASSERT_EQ(events.GetCount(), 1);
    CEventInfo* e = events.GetHead();
    EXPECT_EQ(e->m_strIdent1, CString("OrderSync"));
    EXPECT_EQ(e->m_strIdent2, CString("SAPConnector"));
    EXPECT_EQ(e->m_nIdent3, 102);
    EXPECT_EQ(e->m_nNumber10, 11);
    CString text;
    e->GetText(2, text);
    EXPECT_EQ(text, CString("Order.Update"));
    e->GetText(5, text);
    EXPECT_EQ(text, CString("OrderId=A-18"));
    m_server->CleanupFailedEvents(&events);
    EXPECT_EQ(events.GetCount(), 0);

    int count = -1;
    ASSERT_EQ(m_server->QueryNumFailedEvents(&filters, "", "", 0, count), 1);
    EXPECT_EQ(count, 2);
    entries = simharness::lastArgument("IQueryNumFailedEvents", 0);
    ASSERT_TRUE(entries >>= sent);
    EXPECT_EQ(sent->length(), 2u);

    // No rows: an empty entry sequence, every event.
    CList<CPointEventType*, CPointEventType*> none;
    ASSERT_EQ(m_server->QueryFailedEvents(&none, "", "", 0, &events), 1);
    entries = simharness::lastArgument("IQueryFailedEvents", 0);
    ASSERT_TRUE(entries >>= sent);
    EXPECT_EQ(sent->length(), 0u);
    EXPECT_EQ(events.GetCount(), 3);
    m_server->CleanupFailedEvents(&events);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The filter vocabulary lines up with the texts of a filter row, and the
// column names come in the consoles' order.
TEST_F(FailedEvents, VocabularyAndColumnNames)
{
    CStringArray first, second, third, fourth;
    ASSERT_EQ(m_server->GetQueryParams("SAPConnector", first, second, third, fourth), 1);
    EXPECT_EQ(textOf(simharness::lastArgument("IgetCollaborationsAndTriggers", 0)), "SAPConnector");
    ASSERT_EQ(first.GetSize(), 2);
    const char* verbs[] = {"Create", "Update"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::string(first[i]), "OrderCollab");
        EXPECT_EQ(std::string(second[i]), "Order");
        EXPECT_EQ(std::string(third[i]), verbs[i]);
        EXPECT_EQ(std::string(fourth[i]), "SAPConnector");
    }

    CString c1, c2, c3, c4, c5;
    ASSERT_EQ(m_server->GetEventTableColumnNames(c1, c2, c3, c4, c5), 1);
    EXPECT_EQ(std::string(c1), "event_time");
    EXPECT_EQ(std::string(c2), "bo_type");
    EXPECT_EQ(std::string(c3), "verb");
    EXPECT_EQ(std::string(c4), "failure_point");
    EXPECT_EQ(std::string(c5), "connector_name");
}

// A failed query reports failure and adds nothing, also when the server
// answers with an information instead of the events.
TEST_F(FailedEvents, QueryFailureAddsNothing)
{
    const char* kinds[] = {"IQvServerError", "IZtServerException"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        SimControl::Fault f;
        f.kind = kind;
        f.message = idlorb::dupWideUtf8("busy");
        f.errorCode = 1;
        f.severity = 1; // an information for the server exception
        f.detailCode = 0;
        control()->setFault("IQueryFailedEvents", 0, f);
        control()->setFault("IQueryNumFailedEvents", 0, f);
        CList<CEventInfo*, CEventInfo*> events;
        EXPECT_EQ(m_server->QueryFailedEvents(nullptr, "", "", 0, &events), 0);
        EXPECT_EQ(events.GetCount(), 0);
        int count = -1;
        EXPECT_EQ(m_server->QueryNumFailedEvents(nullptr, "", "", 0, count), 0);
        EXPECT_EQ(count, -1);
    }
}

// The business object of an event is read whole, whatever character count
// the server states beside it: a count beyond the text reads no further
// than the text, a smaller one cuts nothing.
TEST_F(FailedEvents, BusinessObjectReadsBackWhole)
{
    const std::string file = fixture("failed_events/order_busobjandspec.bin");
    ASSERT_FALSE(file.empty());
    const std::u16string units = idlorb::toU16(idlorb::InWide::fromUtf8(file).in());

    const CORBA::Long counts[] = {-1, 0, 5, static_cast<CORBA::Long>(units.size()), 1 << 24};
    for (CORBA::Long count : counts) {
        SCOPED_TRACE(count);
        IdlStubs::ReturnBusObjOfEventDef record;
        record.length = count;
        record.busObj = idlorb::dupWide(units);
        control()->setResult("", "IgetBusObjOfEvent", simharness::anyOf(record), SimControl::AnySeq());

        CString ident1("OrderSync"), ident2("SAPConnector"), error;
        std::unique_ptr<BusinessObject> bo(m_server->GetBusObjOfEvent(ident1, ident2, 101, &error));
        ASSERT_TRUE(bo);
        EXPECT_TRUE(error.IsEmpty());
        std::unique_ptr<char[]> text(BusObjAndSpecSerializer::serialize(bo.get()));
        ASSERT_TRUE(text);
        EXPECT_TRUE(std::string(NativeToUTF8(CString(text.get()))) == file) << "the business object changed";
    }

    // Through the event: the object is attached, the fetch error stays empty.
    control()->reset();
    control()->setAccount(kUser, kPassword);
    CEventInfo event("OrderSync", "SAPConnector", 101, "", "", 2);
    ASSERT_EQ(m_server->LoadBusObjOfEvent(&event), 1);
    ASSERT_NE(event.m_pBO, nullptr);
    EXPECT_GT(event.m_pBO->GetAttrCount(), 0);
    EXPECT_TRUE(event.m_strFetchError.IsEmpty());
}

// A failed fetch words its failure into the event's fetch error and shows
// nothing; a text that is no business object is a failure too.
TEST_F(FailedEvents, BusinessObjectFetchFailures)
{
    CEventInfo unknown("NoSuchEvent", "SAPConnector", 1, "", "", 0);
    EXPECT_EQ(m_server->LoadBusObjOfEvent(&unknown), 0);
    EXPECT_EQ(unknown.m_pBO, nullptr);
    EXPECT_EQ(unknown.m_strFetchError,
              CString("The business object of the event could not be read from the server SimServer: no failed "
                      "event \"NoSuchEvent\" of connector \"SAPConnector\""));

    setFault("IgetBusObjOfEvent", "TRANSIENT");
    CEventInfo event("OrderSync", "SAPConnector", 101, "", "", 2);
    EXPECT_EQ(m_server->LoadBusObjOfEvent(&event), 0);
    EXPECT_EQ(event.m_strFetchError, CString("The business object of the event could not be read from the server "
                                             "SimServer: the server could not be reached."));

    control()->reset();
    control()->setAccount(kUser, kPassword);
    IdlStubs::ReturnBusObjOfEventDef record;
    record.length = 9;
    record.busObj = idlorb::dupWideUtf8("not an BO");
    control()->setResult("", "IgetBusObjOfEvent", simharness::anyOf(record), SimControl::AnySeq());
    CEventInfo garbled("OrderSync", "SAPConnector", 101, "", "", 2);
    EXPECT_EQ(m_server->LoadBusObjOfEvent(&garbled), 0);
    EXPECT_EQ(garbled.m_pBO, nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Resubmission: the flow-trace form first; the plain form only when the
// server does not know the first (BAD_OPERATION, NO_IMPLEMENT). Any other
// failure of the first form is final, so the event is never sent twice.
// With an error text nothing is shown.
TEST_F(FailedEvents, ResubmitFallsBackOnlyForAnUnknownOperation)
{
    const std::string kFailed = "The event could not be resubmitted to the server SimServer.";
    const std::string kCorba = " The server could not be reached or did not understand the request.";
    const std::string kServer = " The server reported: ";
    const struct {
        const char* firstFault;  // on IresubmitEventWithFlowTrace, "" none
        const char* secondFault; // on IresubmitEvent, "" none
        const char* eventName;
        long result;
        int plainCalls;
        std::string error;
    } cases[] = {
        {"", "", "OrderSync", 2, 0, ""},
        {"", "", "NoSuchEvent", 1, 0, ""},
        {"BAD_OPERATION", "", "OrderSync", 2, 1, ""},
        {"NO_IMPLEMENT", "", "OrderSync", 2, 1, ""},
        {"NO_IMPLEMENT", "", "NoSuchEvent", 1, 1, ""},
        {"IQvServerError", "", "OrderSync", 0, 0, kFailed + kServer + "refused"},
        {"IZtServerException", "", "OrderSync", 0, 0, kFailed + kServer + "refused"},
        {"TRANSIENT", "", "OrderSync", 0, 0, kFailed + kCorba},
        {"COMM_FAILURE", "", "OrderSync", 0, 0, kFailed + kCorba},
        {"BAD_OPERATION", "IQvServerError", "OrderSync", 0, 1, kFailed + kServer + "refused"},
        {"BAD_OPERATION", "TRANSIENT", "OrderSync", 0, 1, kFailed + kCorba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firstFault) + " / " + c.secondFault + " / " + c.eventName);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        if (*c.firstFault)
            setFault("IresubmitEventWithFlowTrace", c.firstFault, "refused");
        if (*c.secondFault)
            setFault("IresubmitEvent", c.secondFault, "refused");

        CString ident1(c.eventName), ident2("SAPConnector"), error;
        const int boxesBefore = m_boxes.GetCount();
        EXPECT_EQ(m_server->ResubmitEvent(ident1, ident2, 101, 77, 3, 1, &error), c.result);
        EXPECT_EQ(std::string(error), c.error);
        EXPECT_EQ(m_boxes.GetCount(), boxesBefore) << "a box was shown";
        EXPECT_EQ(simharness::callCount("IresubmitEventWithFlowTrace"), 1);
        EXPECT_EQ(simharness::callCount("IresubmitEvent"), c.plainCalls);

        // The flow-trace form: mode 2 (flow trace asked for), the int, then the long.
        EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEventWithFlowTrace", 2)), 101);
        EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEventWithFlowTrace", 3)), 2);
        EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEventWithFlowTrace", 4)), 3);
        EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEventWithFlowTrace", 5)), 77);
        if (c.plainCalls) {
            // The plain form: mode and the long; the int is not sent.
            EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEvent", 3)), 2);
            EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEvent", 4)), 77);
        }
    }
}

// Without an error text a final failure is reported as a box, and the plain
// form is still not tried after it.
TEST_F(FailedEvents, ResubmitWithoutErrorTextReports)
{
    setFault("IresubmitEventWithFlowTrace", "IQvServerError", "refused");
    CString ident1("OrderSync"), ident2("SAPConnector");
    EXPECT_EQ(m_server->ResubmitEvent(ident1, ident2, 101, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(simharness::callCount("IresubmitEvent"), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("refused"), std::string::npos);
    // Without flow trace the mode is 1.
    EXPECT_EQ(longOf(simharness::lastArgument("IresubmitEventWithFlowTrace", 3)), 1);
}

// Discarding: the event is gone after success; a failure is worded into the
// error text (the server's text for a server error) and shows nothing.
TEST_F(FailedEvents, DiscardWordsItsFailure)
{
    const std::string kFailed = "The event could not be discarded on the server SimServer. The server reported: ";
    const struct {
        const char* fault;
        int result;
        std::string error;
    } cases[] = {
        {"", 1, ""},
        {"IQvServerError", 0, kFailed + "locked"},
        {"IZtServerException", 0, kFailed + "locked"},
        {"TRANSIENT", 0, kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        if (*c.fault)
            setFault("IdropEvent", c.fault, "locked");
        CString ident1("OrderSync"), ident2("SAPConnector"), error;
        EXPECT_EQ(m_server->DiscardEvent(ident1, ident2, 101, &error), c.result);
        EXPECT_EQ(std::string(error), c.error);
        int count = -1;
        ASSERT_EQ(m_server->QueryNumFailedEvents(nullptr, "", "", 0, count), 1);
        EXPECT_EQ(count, c.result ? 2 : 3);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Column texts of an event made from a server record whose key count is
// larger than the keys it carries: no text for a column outside the stored
// keys, "." for an empty type and verb.
TEST(EventInfo, ColumnTexts)
{
    IdlStubs::FailedEventDef def;
    def.eventName = "OrderSync";
    def.connectorName = "SAPConnector";
    def.busObjType = "";
    def.verb = "";
    def.detail = "mapping failed";
    def.wideDetail = idlorb::dupWideUtf8("Zuordnung");
    def.eventNumber = 101;
    def.keyValues.length(2);
    def.keyValues[0].name = "OrderId";
    def.keyValues[0].value = idlorb::dupWideUtf8("A-17");
    def.keyValues[1].name = "Line";
    def.keyValues[1].value = idlorb::dupWideUtf8("3");
    def.keyValueCount = 5;
    def.status = 2;
    def.waitText1 = "";
    def.waitText2 = "";
    def.waitNumber = 0;

    const CEventInfo event(&def);
    EXPECT_EQ(event.m_nKeyCount, 5);
    EXPECT_EQ(event.GetSize(), 2);
    const struct {
        int column;
        const char* text; // null: left unchanged
    } cases[] = {
        {-1, nullptr},         {0, "OrderSync"}, {1, "SAPConnector"}, {2, "."},
        {3, "mapping failed"}, {4, "Zuordnung"}, {5, "OrderId=A-17"}, {6, "Line=3"},
        {7, nullptr},          {9, nullptr},     {5 + 5, nullptr},    {1 << 30, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        CString out("untouched");
        event.GetText(c.column, out);
        EXPECT_EQ(std::string(out), c.text ? c.text : "untouched");
    }

    // A key count of 0 (or below) stores no key text, whatever was sent.
    for (CORBA::Long count : {0, -3}) {
        def.keyValueCount = count;
        const CEventInfo none(&def);
        EXPECT_EQ(none.GetSize(), 0);
        CString out("untouched");
        none.GetText(5, out);
        EXPECT_EQ(std::string(out), "untouched");
    }
}

} // namespace
