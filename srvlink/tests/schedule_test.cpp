// Job schedules over the simulated server's job scheduler: creating,
// changing and deleting a job (what reaches the server, read from its
// journal), fetching by object kind, what is read of a job's timer event,
// dates out of range, and the failures each operation reports.
#include "simharness.h"

#include <srvlink2/crzglobal.h>
#include <srvlink2/crzjobschedule.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::lastArgument;

// SetUp gives this pair to the simulated server as its account and then connects with it, so both
// uses must stay the same or no test gets past SetUp.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";
// The client's own text for the zone. The server's "ECT" and "Europe/Paris" are both read as this
// text, and writing it back sends "ECT".
constexpr const char* kParis = "Central European Time (ECT - GMT+1)";

using simharness::control;

// Takes a snapshot of the operation names in call order. The names are copied because the sequence
// is freed on return, so a list taken earlier stays as it was while later calls lengthen the
// journal.
std::vector<std::string> operations()
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        out.emplace_back(j[i].operation.in());
    return out;
}

// Builds a date in the server's form, where months count from 0: Date(2026, 11, 31, ...) is 31
// December 2026.
IdlStubs::DateDef Date(CORBA::Long year, CORBA::Long month, CORBA::Long day, CORBA::Long hour, CORBA::Long minute,
                       CORBA::Long second, const char* zone)
{
    IdlStubs::DateDef d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.reserved = 123; // milliseconds: dropped by the client
    // The member takes over the duplicated string and frees it, so the caller's zone text need not
    // outlive the call.
    d.timeZone = CORBA::string_dup(zone);
    return d;
}

// A failed extraction leaves only this helper, because ASSERT_TRUE returns from the function it
// stands in. The calling test is marked failed but runs on.
void ExpectDate(const CORBA::Any& any, const IdlStubs::DateDef& expected)
{
    // The extracted pointer refers to storage owned by the Any and must not be freed here.
    const IdlStubs::DateDef* d = nullptr;
    ASSERT_TRUE(any >>= d);
    EXPECT_EQ(d->year, expected.year);
    EXPECT_EQ(d->month, expected.month);
    EXPECT_EQ(d->day, expected.day);
    EXPECT_EQ(d->hour, expected.hour);
    EXPECT_EQ(d->minute, expected.minute);
    EXPECT_EQ(d->second, expected.second);
    EXPECT_EQ(d->reserved, expected.reserved);
    EXPECT_STREQ(d->timeZone.in(), expected.timeZone.in());
}

CORBA::Long LongOf(const CORBA::Any& any)
{
    // A value no test expects, so a failed extraction also fails the caller's comparison. The
    // check below has to be an EXPECT, since an ASSERT cannot be used in a function that returns a
    // value.
    CORBA::Long v = -4711;
    EXPECT_TRUE(any >>= v);
    return v;
}

// Gives each test a connected client, an emptied simulated server and a direct reference to its
// job scheduler. Calls made through that reference are journalled like the client's own, so tests
// that count calls must allow for those of SetUp and AddJob.
class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        // A fatal failure here skips the test body but not TearDown, which is why m_server is
        // created before the first assertion.
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // Several tests compare slices or the length of the journal, and a registration arriving
        // late would appear there as an extra operation.
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000)); // the journal holds no more of the connect
        m_scheduler = m_server->GetISession()->IgetJobScheduler();
    }
    void TearDown() override { m_server->disconnect(); }

    // A job put on the server directly, as another tool would.
    CORBA::Long AddJob(CORBA::Long type, const char* name, CORBA::Long recurType = -1, CORBA::Long weeks = 0,
                       CORBA::Long period = 0, IdlStubs::DateDef initial = Date(2026, 0, 1, 6, 0, 0, "Europe/Paris"))
    {
        // The default arguments describe a job without recurrence: type -1 with weeks and period
        // 0. On a freshly reset server the ids returned start at 1.
        IdlStubs::ScheduleEntryDef_var def = m_scheduler->IgetScheduleEntryDef();
        IdlStubs::ITimerEvent_var timer = m_scheduler->IgetTimerEvent();
        timer->IsetAction(CRZGlobal::ACTION_START);
        timer->IsetInitialDate(initial);
        timer->IsetNextOccurrence(initial);
        timer->IsetRecurrence(recurType, weeks, period);
        def->entityType = type;
        def->entityName = CORBA::string_dup(name);
        def->entityVersion = CORBA::string_dup("1.0.0");
        def->entryCode = 77;
        def->action = CRZGlobal::ACTION_START;
        // _retn hands the reference to the definition and leaves timer nil, so everything set on
        // the timer has to be set before this line.
        def->timerEvent = timer._retn();
        def->entryText = idlorb::dupWideUtf8(std::string("job of ") + name);
        return m_scheduler->IaddScheduleEntry(def.in());
    }

    // Members are destroyed in reverse order, so the scheduler reference is released before the
    // server object it was obtained through.
    std::unique_ptr<CRZServer> m_server;
    IdlStubs::IPersistentScheduler_var m_scheduler;
    // Records the message boxes raised during the test. Tests of successful operations expect it
    // to stay at 0.
    CMessageBoxScript m_boxes;
};

