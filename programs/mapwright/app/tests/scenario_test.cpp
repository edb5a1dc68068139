// The program as a person uses it, on a real display of its own: a private
// X server (Xvfb), the real `mapwright` binary logged on through
// --password-fd, and keyboard and mouse events sent into its windows through
// the X server's test extension (xdotool). The program's test fixture only
// reports what is on the screen (where a grid row is, which window is
// active, the test grids' rows, a picture of the screen); every action is
// an X input event. The simulated server and the stand-in console serve a
// small project of the test's own (fixtures/scenario).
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

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr const char* kServer = "SRV";
constexpr const char* kUser = "U";
constexpr const char* kPassword = "Sn0wPa55";
constexpr int kPasswordFd = 10;
constexpr int kCommandFd = 11;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra)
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

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits, bounded, for a child; kills it when it did not end in time. Its
// wait status, -1 when it had to be killed.
int ReapWithin(pid_t pid, milliseconds limit)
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
int RunTool(std::vector<std::string> args, const std::vector<std::string>& extraEnv, std::string* pOut = nullptr,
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

bool OnPath(const char* pszTool)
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

testing::AssertionResult StartSandbox(Sandbox& sandbox)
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

// A new map through the wizard, two mappings dragged from the source grid
// to the destination grid, one operation's code edited by hand in
// Blockwright, saved, compiled, and the program closed.
TEST_F(ScenarioTest, APersonDrawsAMapAndSavesIt)
{
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    Shot("started");

    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("CustomerToOrder"));
    Shot("canvas");
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    Shot("arranged");
    // Two mappings drawn with the mouse: Customer.Id onto Order.Id and
    // Customer.Name onto Order.Name.
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    Shot("mappings");
    EXPECT_EQ(MapState(), "CustomerToOrder\t1") << m_pRun->Text();

    // The Name mapping's code edited by hand in Blockwright.
    const std::string mark = "// checked by hand";
    ASSERT_NO_FATAL_FAILURE(EditOperationCode("Order", "Name", mark));
    ASSERT_NO_FATAL_FAILURE(FocusMain());

    // Saved with its key to the project.
    const size_t nBefore = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "CustomerToOrder.xml";
    const auto deadline = Clock::now() + kStepLimit;
    while (!fs::exists(saved) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    Shot("saved");
    ASSERT_TRUE(fs::exists(saved)) << m_pRun->Text();
    ASSERT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nBefore)) << m_pRun->Text();
    const std::string xml = ReadFile(saved);
    for (const char* pszPart : {"Customer.Id", "Order.Id", "Customer.Name", "Order.Name"})
        EXPECT_NE(xml.find(pszPart), std::string::npos) << pszPart << "\n" << xml;
    EXPECT_NE(xml.find(mark), std::string::npos) << "the edited code is not in the saved map\n" << xml;
    EXPECT_EQ(MapState(), "CustomerToOrder\t0");
    // The console's record names the save of the map.
    const std::string journal = m_sandbox.pConsole->Command("journal");
    EXPECT_NE(journal.find("CustomerToOrder"), std::string::npos) << journal;

    // Compiled with its key.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    const size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    ASSERT_TRUE(m_pRun->WaitForAnyLine({"output\t"}, kStepLimit, nFrom)) << m_pRun->Text();
    ASSERT_TRUE(m_pRun->WaitForLine("output\tCompilation succeeded.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    Shot("compiled");
    // The console's record: the operation's code translated for the editor,
    // the map compiled.
    const std::string compiled = m_sandbox.pConsole->Command("journal");
    EXPECT_NE(compiled.find("translateToJava"), std::string::npos) << compiled;
    EXPECT_NE(compiled.find("compileMap Shop CustomerToOrder"), std::string::npos) << compiled;

    // A test run: the test tab clicked, a Customer loaded from a file
    // through its Load... button, Test Run with its key, the result grid read.
    std::string result = ReadFile(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "order-result.txt");
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    IdlStubs::WStringArray results;
    results.length(1);
    results[0] = idlorb::dupWideUtf8(result);
    simharness::control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());
    // The console's deploy puts the saved map into the integration server;
    // the stand-in console does not reach the simulated server, so the test
    // loads the saved map there itself, as the deploy would.
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("CustomerToOrder", ReadFile(saved)));
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("test-tab");
    ASSERT_TRUE(PlaceCentre("button Load...", "button", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(WaitForActive("Load")) << Active();
    Shot("load-dialog");
    const std::string input =
        (fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "customer.bo").string();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type(input));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Shot("loaded");
    // The loaded Customer shows collapsed: the person opens it with the
    // button at the left of its row.
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("testrow input Customer", "testrow", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left + 7, top + height / 2));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("input-expanded");
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    // The deploy log-on comes filled from the command line; the person
    // accepts it with Return.
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    Shot("deploy-logon");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    bool bShown = false;
    std::vector<std::string> screens;
    for (int nTry = 0; nTry < 30 && !bShown; ++nTry) {
        ASSERT_TRUE(m_pRun->Ask("testscreens", &screens));
        for (const std::string& line : screens)
            bShown = bShown || line == "result\tOrder.Name\tAda Lovelace";
        if (!bShown)
            std::this_thread::sleep_for(milliseconds(300));
    }
    Shot("test-run");
    EXPECT_TRUE(bShown) << m_pRun->Text();
    bool bInput = false, bId = false, bTotal = false;
    for (const std::string& line : screens) {
        bInput = bInput || line == "input\tCustomer.Id\tC-7";
        bId = bId || line == "result\tOrder.Id\tO-7";
        bTotal = bTotal || line == "result\tOrder.Total\t12.5";
    }
    EXPECT_TRUE(bInput && bId && bTotal) << m_pRun->Text();
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);
    // The server's record: the Customer loaded from the file went to the run.
    const IdlStubs::WStringArray* pSent = nullptr;
    CORBA::Any sent = simharness::lastArgument("IrunSpecificMap", 2);
    ASSERT_TRUE(sent >>= pSent);
    ASSERT_GE(pSent->length(), 1u);
    const std::string sentInput = idlorb::toUtf8((*pSent)[0].in());
    EXPECT_NE(sentInput.find("C-7"), std::string::npos) << sentInput;
    EXPECT_NE(sentInput.find("Ada Lovelace"), std::string::npos) << sentInput;
    // The console's record: the saved map deployed before the run, with the
    // log-on's server and user.
    const std::string deployed = m_sandbox.pConsole->Command("journal");
    EXPECT_NE(deployed.find(std::string("deployMap Shop CustomerToOrder ") + kServer + " " + kUser), std::string::npos)
        << deployed;
    // The password never shows in what the program wrote.
    EXPECT_EQ(m_pRun->Text().find(kPassword), std::string::npos);
    EXPECT_EQ(m_pRun->Stdout().find(kPassword), std::string::npos);

    // Closed through File > Exit with the keyboard.
    // A box answered last leaves the keyboard nowhere (no window manager):
    // the person clicks back into the main window.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0) << m_pRun->Stdout();
    EXPECT_EQ(ProgramsLeft(), 0);
}

