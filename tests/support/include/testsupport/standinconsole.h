// The stand-in console of the tests: the console that keeps the projects, as
// a java process serving it over RMI on 127.0.0.1 (tests/java) on a
// temporary copy of a test program's projects, and the fixtures that start
// it with this process's VM connected to it through the console bridge
// (consoletest.h has the fixture of a test suite).
#pragma once

#include <srvlink2/ztcommsexception.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <sys/types.h>

namespace testsupport {

namespace fs = std::filesystem;

// The stand-in console as a child process: commands on its input, answers
// (one line each) on its output; every wait is bounded.
class ConsoleProcess {
public:
    // Starts the console on the projects under root, on port (0: a free
    // one); false when it did not report ready in time.
    bool Start(const fs::path& root, int port);
    // The console's one-line answer to a command; "" when none came in time.
    std::string Command(const std::string& line);
    // Asks the console to quit, then kills it if it has not ended in time.
    void Stop();
    // Stops the console's process where it stands (SIGSTOP), as a console
    // that no longer answers, and lets it go on (SIGCONT). Pause returns
    // once every thread of the process has stopped (false when they did
    // not in time). Commands wait for a stopped console's answer until their
    // time-out.
    bool Pause();
    bool Resume();
    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }

private:
    std::string ReadLine(int timeoutMs);

    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
    int m_port = 0;
    std::string m_buffer;
};

// Runs a call that must fail; the bridge's message (empty when it did not fail).
template <class Call> std::string FailureOf(Call call)
{
    try {
        call();
    } catch (srvlink2::ZtCommsException* e) {
        std::unique_ptr<srvlink2::ZtCommsException> owned(e);
        return std::string(static_cast<const char*>(e->getMessage()));
    }
    return std::string();
}

// This process's id as text.
std::string Pid();

// Starts the process's one VM through the bridge, as the tool "Bridgetest",
// with the stand-in jars of the console's proxy and of the launcher's probe
// on its class path.
void InitTestVm();

// Starts the VM and connects it to the console; the bridge's message when
// that failed, "" when it worked.
std::string ConnectTestVm();

// Copies projects into a fresh folder under TMPDIR (root), starts the
// stand-in console on it and points the bridge's settings at it. The caller
// owns the console.
testing::AssertionResult StartTestConsole(const fs::path& projects, fs::path& root, ConsoleProcess*& console);

// Stops and deletes the console and removes its folder; nothing when none
// was started.
void StopTestConsole(fs::path& root, ConsoleProcess*& console);

// A text or a number in the suite's ORB settings of this test's registry
// store (which the programs it starts share).
testing::AssertionResult SetOrbText(const char* pszName, const std::string& strValue);
testing::AssertionResult SetOrbNumber(const char* pszName, unsigned long nValue);

// The time the console bridge waits for a console call, in those settings:
// a test that stops the console learns of it within that time.
testing::AssertionResult SetConsoleCallTimeout(unsigned nMilliseconds);

// The stand-in console for a whole test program, with this process's VM
// connected to it: started before the first test and stopped after the
// last, after the data managers' threads, which talk to it.
class ConsoleEnvironment : public testing::Environment {
public:
    explicit ConsoleEnvironment(fs::path projects) : m_projects(std::move(projects)) {}
    void SetUp() override;
    void TearDown() override;

    static bool IsRunning() { return s_console != nullptr; }

private:
    fs::path m_projects;
    static inline fs::path s_root;
    static inline ConsoleProcess* s_console = nullptr;
};

} // namespace testsupport