// An entry the user filled in: a connector's job on Tuesdays every two
// weeks, starting 15 January 2026 and next due on 31 December 2026.
struct NewJob {
    // The entry holds a pointer to the event beside it, so the two must live together and a NewJob
    // has to stay where it was built for as long as a list works with it.
    CRZScheduleEntry entry;
    CRZScheduleEvent event;
    NewJob()
    {
        // The version is not set here, yet "1.0.0" is what the server receives for this job.
        entry.m_strKind = "Connector";
        entry.m_strName = "SAPConnector";
        // An umlaut and a character beyond the 16-bit range, which needs a surrogate pair in
        // UTF-16, show whether the text survives the conversion in both directions.
        entry.m_strDescription = "Nächtlicher Lauf 𝄞";
        entry.m_lCode = 5;
        event.m_lAction = CRZGlobal::ACTION_STOP;
        // COleDateTime counts months from 1 and the server from 0, so January goes out as 0 and
        // the December below as 11.
        event.m_initialDate = COleDateTime(2026, 1, 15, 8, 30, 5);
        event.m_nextOccurrence = COleDateTime(2026, 12, 31, 23, 59, 59);
        event.m_strTimeZone = kParis;
        event.m_lRecurType = CRZGlobal::RECUR_TYPE_TUESDAY;
        // Weeks and period differ, so that swapping them in the call to IsetRecurrence would be
        // noticed.
        event.m_lRecurWeeks = 2;
        event.m_lRecurPeriod = 1;
        entry.m_pEvent = &event;
    }
};