// The server stops answering while a map is modified and unsaved: compiling
// says so within seconds and the program keeps answering; a save to a
// file works while the server is stopped; after the server is resumed, and
// after it was killed and started again, the person logs on again and
// saves the map to its project, with the edit in it.
TEST_F(ScenarioTest, TheEditsOutliveAStoppedAndARestartedServer)
{
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Faults"));
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_EQ(MapState(), "Faults\t1");

    // Stopped: compiling the map (a call to the server) reports within
    // seconds, and the window thread keeps answering.
    simharness::servers().pauseServer();
    size_t nFrom = m_pRun->LineCount();
    const auto started = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    EXPECT_TRUE(Responsive()) << "no answer while the server is stopped";
    const bool bSaid = m_pRun->WaitForAnyLine({"box\t", "output\t"}, seconds(5), nFrom);
    EXPECT_TRUE(bSaid) << m_pRun->Text();
    std::printf("stopped server reported after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    Shot("server-stopped");
    EXPECT_TRUE(Responsive());

    // A save to a file works while the server is stopped.
    const std::string file = m_tmp + "/faults-saved.ztm";
    fs::remove(file);
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("f"));
    ASSERT_TRUE(WaitForActive("ave")) << Active();
    Shot("save-to-file");
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type(file));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    auto deadline = Clock::now() + kStepLimit;
    while (!fs::exists(file) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(fs::exists(file)) << m_pRun->Text();
    EXPECT_NE(ReadFile(file).find("Order.Name"), std::string::npos);

    // Resumed, then killed and started again: each time the program still
    // answers and compiling says what happened.
    simharness::servers().resumeServer();
    EXPECT_TRUE(Responsive());
    simharness::servers().restartServer();
    simharness::control()->setAccount(kUser, kPassword);
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    EXPECT_TRUE(Responsive());
    EXPECT_TRUE(m_pRun->WaitForAnyLine({"box\t", "output\t"}, seconds(5), nFrom)) << m_pRun->Text();
    Shot("server-restarted");

    // The map saved to its project with the edit in it.
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Faults.xml";
    deadline = Clock::now() + kStepLimit;
    while (!fs::exists(saved) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(fs::exists(saved)) << m_pRun->Text();
    EXPECT_NE(ReadFile(saved).find("Order.Name"), std::string::npos);

    // A box answered last leaves the keyboard nowhere (no window manager):
    // the person clicks back into the main window.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0) << m_pRun->Stdout();
    EXPECT_EQ(ProgramsLeft(), 0);
}

// The server stops (SIGSTOP) while a test run is held in it and the map
// has edits made after the run started: the program says so within
// seconds and keeps answering, a save to a file works; resumed, the run
// ends with its results; killed and started again, the person logs on
// through File > Log On with the keyboard and saves the map to its
// project, the edits in it.
TEST_F(ScenarioTest, ATestRunOutlivesAStoppedAndARestartedServer)
{
    ASSERT_TRUE(StartProgram()) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Held"));
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Held.xml";
    auto deadline = Clock::now() + kStepLimit;
    while (!fs::exists(saved) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(fs::exists(saved)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("Held", ReadFile(saved)));

    // The test run, held in the server.
    std::string result = ReadFile(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "order-result.txt");
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    IdlStubs::WStringArray results;
    results.length(1);
    results[0] = idlorb::dupWideUtf8(result);
    simharness::control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());
    simharness::control()->setDelay("IrunSpecificMap", 12000);
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tStarting the test run on the server...", kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());

    // Edits while the run is held: the map modified and unsaved.
    ASSERT_TRUE(PlaceCentre("tabrect 1", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    ASSERT_EQ(MapState(), "Held\t1");
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);

    // Stopped while the run is held: said within seconds, still answering.
    simharness::servers().pauseServer();
    nFrom = m_pRun->LineCount();
    const auto stopped = Clock::now();
    EXPECT_TRUE(Responsive()) << "no answer while the server is stopped";
    std::string said;
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\tThe server ") + kServer + " does not answer", seconds(8),
                                    &said, nFrom))
        << m_pRun->Text();
    const auto nSaidMs = std::chrono::duration_cast<milliseconds>(Clock::now() - stopped).count();
    std::printf("the stopped server was reported after %lld ms\n", static_cast<long long>(nSaidMs));
    Shot("held-server-stopped");
    EXPECT_TRUE(Responsive());

    // A save to a file works while the server is stopped.
    const std::string file = m_tmp + "/held-saved.ztm";
    fs::remove(file);
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("f"));
    ASSERT_TRUE(WaitForActive("ave")) << Active();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type(file));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    deadline = Clock::now() + kStepLimit;
    while (!fs::exists(file) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(fs::exists(file)) << m_pRun->Text();
    EXPECT_NE(ReadFile(file).find("Order.Id"), std::string::npos);

    // Resumed: said within seconds, and the held run ends with its results.
    simharness::servers().resumeServer();
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\tThe server ") + kServer + " answers again", seconds(8),
                                    nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(m_pRun->WaitForLine("output\tThe test run ended; its results are shown.", seconds(20), nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(Responsive());

    // Killed and started again (the simulated server forgets its repository:
    // the test gives it back the map and its objects): the person logs on
    // through File > Log On.
    simharness::servers().restartServer();
    simharness::control()->setAccount(kUser, kPassword);
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("Held", ReadFile(saved)));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("l"));
    ASSERT_TRUE(WaitForActive("Log On")) << Active() << m_pRun->Text();
    // The keyboard stays with the menu's window (no window manager): the
    // person clicks into the dialog first.
    const unsigned long logOn = m_pPerson->FindWindow("^Log On$");
    ASSERT_NE(logOn, 0u);
    ASSERT_TRUE(m_pPerson->Focus(logOn));
    Shot("log-on-again");
    // Filled with the last log-on: the person tabs to OK and presses it.
    for (int nTab = 0; nTab < 6 && Active().find("QPushButton") == std::string::npos; ++nTab)
        ASSERT_TRUE(m_pPerson->Key("Tab"));
    ASSERT_NE(Active().find("QPushButton"), std::string::npos) << Active();
    ASSERT_TRUE(m_pPerson->Key("space"));
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\t\t>>> Logging on to ") + kServer, kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(Responsive());

    // Saved to its project, the edit made while the run was held in it.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    EXPECT_NE(ReadFile(saved).find("Order.Id"), std::string::npos);
    EXPECT_EQ(MapState(), "Held\t0");

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0) << m_pRun->Stdout();
    EXPECT_EQ(ProgramsLeft(), 0);
}

