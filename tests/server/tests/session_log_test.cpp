// Nothing of a password reaches a log: with omniORB's tracing turned up as
// far as it goes (trace level 40, invocations and their returns) in the
// client and in the simulated server, a session opened with the right
// password and one refused for a wrong password leave no piece of either
// password in the client's ORB log or in the server's log. omniORB writes
// the bytes of every message from trace level 25 on (the first 128 bytes,
// the whole message from 40 on); our ORB layer keeps the level below that.

#include "simharness.h"

#include <idlorb/fault.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <omniORB4/omniORB.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

using simharness::servers;

namespace {

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "Pq7-zWx!4kLm";
constexpr char kWrongPassword[] = "Jh2#rTy9-vBn";
constexpr char kProbePassword[] = "Zx8-ProbeKey";

// The client's ORB log. omniORB may still log while the process ends,
// after static objects are gone: the store is never destroyed.
struct LogStore {
    std::mutex mutex;
    std::string text;
};
LogStore& logStore()
{
    static LogStore* store = new LogStore;
    return *store;
}

void captureLog(const char* text)
{
    std::lock_guard<std::mutex> lock(logStore().mutex);
    logStore().text += text;
}

std::string clientLog()
{
    std::lock_guard<std::mutex> lock(logStore().mutex);
    return logStore().text;
}

// Runs before the harness starts the ORB and the servers: the environment
// asks omniORB (in this process and in the server, which inherits it) for
// its fullest tracing, and the client's log is captured.
class TracingEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("ORBtraceLevel", "40", 1);
        ::setenv("ORBtraceInvocations", "1", 1);
        ::setenv("ORBtraceInvocationReturns", "1", 1);
        omniORB::setLogFunction(captureLog);
    }
};

::testing::Environment* const g_tracing = ::testing::AddGlobalTestEnvironment(new TracingEnvironment);
::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("SessionLogServer"));

// The first piece of five or more characters of secret found in log (a
// message dump splits text over lines of 16 bytes); empty when none is.
std::string pieceIn(const std::string& log, const std::string& secret)
{
    for (size_t len = secret.size(); len >= 5; --len)
        for (size_t at = 0; at + len <= secret.size(); ++at)
            if (log.find(secret.substr(at, len)) != std::string::npos)
                return secret.substr(at, len);
    return {};
}

class SessionLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        servers().control()->reset();
        servers().control()->setAccount(kUser, kPassword);
        m_engine = idlorb::bindEngine(servers().serverName());
    }
    IdlStubs::IEngine_var m_engine;
};

TEST_F(SessionLog, TheOrbLayerKeepsTracingBelowMessageDumps)
{
    EXPECT_EQ(omniORB::traceLevel, idlorb::kMaxOrbTraceLevel);
    EXPECT_TRUE(omniORB::traceInvocations);
}

TEST_F(SessionLog, NoPieceOfAPasswordReachesTheClientOrServerLog)
{
    IdlStubs::IReposSession_var session = m_engine->IgetRepositorySession(kUser, kPassword);
    ASSERT_FALSE(CORBA::is_nil(session.in()));
    try {
        IdlStubs::IReposSession_var refused = m_engine->IgetRepositorySession(kUser, kWrongPassword);
        FAIL() << "a wrong password opened a session";
    } catch (const IdlStubs::IQvServerError& e) {
        EXPECT_EQ(idlorb::toUtf8(e.message.in()).find(kWrongPassword), std::string::npos);
    }
    session->Iclose();

    std::string client = clientLog();
    // The tracing is on: the calls are in the log, the passwords are not.
    EXPECT_NE(client.find("IgetRepositorySession"), std::string::npos) << client.substr(0, 2000);
    EXPECT_EQ(pieceIn(client, kPassword), "") << "the right password in the client's log";
    EXPECT_EQ(pieceIn(client, kWrongPassword), "") << "the wrong password in the client's log";

    std::string server = servers().serverLog();
    EXPECT_NE(server.find("IgetRepositorySession"), std::string::npos) << server.substr(0, 2000);
    EXPECT_EQ(pieceIn(server, kPassword), "") << "the right password in the server's log";
    EXPECT_EQ(pieceIn(server, kWrongPassword), "") << "the wrong password in the server's log";
}

// The simulated server's journal (what tests read back) keeps no password
// of the operations that carry one either.
TEST_F(SessionLog, TheServersJournalKeepsNoPassword)
{
    IdlStubs::IReposSession_var session = m_engine->IgetRepositorySession(kUser, kPassword);
    idlorb::callServer([&] { session->Iopen(kUser, kPassword); });
    idlorb::callServer([&] { session->IcreateUser("bob", kWrongPassword); });
    idlorb::callServer([&] { session->IchangePassword("bob", kWrongPassword, kPassword); });
    idlorb::callServer(
        [&] { IdlStubs::IRelationshipServices_var r = m_engine->IgetRelationshipServices(kUser, kPassword); });
    std::string all;
    SimControl::CallSeq_var j = servers().control()->journal();
    for (CORBA::ULong k = 0; k < j->length(); ++k)
        for (CORBA::ULong a = 0; a < j[k].args.length(); ++a) {
            const char* text = nullptr;
            if (j[k].args[a] >>= text)
                all += idlorb::toStr(text) + "\n";
        }
    EXPECT_NE(all.find("bob"), std::string::npos) << all;
    EXPECT_EQ(pieceIn(all, kPassword), "");
    EXPECT_EQ(pieceIn(all, kWrongPassword), "");
    session->Iclose();
}

// Why the level is held: from 25 on omniORB writes the message bytes (the
// first 128 of each message, all of them from 40 on), and a password sent
// in a request is among them.
TEST_F(SessionLog, AtTheDumpingLevelAPasswordWouldBeLogged)
{
    const CORBA::ULong held = omniORB::traceLevel;
    omniORB::traceLevel = 40;
    try {
        IdlStubs::IReposSession_var refused = m_engine->IgetRepositorySession(kUser, kProbePassword);
    } catch (const IdlStubs::IQvServerError&) {}
    omniORB::traceLevel = held;
    EXPECT_NE(pieceIn(clientLog(), kProbePassword), "");
}

} // namespace
