// Binding, exceptions, oneway calls and call backs against the simulated
// server in its own process, found through a running Naming Service.

#include "simharness.h"

#include <idlorb/fault.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using simharness::anyOf;
using simharness::control;
using simharness::servers;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("SimServer"));

SimControl::AnySeq noOuts()
{
    return {};
}

void scriptVoid(const char* op)
{
    control()->setResult("", op, CORBA::Any(), noOuts());
}

SimControl::Fault fault(const char* kind, const std::u16string& message, CORBA::Long code, CORBA::Long severity = 0,
                        CORBA::Long detail = 0)
{
    SimControl::Fault f;
    f.kind = CORBA::string_dup(kind);
    f.message = idlorb::dupWide(message);
    f.errorCode = code;
    f.severity = severity;
    f.detailCode = detail;
    return f;
}

SimControl::CallSeq* journal()
{
    return control()->journal();
}

// The journal once pred holds for it, polled for at most ten seconds.
template <class Pred> SimControl::CallSeq_var waitForJournal(Pred pred)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        SimControl::CallSeq_var j = journal();
        if (pred(j.in()) || std::chrono::steady_clock::now() > deadline)
            return j;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class Protocol : public ::testing::Test {
protected:
    void SetUp() override { control()->reset(); }
};

TEST_F(Protocol, BindingAnUnknownServerFailsNamingTheServer)
{
    try {
        IdlStubs::IEngine_var engine = idlorb::bindEngine("NoSuchServer");
        FAIL() << "bind answered a reference";
    } catch (const idlorb::BindFailure& e) {
        EXPECT_EQ(e.serverName(), "NoSuchServer");
        EXPECT_NE(std::string(e.what()).find("\"NoSuchServer\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(idlorb::bindEngine(""), idlorb::BindFailure);
}

TEST_F(Protocol, BindingAnObjectThatIsNoEngineFails)
{
    CORBA::Object_var other = control()->makeObject("IDL:IdlStubs/IPellagorObject:1.0", "notAnEngine");
    idlorb::registerEngine("Impostor", other.in());
    EXPECT_THROW(idlorb::bindEngine("Impostor"), idlorb::BindFailure);
    idlorb::unregisterEngine("Impostor");
}

TEST_F(Protocol, BindingAServerThatIsGoneFails)
{
    // Nothing listens on port 1 of the loopback address.
    CORBA::Object_var gone = idlorb::orb()->string_to_object("corbaloc::127.0.0.1:1/Engine");
    idlorb::registerEngine("GoneServer", gone.in());
    try {
        IdlStubs::IEngine_var engine = idlorb::bindEngine("GoneServer");
        ADD_FAILURE() << "bind answered a reference";
    } catch (const idlorb::BindFailure& e) {
        EXPECT_NE(std::string(e.what()).find("\"GoneServer\""), std::string::npos) << e.what();
    }
    idlorb::unregisterEngine("GoneServer");
}

TEST_F(Protocol, BindingAKnownServerCallsTheEngine)
{
    control()->setResult("", "IgetServerVersion", anyOf("4.2.1.0"), noOuts());
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    ASSERT_FALSE(CORBA::is_nil(engine.in()));
    CORBA::String_var version = engine->IgetServerVersion();
    EXPECT_STREQ(version.in(), "4.2.1.0");

    SimControl::CallSeq_var j = journal();
    ASSERT_EQ(j->length(), 1u);
    EXPECT_STREQ(j[0].operation.in(), "IgetServerVersion");
    EXPECT_STREQ(j[0].repositoryId.in(), "IDL:IdlStubs/IEngine:1.0");
    EXPECT_EQ(std::string(j[0].objectName.in()), servers().serverName());
    const char* answered = nullptr;
    ASSERT_TRUE(j[0].result >>= answered) << "the journal keeps the result the server answered";
    EXPECT_STREQ(answered, "4.2.1.0");
}

TEST_F(Protocol, ANullTextGoesOutAsAnEmptyString)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    scriptVoid("Iunload");
    const char* missing = nullptr;
    engine->Iunload(idlorb::inStr(missing));
    SimControl::CallSeq_var j = journal();
    ASSERT_EQ(j->length(), 1u);
    const char* sent = nullptr;
    ASSERT_TRUE(j[0].args[0] >>= sent);
    EXPECT_STREQ(sent, "");
}

TEST_F(Protocol, TheServerFinderListsRegisteredServers)
{
    std::string error;
    std::vector<std::string> names = idlorb::listServers(&error);
    EXPECT_TRUE(error.empty()) << error;
    // The control object is registered under the same id with another kind:
    // only the engine is listed.
    EXPECT_EQ(std::count(names.begin(), names.end(), servers().serverName()), 1);
}

TEST_F(Protocol, AnOperationNoTestScriptedAnswersNoImplement)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    idlorb::ServerFault f = idlorb::callServer([&] { engine->testAlive(); });
    EXPECT_EQ(f.kind, idlorb::FaultKind::System);
    EXPECT_EQ(f.name, "NO_IMPLEMENT");
}

struct FaultCase {
    const char* kind;
    idlorb::FaultKind expected;
    CORBA::Long severity;
    CORBA::Long detail;
};

TEST_F(Protocol, EachServerExceptionArrivesWithItsMembers)
{
    const FaultCase cases[] = {
        {"IQvServerError", idlorb::FaultKind::QvServerError, 0, 0},
        {"IZtServerException", idlorb::FaultKind::ZtServerException, 9, -77},
        {"INoRuntimeUpdateException", idlorb::FaultKind::NoRuntimeUpdate, 0, 0},
        {"TRANSIENT", idlorb::FaultKind::System, 0, 0},
    };
    const std::u16string message = u"Fehler \u00e4\u00f6\u00fc \u65e5\u672c \U0001F600";
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    CORBA::Long code = 2205;
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.kind);
        control()->reset();
        scriptVoid("Iload");
        // The second call fails; the first and third succeed.
        control()->setFault("Iload", 2, fault(c.kind, message, code, c.severity, c.detail));
        EXPECT_FALSE(idlorb::callServer([&] { engine->Iload("a"); }));
        idlorb::ServerFault f = idlorb::callServer([&] { engine->Iload("b"); });
        EXPECT_FALSE(idlorb::callServer([&] { engine->Iload("c"); }));
        ASSERT_EQ(f.kind, c.expected) << f.describe();
        if (c.expected == idlorb::FaultKind::System) {
            EXPECT_EQ(f.name, "TRANSIENT");
            EXPECT_EQ(f.minor, static_cast<CORBA::ULong>(code));
        } else {
            EXPECT_EQ(f.message, message);
            EXPECT_EQ(f.errorCode, code);
            EXPECT_EQ(f.severity, c.severity);
            EXPECT_EQ(f.detailCode, c.detail);
            EXPECT_EQ(f.repositoryId, std::string("IDL:IdlStubs/") + c.kind + ":1.0");
        }
        ++code;
    }
}

