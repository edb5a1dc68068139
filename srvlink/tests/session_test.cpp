// The server session against the simulated server: connecting and the
// version check, the domain-state listener, the guarded call's variants
// against every kind of failure, closing, and a server that dies while a
// tool holds a session to it.
#include "callbacktestutil.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <afx/cptrlist.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace srvlink2;
using cbtest::control;

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";

// Operations of the server's journal, in order, of the given names.
std::vector<std::string> journalOf(std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        for (const char* n : names)
            if (std::string(j[i].operation.in()) == n)
                out.emplace_back(n);
    return out;
}

CORBA::ULong journalLength()
{
    SimControl::CallSeq_var j = control()->journal();
    return j->length();
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        control()->setServerFacts("5.0", "JMS", "1 day", "de_DE");
    }

    std::unique_ptr<CRZServer> connected()
    {
        auto server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        EXPECT_EQ(server->connect(kUser, kPassword), 1);
        return server;
    }

    CMessageBoxScript boxes;
};

TEST_F(SessionTest, ConnectsReadsTheServerAndRegistersOneListenerThatTheServerCallsBack)
{
    IdlStubs::DomainMember member;
    member.name = CORBA::string_dup("OrderCollab");
    member.version = CORBA::string_dup("1.0.0");
    member.componentType = 1;
    member.statusText = idlorb::dupWideUtf8("running");
    member.note = CORBA::string_dup("");
    member.status = 4;
    control()->setCallback("IaddListener", 0, "InotifyCallback", cbtest::anySeq({simharness::anyOf(member)}));

    auto server = connected();
    EXPECT_EQ(server->is_connected(), 1);
    EXPECT_EQ(static_cast<int>(server->GetObjectState()), 3);
    EXPECT_STREQ(server->Iversion(), "5.0");
    EXPECT_STREQ(server->ImessageSystem(), "JMS");
    EXPECT_STREQ(server->IstartupTime(), "1 day");
    EXPECT_STREQ(server->IgetLocale(), "de_DE");
    EXPECT_FALSE(CORBA::is_nil(server->GetMapService()));
    ASSERT_TRUE(server->WaitListenerRegistered(10000));
    EXPECT_EQ(control()->listenerCount(), 1);
    auto calls = cbtest::waitCallbacks("InotifyCallback", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].outcome.in(), "");
    EXPECT_EQ(boxes.GetCount(), 0);

    // Connected already: no call reaches the server.
    const CORBA::ULong before = journalLength();
    EXPECT_EQ(server->connect(kUser, kPassword), 1);
    EXPECT_EQ(journalLength(), before);

    EXPECT_EQ(server->disconnect(), 1);
    EXPECT_EQ(server->is_connected(), 0);
    EXPECT_FALSE(server->HasPassword());
    EXPECT_EQ(control()->listenerCount(), 0);
    EXPECT_EQ(journalOf({"IremoveListener", "Iclose"}), (std::vector<std::string>{"IremoveListener", "Iclose"}));
    // Not connected: nothing more happens.
    EXPECT_EQ(server->disconnect(), 1);
    EXPECT_EQ(journalOf({"Iclose"}).size(), 1u);
}

