// Round trips of the protocol's structs and sequences through the
// simulated server in another process: each value goes to the server as an
// argument (read back from the server's journal) and comes back as a
// result, and must arrive unchanged both ways.

#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

using simharness::anyOf;
using simharness::control;
using simharness::lastArgument;
using simharness::servers;

namespace {

// Deep equality of two values, whatever their type.
::testing::AssertionResult sameValue(const CORBA::Any& expected, const CORBA::Any& actual)
{
    CORBA::Object_var obj = idlorb::orb()->resolve_initial_references("DynAnyFactory");
    DynamicAny::DynAnyFactory_var factory = DynamicAny::DynAnyFactory::_narrow(obj.in());
    CORBA::TypeCode_var te = expected.type();
    CORBA::TypeCode_var ta = actual.type();
    if (!te->equivalent(ta.in()))
        return ::testing::AssertionFailure() << "the types differ";
    DynamicAny::DynAny_var a = factory->create_dyn_any(expected);
    DynamicAny::DynAny_var b = factory->create_dyn_any(actual);
    bool same = a->equal(b.in());
    a->destroy();
    b->destroy();
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the values differ";
}

const std::u16string kWide = u"Gr\u00fc\u00dfe \u4e16\u754c \u0645\u0631\u062d\u0628\u0627 \U0001D11E";
constexpr CORBA::LongLong kMinLL = std::numeric_limits<CORBA::LongLong>::min();
constexpr CORBA::LongLong kMaxLL = std::numeric_limits<CORBA::LongLong>::max();

IdlStubs::DateDef date(CORBA::Long year, CORBA::Long month, const char* zone)
{
    IdlStubs::DateDef d;
    d.year = year;
    d.month = month;
    d.day = 31;
    d.hour = 23;
    d.minute = 59;
    d.second = 58;
    d.reserved = 0;
    d.timeZone = CORBA::string_dup(zone);
    return d;
}

IdlStubs::ScheduleEntryDef entry(CORBA::Long id, IdlStubs::ITimerEvent_ptr timer)
{
    IdlStubs::ScheduleEntryDef e;
    e.entryId = id;
    e.entryCode = -id;
    e.action = 4;
    e.entityType = 1;
    e.entityName = CORBA::string_dup("Collab \xc3\xa9"); // 8-bit text travels unchanged
    e.entityVersion = CORBA::string_dup("1.0.0");
    e.timerEvent = IdlStubs::ITimerEvent::_duplicate(timer);
    e.entryText = idlorb::dupWide(kWide);
    return e;
}

IdlStubs::MonitorValue monitorTree(int depth)
{
    IdlStubs::MonitorValue v;
    v.name = CORBA::string_dup(depth == 0 ? "leaf" : "node");
    v.value = CORBA::string_dup(depth == 0 ? "42" : "");
    if (depth > 0) {
        v.children.length(2);
        v.children[0] = monitorTree(depth - 1);
        v.children[1].name = CORBA::string_dup("empty");
        v.children[1].value = CORBA::string_dup("");
    }
    return v;
}

IdlStubs::MonitorName nameTree(int depth)
{
    IdlStubs::MonitorName n;
    n.name = CORBA::string_dup(depth == 0 ? "ServerUpTime" : "Server");
    if (depth > 0) {
        n.children.length(1);
        n.children[0] = nameTree(depth - 1);
    }
    return n;
}

IdlStubs::DomainMember member(const char* name)
{
    IdlStubs::DomainMember m;
    m.name = CORBA::string_dup(name);
    m.version = CORBA::string_dup("");
    m.componentType = IdlStubs::CONNECTOR_AGENT_TYPE;
    m.statusText = idlorb::dupWide(kWide);
    m.note = CORBA::string_dup("n");
    m.status = IdlStubs::STATUS_PAUSED;
    return m;
}

IdlStubs::IResourceArray resources()
{
    IdlStubs::IResourceArray r;
    r.length(2);
    r[0].name = CORBA::string_dup("ParallelProcessDegree");
    r[0].value = 8;
    r[0].allocations.length(2);
    const char* classes[] = {"Call Triggered Requests", "Event Triggered Requests"};
    for (CORBA::ULong i = 0; i < 2; ++i) {
        r[0].allocations[i].className = CORBA::string_dup(classes[i]);
        r[0].allocations[i].tag = CORBA::string_dup("");
        r[0].allocations[i].minimum = static_cast<CORBA::Long>(i);
        r[0].allocations[i].maximum = std::numeric_limits<CORBA::Long>::max();
    }
    r[1].name = CORBA::string_dup("NoAllocations");
    r[1].value = std::numeric_limits<CORBA::Long>::min();
    return r;
}

struct Case {
    const char* what;
    // Sends values to the server and scripts values to come back, comparing
    // each with what arrived on the other side.
    std::function<void()> run;
};

// Scripts `value` as the result of operation, lets call() fetch it and
// compares what came back.
template <class T, class Call> void expectResult(const char* operation, const T& value, Call call)
{
    control()->reset();
    CORBA::Any scripted;
    scripted <<= value;
    control()->setResult("", operation, scripted, SimControl::AnySeq());
    CORBA::Any returned;
    call(returned);
    EXPECT_TRUE(sameValue(scripted, returned)) << operation << " result";
}

// Sends value as argument index of operation through send() and compares
// what the server received; the operation answers result.
template <class T, class Send>
void expectArgument(const char* operation, CORBA::ULong index, const T& value, Send send,
                    const CORBA::Any& result = CORBA::Any())
{
    control()->reset();
    control()->setResult("", operation, result, SimControl::AnySeq());
    send();
    CORBA::Any sent;
    sent <<= value;
    EXPECT_TRUE(sameValue(sent, lastArgument(operation, index))) << operation << " argument " << index;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { control()->reset(); }
};

TEST_F(RoundTrip, EveryStructAndSequenceArrivesUnchanged)
{
    auto timer = simharness::makeObject<IdlStubs::ITimerEvent>("IDL:IdlStubs/ITimerEvent:1.0", "timer");
    IdlStubs::ITimerEvent_var timerHolder = timer;
    auto timeout = simharness::makeObject<IdlStubs::ITimeOutEvent>("IDL:IdlStubs/ITimeOutEvent:1.0", "timeout");
    IdlStubs::ITimeOutEvent_var timeoutHolder = timeout;
    IdlStubs::IPersistentScheduler_var sched =
        simharness::makeObject<IdlStubs::IPersistentScheduler>("IDL:IdlStubs/IPersistentScheduler:1.0", "sched");
    IdlStubs::IMonitorManager_var mon =
        simharness::makeObject<IdlStubs::IMonitorManager>("IDL:IdlStubs/IMonitorManager:1.0", "mon");
    IdlStubs::IDomainStateManager_var dsm =
        simharness::makeObject<IdlStubs::IDomainStateManager>("IDL:IdlStubs/IDomainStateManager:1.0", "dsm");
    IdlStubs::IConnector_var conn = simharness::makeObject<IdlStubs::IConnector>("IDL:IdlStubs/IConnector:1.0", "conn");
    IdlStubs::IReposResource_var res =
        simharness::makeObject<IdlStubs::IReposResource>("IDL:IdlStubs/IReposResource:1.0", "res");
    IdlStubs::IConnController_var ctl =
        simharness::makeObject<IdlStubs::IConnController>("IDL:IdlStubs/IConnController:1.0", "ctl");
    IdlStubs::IConnAgent_var agent =
        simharness::makeObject<IdlStubs::IConnAgent>("IDL:IdlStubs/IConnAgent:1.0", "agent");
    IdlStubs::IBenchAdmin_var bench =
        simharness::makeObject<IdlStubs::IBenchAdmin>("IDL:IdlStubs/IBenchAdmin:1.0", "bench");
    IdlStubs::IConnStatistics_var stats =
        simharness::makeObject<IdlStubs::IConnStatistics>("IDL:IdlStubs/IConnStatistics:1.0", "st");
    IdlTestStubs::Iconnection_var tconn =
        simharness::makeObject<IdlTestStubs::Iconnection>("IDL:IdlTestStubs/Iconnection:1.0", "c");
    IdlTestStubs::IconnectionCache_var cache =
        simharness::makeObject<IdlTestStubs::IconnectionCache>("IDL:IdlTestStubs/IconnectionCache:1.0", "cache");
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());