TEST_F(Protocol, AServerExceptionIsCaughtAsItsOwnClass)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    control()->setFault("IgetLocale", 0, fault("IZtServerException", u"notice", 1, 8, 3));
    try {
        CORBA::String_var s = engine->IgetLocale();
        FAIL() << "no exception";
    } catch (const IdlStubs::IZtServerException& e) {
        EXPECT_EQ(idlorb::toU16(e.message.in()), u"notice");
        EXPECT_EQ(e.errorCode, 1);
        EXPECT_EQ(e.severity, 8);
        EXPECT_EQ(e.detailCode, 3);
    }
}

TEST_F(Protocol, TheTestModuleRaisesItsOwnExceptions)
{
    const char* kinds[] = {"IConnCacheException", "ISQLException", "IGenericDriverException"};
    IdlTestStubs::Iconnection_var conn =
        simharness::makeObject<IdlTestStubs::Iconnection>("IDL:IdlTestStubs/Iconnection:1.0", "c1");
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        control()->reset();
        control()->setFault("IexecuteSQL", 1, fault(kind, u"select failed", 0));
        idlorb::ServerFault f = idlorb::callServer([&] { conn->IexecuteSQL("select 1"); });
        EXPECT_EQ(f.kind, idlorb::FaultKind::OtherUser);
        EXPECT_EQ(f.repositoryId, std::string("IDL:IdlTestStubs/") + kind + ":1.0");
    }
    control()->reset();
    control()->setFault("IexecuteSQL", 1, fault("ISQLException", u"bad statement", 0));
    try {
        conn->IexecuteSQL("select");
        FAIL() << "no exception";
    } catch (const IdlTestStubs::ISQLException& e) {
        EXPECT_STREQ(e.message.in(), "bad statement");
    }
}