TEST_F(ScheduleTest, AJobIsCreatedChangedAndDeletedOnTheServer)
{
    CRZObj owner("SAPConnector", m_server.get(), RZ_STATE_BOUND);
    CRZJobSchedules list(m_server.get(), &owner);
    // This must come before any change: populating is what obtains the scheduler that adding,
    // updating and deleting use, even when no job is found.
    ASSERT_EQ(list.PopulateSchedules(QVOBJ_CONNECTOR), 1);
    EXPECT_EQ(list.GetCount(), 0);

    NewJob job;
    // The journal already holds the calls of SetUp and of the populate above. Remembering its
    // length lets the comparison below look at the calls of IAddEntry alone.
    const size_t before = operations().size();
    ASSERT_EQ(list.IAddEntry(&job.entry), 1);
    EXPECT_EQ(job.entry.m_lId, 1);
    // The new id is stored in the definition as well as in the entry. Update and delete send that
    // definition, and the server finds the job by its id.
    EXPECT_EQ(job.entry.m_def.entryId, 1);
    const std::vector<std::string> all = operations();
    // The order matters: the timer is filled completely before the job is added, so a failure on
    // the way leaves no job behind. Each date is fetched from the timer before it is set.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<std::string>{"IgetScheduleEntryDef", "IgetTimerEvent", "IsetAction", "IgetInitialDate",
                                        "IsetInitialDate", "IgetNextOccurrence", "IsetNextOccurrence", "IsetRecurrence",
                                        "IaddScheduleEntry"}));
    EXPECT_EQ(LongOf(lastArgument("IsetAction", 0)), CRZGlobal::ACTION_STOP);
    IdlStubs::DateDef initial = Date(2026, 0, 15, 8, 30, 5, "ECT");
    // Date fills in 123 milliseconds, but the client sends 0, so the expected value is adjusted
    // before comparing.
    initial.reserved = 0;
    ExpectDate(lastArgument("IsetInitialDate", 0), initial);
    IdlStubs::DateDef next = Date(2026, 11, 31, 23, 59, 59, "ECT");
    next.reserved = 0;
    ExpectDate(lastArgument("IsetNextOccurrence", 0), next);
    // Type, weeks, period in that order.
    EXPECT_EQ(LongOf(lastArgument("IsetRecurrence", 0)), CRZGlobal::RECUR_TYPE_TUESDAY);
    EXPECT_EQ(LongOf(lastArgument("IsetRecurrence", 1)), 2);
    EXPECT_EQ(LongOf(lastArgument("IsetRecurrence", 2)), 1);
    const IdlStubs::ScheduleEntryDef* sent = nullptr;
    // The Any is kept in a named variable because sent points into it. Extracting from a temporary
    // would leave the pointer dangling.
    CORBA::Any added = lastArgument("IaddScheduleEntry", 0);
    ASSERT_TRUE(added >>= sent);
    EXPECT_EQ(sent->entityType, CRZGlobal::CONNECTOR_TYPE);
    EXPECT_STREQ(sent->entityName.in(), "SAPConnector");
    EXPECT_STREQ(sent->entityVersion.in(), "1.0.0");
    EXPECT_EQ(sent->entryCode, 5);
    EXPECT_EQ(idlorb::toUtf8(sent->entryText.in()), "Nächtlicher Lauf 𝄞");
    EXPECT_FALSE(CORBA::is_nil(sent->timerEvent.in()));

    // Read back by another list, as the connector's jobs.
    {
        CRZJobSchedules again(m_server.get(), &owner);
        ASSERT_EQ(again.PopulateSchedules(QVOBJ_CONNECTOR), 1);
        // For a single connector the fetch is narrowed by type and name, and the name comes from
        // the owner given to the list.
        EXPECT_EQ(LongOf(lastArgument("IgetSchedule", 0)), CRZGlobal::CONNECTOR_TYPE);
        const char* name = nullptr;
        CORBA::Any nameArg = lastArgument("IgetSchedule", 1);
        ASSERT_TRUE(nameArg >>= name);
        EXPECT_STREQ(name, "SAPConnector");
        ASSERT_EQ(again.GetCount(), 1);
        const CRZScheduleEntry& read = *again.GetAt(0);
        EXPECT_EQ(read.m_lId, 1);
        EXPECT_EQ(read.m_lCode, 5);
        EXPECT_STREQ(read.m_strKind, "Connector");
        EXPECT_STREQ(read.m_strName, "SAPConnector");
        EXPECT_STREQ(read.m_strVersion, "1.0.0");
        EXPECT_STREQ(read.m_strDescription, "Nächtlicher Lauf 𝄞");
        EXPECT_EQ(read.m_pEvent->m_lAction, CRZGlobal::ACTION_STOP);
        // The text puts the month first and uses a 12-hour clock, so 23:59:59 in the next line
        // reads 11:59:59 PM.
        EXPECT_STREQ(read.getFormattedDate(), "01/15/2026 08:30:05 AM");
        EXPECT_STREQ(read.getFormattedNextOccur(), "12/31/2026 11:59:59 PM");
        EXPECT_STREQ(read.m_pEvent->m_strTimeZone, kParis);
        EXPECT_EQ(read.m_pEvent->m_lRecurType, CRZGlobal::RECUR_TYPE_TUESDAY);
        EXPECT_EQ(read.m_pEvent->m_lRecurWeeks, 2);
        EXPECT_EQ(read.m_pEvent->m_lRecurPeriod, 1);
    }

    // Changed: a new description and no more recurrence.
    job.entry.m_strDescription = "Einmalig";
    job.event.m_lRecurType = CRZGlobal::RECUR_TYPE_NOT_SET;
    ASSERT_EQ(list.IUpdateEntry(&job.entry), 1);
    // The event still holds 2 weeks and period 1, but without a recurrence type both go out as 0
    // and the old values do not linger on the server.
    EXPECT_EQ(LongOf(lastArgument("IsetRecurrence", 0)), -1);
    EXPECT_EQ(LongOf(lastArgument("IsetRecurrence", 1)), 0);
    EXPECT_EQ(LongOf(lastArgument("IsetRecurrence", 2)), 0);
    CORBA::Any updated = lastArgument("IupdateScheduleEntry", 0);
    ASSERT_TRUE(updated >>= sent);
    EXPECT_EQ(sent->entryId, 1);
    EXPECT_EQ(idlorb::toUtf8(sent->entryText.in()), "Einmalig");
    // The single call is the one made by IAddEntry. A second would mean that the update had
    // replaced the timer.
    EXPECT_EQ(simharness::callCount("IgetTimerEvent"), 1); // the job's own timer is written
    {
        // The fetch of all jobs does not depend on an owner, so a null one is enough.
        CRZJobSchedules again(m_server.get(), nullptr);
        ASSERT_EQ(again.PopulateSchedules(QVOBJ_SERVER), 1);
        ASSERT_EQ(again.GetCount(), 1);
        EXPECT_STREQ(again.GetAt(0)->m_strDescription, "Einmalig");
        EXPECT_EQ(again.GetAt(0)->m_pEvent->m_lRecurType, -1);
        EXPECT_EQ(again.GetAt(0)->m_pEvent->m_lRecurPeriod, 0);
    }

    // Deleted: gone from the server, still in the caller's hands.
    ASSERT_EQ(list.IDeleteEntry(&job.entry), 1);
    CORBA::Any removed = lastArgument("IremoveScheduleEntry", 0);
    ASSERT_TRUE(removed >>= sent);
    EXPECT_EQ(sent->entryId, 1);
    CRZJobSchedules after(m_server.get(), nullptr);
    ASSERT_EQ(after.PopulateSchedules(QVOBJ_SERVER), 1);
    EXPECT_EQ(after.GetCount(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ScheduleTest, EachKindFetchesItsJobs)
{
    AddJob(CRZGlobal::COLLABORATION_TYPE, "Orders");
    AddJob(CRZGlobal::COLLABORATION_TYPE, "Invoices");
    AddJob(CRZGlobal::CONNECTOR_TYPE, "SAPConnector");
    // Type 2 is neither a collaboration nor a connector, so this job may appear only in the fetch
    // of all jobs.
    AddJob(2, "Agent");

    struct Case {
        _E_QvObjType kind;
        const char* owner;
        int result;
        const char* operation; // nullptr: no fetch
        // The type expected as the first argument of the fetch; 0 means there is none to check.
        CORBA::Long typeArg;
        std::vector<std::string> names;
    };
    // The map row names an owner that does have a job, so its empty result comes from the kind and
    // not from an unknown name.
    const Case cases[] = {
        {QVOBJ_SERVER, nullptr, 1, "IgetAllSchedules", 0, {"Orders", "Invoices", "SAPConnector", "Agent"}},
        {QVOBJ_ALL_COLLABORATIONS, nullptr, 1, "IgetScheduleForType", 1, {"Orders", "Invoices"}},
        {QVOBJ_ALL_CONNECTORS, nullptr, 1, "IgetScheduleForType", 4, {"SAPConnector"}},
        {QVOBJ_COLLABORATION, "Invoices", 1, "IgetSchedule", 1, {"Invoices"}},
        {QVOBJ_CONNECTOR, "SAPConnector", 1, "IgetSchedule", 4, {"SAPConnector"}},
        {QVOBJ_MAP, "Orders", 0, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The journal is not reset between rows and SetUp has already fetched a scheduler, so each
        // row is measured by the increase.
        const int schedulersBefore = simharness::callCount("IgetJobScheduler");
        const int fetchesBefore = c.operation ? simharness::callCount(c.operation) : 0;
        CRZObj owner(c.owner ? c.owner : "", m_server.get(), RZ_STATE_BOUND);
        CRZJobSchedules list(m_server.get(), &owner);
        EXPECT_EQ(list.PopulateSchedules(c.kind), c.result);
        EXPECT_EQ(simharness::callCount("IgetJobScheduler"), schedulersBefore + 1);
        if (c.operation) {
            EXPECT_EQ(simharness::callCount(c.operation), fetchesBefore + 1);
            if (c.typeArg != 0) {
                EXPECT_EQ(LongOf(lastArgument(c.operation, 0)), c.typeArg);
            }
        } else {
            // With the scheduler request as the last journal entry, no fetch can have followed it:
            // an unsupported kind is refused only after the scheduler has been obtained.
            EXPECT_EQ(operations().back(), "IgetJobScheduler");
        }
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < list.GetCount(); ++i)
            names.emplace_back(static_cast<const char*>(list.GetAt(i)->m_strName));
        EXPECT_EQ(names, c.names);
    }
    // The unsupported kind fails through its return value alone, without a message box.
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ScheduleTest, AJobOfAnotherComponentTypeHasNoKindAndIsAddedBackAsACollaborations)
{
    AddJob(2, "Agent");
    CRZJobSchedules list(m_server.get(), nullptr);
    ASSERT_EQ(list.PopulateSchedules(QVOBJ_SERVER), 1);
    ASSERT_EQ(list.GetCount(), 1);
    CRZScheduleEntry* agent = list.GetAt(0);
    EXPECT_STREQ(agent->m_strKind, "");
    // The type is derived from the kind text, and the empty text ends up as a collaboration. Type
    // 2 is therefore lost when such an entry is added again.
    ASSERT_EQ(list.IAddEntry(agent), 1);
    const IdlStubs::ScheduleEntryDef* sent = nullptr;
    CORBA::Any added = lastArgument("IaddScheduleEntry", 0);
    ASSERT_TRUE(added >>= sent);
    EXPECT_EQ(sent->entityType, CRZGlobal::COLLABORATION_TYPE);
    // The entry belonging to the list is renumbered from 1 to 2, while the job it was read from
    // keeps id 1 on the server.
    EXPECT_EQ(agent->m_lId, 2);
}

// What is read of a job's timer: the period only with a recurrence, the
// weeks only for a weekday; dates with months from 0; dates and zone texts
// the client cannot use are not taken as they came.
TEST_F(ScheduleTest, TheTimerIsReadAsFarAsItsRecurrenceTypeAsks)
{
    struct Case {
        CORBA::Long type;
        IdlStubs::DateDef date;
        // How often the client may ask the timer for each value. Type -1 asks for neither, type 22
        // for both, and types 3, 4 and 30 for the period only.
        int periodReads, weeksReads;
        long period, weeks;
        const char* formatted;
        const char* zone;
    };
    // Far longer than any real zone name. The row using it checks only that at most 64 characters
    // are kept, not which ones.
    const std::string longZone(10000, 'Z');
    const Case cases[] = {
        {-1, Date(2026, 0, 1, 0, 0, 0, "Europe/Paris"), 0, 0, 0, 0, "01/01/2026 12:00:00 AM", kParis},
        {4, Date(2024, 1, 29, 13, 5, 9, "ECT"), 1, 0, 3, 0, "02/29/2024 01:05:09 PM", kParis},
        {22, Date(2026, 11, 31, 23, 59, 59, "Mars/Olympus"), 1, 1, 3, 2, "12/31/2026 11:59:59 PM", "Mars/Olympus"},
        {30, Date(2026, 12, 1, 0, 0, 0, ""), 1, 0, 3, 0, "Invalid DateTime", ""}, // month 12
        {3, Date(2025, 1, 29, 0, 0, 0, ""), 1, 0, 3, 0, "Invalid DateTime", ""},  // no 29 February
        {3, Date(2026, 3, 1, 24, 0, 0, ""), 1, 0, 3, 0, "Invalid DateTime", ""},  // hour 24
        {3, Date(0, 0, 0, 0, 0, 0, longZone.c_str()), 1, 0, 3, 0, "Invalid DateTime", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The call counts below are absolute and exactly one job is expected, so every row needs
        // an empty journal and an empty server. The client's connection is used on across the
        // reset.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_scheduler = m_server->GetISession()->IgetJobScheduler();
        // Weeks 2 and period 3 are stored for every row, so an expected 0 shows that the value was
        // not read rather than that the server had none.
        AddJob(CRZGlobal::COLLABORATION_TYPE, "Orders", c.type, 2, 3, c.date);
        CRZJobSchedules list(m_server.get(), nullptr);
        ASSERT_EQ(list.PopulateSchedules(QVOBJ_ALL_COLLABORATIONS), 1);
        ASSERT_EQ(list.GetCount(), 1);
        const CRZScheduleEvent& e = *list.GetAt(0)->m_pEvent;
        EXPECT_EQ(e.m_lRecurType, c.type);
        // AddJob only writes the recurrence, so the reads counted here come from the populate
        // alone.
        EXPECT_EQ(simharness::callCount("IgetRecurrencePeriod"), c.periodReads);
        EXPECT_EQ(simharness::callCount("IgetRecurrenceWeeks"), c.weeksReads);
        EXPECT_EQ(e.m_lRecurPeriod, c.period);
        EXPECT_EQ(e.m_lRecurWeeks, c.weeks);
        EXPECT_STREQ(list.GetAt(0)->getFormattedDate(), c.formatted);
        if (c.zone)
            EXPECT_STREQ(e.m_strTimeZone, c.zone);
        else
            EXPECT_LE(e.m_strTimeZone.GetLength(), 64);
    }
}

// The failures of every operation: a system exception and a server
// exception (an information too) are reported and fail the operation; a
// server error reaches the caller.
TEST_F(ScheduleTest, FailuresAreReportedAndFailTheOperation)
{
    struct Operation {
        // The name also selects the preparation further down, so a new row needs a matching branch
        // there if it depends on a scheduler or an existing job.
        const char* name;
        const char* serverOperation;
        std::function<int(CRZJobSchedules&, CRZScheduleEntry&)> run;
    };
    const Operation operationsToFail[] = {
        {"fetch", "IgetAllSchedules",
         [](CRZJobSchedules& l, CRZScheduleEntry&) { return l.PopulateSchedules(QVOBJ_SERVER); }},
        {"scheduler", "IgetJobScheduler",
         [](CRZJobSchedules& l, CRZScheduleEntry&) { return l.PopulateSchedules(QVOBJ_SERVER); }},
        {"add", "IaddScheduleEntry", [](CRZJobSchedules& l, CRZScheduleEntry& e) { return l.IAddEntry(&e); }},
        {"update", "IupdateScheduleEntry", [](CRZJobSchedules& l, CRZScheduleEntry& e) { return l.IUpdateEntry(&e); }},
        {"delete", "IremoveScheduleEntry", [](CRZJobSchedules& l, CRZScheduleEntry& e) { return l.IDeleteEntry(&e); }},
    };
    struct Fault {
        const char* kind;
        CORBA::Long severity;
        const char* caption; // nullptr: passes to the caller
    };
    const Fault faults[] = {
        {"TRANSIENT", 0, "CORBA Error"},
        {"IZtServerException", 0, ""},
        {"IZtServerException", 1, ""},
        {"IQvServerError", 0, nullptr},
    };
    for (const Operation& op : operationsToFail)
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(op.name) + " " + f.kind + " " + std::to_string(f.severity));
            control()->reset();
            control()->setAccount(kUser, kPassword);
            m_scheduler = m_server->GetISession()->IgetJobScheduler();
            CRZJobSchedules list(m_server.get(), nullptr);
            NewJob job;
            // Update and delete need a job on the server, and adding needs only a scheduler. The
            // two remaining operations populate the list themselves and start from nothing.
            if (std::string(op.name) == "update" || std::string(op.name) == "delete") {
                ASSERT_EQ(list.PopulateSchedules(QVOBJ_SERVER), 1);
                ASSERT_EQ(list.IAddEntry(&job.entry), 1);
            } else if (std::string(op.name) == "add") {
                ASSERT_EQ(list.PopulateSchedules(QVOBJ_SERVER), 1);
            }
            // The fault is set only after the preparation, which calls some of the same operations
            // and would otherwise fail before the step under test.
            control()->setFault(op.serverOperation, 0, simharness::faultOf(f.kind, f.severity));
            // A recorder for this round alone, so that the count of 1 below does not include boxes
            // from earlier rounds.
            CMessageBoxScript boxes;
            if (f.caption == nullptr) {
                // The exception leaves the operation without a return value and without a box, so
                // reporting it is left to the caller.
                EXPECT_THROW(op.run(list, job.entry), IdlStubs::IQvServerError);
                EXPECT_EQ(boxes.GetCount(), 0);
                continue;
            }
            EXPECT_EQ(op.run(list, job.entry), 0);
            ASSERT_EQ(boxes.GetCount(), 1);
            EXPECT_STREQ(boxes.GetBoxes()[0].caption, f.caption);
            // Only the server exception carries a text chosen by the test. For the system
            // exception the caption alone is checked.
            if (std::string(f.kind) == "IZtServerException") {
                EXPECT_STREQ(boxes.GetBoxes()[0].text, "IZtServerException from the test");
            }
        }
}