// The program as ./run.sh gives it to a person: the sandbox launcher
// (suite-sandbox) starts the Naming Service, the simulated server and the
// stand-in console on a state folder of the test's own, seeded from the
// tree's sample, then Mapwright on this test's display with the server's map
// OrderIntake and its ".bo" test data open. What the services are is read
// from the launcher's info file alone.
class LauncherScenarioTest : public ScenarioTest {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        m_launcher = std::string(std::getenv("SUITE_TEST_BIN")) + "/suite-sandbox";
        if (::access(m_launcher.c_str(), X_OK) != 0)
            GTEST_SKIP() << "the sandbox launcher is not built";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        m_tmp = std::getenv("TMPDIR");
        m_logPath = m_tmp + "/mapwright-launcher.log";
        m_state = m_tmp + "/launcher-state";
        std::error_code ec;
        fs::remove_all(m_state, ec);
        m_pPerson = std::make_unique<Person>(m_display.Name());
    }
    // The launcher's info file: "NAME<TAB>VALUE" lines.
    std::map<std::string, std::string> Info() const
    {
        std::map<std::string, std::string> info;
        std::istringstream lines(ReadFile(fs::path(m_state) / "sandbox.info"));
        for (std::string line; std::getline(lines, line);)
            if (const size_t tab = line.find('\t'); tab != std::string::npos)
                info[line.substr(0, tab)] = line.substr(tab + 1);
        return info;
    }
    // The control object of the launcher's simulated server, found through
    // the Naming Service the info file names.
    static SimControl::Control_ptr SandboxControl(const std::string& nameService, const std::string& server)
    {
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(nameService.c_str());
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        CosNaming::Name name;
        name.length(1);
        name[0].id = CORBA::string_dup(server.c_str());
        name[0].kind = CORBA::string_dup("SimControl");
        CORBA::Object_var obj = ns->resolve(name);
        return SimControl::Control::_narrow(obj.in());
    }

    std::string m_launcher;
    std::string m_state;
};