TEST_F(Protocol, AUserExceptionFromAnAttributeArrivesAsUnknown)
{
    // Attributes cannot declare exceptions in the IDL omniidl accepts.
    IdlStubs::IConnStatus_var status =
        simharness::makeObject<IdlStubs::IConnStatus>("IDL:IdlStubs/IConnStatus:1.0", "s");
    control()->setFault("_get_Status", 0, fault("IQvServerError", u"x", 1));
    idlorb::ServerFault f = idlorb::callServer([&] { (void)status->Status(); });
    EXPECT_EQ(f.kind, idlorb::FaultKind::System);
    EXPECT_EQ(f.name, "UNKNOWN");
}

TEST_F(Protocol, AOnewayOperationReturnsBeforeTheServantFinishes)
{
    IdlStubs::IConnController_var ctl =
        simharness::makeObject<IdlStubs::IConnController>("IDL:IdlStubs/IConnController:1.0", "ctl");
    constexpr int kDelayMs = 1500;
    scriptVoid("IlogMsg");
    control()->setDelay("IlogMsg", kDelayMs);
    auto start = std::chrono::steady_clock::now();
    ctl->IlogMsg(idlorb::InWide(u"log line \u00e9"));
    auto returned = std::chrono::steady_clock::now();
    EXPECT_LT(returned - start, std::chrono::milliseconds(kDelayMs / 2));

    SimControl::CallSeq_var j = waitForJournal([](const SimControl::CallSeq& s) {
        for (CORBA::ULong i = 0; i < s.length(); ++i)
            if (std::string(s[i].operation.in()) == "IlogMsg" && s[i].finished)
                return true;
        return false;
    });
    ASSERT_GE(j->length(), 1u);
    const SimControl::Call& call = j[0];
    ASSERT_STREQ(call.operation.in(), "IlogMsg");
    ASSERT_TRUE(call.finished);
    long long returnedUs = std::chrono::duration_cast<std::chrono::microseconds>(returned.time_since_epoch()).count();
    EXPECT_LT(returnedUs, call.finishedUs);
    EXPECT_GE(call.finishedUs - call.startedUs, kDelayMs * 1000LL);
    const CORBA::WChar* text = nullptr;
    ASSERT_TRUE(call.args[0] >>= text);
    EXPECT_EQ(idlorb::toU16(text), u"log line \u00e9");
}

TEST_F(Protocol, ATwoWayOperationWaitsForTheServant)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    scriptVoid("IobjectIsUpdated");
    control()->setDelay("IobjectIsUpdated", 300);
    auto start = std::chrono::steady_clock::now();
    engine->IobjectIsUpdated("x");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// A domain-state callback servant of the tools' kind.
class DomainCallback : public POA_IdlStubs::IDomainStateCallback {
public:
    void InotifyCallback(const IdlStubs::DomainMember& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(m.name.in());
        m_texts.push_back(idlorb::toU16(m.statusText.in()));
        m_status.push_back(m.status);
        m_cv.notify_all();
    }
    void InotifyDeleteCallback(const IdlStubs::DomainMember&) override {}

    bool waitForNotices(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_names.size() >= n; });
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names.size();
    }
    std::vector<std::string> m_names;
    std::vector<std::u16string> m_texts;
    std::vector<CORBA::Long> m_status;

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

