// What the scenario tests share: a private X server, the person at its
// keyboard and mouse (xdotool), one run of the real program with its test
// fixture's log and command pipe, the servers it works against, and the
// scenario fixture with the steps a person takes in the program.
#pragma once

#include "simharness.h"
#include <IdlStubs.hh>
#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <win/registry.h>
#include <testsupport/standinconsole.h>
#include <omniORB4/Naming.hh>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace mwscenario {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

inline constexpr const char* kServer = "SRV";
inline constexpr const char* kUser = "U";
inline constexpr const char* kPassword = "Sn0wPa55";
inline constexpr int kPasswordFd = 10;
inline constexpr int kCommandFd = 11;
inline constexpr auto kStartLimit = seconds(60);
inline constexpr auto kStepLimit = seconds(30);

inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry(*p);
        bool bReplaced = false;
        for (const std::string& e : extra)
            bReplaced = bReplaced || entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0;
        if (!bReplaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits, bounded, for a child; kills it when it did not end in time. Its
// wait status, -1 when it had to be killed.
inline int ReapWithin(pid_t pid, milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Runs a tool to its end (bounded); its exit code (-1: did not end in time
// or could not start) and its standard output.
inline int RunTool(std::vector<std::string> args, const std::vector<std::string>& extraEnv, std::string* pOut = nullptr,
                   milliseconds limit = milliseconds(10000))
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> env = EnvironmentWith(extraEnv);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    std::string text;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[512];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (pOut != nullptr)
        *pOut = text;
    const int status =
        ReapWithin(pid, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + milliseconds(100));
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool OnPath(const char* pszTool)
{
    std::string out;
    return RunTool({"sh", "-c", std::string("command -v ") + pszTool}, {}, &out) == 0 && !out.empty();
}

// A private X server on a display number it picks itself (-displayfd).
class PrivateDisplay {
public:
    ~PrivateDisplay() { Stop(); }
    bool Start()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1280x1024x24",
                                         "-nolisten", "tcp",        "-noreset"};
        std::vector<char*> argv = Pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end stays open in the child under its own number.
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            m_pid = -1;
            return false;
        }
        std::string number;
        const auto deadline = Clock::now() + seconds(20);
        while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd fd{fds[0], POLLIN, 0};
            if (::poll(&fd, 1, 200) <= 0)
                continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            Stop();
            return false;
        }
        m_name = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ReapWithin(m_pid, milliseconds(5000));
        }
        m_pid = -1;
    }
    const std::string& Name() const { return m_name; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// The person at the keyboard and mouse of the display: X test-extension
// input events through xdotool, each bounded.
class Person {
public:
    explicit Person(std::string display) : m_env({"DISPLAY=" + std::move(display)}) {}

    bool Do(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        const bool bDone = RunTool(args, m_env) == 0;
        std::this_thread::sleep_for(milliseconds(150));
        return bDone;
    }
    bool Key(const std::string& keys) { return Do({"key", "--delay", "60", keys}); }
    bool Type(const std::string& text) { return Do({"type", "--delay", "40", text}); }
    bool Click(int x, int y, int nClicks = 1)
    {
        return Do({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", std::to_string(nClicks),
                   "--delay", "80", "1"});
    }
    bool RightClick(int x, int y) { return Do({"mousemove", std::to_string(x), std::to_string(y), "click", "3"}); }
    // Presses the left button at the start, moves in steps to the end and
    // releases it there, as a hand drags.
    bool Drag(int x0, int y0, int x1, int y1)
    {
        if (!Do({"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"}))
            return false;
        for (int step = 1; step <= 8; ++step) {
            const int x = x0 + (x1 - x0) * step / 8;
            const int y = y0 + (y1 - y0) * step / 8;
            if (!Do({"mousemove", std::to_string(x), std::to_string(y)}))
                return false;
        }
        return Do({"mouseup", "1"});
    }
    // The first visible window whose title matches the pattern; 0 when none
    // came in time.
    unsigned long FindWindow(const std::string& pattern, seconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            std::string out;
            if (RunTool({"xdotool", "search", "--onlyvisible", "--name", pattern}, m_env, &out) == 0 && !out.empty())
                return std::stoul(out);
            std::this_thread::sleep_for(milliseconds(200));
        }
        return 0;
    }
    bool Focus(unsigned long window) { return Do({"windowfocus", "--sync", std::to_string(window)}); }

private:
    std::vector<std::string> m_env;
};

