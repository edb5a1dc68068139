// What the sandbox's scenario tests share: the launcher (suite-sandbox)
// started for one program on a state folder of the test's own and on the
// test's private X server, the program's test fixture reached through its
// log and command stream, a person's X input, and the services the launcher
// names in its info file stopped, resumed or killed.
#pragma once

#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sandboxtest {

// The process's state letter from /proc (R, S, T for stopped, ...).
inline char ProcessState(pid_t pid)
{
    const std::string stat = testsupport::ReadText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// The program a scenario drives through the launcher.
struct ScenarioProgram {
    const char* name;    // the launcher's --program; the test's file names begin with it
    const char* prefix;  // its test fixture's environment prefix
    const char* title;   // its main window's title
    const char* runtime; // the prefix of the private runtime folder
    const char* screen;  // the private X server's screen
};

class SandboxScenario : public testing::Test {
protected:
    static constexpr int kCommandFd = 11;

    explicit SandboxScenario(const ScenarioProgram& program) : m_program(program), m_runtime(program.runtime) {}

    void SetUp() override
    {
        if (!testsupport::OnPath("Xvfb") || !testsupport::OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // A command to a program that has just ended fails instead of ending the test.
        std::signal(SIGPIPE, SIG_IGN);
        m_bin = std::getenv("SUITE_TEST_BIN");
        ASSERT_EQ(::access((m_bin + "/suite-sandbox").c_str(), X_OK), 0) << "the sandbox launcher is not built";
        ASSERT_FALSE(m_runtime.Path().empty());
        ASSERT_TRUE(m_display.Start(m_program.screen)) << "the private X server did not start";
        m_pPerson = std::make_unique<testsupport::Person>(m_display.Name());
        m_tmp = std::getenv("TMPDIR");
        m_state = m_tmp + "/" + m_program.name + "-launcher-state";
        m_log = m_tmp + "/" + m_program.name + "-launcher.log";
        std::error_code ec;
        std::filesystem::remove_all(m_state, ec);
        std::filesystem::remove(m_log, ec);
    }
    void TearDown() override
    {
        // A service left stopped by a failed step could not end.
        for (pid_t pid : m_stopped)
            ::kill(pid, SIGCONT);
        m_run.Stop(true, std::chrono::seconds(40));
        AfterRun();
        m_display.Stop();
    }
    // What a scenario ends once the launcher has, before the X server goes.
    virtual void AfterRun() {}

    // The launcher on the test's state folder and display, the program's
    // fixture log and command stream passed to it; arguments and
    // environment extra.
    bool StartLauncher(const std::vector<std::string>& extraArgs = {}, const std::vector<std::string>& extraEnv = {})
    {
        const std::string prefix = m_program.prefix;
        testsupport::ProgramOptions options;
        options.program = m_bin + "/suite-sandbox";
        options.args = {"--program", m_program.name, "--state", m_state, "--sample", SANDBOX_SAMPLE_DIR};
        options.args.insert(options.args.end(), extraArgs.begin(), extraArgs.end());
        for (const std::string& env :
             {"DISPLAY=" + m_display.Name(), std::string("QT_QPA_PLATFORM=xcb"), "XDG_RUNTIME_DIR=" + m_runtime.Path(),
              prefix + "_TEST_LOG=" + m_log, prefix + "_TEST_COMMAND_FD=" + std::to_string(kCommandFd)}) {
            options.args.push_back("--tool-env");
            options.args.push_back(env);
        }
        options.prefix = prefix;
        options.logPath = m_log;
        options.outPath = m_log + ".stdout";
        options.bFixtureEnv = false;
        options.commandFd = kCommandFd;
        if (!extraEnv.empty())
            options.env = testsupport::EnvironmentWith(extraEnv);
        return m_run.Start(std::move(options));
    }
    // The launcher's info file: "NAME<TAB>VALUE" lines.
    std::map<std::string, std::string> Info() const
    {
        std::map<std::string, std::string> info;
        std::istringstream lines(testsupport::ReadText(m_state + "/sandbox.info"));
        for (std::string line; std::getline(lines, line);)
            if (const size_t tab = line.find('\t'); tab != std::string::npos)
                info[line.substr(0, tab)] = line.substr(tab + 1);
        return info;
    }

    // SIGSTOP and SIGCONT, the process seen stopped and running again.
    void Pause(pid_t pid)
    {
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        m_stopped.push_back(pid);
        for (int nTry = 0; nTry < 50 && ProcessState(pid) != 'T'; ++nTry)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(ProcessState(pid), 'T') << pid << " did not stop";
    }
    void Resume(pid_t pid)
    {
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        std::erase(m_stopped, pid);
        for (int nTry = 0; nTry < 50 && ProcessState(pid) == 'T'; ++nTry)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(ProcessState(pid), 'T') << pid << " did not resume";
    }
    // Killed and reaped (by the launcher, its parent): gone from /proc.
    void Kill(pid_t pid)
    {
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        for (int nTry = 0; nTry < 100 && ::kill(pid, 0) == 0 && ProcessState(pid) != 'Z'; ++nTry)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(::kill(pid, 0) != 0 || ProcessState(pid) == 'Z') << pid << " did not end";
    }

    void FocusMain()
    {
        const unsigned long main = m_pPerson->FindWindow(m_program.title);
        ASSERT_NE(main, 0u) << "no main window on the display";
        ASSERT_TRUE(m_pPerson->Focus(main));
    }
    // The console journal's records of one call on Sample's object `name`
    // ("objectModified <sender> Sample Order 3").
    static size_t Journaled(const std::string& journal, const std::string& call, const std::string& name)
    {
        size_t n = 0;
        for (const std::string& line : testsupport::TextLines(testsupport::ReadText(journal)))
            if (line.rfind(call + " ", 0) == 0 && line.find(" Sample " + name + " ") != std::string::npos)
                ++n;
        return n;
    }
    // Waits, bounded, until the journal holds at least n such records.
    static bool WaitForJournaled(const std::string& journal, const std::string& call, const std::string& name, size_t n,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Journaled(journal, call, name) < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Journaled(journal, call, name) >= n;
    }
    // The screen as the person sees it, beside the test's files.
    void Shot(const std::string& name) { m_run.Ask("shot " + m_tmp + "/" + name + ".png"); }

    const ScenarioProgram m_program;
    std::string m_bin;
    std::string m_tmp;
    testsupport::PrivateFolder m_runtime;
    testsupport::PrivateDisplay m_display;
    std::unique_ptr<testsupport::Person> m_pPerson;
    std::string m_state;
    std::string m_log;
    testsupport::ProgramRun m_run;
    std::vector<pid_t> m_stopped;
};

} // namespace sandboxtest