TEST_F(ScheduleTest, AFailureWhileStoringKeepsTheEntriesBeforeIt)
{
    AddJob(CRZGlobal::COLLABORATION_TYPE, "Orders");
    AddJob(CRZGlobal::COLLABORATION_TYPE, "Invoices");
    AddJob(CRZGlobal::COLLABORATION_TYPE, "Returns");
    // AddJob never reads the next occurrence, so the counting starts with the first job the list
    // stores.
    control()->setFault("IgetNextOccurrence", 2, simharness::faultOf("TRANSIENT")); // the second job's
    CRZJobSchedules list(m_server.get(), nullptr);
    EXPECT_EQ(list.PopulateSchedules(QVOBJ_ALL_COLLABORATIONS), 0);
    // A result of 0 does not mean an empty list: the first job stays, the half-read second one is
    // dropped and the third is not reached.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetAt(0)->m_strName, "Orders");
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(ScheduleTest, AnUpdateIsSentWhenTheTimerCouldNotBeWrittenButReportsTheFailure)
{
    CRZJobSchedules list(m_server.get(), nullptr);
    ASSERT_EQ(list.PopulateSchedules(QVOBJ_SERVER), 1);
    NewJob job;
    ASSERT_EQ(list.IAddEntry(&job.entry), 1);
    job.entry.m_strDescription = "changed";
    control()->setFault("IsetInitialDate", 0, simharness::faultOf("TRANSIENT"));
    // A 0 from an update does not mean that nothing changed. The new description has reached the
    // server although the dates could not be written.
    EXPECT_EQ(list.IUpdateEntry(&job.entry), 0);
    EXPECT_EQ(simharness::callCount("IupdateScheduleEntry"), 1);
    const IdlStubs::ScheduleEntryDef* sent = nullptr;
    CORBA::Any updated = lastArgument("IupdateScheduleEntry", 0);
    ASSERT_TRUE(updated >>= sent);
    EXPECT_EQ(idlorb::toUtf8(sent->entryText.in()), "changed");

    // Adding stops before the job is created.
    NewJob second;
    // The fault set above is still in force, so this fails at the same step as the update did.
    EXPECT_EQ(list.IAddEntry(&second.entry), 0);
    // The one call counted is the first job's, from before the fault.
    EXPECT_EQ(simharness::callCount("IaddScheduleEntry"), 1);
    EXPECT_EQ(second.entry.m_lId, 0);
}

TEST_F(ScheduleTest, WithoutASchedulerNothingReachesTheServer)
{
    // The list is deliberately not populated, so it has no scheduler. Each operation then returns
    // 0 without throwing.
    CRZJobSchedules list(m_server.get(), nullptr);
    NewJob job;
    const size_t before = operations().size();
    EXPECT_EQ(list.IAddEntry(&job.entry), 0);
    EXPECT_EQ(list.IUpdateEntry(&job.entry), 0);
    EXPECT_EQ(list.IDeleteEntry(&job.entry), 0);
    EXPECT_EQ(list.IgetSchedules(CRZGlobal::COLLABORATION_TYPE, "Orders"), 0);
    EXPECT_EQ(operations().size(), before);
}

// --- The local records. ---

TEST(ScheduleRecords, EventsCompareByRecurrenceAndWriteDatesWithMonthsFromZero)
{
    CRZScheduleEvent a, b;
    a.m_lRecurType = b.m_lRecurType = CRZGlobal::RECUR_TYPE_WEEKS;
    a.m_lRecurPeriod = b.m_lRecurPeriod = 2;
    a.m_initialDate = COleDateTime(2026, 12, 31, 22, 15, 30);
    b.m_initialDate = COleDateTime(2020, 1, 1, 0, 0, 0);
    a.m_lAction = CRZGlobal::ACTION_STOP;
    // Compare returns 1 for equal and 0 for different, unlike strcmp. Action and dates differ here
    // and do not count; the weeks changed in the next line do.
    EXPECT_EQ(a.Compare(b), 1);
    b.m_lRecurWeeks = 1;
    EXPECT_EQ(a.Compare(b), 0);

    IdlStubs::DateDef d = Date(1, 2, 3, 4, 5, 6, "kept");
    // Without a zone argument the zone already in the date is kept, while every other field is
    // overwritten, including the 123 milliseconds that become 0.
    a.getDate(d, nullptr);
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 11);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.hour, 22);
    EXPECT_EQ(d.minute, 15);
    EXPECT_EQ(d.second, 30);
    EXPECT_EQ(d.reserved, 0);
    EXPECT_STREQ(d.timeZone.in(), "kept");
    // An invalid date is written as zeros over the values left from the call before. Year and day
    // 0 tell it apart from a real January, whose month is 0 as well.
    a.m_nextOccurrence.SetStatus(COleDateTime::invalid);
    a.getNextDate(d, nullptr);
    EXPECT_EQ(d.year, 0);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 0);

    CRZScheduleEvent fresh;
    // A new event has type 0, which is not the -1 of RECUR_TYPE_NOT_SET, so a job without
    // recurrence has to be given that type explicitly.
    EXPECT_EQ(fresh.m_lRecurType, 0);
    EXPECT_EQ(static_cast<double>(fresh.m_initialDate), 0.0);
    EXPECT_TRUE(fresh.m_strTimeZone.IsEmpty());
}

