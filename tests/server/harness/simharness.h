// Starts, for one test program, a Naming Service (omniNames on a free
// loopback port with a temporary data folder) and the simulated server
// registered with it, and stops both again. The test program's own ORB is
// started with settings that point at that Naming Service.
#pragma once

#include <IdlStubs.hh>
#include <SimControl.hh>

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace simharness {

// omniORB options (name without "-ORB", value) for the simulated server's
// ORB, e.g. {"nativeCharCodeSet", "ISO-8859-1"}.
using OrbOptions = std::vector<std::pair<std::string, std::string>>;

class SimServers {
public:
    // Starts omniNames and the simulated server (registered as serverName);
    // throws std::runtime_error when either does not come up within its time.
    // The test program's callback servants accept calls from callbackClients
    // (the CallbackClients setting). The server's ORB starts with
    // serverOrbOptions (handed over as omniORB's ORB<name> environment
    // variables: the server gives its ORB no arguments of its own).
    void start(const std::string& serverName, const std::string& callbackClients = "127.0.0.1",
               const OrbOptions& serverOrbOptions = {});
    // Starts the simulated server again with the same Naming Service, after
    // a test let it die (one still running is killed first).
    void restartServer();
    // Stops the simulated server's process (SIGSTOP) without ending it: a
    // server that no longer answers, its connections still open. A paused
    // server is resumed (SIGCONT) by resumeServer, and by stop and
    // restartServer before they end it.
    void pauseServer();
    void resumeServer();
    // Stops both, the server first; safe to call twice.
    void stop() noexcept;
    ~SimServers() { stop(); }

    const std::string& nameService() const { return nameService_; }
    const std::string& serverName() const { return serverName_; }
    SimControl::Control_ptr control() const { return control_.in(); }
    // False when the last stop found the server failed (a non-zero exit, a
    // signal, a sanitizer report) or had to kill it.
    bool serverEndedCleanly() const { return serverEndedCleanly_; }
    // What the simulated server has written to its standard output and
    // error so far (the server's log, omniORB's trace among it).
    std::string serverLog() const;

private:
    void launchServer();

    OrbOptions serverOrbOptions_;
    std::string dataDir_;
    std::string nameService_;
    std::string serverName_;
    pid_t namesPid_ = -1;
    pid_t serverPid_ = -1;
    bool m_serverPaused = false;
    bool serverEndedCleanly_ = true;
    SimControl::Control_var control_;
};

// The servers of the running test program (started by SimEnvironment).
SimServers& servers();

// Another simulated server, registered under a name of its own with the
// Naming Service of the running test program's servers, for a test that
// reaches two servers; it ends when it goes.
class OtherSimServer {
public:
    // Throws std::runtime_error when it does not come up within its time.
    explicit OtherSimServer(std::string serverName);
    ~OtherSimServer();
    OtherSimServer(const OtherSimServer&) = delete;
    OtherSimServer& operator=(const OtherSimServer&) = delete;

    const std::string& serverName() const { return m_serverName; }
    SimControl::Control_ptr control() const { return m_control.in(); }

private:
    std::string m_serverName;
    std::string m_logFile;
    pid_t m_pid = -1;
    SimControl::Control_var m_control;
};

// The control interface of the running test program's simulated server.
inline SimControl::Control_ptr control()
{
    return servers().control();
}

// A gtest Environment that starts the test program's ORB and the servers
// before the first test and stops them after the last.
class SimEnvironment : public ::testing::Environment {
public:
    explicit SimEnvironment(std::string serverName = "SimServer", std::string callbackClients = "127.0.0.1",
                            OrbOptions serverOrbOptions = {})
        : serverName_(std::move(serverName)),
          callbackClients_(std::move(callbackClients)),
          serverOrbOptions_(std::move(serverOrbOptions))
    {}
    void SetUp() override;
    void TearDown() override;

private:
    std::string serverName_;
    std::string callbackClients_;
    OrbOptions serverOrbOptions_;
};

// The main of a test program on the simulated server named serverName: the
// tests run with the servers started before the first and stopped after
// the last.
inline int runTestsWithServer(int argc, char** argv, std::string serverName)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SimEnvironment(std::move(serverName)));
    return RUN_ALL_TESTS();
}

// A free TCP port on 127.0.0.1 (bound to port 0, then released).
int freeLoopbackPort();

// How often operation reached the simulated server since its last reset.
int callCount(const char* operation);
// How many of those calls the server has answered.
int answeredCount(const char* operation);

// The index-th argument of the last call of operation in the simulated
// server's journal; a test failure (and an empty value) when there is none.
CORBA::Any lastArgument(const char* operation, CORBA::ULong index);

// A fault for Control::setFault: the exception kind, its message "<kind>
// from the test", the error code and (for IZtServerException) the second
// number.
SimControl::Fault faultOf(const char* kind, CORBA::Long severity = 0, CORBA::Long errorCode = 4711);

// A new object of the simulated server's repository (Control::makeObject),
// as its interface T.
template <class T> typename T::_ptr_type makeObject(const char* repoId, const char* name)
{
    CORBA::Object_var obj = control()->makeObject(repoId, name);
    return T::_narrow(obj.in());
}

// A value for the simulated server's scripts.
template <class T> CORBA::Any anyOf(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

} // namespace simharness