TEST_F(SessionTest, AServerOlderThanTheToolsIsRefusedAndClosed)
{
    struct Case {
        const char* version;
        bool accepted;
    };
    const Case cases[] = {{"5.0", true},  {"4.2.0.1", true}, {"10.0", true}, {"4", true},
                          {"3.9", false}, {"", false},       {"beta", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        control()->setServerFacts(c.version, "JMS", "", "en_US");
        CMessageBoxScript script;
        CRZServer server(simharness::servers().serverName().c_str());
        EXPECT_EQ(server.connect(kUser, kPassword), c.accepted ? 1 : 0);
        EXPECT_EQ(server.is_connected(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(script.GetCount(), 0);
            server.disconnect();
            continue;
        }
        ASSERT_EQ(script.GetCount(), 1);
        const std::string text = script.GetBoxes()[0].text.GetString();
        EXPECT_NE(text.find("4.2.1.0"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("the ") + c.version + " server"), std::string::npos) << text;
        EXPECT_EQ(journalOf({"Iclose"}).size(), 1u);
        EXPECT_TRUE(CORBA::is_nil(server.GetISession()));
        EXPECT_TRUE(CORBA::is_nil(server.GetIEngine()));
        EXPECT_EQ(control()->listenerCount(), 0);
    }
}

TEST_F(SessionTest, ARefusedLoginOrAnUnknownServerFailsToConnect)
{
    {
        CRZServer server(simharness::servers().serverName().c_str());
        EXPECT_EQ(server.connect(kUser, "wrong"), 0);
        ASSERT_EQ(boxes.GetCount(), 1); // the session failure is reported
        EXPECT_STREQ(boxes.GetBoxes()[0].caption, "HBX Error");
        EXPECT_EQ(boxes.GetBoxes()[0].text.Find("wrong"), -1); // never the password
        // The reason is kept for the tool's own message, without the password.
        const std::string reason = CDataManager::GetLastErrorMsg().GetString();
        EXPECT_NE(reason.find("The server refused the log-on of user \"operator\": login refused for user operator."),
                  std::string::npos)
            << reason;
        EXPECT_EQ(reason.find("wrong"), std::string::npos) << reason;
    }
    CRZServer unknown("NoSuchServer");
    EXPECT_EQ(unknown.connect(kUser, kPassword), 0);
    EXPECT_EQ(boxes.GetCount(), 1); // binding fails quietly
    const std::string reason = CDataManager::GetLastErrorMsg().GetString();
    EXPECT_NE(reason.find("No server named \"NoSuchServer\" is registered with the Naming Service."), std::string::npos)
        << reason;
    {
        // A server's answer that quotes the password keeps it out of the
        // reason, and so does a user name that holds it (typed there by mistake).
        CRZServer server(simharness::servers().serverName().c_str());
        EXPECT_EQ(server.connect("Tr0ub4dor", "Tr0ub4dor"), 0);
        const std::string quoted = CDataManager::GetLastErrorMsg().GetString();
        EXPECT_NE(quoted.find("login refused for user ***"), std::string::npos) << quoted;
        EXPECT_EQ(quoted.find("Tr0ub4dor"), std::string::npos) << quoted;
    }
}

TEST_F(SessionTest, AbortThenConnectBindsAgainAndOpensANewSession)
{
    auto server = connected();
    EXPECT_EQ(server->abort(), 1);
    EXPECT_EQ(server->is_connected(), 0);
    EXPECT_EQ(server->connect(kUser, kPassword), 1);
    EXPECT_EQ(journalOf({"IgetRepositorySession"}).size(), 2u);
}

// The guarded call: every variant against every kind of failure, as what
// the caller sees (result, box caption) and what passes to the caller.
TEST_F(SessionTest, GuardedCallVariantsAgainstEachKindOfFailure)
{
    auto server = connected();
    struct Case {
        CallVariant variant;
        const char* fault;
        long severity;
        bool result;
        const char* caption; // "" when no box
        bool passes;
    };
    const Case cases[] = {
        {CallVariant::Pattern, "", 0, true, "", false},
        {CallVariant::Pattern, "TRANSIENT", 0, false, "CORBA Error", false},
        {CallVariant::Pattern, "IQvServerError", 0, false, "HBX Error", false},
        {CallVariant::Pattern, "IZtServerException", 2, false, "HBX Error", false},
        {CallVariant::Pattern, "IZtServerException", 1, true, "HBX Info", false},
        {CallVariant::Pattern, "IZtServerException", 3, true, "HBX Error", false},
        {CallVariant::ReportOnly, "IQvServerError", 0, false, "HBX Error", false},
        {CallVariant::Display, "TRANSIENT", 0, false, "CORBA Error", false},
        {CallVariant::Display, "IQvServerError", 0, false, "HBX Error", false},
        {CallVariant::Display, "IZtServerException", 2, false, "", true},
        {CallVariant::Quiet, "TRANSIENT", 0, false, "", false},
        {CallVariant::Quiet, "IQvServerError", 0, false, "", false},
        {CallVariant::Quiet, "IZtServerException", 1, true, "HBX Info", false},
        {CallVariant::Silent, "TRANSIENT", 0, false, "", false},
        {CallVariant::Silent, "IZtServerException", 2, false, "", false},
        {CallVariant::IntoText, "IQvServerError", 0, false, "", false},
        {CallVariant::Pattern, "OBJECT_NOT_EXIST", 0, false, "CORBA Error", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n++) + ": " + c.fault);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        if (*c.fault)
            control()->setFault("IgetModelVersion", 0, simharness::faultOf(c.fault, c.severity));
        CMessageBoxScript script;
        ServerFailure failure;
        bool result = false;
        bool passed = false;
        try {
            result = server->GuardedCall(
                "IgetModelVersion", c.variant, [&] { CORBA::String_var v = server->GetISession()->IgetModelVersion(); },
                &failure);
        } catch (const IdlStubs::IZtServerException&) {
            passed = true;
        }
        EXPECT_EQ(passed, c.passes);
        if (!c.passes) {
            EXPECT_EQ(result, c.result);
        }
        ASSERT_EQ(script.GetCount(), *c.caption ? 1 : 0);
        if (*c.caption) {
            EXPECT_STREQ(script.GetBoxes()[0].caption, c.caption);
            EXPECT_NE(script.GetBoxes()[0].text.Find(c.fault), -1);
            EXPECT_NE(script.GetBoxes()[0].text.Find(simharness::servers().serverName().c_str()), -1);
        }
        if (*c.fault && !c.passes) {
            EXPECT_NE(failure.kind, ServerFailure::None);
            EXPECT_EQ(failure.information, c.severity & 1 ? true : false);
        }
        // The server answered, so it is not marked dead.
        EXPECT_EQ(server->m_bDead, 0);
    }
}

TEST_F(SessionTest, ChangePasswordAndMemoryFigures)
{
    auto server = connected();
    control()->setFault("IchangePassword", 0, simharness::faultOf("IZtServerException", 1));
    EXPECT_EQ(server->ChangePassword(kUser, kPassword, "n3w"), 1); // an information is success
    EXPECT_EQ(boxes.GetCount(), 1);
    control()->setFault("IchangePassword", 0, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(server->ChangePassword(kUser, "n3w", "n4w"), 0);

    CORBA::Any total;
    total <<= static_cast<CORBA::LongLong>(5LL * 1024 * 1024 + 1023);
    control()->setResult("", "ItotalMemory", total, SimControl::AnySeq());
    EXPECT_STREQ(server->ItotalMemory(), "5120K");
    control()->setFault("IfreeMemory", 0, simharness::faultOf("TRANSIENT"));
    EXPECT_STREQ(server->IfreeMemory(), "0K");

    // Without the console connection objects count as dead: no figure at all.
    auto previous = CDataManager::SetConnectionProbe([] { return false; });
    EXPECT_STREQ(server->ItotalMemory(), "");
    EXPECT_EQ(server->disconnect(), 1); // a dead session does nothing
    CDataManager::SetConnectionProbe(previous);
    EXPECT_EQ(server->is_connected(), 1);
}

TEST_F(SessionTest, MemoryFiguresPrintTheWholeByteCount)
{
    auto server = connected();
    const struct {
        CORBA::LongLong gibibytes;
        const char* text;
    } cases[] = {{2, "2097152K"}, {3, "3145728K"}, {4, "4194304K"}, {5, "5242880K"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        control()->setResult("", "ItotalMemory", simharness::anyOf(c.gibibytes << 30), SimControl::AnySeq());
        control()->setResult("", "IfreeMemory", simharness::anyOf((c.gibibytes << 30) + 1023), SimControl::AnySeq());
        EXPECT_STREQ(server->ItotalMemory(), c.text);
        EXPECT_STREQ(server->IfreeMemory(), c.text);
    }
}

// The connect and call time-outs set for as long as it lives.
class ShorterTimeouts {
public:
    explicit ShorterTimeouts(unsigned long timeoutMs) : m_previous(idlorb::timeouts())
    {
        idlorb::setTimeouts({timeoutMs, timeoutMs});
    }
    ~ShorterTimeouts() { idlorb::setTimeouts(m_previous); }

private:
    idlorb::Timeouts m_previous;
};

// The simulated server stopped (SIGSTOP), not ended, until Resume; at the
// latest after limit a watchdog lets it go on, so that a call waiting for
// it cannot hold the test.
class StoppedServer {
public:
    explicit StoppedServer(std::chrono::seconds limit)
    {
        simharness::servers().pauseServer();
        m_watchdog = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_woken.wait_for(lock, limit, [this] { return m_resume; });
            simharness::servers().resumeServer();
        });
    }
    ~StoppedServer() { Resume(); }
    void Resume()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_resume = true;
        }
        m_woken.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_resume = false;
    std::thread m_watchdog;
};