// The launcher's map opens; the person draws one mapping, saves the map
// into the sample project (Ctrl+S), runs a test on the map's test data
// (the Test tab, Ctrl+T) and reads the result grid; closes the window
// (File > Exit) and the launcher ends by itself, with nothing left.
TEST_F(LauncherScenarioTest, APersonWorksOnTheSandboxThatTheLauncherStarted)
{
    const auto started = Clock::now();
    m_pRun = std::make_unique<ProgramRun>(m_logPath);
    ASSERT_TRUE(m_pRun->StartLauncher({m_launcher, "--state", m_state, "--sample", SANDBOX_SAMPLE_DIR, "--tool",
                                       std::string(std::getenv("SUITE_TEST_BIN")) + "/mapwright", "--tool-env",
                                       "DISPLAY=" + m_display.Name(), "--tool-env", "QT_QPA_PLATFORM=xcb", "--tool-env",
                                       "MAPWRIGHT_TEST_LOG=" + m_logPath, "--tool-env",
                                       "MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)}));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text() << m_pRun->Stdout();

    // The info file: private, what the launcher started, running; no more.
    const fs::path infoPath = fs::path(m_state) / "sandbox.info";
    struct stat st {};
    ASSERT_EQ(::stat(infoPath.c_str(), &st), 0) << m_pRun->Stdout();
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::map<std::string, std::string> info = Info();
    std::vector<pid_t> services;
    for (const char* pszKey : {"names", "server", "console", "tool"}) {
        ASSERT_EQ(info.count(pszKey), 1u) << pszKey << "\n" << ReadFile(infoPath);
        services.push_back(static_cast<pid_t>(std::stol(info.at(pszKey))));
        EXPECT_EQ(::kill(services.back(), 0), 0) << pszKey << " is not running";
    }
    EXPECT_EQ(info.count("launcher") == 1 ? std::stol(info.at("launcher")) : -1, m_pRun->Pid());
    ASSERT_EQ(info.count("nameservice"), 1u);
    EXPECT_EQ(info.at("nameservice").rfind("corbaloc::127.0.0.1:", 0), 0u);
    ASSERT_EQ(info.count("servername"), 1u);
    ASSERT_EQ(info.count("console-journal"), 1u);
    const fs::path journal = info.at("console-journal");
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(info.size(), 8u) << ReadFile(infoPath);

    // The launcher's map is open, its test data in the test input.
    std::vector<std::string> lines;
    ASSERT_TRUE(m_pRun->Ask("map", &lines));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "map\t\tOrderIntake\t2\t5"), lines.end()) << m_pRun->Text();
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    Shot("launcher-started");

    // The map opens on its test data: the person goes to the diagram and
    // draws one mapping with the mouse.
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 1", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(DragMapping("Order.Channel", "OrderOut.Channel"));
    Shot("launcher-mapping");
    ASSERT_EQ(MapState(), "OrderIntake\t1") << m_pRun->Text();

    // Saved with its key: a map of the server goes into a project, the one
    // the launcher named, under its own name (Return takes both).
    const std::string mainTitle = Active().substr(0, Active().find('\t'));
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_FALSE(WaitForOtherActive(mainTitle).empty()) << m_pRun->Text();
    Shot("launcher-save-as");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // A map of the server has no project yet: the person says yes to
    // moving it into one.
    ASSERT_TRUE(m_pRun->WaitForLine("box\tThe map will be saved into another project", kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    std::this_thread::sleep_for(milliseconds(300));
    Shot("launcher-other-project");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    const fs::path saved = fs::path(m_state) / "console" / "Sample" / "maps" / "OrderIntake.xml";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(ReadFile(saved).find("<Path>OrderOut.Channel</Path>"), std::string::npos);
    EXPECT_NE(ReadFile(journal).find("OrderIntake"), std::string::npos) << ReadFile(journal);
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    EXPECT_EQ(MapState(), "OrderIntake\t0");

    // The test run on the map's test data: the Test tab, Test Run with its
    // key, the deploy log-on accepted as the launcher filled it.
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("launcher-test-tab");
    // The map was opened again from its project, without test data: the
    // person loads the sandbox's ".bo" file through the Load... button and
    // opens the loaded Order with the button at the left of its row.
    ASSERT_TRUE(PlaceCentre("button Load...", "button", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(WaitForActive("Load")) << Active();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type((fs::path(m_state) / "server" / "testdata" / "OrderIntake.bo").string()));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("testrow input Order", "testrow", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left + 7, top + height / 2));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("launcher-test-data");
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // What the sample's server answers for OrderIntake: the copies and the
    // status the map sets.
    const std::vector<std::string> expected = {"result\tOrderOut.Id\tS-1001", "result\tOrderOut.CustomerId\tC-7",
                                               "result\tOrderOut.Currency\tEUR", "result\tOrderOut.Total\t129.50",
                                               "result\tOrderOut.Status\tAccepted"};
    std::vector<std::string> screens;
    bool bShown = false;
    for (int nTry = 0; nTry < 40 && !bShown; ++nTry) {
        ASSERT_TRUE(m_pRun->Ask("testscreens", &screens));
        bShown = std::find(screens.begin(), screens.end(), expected.back()) != screens.end();
        if (!bShown)
            std::this_thread::sleep_for(milliseconds(250));
    }
    Shot("launcher-test-run");
    ASSERT_TRUE(bShown) << m_pRun->Text();
    for (const std::string& line : expected)
        EXPECT_NE(std::find(screens.begin(), screens.end(), line), screens.end()) << line << "\n" << m_pRun->Text();
    EXPECT_NE(std::find(screens.begin(), screens.end(), "input\tOrder.Id\tS-1001"), screens.end());
    // The launcher's server got the run with the test data in it.
    SimControl::Control_var control = SandboxControl(info.at("nameservice"), info.at("servername"));
    SimControl::CallSeq_var calls = control->journal();
    std::string sentInput;
    for (CORBA::ULong i = 0; i < calls->length(); ++i) {
        const IdlStubs::WStringArray* pSent = nullptr;
        if (std::string(calls[i].operation.in()) == "IrunSpecificMap" && calls[i].args.length() > 2 &&
            (calls[i].args[2] >>= pSent) && pSent->length() > 0)
            sentInput = idlorb::toUtf8((*pSent)[0].in());
    }
    EXPECT_NE(sentInput.find("S-1001"), std::string::npos) << sentInput;
    // The console's record, as the launcher's journal file has it.
    EXPECT_NE(ReadFile(journal).find("deployMap Sample OrderIntake"), std::string::npos) << ReadFile(journal);

    // Closed through File > Exit: the launcher ends by itself, and nothing
    // it started is left.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    const int status = m_pRun->WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_pRun->Stdout();
    for (pid_t pid : services)
        EXPECT_NE(::kill(pid, 0), 0) << pid << " is left";
    EXPECT_EQ(ProgramsLeft(), 0);
    EXPECT_FALSE(fs::exists(infoPath));
    std::printf("the launcher's scenario took %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
}

// A map the person makes in the sandbox: drawn with the wizard, saved into
// the sample project, compiled, then given a test run. The run deploys it
// to the launcher's server (compiled, under its name), which has no result
// recorded for it and says so; the map is never reported as not compiled.
TEST_F(LauncherScenarioTest, ANewMapsTestRunGivesAClearResult)
{
    m_pRun = std::make_unique<ProgramRun>(m_logPath);
    ASSERT_TRUE(m_pRun->StartLauncher({m_launcher, "--state", m_state, "--sample", SANDBOX_SAMPLE_DIR, "--tool",
                                       std::string(std::getenv("SUITE_TEST_BIN")) + "/mapwright", "--tool-env",
                                       "DISPLAY=" + m_display.Name(), "--tool-env", "QT_QPA_PLATFORM=xcb", "--tool-env",
                                       "MAPWRIGHT_TEST_LOG=" + m_logPath, "--tool-env",
                                       "MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)}));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text() << m_pRun->Stdout();
    // The new map: the sample's OrderCopy under another name, imported into
    // the sample project as File > Import does.
    std::string text = ReadFile(fs::path(SANDBOX_SAMPLE_DIR) / "projects" / "Sample" / "maps" / "OrderCopy.xml");
    for (size_t at = text.find("OrderCopy"); at != std::string::npos; at = text.find("OrderCopy", at))
        text.replace(at, 9, "FreshCustomer");
    const fs::path file = fs::path(m_tmp) / "FreshCustomer.xml";
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::vector<std::string> lines;
    ASSERT_TRUE(m_pRun->Ask("open Sample " + file.string(), &lines)) << m_pRun->Text();
    ASSERT_EQ(MapState().rfind("FreshCustomer\t", 0), 0u) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Shot("launcher-new-map");
    // Saved with its key into the sample project, under its own name (Return
    // takes the Save As dialog as it comes).
    const std::string mainTitle = Active().substr(0, Active().find('\t'));
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_FALSE(WaitForOtherActive(mainTitle).empty()) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForAnyLine({"box\t", "output\tThe map was saved."}, kStepLimit, nFrom)) << m_pRun->Text();
    if (!m_pRun->WaitForLine("output\tThe map was saved.", milliseconds(500), nullptr, nFrom)) {
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    }
    ASSERT_TRUE(fs::exists(fs::path(m_state) / "console" / "Sample" / "maps" / "FreshCustomer.xml"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tCompilation succeeded.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    Shot("launcher-new-compiled");

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    const std::string said =
        "The simulated server runs no map, and no result is recorded for a test run of the map \"FreshCustomer\".";
    ASSERT_TRUE(m_pRun->WaitForAnyLine({"box\t", "output\tThe map could not be compiled."}, kStepLimit, nFrom))
        << m_pRun->Text();
    const auto deadline = Clock::now() + kStepLimit;
    while (m_pRun->Text().find(said, 0) == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    Shot("launcher-new-test-run");
    EXPECT_NE(m_pRun->Text().find(said), std::string::npos) << m_pRun->Text();
    EXPECT_EQ(m_pRun->Text().find("The map could not be compiled."), std::string::npos) << m_pRun->Text();
    EXPECT_NE(m_pRun->Stdout().find("sandbox: deployed the map FreshCustomer version "), std::string::npos)
        << m_pRun->Stdout();

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    // The new map was saved before its test run: nothing asks to save it.
    const int status = m_pRun->WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_pRun->Stdout();
    EXPECT_EQ(ProgramsLeft(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