    const Case cases[] = {
        {"DateDef",
         [&] {
             IdlStubs::DateDef d = date(2026, 0, "PST");
             expectArgument("IsetInitialDate", 0, d, [&] { timer->IsetInitialDate(d); });
             expectResult("IgetNextOccurrence", date(1999, 11, ""), [&](CORBA::Any& out) {
                 IdlStubs::DateDef_var r = timer->IgetNextOccurrence();
                 out <<= r.in();
             });
         }},
        {"ScheduleEntryDef with and without a timer event",
         [&] {
             expectArgument(
                 "IaddScheduleEntry", 0, entry(7, timer),
                 [&] { EXPECT_EQ(sched->IaddScheduleEntry(entry(7, timer)), 70); }, anyOf(CORBA::Long(70)));
             expectArgument("IupdateScheduleEntry", 0, entry(8, IdlStubs::ITimerEvent::_nil()),
                            [&] { sched->IupdateScheduleEntry(entry(8, IdlStubs::ITimerEvent::_nil())); });
             expectResult("IgetScheduleEntryDef", entry(9, timer), [&](CORBA::Any& out) {
                 IdlStubs::ScheduleEntryDef_var r = sched->IgetScheduleEntryDef();
                 out <<= r.in();
             });
         }},
        {"ScheduleEntryDefArray, empty and full",
         [&] {
             IdlStubs::ScheduleEntryDefArray none;
             IdlStubs::ScheduleEntryDefArray two;
             two.length(2);
             two[0] = entry(1, timer);
             two[1] = entry(2, IdlStubs::ITimerEvent::_nil());
             for (const IdlStubs::ScheduleEntryDefArray* v : {&none, &two})
                 expectResult("IgetAllSchedules", *v, [&](CORBA::Any& out) {
                     IdlStubs::ScheduleEntryDefArray_var r = sched->IgetAllSchedules();
                     out <<= r.in();
                 });
         }},
        {"MonitorNameList in, nested MonitorValueSeq out",
         [&] {
             IdlStubs::MonitorNameList names;
             names.length(2);
             names[0].name = CORBA::string_dup(IdlStubs::ServerUpTime);
             names[1].name = CORBA::string_dup(IdlStubs::Stats2_totalCalls);
             expectArgument(
                 "IpollMonitors", 2, names,
                 [&] { IdlStubs::MonitorValueSeq_var r = mon->IpollMonitors("Server", "0", names); },
                 anyOf(IdlStubs::MonitorValueSeq()));
             IdlStubs::MonitorValueSeq values;
             values.length(2);
             values[0] = monitorTree(3);
             values[1] = monitorTree(0);
             expectResult("IpollMonitors", values, [&](CORBA::Any& out) {
                 IdlStubs::MonitorValueSeq_var r = mon->IpollMonitors("Server", "0", names);
                 out <<= r.in();
             });
         }},
        {"nested MonitorName",
         [&] {
             expectResult("IgetAllMonitorNames", nameTree(4), [&](CORBA::Any& out) {
                 IdlStubs::MonitorName_var r = mon->IgetAllMonitorNames();
                 out <<= r.in();
             });
         }},
        {"PersistentStatisticsSeq and StateChangeLog",
         [&] {
             IdlStubs::PersistentStatisticsSeq stats2;
             stats2.length(1);
             stats2[0].key = CORBA::string_dup("k");
             stats2[0].samples.length(2);
             stats2[0].samples[0].text = CORBA::string_dup("a");
             stats2[0].samples[0].date = date(2000, 1, "GMT");
             stats2[0].samples[1].text = CORBA::string_dup("");
             stats2[0].samples[1].date = date(2001, 2, "");
             IdlStubs::MonitorNameList names;
             IdlStubs::DateDef from = date(2020, 5, "CET");
             IdlStubs::DateDef to = date(2021, 6, "CET");
             expectResult("IpollPersistentStatistics", stats2, [&](CORBA::Any& out) {
                 IdlStubs::PersistentStatisticsSeq_var r = mon->IpollPersistentStatistics(1, "c", "", names, from, to);
                 out <<= r.in();
             });
             expectArgument("IdeleteStatisticsForDuration", 1, to, [&] {
                 control()->setResult("", "IdeleteStatisticsForDuration", anyOf(CORBA::Any::from_boolean(true)),
                                      SimControl::AnySeq());
                 EXPECT_TRUE(mon->IdeleteStatisticsForDuration(from, to));
             });
             IdlStubs::StateChangeLog log;
             log.length(1);
             log[0].text = CORBA::string_dup("Running");
             log[0].date = date(2026, 11, "UTC");
             expectResult("IgetStateChangeLog", log, [&](CORBA::Any& out) {
                 IdlStubs::StateChangeLog_var r = mon->IgetStateChangeLog(1, "c", "", from, to);
                 out <<= r.in();
             });
         }},
        {"DomainMember, DomainMemberSeq, DomainStateListener",
         [&] {
             expectResult("IgetMember", member("m"), [&](CORBA::Any& out) {
                 IdlStubs::DomainMember_var r = dsm->IgetMember("m", "", 3);
                 out <<= r.in();
             });
             IdlStubs::DomainMemberSeq none;
             IdlStubs::DomainMemberSeq three;
             three.length(3);
             three[0] = member("a");
             three[1] = member("");
             three[2] = member("c");
             for (const IdlStubs::DomainMemberSeq* v : {&none, &three})
                 expectResult("IgetMembers", *v, [&](CORBA::Any& out) {
                     IdlStubs::DomainMemberSeq_var r = dsm->IgetMembers(IdlStubs::CONNECTOR_AGENT_TYPE);
                     out <<= r.in();
                 });
             IdlStubs::DomainStateListener l;
             l.id.memberName = CORBA::string_dup("");
             l.id.memberVersion = CORBA::string_dup("");
             l.id.componentType = IdlStubs::ALL_COMPONENT_TYPES;
             l.id.status = IdlStubs::ALL_STATUS;
             l.label = CORBA::string_dup("Wed Dec 16 20:00:00 2026");
             expectArgument("IremoveListener", 0, l, [&] { dsm->IremoveListener(l); });
         }},
        {"IResourceArray with nested allocations, both ways",
         [&] {
             expectArgument("IupdateResources", 0, resources(), [&] { conn->IupdateResources(resources()); });
             expectResult("IgetAllResources", resources(), [&](CORBA::Any& out) {
                 IdlStubs::IResourceArray_var r = conn->IgetAllResources();
                 out <<= r.in();
             });
             IdlStubs::IResourcePoolAllocationArray allocations = resources()[0].allocations;
             expectResult("IgetResourcePoolAllocation", allocations, [&](CORBA::Any& out) {
                 IdlStubs::IResourcePoolAllocationArray_var r = res->IgetResourcePoolAllocation();
                 out <<= r.in();
             });
         }},
        {"ConnectorPropsDefArray",
         [&] {
             IdlStubs::ConnectorPropsDefArray props;
             props.length(2);
             props[0].propertyName = CORBA::string_dup("Password");
             props[0].propertyValue = idlorb::dupWide(kWide);
             props[0].propertyType = 8;
             props[1].propertyName = CORBA::string_dup("Empty");
             props[1].propertyValue = idlorb::dupWide(u"");
             props[1].propertyType = 5;
             expectResult("IgetAllProperties", props, [&](CORBA::Any& out) {
                 IdlStubs::ConnectorPropsDefArray_var r = conn->IgetAllProperties(true);
                 out <<= r.in();
             });
         }},
        {"controller and agent records",
         [&] {
             IdlStubs::ControllerSubscriptionArray subs;
             subs.length(1);
             subs[0].firstText = CORBA::string_dup("Customer");
             subs[0].secondText = CORBA::string_dup("Create");
             subs[0].longValue = -1;
             expectResult("IgetAllSubscriptions", subs, [&](CORBA::Any& out) {
                 IdlStubs::ControllerSubscriptionArray_var r = ctl->IgetAllSubscriptions();
                 out <<= r.in();
             });
             IdlStubs::BenchPropertyArray bp;
             bp.length(1);
             bp[0].propertyName = CORBA::string_dup("Samples");
             bp[0].propertyValue = CORBA::string_dup("100");
             expectResult("IgetBenchProperties", bp, [&](CORBA::Any& out) {
                 IdlStubs::BenchPropertyArray_var r = ctl->IgetBenchProperties();
                 out <<= r.in();
             });
             IdlStubs::AgentSubscriptionArray as;
             as.length(1);
             as[0].firstText = CORBA::string_dup("x");
             as[0].secondText = CORBA::string_dup("");
             expectResult("IgetAllSubscriptions", as, [&](CORBA::Any& out) {
                 IdlStubs::AgentSubscriptionArray_var r = agent->IgetAllSubscriptions();
                 out <<= r.in();
             });
             IdlStubs::AgentPerfMonitorArray pm;
             pm.length(2);
             pm[0].serializedMonitor = CORBA::string_dup("<m/>");
             pm[1].serializedMonitor = CORBA::string_dup("");
             expectResult("IgetSerializedAgentPerfMonitors", pm, [&](CORBA::Any& out) {
                 IdlStubs::AgentPerfMonitorArray_var r = agent->IgetSerializedAgentPerfMonitors();
                 out <<= r.in();
             });
         }},
        {"octet sequences, empty and full",
         [&] {
             IdlStubs::IByteArray none;
             IdlStubs::IByteArray bytes;
             bytes.length(256);
             for (CORBA::ULong i = 0; i < 256; ++i)
                 bytes[i] = static_cast<CORBA::Octet>(i);
             for (const IdlStubs::IByteArray* v : {&none, &bytes}) {
                 expectArgument("IupdateResources", 0, *v, [&] { agent->IupdateResources(*v); });
                 expectResult("IgetSerializedAgentMonitors", *v, [&](CORBA::Any& out) {
                     IdlStubs::IByteArray_var r = agent->IgetSerializedAgentMonitors();
                     out <<= r.in();
                 });
             }
             IdlStubs::byteArray busObj;
             busObj.length(3);
             busObj[0] = 0;
             busObj[1] = 0xFF;
             busObj[2] = 0x80;
             expectArgument("IdeliverBusObj", 0, busObj, [&] {
                 control()->setResult("", "IdeliverBusObj", anyOf(CORBA::Long(1)), SimControl::AnySeq());
                 EXPECT_EQ(ctl->IdeliverBusObj(busObj, "n"), 1);
             });
         }},
        {"long long sequences and extremes",
         [&] {
             IdlStubs::LongLongArray none;
             IdlStubs::LongLongArray extremes;
             extremes.length(4);
             extremes[0] = kMinLL;
             extremes[1] = -1;
             extremes[2] = 0;
             extremes[3] = kMaxLL;
             for (const IdlStubs::LongLongArray* v : {&none, &extremes})
                 expectArgument("Iunsync", 0, *v, [&] { bench->Iunsync(*v); });
             for (CORBA::LongLong v : {kMinLL, kMaxLL, CORBA::LongLong(1) << 40}) {
                 expectResult("_get_startTime", v, [&](CORBA::Any& out) { out <<= stats->startTime(); });
                 expectResult("IfreeMemory", v, [&](CORBA::Any& out) { out <<= engine->IfreeMemory(); });
                 expectArgument("IsetTimeOutDuration", 0, v, [&] { timeout->IsetTimeOutDuration(v); });
                 expectArgument("IsetIdleTimeOut", 0, v, [&] { cache->IsetIdleTimeOut(v); });
             }
         }},
        {"string and wide string sequences",
         [&] {
             IdlStubs::stringSeq names;
             names.length(3);
             names[0] = CORBA::string_dup("A");
             names[1] = CORBA::string_dup("");
             names[2] = CORBA::string_dup("C c");
             expectResult("IgetCollabNames", names, [&](CORBA::Any& out) {
                 IdlStubs::stringSeq_var r = ctl->IgetCollabNames();
                 out <<= r.in();
             });
             IdlStubs::WStringArray specs;
             specs.length(2);
             specs[0] = idlorb::dupWide(kWide);
             specs[1] = idlorb::dupWide(u"");
             expectResult("IgetAllSerializedSpecs", specs, [&](CORBA::Any& out) {
                 IdlStubs::WStringArray_var r = ctl->IgetAllSerializedSpecs();
                 out <<= r.in();
             });
             IdlTestStubs::TestStringSeq none;
             IdlTestStubs::TestStringSeq rows;
             rows.length(2);
             rows[0] = CORBA::string_dup("row 1");
             rows[1] = CORBA::string_dup("");
             for (const IdlTestStubs::TestStringSeq* v : {&none, &rows})
                 expectResult("IgetNext", *v, [&](CORBA::Any& out) {
                     IdlTestStubs::TestStringSeq_var r = tconn->IgetNext();
                     out <<= r.in();
                 });
         }},
        {"a double and out parameters",
         [&] {
             expectArgument("IsetScavengeRate", 0, CORBA::Double(0.5), [&] { cache->IsetScavengeRate(0.5); });
             expectResult("IgetScavengeRate", CORBA::Double(2.25),
                          [&](CORBA::Any& out) { out <<= cache->IgetScavengeRate(); });
             control()->reset();
             SimControl::AnySeq outs;
             outs.length(2);
             outs[0] <<= CORBA::Long(-5);
             outs[1] <<= std::numeric_limits<CORBA::Long>::max();
             control()->setResult("", "IgetStatus", CORBA::Any(), outs);
             CORBA::Long a = 0;
             CORBA::Long b = 0;
             agent->IgetStatus(a, b);
             EXPECT_EQ(a, -5);
             EXPECT_EQ(b, std::numeric_limits<CORBA::Long>::max());
         }},
        {"inout octet sequence and wide string, echoed and replaced",
         [&] {
             control()->reset();
             control()->setResult("", "IconsumeSync", CORBA::Any(), SimControl::AnySeq());
             IdlStubs::byteArray bo;
             bo.length(2);
             bo[0] = 1;
             bo[1] = 2;
             CORBA::WString_var text = idlorb::dupWide(kWide);
             ctl->IconsumeSync("n", bo, text.inout());
             ASSERT_EQ(bo.length(), 2u);
             EXPECT_EQ(bo[1], 2);
             EXPECT_EQ(idlorb::toU16(text.in()), kWide);

             control()->reset();
             SimControl::AnySeq outs;
             outs.length(2);
             IdlStubs::byteArray longer;
             longer.length(1000);
             for (CORBA::ULong i = 0; i < 1000; ++i)
                 longer[i] = static_cast<CORBA::Octet>(i * 7);
             outs[0] <<= longer;
             outs[1] <<= idlorb::InWide(u"").in();
             control()->setResult("", "IconsumeSync", CORBA::Any(), outs);
             ctl->IconsumeSync("n", bo, text.inout());
             ASSERT_EQ(bo.length(), 1000u);
             EXPECT_EQ(bo[999], static_cast<CORBA::Octet>(999 * 7));
             EXPECT_EQ(idlorb::toU16(text.in()), u"");
         }},
        {"a sequence of object references",
         [&] {
             IdlStubs::IPellagorObjectSeq objs;
             objs.length(2);
             CORBA::Object_var o = control()->makeObject("IDL:IdlStubs/IPellagorObject:1.0", "p1");
             objs[0] = IdlStubs::IPellagorObject::_narrow(o.in());
             expectResult("IfindRunningObjects", objs, [&](CORBA::Any& out) {
                 IdlStubs::IPellagorObjectSeq_var r = engine->IfindRunningObjects();
                 ASSERT_EQ(r->length(), 2u);
                 EXPECT_FALSE(CORBA::is_nil(r[0].in()));
                 EXPECT_TRUE(CORBA::is_nil(r[1].in()));
                 out <<= r.in();
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

TEST_F(RoundTrip, NonAsciiWideTextKeepsEveryCodePoint)
{
    IdlStubs::IConnector_var conn = simharness::makeObject<IdlStubs::IConnector>("IDL:IdlStubs/IConnector:1.0", "conn");
    const std::u16string texts[] = {u"", u"plain", kWide, u"\u00a0\u2028\uFFFD", u"\U0010FFFF\U00010000"};
    for (const std::u16string& t : texts) {
        control()->reset();
        control()->setResult("", "IgetProperty", anyOf(idlorb::InWide(t).in()), SimControl::AnySeq());
        CORBA::WString_var back = conn->IgetProperty("p");
        EXPECT_EQ(idlorb::toU16(back.in()), t);
    }
}

} // namespace