TEST_F(SessionTest, AServerThatStopsAnsweringFailsTheCallInTimeAndTheToolGoesOn)
{
    auto server = connected();
    ASSERT_TRUE(server->WaitListenerRegistered(10000));
    const ShorterTimeouts shorter(1500);
    auto elapsed = [start = std::chrono::steady_clock::now()]() mutable {
        const auto now = std::chrono::steady_clock::now();
        const auto taken = now - start;
        start = now;
        return taken;
    };
    const auto guardedModelVersion = [&](ServerFailure& failure) {
        return server->GuardedCall(
            "IgetModelVersion", CallVariant::Pattern,
            [&] { CORBA::String_var v = server->GetISession()->IgetModelVersion(); }, &failure);
    };

    // A server that stops answering: the probe and every call fail in time.
    StoppedServer stopped(std::chrono::seconds(40));
    elapsed();
    EXPECT_EQ(server->Ping(), 0);
    EXPECT_LT(elapsed(), std::chrono::seconds(10));
    ServerFailure failure;
    EXPECT_FALSE(guardedModelVersion(failure));
    EXPECT_LT(elapsed(), std::chrono::seconds(10));
    // The report's own probe found the server gone: marked, and no box.
    EXPECT_EQ(server->m_bDead, 1);
    EXPECT_EQ(boxes.GetCount(), 0);
    ASSERT_NE(failure.AsSystem(), nullptr);
    EXPECT_TRUE(idlorb::isCallTimeout(*failure.AsSystem()));
    EXPECT_STREQ(failure.text, "The server did not answer in time.");

    // Once it answers again, so does the session.
    stopped.Resume();
    EXPECT_EQ(server->Ping(), 1);
    CString model;
    EXPECT_TRUE(server->GetDiagramModelVersion(model));
    EXPECT_EQ(boxes.GetCount(), 0);

    // A server that answers, only too late: the box says so.
    control()->setDelay("IgetModelVersion", 5000);
    {
        CMessageBoxScript script;
        ServerFailure late;
        elapsed();
        EXPECT_FALSE(guardedModelVersion(late));
        EXPECT_LT(elapsed(), std::chrono::seconds(4));
        ASSERT_EQ(script.GetCount(), 1);
        EXPECT_STREQ(script.GetBoxes()[0].caption, "CORBA Error");
        EXPECT_NE(script.GetBoxes()[0].text.Find("The server did not answer in time."), -1)
            << script.GetBoxes()[0].text.GetString();
        EXPECT_EQ(server->m_bDead, 0);
    }
    control()->setDelay("IgetModelVersion", 0);
}