TEST_F(Protocol, TheServerCallsBackAClientServantAndNotAfterDeactivation)
{
    IdlStubs::IDomainStateManager_var dsm =
        simharness::makeObject<IdlStubs::IDomainStateManager>("IDL:IdlStubs/IDomainStateManager:1.0", "dsm");
    DomainCallback servant;
    idlorb::ServantActivation activation(&servant);
    IdlStubs::IDomainStateCallback_var cb = IdlStubs::IDomainStateCallback::_narrow(activation.reference());
    ASSERT_FALSE(CORBA::is_nil(cb.in()));

    IdlStubs::DomainMember member;
    member.name = CORBA::string_dup("Conn1");
    member.version = CORBA::string_dup("1.0.0");
    member.componentType = IdlStubs::CONNECTOR_CONTROLLER_TYPE;
    member.statusText = idlorb::dupWide(u"Aktiv \u2713");
    member.note = CORBA::string_dup("");
    member.status = IdlStubs::STATUS_ACTIVE;
    SimControl::AnySeq cbArgs;
    cbArgs.length(1);
    cbArgs[0] <<= member;
    scriptVoid("IaddListener");
    control()->setCallback("IaddListener", 0, "InotifyCallback", cbArgs);

    IdlStubs::DomainStateListener listener;
    listener.id.memberName = CORBA::string_dup("");
    listener.id.memberVersion = CORBA::string_dup("");
    listener.id.componentType = IdlStubs::ALL_COMPONENT_TYPES;
    listener.id.status = IdlStubs::ALL_STATUS;
    listener.id.callback = IdlStubs::IDomainStateCallback::_duplicate(cb.in());
    listener.label = CORBA::string_dup("Wed Dec 16 20:00:00 2026");
    dsm->IaddListener(listener);
    ASSERT_TRUE(servant.waitForNotices(1));
    EXPECT_EQ(servant.m_names[0], "Conn1");
    EXPECT_EQ(servant.m_texts[0], u"Aktiv \u2713");
    EXPECT_EQ(servant.m_status[0], IdlStubs::STATUS_ACTIVE);

    auto callbackDone = [](const SimControl::CallSeq& s) {
        for (CORBA::ULong i = 0; i < s.length(); ++i)
            if (std::string(s[i].objectName.in()) == "<callback>" && s[i].finished)
                return true;
        return false;
    };
    // The server notes the call back once the servant has answered.
    SimControl::CallSeq_var first = waitForJournal(callbackDone);
    ASSERT_TRUE(callbackDone(first.in()));

    // Deactivated, the servant is gone for the server: the call back fails.
    activation.deactivate();
    control()->reset();
    scriptVoid("IaddListener");
    control()->setCallback("IaddListener", 0, "InotifyCallback", cbArgs);
    dsm->IaddListener(listener);
    SimControl::CallSeq_var j = waitForJournal(callbackDone);
    bool sawFailure = false;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        if (std::string(j[i].objectName.in()) == "<callback>") {
            EXPECT_STREQ(j[i].outcome.in(), "OBJECT_NOT_EXIST");
            sawFailure = true;
        }
    EXPECT_TRUE(sawFailure);
    EXPECT_EQ(servant.count(), 1u);
}

TEST_F(Protocol, ANilReferenceTravelsAsNil)
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    scriptVoid("IunloadCollaboration");
    control()->setResult("", "IgetCollaboration", anyOf(IdlStubs::ICollaboration::_nil()), noOuts());
    IdlStubs::ICollaboration_var col = engine->IgetCollaboration("none");
    EXPECT_TRUE(CORBA::is_nil(col.in()));
    engine->IunloadCollaboration(col.in(), true);
    SimControl::CallSeq_var j = journal();
    ASSERT_EQ(j->length(), 2u);
    IdlStubs::ICollaboration_ptr sent = IdlStubs::ICollaboration::_nil();
    EXPECT_TRUE((j[1].args[0] >>= sent));
    EXPECT_TRUE(CORBA::is_nil(sent));
}

TEST_F(Protocol, NarrowingFollowsTheInterfaceTree)
{
    IdlStubs::ITimerEvent_var timer =
        simharness::makeObject<IdlStubs::ITimerEvent>("IDL:IdlStubs/ITimerEvent:1.0", "t");
    ASSERT_FALSE(CORBA::is_nil(timer.in()));
    IdlStubs::IScheduleEvent_var base = IdlStubs::IScheduleEvent::_narrow(timer.in());
    EXPECT_FALSE(CORBA::is_nil(base.in()));
    CORBA::Object_var plain = control()->makeObject("IDL:IdlStubs/IScheduleEvent:1.0", "e");
    IdlStubs::ITimerEvent_var notTimer = IdlStubs::ITimerEvent::_narrow(plain.in());
    EXPECT_TRUE(CORBA::is_nil(notTimer.in()));
    IdlStubs::IBenchAdmin_var other = IdlStubs::IBenchAdmin::_narrow(timer.in());
    EXPECT_TRUE(CORBA::is_nil(other.in()));
    // The parent's operations reach the derived object.
    control()->setResult("", "IgetAction", anyOf(CORBA::Long(3)), noOuts());
    EXPECT_EQ(timer->IgetAction(), 3);
}

} // namespace