TEST(ScheduleRecords, EntryCopyTakesTheContentsButNotTheIdentityOrTheDefinition)
{
    CRZScheduleEvent fromEvent, toEvent;
    fromEvent.m_lRecurType = 5;
    fromEvent.m_strTimeZone = kParis;
    CRZScheduleEntry from, to;
    from.m_lId = 9;
    from.m_lCode = 3;
    from.m_strKind = "Connector";
    from.m_strName = "SAPConnector";
    from.m_strVersion = "2.0";
    from.m_strDescription = "text";
    from.m_def.entryId = 9;
    from.m_pEvent = &fromEvent;
    to.m_pEvent = &toEvent;
    // Both entries have their events attached beforehand, because Copy writes through the target's
    // event pointer instead of taking over the source's.
    to.Copy(from);
    EXPECT_EQ(to.m_lId, 0);
    EXPECT_EQ(to.m_def.entryId, 0);
    EXPECT_EQ(to.m_lCode, 3);
    EXPECT_STREQ(to.m_strKind, "Connector");
    EXPECT_STREQ(to.m_strName, "SAPConnector");
    EXPECT_STREQ(to.m_strVersion, "2.0");
    EXPECT_STREQ(to.m_strDescription, "text");
    // Each entry keeps its own event, so changing one afterwards does not affect the other.
    EXPECT_EQ(to.m_pEvent, &toEvent);
    EXPECT_EQ(toEvent.m_lRecurType, 5);
    EXPECT_STREQ(toEvent.m_strTimeZone, kParis);

    // The unqualified name is the client's own record, not IdlStubs::DateDef. It stores the month
    // as given, so 0 stays 0, and the zone is 0 when none is passed.
    const DateDef date(2026, 0, 15, 8, 30, 5, 250);
    EXPECT_EQ(date.m_month, 0);
    EXPECT_EQ(date.m_second, 5);
    EXPECT_EQ(date.m_millisecond, 250);
    EXPECT_EQ(date.m_zone, 0);
    const DateDef unset;
    EXPECT_EQ(unset.m_year, 0);
}

} // namespace