// One run of the program on the display, with its log and command pipe.
class ProgramRun {
public:
    explicit ProgramRun(std::string logPath) : m_logPath(std::move(logPath)) {}
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() { Stop(); }

    bool Start(const std::string& display, const std::vector<std::string>& extraArgs)
    {
        std::remove(m_logPath.c_str());
        int password[2];
        int commands[2];
        if (::pipe2(password, O_CLOEXEC) != 0 || ::pipe2(commands, O_CLOEXEC) != 0)
            return false;
        const std::string program = std::string(std::getenv("SUITE_TEST_BIN")) + "/mapwright";
        std::vector<std::string> args = {
            program,         std::string("-s") + kServer, std::string("-u") + kUser, "-xCobaltSnow",
            "--password-fd", std::to_string(kPasswordFd)};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<std::string> env =
            EnvironmentWith({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "MAPWRIGHT_TEST_LOG=" + m_logPath,
                             "MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)});
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, password[0], kPasswordFd);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        const std::string out = m_logPath + ".stdout";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(password[0]);
        ::close(commands[0]);
        m_commandFd = commands[1];
        if (rc != 0) {
            ::close(password[1]);
            m_pid = -1;
            return false;
        }
        const std::string line = std::string(kPassword) + "\n";
        const bool bWritten = ::write(password[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(password[1]);
        return bWritten;
    }

    // Starts a launcher (args[0] with args) that starts the program itself:
    // the launcher keeps the command pipe on its descriptor and hands it on;
    // its own output, and the program's, go to the log's ".stdout" file.
    bool StartLauncher(std::vector<std::string> args)
    {
        std::remove(m_logPath.c_str());
        int commands[2];
        if (::pipe2(commands, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> env = EnvironmentWith({});
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string out = m_logPath + ".stdout";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        m_commandFd = commands[1];
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_logPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Text() const
    {
        std::ifstream in(m_logPath);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string Stdout() const
    {
        std::ifstream in(m_logPath + ".stdout");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    size_t LineCount() const { return Lines().size(); }
    // Waits, bounded, for a line after the first nFrom lines that begins
    // with the prefix; its text after the prefix.
    bool WaitForLine(const std::string& prefix, milliseconds limit, std::string* pRest = nullptr,
                     size_t nFrom = 0) const
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = Lines();
            for (size_t i = nFrom; i < lines.size(); ++i) {
                if (lines[i].rfind(prefix, 0) == 0) {
                    if (pRest != nullptr)
                        *pRest = lines[i].substr(prefix.size());
                    return true;
                }
            }
            if (HasEnded())
                return false;
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
    // Waits, bounded, for a line after the first nFrom lines that begins
    // with any of the prefixes.
    bool WaitForAnyLine(const std::vector<std::string>& prefixes, milliseconds limit, size_t nFrom) const
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = Lines();
            for (size_t i = nFrom; i < lines.size(); ++i)
                for (const std::string& prefix : prefixes)
                    if (lines[i].rfind(prefix, 0) == 0)
                        return true;
            if (HasEnded())
                return false;
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
    // Sends a fixture command and waits for the lines it wrote; the lines
    // from the command's start up to its "done".
    bool Ask(const std::string& command, std::vector<std::string>* pLines = nullptr, milliseconds limit = kStepLimit)
    {
        const size_t nFrom = LineCount();
        if (!Send(command) || !WaitForLine("done\t" + command, limit, nullptr, nFrom))
            return false;
        if (pLines != nullptr) {
            const std::vector<std::string> lines = Lines();
            pLines->assign(lines.begin() + static_cast<std::ptrdiff_t>(nFrom), lines.end());
        }
        return true;
    }
    bool Send(const std::string& command)
    {
        const std::string line = command + "\n";
        return m_commandFd >= 0 && ::write(m_commandFd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    int WaitForExit(milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (m_pid > 0 && Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_status = status;
                return status;
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        return m_pid > 0 ? -1 : m_status;
    }
    pid_t Pid() const { return m_pid; }

private:
    bool HasEnded() const
    {
        if (m_pid <= 0)
            return true;
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    }
    void Stop()
    {
        if (m_commandFd >= 0) {
            ::close(m_commandFd);
            m_commandFd = -1;
        }
        if (m_pid > 0 && WaitForExit(kStepLimit) == -1) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

    std::string m_logPath;
    pid_t m_pid = -1;
    int m_commandFd = -1;
    int m_status = 0;
};

// The servers the program works against: the simulated integration server
// (started for the whole test program by SimEnvironment) with the test's
// account, and the stand-in console on a copy of the test's project "Shop".
// Everything that starts or points the program at a server is here.
struct Sandbox {
    fs::path consoleRoot;
    testsupport::ConsoleProcess* pConsole = nullptr;
    ~Sandbox() { testsupport::StopTestConsole(consoleRoot, pConsole); }
};

inline testing::AssertionResult StartSandbox(Sandbox& sandbox)
{
    simharness::control()->reset();
    simharness::control()->setAccount(kUser, kPassword);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Mapwright");
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return testing::AssertionFailure() << "the ORB settings could not be written";
    const std::string& ns = simharness::servers().nameService();
    RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                   static_cast<DWORD>(ns.size() + 1));
    // Connections on the loopback open at once or not at all.
    const DWORD nConnectMs = 3000;
    RegSetValueExA(key, "ConnectTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nConnectMs), sizeof nConnectMs);
    RegFlushKey(key);
    RegCloseKey(key);
    return testsupport::StartTestConsole(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "sysdesk",
                                         sandbox.consoleRoot, sandbox.pConsole);
}

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        ASSERT_TRUE(StartSandbox(m_sandbox));
        m_tmp = std::getenv("TMPDIR");
        m_logPath = m_tmp + "/mapwright-scenario.log";
        m_pPerson = std::make_unique<Person>(m_display.Name());
    }
    void TearDown() override
    {
        m_pRun.reset();
        m_display.Stop();
    }
    // A picture of the screen as the person sees it, kept under TMPDIR.
    void Shot(const std::string& name)
    {
        if (m_pRun != nullptr)
            m_pRun->Ask("shot " + m_tmp + "/scenario-" + std::to_string(++m_nShot) + "-" + name + ".png");
    }
    bool StartProgram(const std::vector<std::string>& args = {})
    {
        m_pRun = std::make_unique<ProgramRun>(m_logPath);
        return m_pRun->Start(m_display.Name(), args) && m_pRun->WaitForLine("ready\t", kStartLimit);
    }
    // The title of the window that has the keyboard, once it matches (bounded).
    bool WaitForActive(const std::string& title, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            std::vector<std::string> lines;
            if (!m_pRun->Ask("active", &lines))
                return false;
            for (const std::string& line : lines)
                if (line.rfind("active\t", 0) == 0 && line.find(title) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(milliseconds(200));
        }
        return false;
    }
    std::string Active()
    {
        std::vector<std::string> lines;
        m_pRun->Ask("active", &lines);
        for (const std::string& line : lines)
            if (line.rfind("active\t", 0) == 0)
                return line.substr(7);
        return "";
    }
    // The screen centre of a list item of the active window.
    bool ItemCentre(const std::string& text, int& x, int& y)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("item " + text, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("item\t", 0) == 0) {
                int left = 0, top = 0, width = 0, height = 0;
                std::istringstream(line.substr(5)) >> left >> top >> width >> height;
                x = left + width / 2;
                y = top + height / 2;
                return width > 0;
            }
        }
        return false;
    }
    // Clicks a list item of the active window once it shows (bounded).
    bool ClickItem(const std::string& text)
    {
        int x = 0, y = 0;
        const auto deadline = Clock::now() + seconds(10);
        while (!ItemCentre(text, x, y)) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(200));
        }
        return m_pPerson->Click(x, y);
    }
    // The screen centre of the canvas grid row whose value ends with
    // ".<attribute>", once the grid shows it (bounded).
    bool AttributeCentre(const std::string& var, const std::string& attribute, int& x, int& y)
    {
        const auto deadline = Clock::now() + seconds(10);
        while (Clock::now() < deadline) {
            std::vector<std::string> lines;
            if (!m_pRun->Ask("rows " + var, &lines))
                return false;
            for (const std::string& line : lines) {
                const std::string suffix = "." + attribute;
                if (line.rfind("row\t", 0) == 0 && line.size() > suffix.size() &&
                    line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                    return RowCentre(var, line.substr(line.find('\t', 4) + 1), x, y);
            }
            std::this_thread::sleep_for(milliseconds(200));
        }
        ADD_FAILURE() << "no row ." << attribute << " in " << var << ":\n" << m_pRun->Text();
        return false;
    }
    // Drags a source attribute's row onto a destination attribute's row.
    bool DragMapping(const std::string& from, const std::string& to)
    {
        const size_t nDot = from.find('.');
        const size_t nToDot = to.find('.');
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        return AttributeCentre(from.substr(0, nDot), from.substr(nDot + 1), x0, y0) &&
               AttributeCentre(to.substr(0, nToDot), to.substr(nToDot + 1), x1, y1) && m_pPerson->Drag(x0, y0, x1, y1);
    }
    // The open map's name and modified mark ("<name>\t<0|1>"), "" without one.
    std::string MapState()
    {
        std::vector<std::string> lines;
        m_pRun->Ask("mapstate", &lines);
        for (const std::string& line : lines)
            if (line.rfind("mapstate\t", 0) == 0)
                return line.substr(9);
        return "";
    }
    // File > New Map through its key, the wizard through keys and clicks:
    // the project "Shop", Customer as the source, Order as the destination,
    // the map's name typed, Enter on the last page.
    void CreateMapWithWizard(const std::string& name)
    {
        ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
        ASSERT_TRUE(WaitForActive("New Map")) << Active();
        Shot("wizard-project");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(ClickItem("Customer")) << m_pRun->Text();
        Shot("wizard-source");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(ClickItem("Order")) << m_pRun->Text();
        Shot("wizard-destination");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Type(name));
        Shot("wizard-name");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        const auto deadline = Clock::now() + kStepLimit;
        while (MapState().rfind(name + "\t", 0) != 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        ASSERT_EQ(MapState().rfind(name + "\t", 0), 0u) << m_pRun->Text();
        // The display has no window manager to give the keyboard back to
        // the main window when a dialog closes: the person clicks into it.
        FocusMain();
    }
    void FocusMain()
    {
        const unsigned long main = m_pPerson->FindWindow("Mapwright");
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(m_pPerson->Focus(main));
        ASSERT_TRUE(WaitForActive("Mapwright")) << Active();
    }
    // The caption bar of a canvas grid: its screen rectangle.
    bool CaptionRect(const std::string& var, int& left, int& top, int& width, int& height)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("rows " + var, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("caption\t", 0) == 0) {
                std::istringstream(line.substr(8)) >> left >> top >> width >> height;
                return width > 0 && height > 0;
            }
        }
        return false;
    }
    // The new map's destination grid comes up right of its source grid; the
    // person drags it by its caption a little further right, and it moves.
    void CheckGridsApartAndMoveDestination()
    {
        int xSource = 0, ySource = 0, x = 0, y = 0;
        ASSERT_TRUE(AttributeCentre("Customer", "Id", xSource, ySource));
        ASSERT_TRUE(AttributeCentre("Order", "Id", x, y));
        int left = 0, top = 0, width = 0, height = 0;
        int sourceLeft = 0, sourceTop = 0, sourceWidth = 0, sourceHeight = 0;
        ASSERT_TRUE(CaptionRect("Order", left, top, width, height));
        ASSERT_TRUE(CaptionRect("Customer", sourceLeft, sourceTop, sourceWidth, sourceHeight));
        EXPECT_GT(left, sourceLeft + sourceWidth) << "the Order grid is not right of the Customer grid";
        EXPECT_EQ(ySource, y);
        const int xCaption = left + width / 2;
        const int yCaption = top + height / 2;
        ASSERT_TRUE(m_pPerson->Drag(xCaption, yCaption, xCaption + 80, yCaption + 40));
        int xMoved = 0, yMoved = 0;
        ASSERT_TRUE(AttributeCentre("Order", "Id", xMoved, yMoved));
        EXPECT_EQ(xMoved, x + 80) << "the Order grid did not move with its caption";
        EXPECT_EQ(yMoved, y + 40) << "the Order grid did not move with its caption";
    }
    // Answers within the limit: the program's window thread is not stuck.
    bool Responsive(milliseconds limit = milliseconds(2000)) { return m_pRun->Ask("ping", nullptr, limit); }
    // The mapwright processes still running (any, started by this test).
    // The processes of this test's program still running: the program and
    // whatever it started carry this test's log in their environment (other
    // tests run the same program beside this one).
    int ProgramsLeft() const
    {
        int n = 0;
        const std::string mark = "MAPWRIGHT_TEST_LOG=" + m_logPath;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            std::ifstream in(entry.path() / "environ", std::ios::binary);
            for (std::string variable; std::getline(in, variable, '\0');) {
                if (variable == mark) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
    std::string ReadFile(const fs::path& path) const
    {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The screen rectangle of what a fixture command places: the first line
    // "<kind>\t<left> <top> <width> <height>" it writes.
    bool PlaceRect(const std::string& command, const std::string& kind, int& left, int& top, int& width, int& height)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask(command, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind(kind + "\t", 0) == 0) {
                std::istringstream(line.substr(kind.size() + 1)) >> left >> top >> width >> height;
                return width > 0 && height > 0;
            }
        }
        return false;
    }
    // Its screen centre.
    bool PlaceCentre(const std::string& command, const std::string& kind, int& x, int& y)
    {
        int left = 0, top = 0, width = 0, height = 0;
        if (!PlaceRect(command, kind, left, top, width, height))
            return false;
        x = left + width / 2;
        y = top + height / 2;
        return true;
    }
    // The title of the active window once it is no longer the given one
    // (bounded); "" when it did not change.
    std::string WaitForOtherActive(const std::string& title, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::string active = Active();
            const std::string name = active.substr(0, active.find('\t'));
            if (!name.empty() && name != title)
                return name;
            std::this_thread::sleep_for(milliseconds(200));
        }
        return "";
    }
    // The operation of a destination attribute opened in Blockwright from
    // its context menu (a right click on its operation cell, Open Code),
    // the code unlocked (Edit Code), a line typed at its end, saved and the
    // editor closed.
    void EditOperationCode(const std::string& var, const std::string& attribute, const std::string& line)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(AttributeCentre(var, attribute, x, y));
        std::vector<std::string> rows;
        std::string row;
        ASSERT_TRUE(m_pRun->Ask("rows " + var, &rows));
        for (const std::string& r : rows)
            if (r.rfind("row\t", 0) == 0 && r.size() > attribute.size() + 1 &&
                r.compare(r.size() - attribute.size() - 1, attribute.size() + 1, "." + attribute) == 0)
                row = r.substr(r.find('\t', 4) + 1);
        ASSERT_FALSE(row.empty());
        ASSERT_TRUE(PlaceCentre("rows " + var + " " + row, "opcell", x, y)) << m_pRun->Text();
        const std::string mainTitle = Active().substr(0, Active().find('\t'));
        ASSERT_TRUE(m_pPerson->RightClick(x, y));
        std::this_thread::sleep_for(milliseconds(500));
        Shot("operation-menu");
        ASSERT_TRUE(m_pPerson->Key("c"));
        const std::string editor = WaitForOtherActive(mainTitle);
        Shot("editor");
        ASSERT_FALSE(editor.empty()) << m_pRun->Text();
        ASSERT_TRUE(m_pPerson->Key("ctrl+e"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("ctrl+End"));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_pPerson->Type(line));
        Shot("code-edited");
        ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("alt+F4"));
        const auto deadline = Clock::now() + kStepLimit;
        while (Active().find(editor) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        Shot("editor-closed");
    }

    // A map kept natively in the simulated server, with its XML, and the
    // project's business objects it maps (as a deploy leaves them there).
    static void LoadIntoServer(const std::string& name, const std::string& xml)
    {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> objects = {
            {"Customer", {{"Id", "String"}, {"Name", "String"}}},
            {"Order", {{"Id", "String"}, {"Name", "String"}, {"Total", "Float"}}}};
        for (const auto& [pszObject, attributes] : objects) {
            IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(pszObject);
            CORBA::Long nPosition = 0;
            for (const auto& [pszAttr, pszType] : attributes) {
                IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(pszAttr, nPosition++);
                attr->IattrType(pszType);
                spec->IaddAttribute(attr.in());
            }
            spec->IcreateVerb("Create");
            session->IsaveBO(spec.in());
        }
        IdlStubs::IReposNativeMapDefinition_var definition =
            session->IcreateEmptyNativeMapDefinition(name.c_str(), "1.0.0");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(xml), false);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(name.c_str());
        id.version = CORBA::string_dup("1.0.0");
        id.structureVersion = CORBA::string_dup("");
        definition->IloadMap(id);
    }

    // The screen centre of a canvas grid's row.
    bool RowCentre(const std::string& var, const std::string& row, int& x, int& y)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("rows " + var + " " + row, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("rect\t", 0) == 0) {
                int left = 0, top = 0, width = 0, height = 0;
                std::istringstream(line.substr(5)) >> left >> top >> width >> height;
                x = left + width / 2;
                y = top + height / 2;
                return width > 0;
            }
        }
        ADD_FAILURE() << "no row " << row << " in " << var << ":\n" << m_pRun->Text();
        return false;
    }

    PrivateDisplay m_display;
    Sandbox m_sandbox;
    std::string m_tmp;
    std::string m_logPath;
    std::unique_ptr<Person> m_pPerson;
    std::unique_ptr<ProgramRun> m_pRun;
    int m_nShot = 0;
};

} // namespace mwscenario