TEST_F(SessionTest, SessionServicesAndLookups)
{
    auto server = connected();
    CString model;
    EXPECT_TRUE(server->GetDiagramModelVersion(model));
    EXPECT_EQ(server->CheckAccessControlForSubmission(), 1);
    control()->setFault("IgetCollaboration", 0, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(server->IunloadCollaboration("NotLoaded", 0), 1); // unknown: not loaded, no box
    EXPECT_EQ(boxes.GetCount(), 0);

    SimControl::AnySeq none;
    CORBA::Any pairs;
    IdlStubs::CollabAndPortArray list;
    list.length(3);
    list[0].collaborationName = CORBA::string_dup("Orders  ");
    list[0].portName = CORBA::string_dup("From ");
    list[1].collaborationName = CORBA::string_dup("Excluded");
    list[1].portName = CORBA::string_dup("To");
    list[2].collaborationName = CORBA::string_dup("Invoices");
    list[2].portName = CORBA::string_dup("To");
    pairs <<= list;
    control()->setResult("", "IgetCollabsAndPortsForSpec", pairs, none);
    CPtrList out;
    ASSERT_EQ(server->FindCollabsUsingBO("Order", &out, "Excluded"), 1);
    ASSERT_EQ(out.GetCount(), 2);
    std::vector<std::string> seen;
    while (!out.IsEmpty()) {
        std::unique_ptr<CollObjNamePortName> p(static_cast<CollObjNamePortName*>(out.RemoveHead()));
        seen.push_back(std::string(p->m_strCollab) + "|" + std::string(p->m_strPort));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Orders|From", "Invoices|To"}));

    // A transport failure with a server older than 4.1.0 says the server is too old.
    control()->setServerFacts("4.0.5", "JMS", "", "en_US");
    auto old = connected();
    control()->setFault("IgetBusObjSpecSession", 0, simharness::faultOf("TRANSIENT"));
    CStringArray names;
    names.Add("Order");
    CMessageBoxScript script;
    EXPECT_EQ(old->GetBOSpecs(&names), nullptr);
    ASSERT_EQ(script.GetCount(), 1);
    EXPECT_NE(script.GetBoxes()[0].text.Find("4.1.0"), -1);
    EXPECT_EQ(server->GetBOSpecs(&names), nullptr); // 5.0: the failure itself
    ASSERT_EQ(script.GetCount(), 2);
    EXPECT_STREQ(script.GetBoxes()[1].caption, "CORBA Error");
}

// Runs last: the server is killed and started again.
class DeadServerTest : public SessionTest {
protected:
    void TearDown() override { simharness::servers().restartServer(); }
};

class CNoticeWnd : public CWnd {
public:
    int disconnections = 0;

protected:
    afx_msg LRESULT OnDisconnected(WPARAM, LPARAM)
    {
        ++disconnections;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoticeWnd, CWnd)
    ON_MESSAGE(WM_RZ_SERVER_DISCONNECTED, OnDisconnected)
END_MESSAGE_MAP()

TEST_F(DeadServerTest, AGuardedCallToADeadServerShowsNoBoxMarksTheSessionAndAnnouncesOnce)
{
    CNoticeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "tool", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CDataManager* manager = CDataManager::InitInstance();
    manager->UniteObject(nullptr, &wnd);

    auto server = connected();
    ASSERT_TRUE(server->WaitListenerRegistered(10000));
    control()->dieOn("IgetModelVersion", 0);
    CString model;
    EXPECT_FALSE(server->GetDiagramModelVersion(model));
    EXPECT_EQ(server->m_bDead, 1);
    CString more;
    EXPECT_FALSE(server->GetDiagramModelVersion(more));
    EXPECT_EQ(boxes.GetCount(), 0);
    cbtest::pumpUntil([&] { return wnd.disconnections > 0; });
    cbtest::pumpUntil([] { return false; }, 200);
    EXPECT_EQ(wnd.disconnections, 1);
    manager->DisbandObject(nullptr, &wnd);

    // The tool goes on: closing the session shows nothing and lets go.
    server->disconnect();
    EXPECT_EQ(server->is_connected(), 0);
    EXPECT_TRUE(CORBA::is_nil(server->GetISession()));

    // The dead server's registration is still there: connecting fails like
    // a failed bind, without a box.
    CRZServer again(simharness::servers().serverName().c_str());
    EXPECT_EQ(again.connect(kUser, kPassword), 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(DeadServerTest, AServerThatDropsTheConnectionWhileShuttingDownIsNoFailure)
{
    auto server = connected();
    control()->dieOn("IshutdownImmediate", 0);
    server->shutdown(1);
    EXPECT_EQ(server->is_connected(), 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

} // namespace
