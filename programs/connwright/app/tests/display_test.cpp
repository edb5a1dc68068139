// The program on a real display of its own: the test runs itself on a
// private X server (tests/display/on-xvfb.sh), starts the real `connwright`
// from an installation of its own against the stand-in console (a java
// process on 127.0.0.1) with a project's connector open, and types keys into
// it through the X server (xdotool), as a person does. The program's test
// fixture reports what the screen shows (the menu bar's titles, the modal box
// in front, the windows and their titles).
//
// The connector window's menus replace the main window's while it is open:
// File > Close is reached from the menu bar with the keys, and the main
// window's menus come back. While the "Save the changes?" box is open, the
// save key does nothing: the box stays the one in front, nothing is saved.
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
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

constexpr int kCommandFd = 11;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs a program to its end (bounded: killed after the limit); its exit code
// (-1 when it could not start or had to be killed) and its output.
int RunTool(std::vector<std::string> args, std::string* pOut, milliseconds limit)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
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
        pollfd fd{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (pOut != nullptr)
        *pOut = text;
    int status = 0;
    while (Clock::now() < deadline + milliseconds(500)) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Runs xdotool on this display, bounded; true when it ended well.
bool XDo(std::vector<std::string> args, std::string* pOut = nullptr)
{
    args.insert(args.begin(), "xdotool");
    const bool bDone = RunTool(std::move(args), pOut, milliseconds(10000)) == 0;
    std::this_thread::sleep_for(milliseconds(200));
    return bDone;
}

bool Key(const std::string& keys)
{
    return XDo({"key", "--delay", "80", keys});
}

class ConnwrightOnDisplay : public testing::Test {
protected:
    // Run on the private X server: the test program again, this one test.
    static bool RunOnDisplay(const char* pszTest)
    {
        if (std::getenv("CW_ON_XVFB") != nullptr)
            return false;
        ::setenv("CW_ON_XVFB", "1", 1);
        std::string out;
        const int nExit = RunTool({ON_XVFB, fs::read_symlink("/proc/self/exe").string(),
                                   std::string("--gtest_filter=ConnwrightOnDisplay.") + pszTest},
                                  &out, milliseconds(240000));
        ::unsetenv("CW_ON_XVFB");
        if (nExit == 77) {
            std::printf("Xvfb is not installed (Debian package xvfb): skipped\n");
            return true;
        }
        EXPECT_EQ(nExit, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return true;
    }

    void SetUp() override
    {
        if (std::getenv("CW_ON_XVFB") == nullptr)
            return;
        ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is not installed";
        const std::string bin = std::getenv("SUITE_TEST_BIN");
        const char* tmp = std::getenv("TMPDIR");
        m_install = fs::path(tmp != nullptr ? tmp : "/tmp") / ("connwright-display-" + std::to_string(::getpid()));
        fs::remove_all(m_install);
        fs::create_directories(m_install / "bin/Data/Std");
        fs::copy_file(bin + "/connwright", m_install / "bin/connwright");
        fs::create_directory_symlink(fs::path(bin) / "ENU_USA", m_install / "bin/ENU_USA");
        fs::copy_file(fs::path(CONNWRIGHT_STD_HOME) / "bin/Data/Std/StdConnProps.xml",
                      m_install / "bin/Data/Std/StdConnProps.xml");
        const std::string jar = bin + "/qvencrypt.jar";
        std::ofstream(m_install / "bin/zttools.cfg")
            << "[jarpath]\nOrrisant.jar=" << jar << "\nveltranejcefw.jar=" << jar << "\nveltranejceprovider.jar=" << jar
            << "\n[HBX_PROJECT]\nInstalled=true\n";
        m_runtime = "/tmp/cwdisp-" + std::to_string(::getpid());
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        ASSERT_TRUE(testsupport::StartTestConsole(CONNWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        m_log = (m_install / "connwright.log").string();
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override
    {
        if (std::getenv("CW_ON_XVFB") == nullptr)
            return;
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_commandFd >= 0)
            ::close(m_commandFd);
        testsupport::StopTestConsole(m_root, m_console);
        fs::remove_all(m_runtime);
        fs::remove_all(m_install);
    }

    // The program with the project's connector Orders open, its main window
    // given the keyboard.
    void Start()
    {
        int commands[2];
        ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
        std::vector<std::string> args = {(m_install / "bin/connwright").string(), "-jP", "-oOrders"};
        std::vector<std::string> env;
        for (char** p = environ; *p != nullptr; ++p)
            env.push_back(*p);
        for (const std::string& e : {"XDG_RUNTIME_DIR=" + m_runtime, "CONNWRIGHT_TEST_LOG=" + m_log,
                                     "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd),
                                     "LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN"))})
            env.push_back(e);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = m_log + ".out";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        m_commandFd = commands[1];
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(WaitForLine("openconnector\tP|Orders", kStartLimit)) << ReadAll(out) << ReadAll(m_log);
        std::string windows;
        ASSERT_TRUE(XDo({"search", "--sync", "--onlyvisible", "--name", "Connwright"}, &windows));
        ASSERT_FALSE(windows.empty());
        ASSERT_TRUE(XDo({"windowfocus", "--sync", windows.substr(0, windows.find('\n'))}));
    }

    bool WaitForLine(const std::string& prefix, milliseconds limit, size_t nFrom = 0, std::string* pLine = nullptr)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = Lines(m_log);
            for (size_t i = nFrom; i < lines.size(); ++i) {
                if (lines[i].rfind(prefix, 0) == 0) {
                    if (pLine != nullptr)
                        *pLine = lines[i];
                    return true;
                }
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
    // A fixture command's lines, from its start to its "done".
    std::vector<std::string> Ask(const std::string& command)
    {
        const size_t nFrom = Lines(m_log).size();
        const std::string text = command + "\n";
        if (::write(m_commandFd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return {};
        if (!WaitForLine("done\t" + command, kStepLimit, nFrom))
            return {};
        const std::vector<std::string> lines = Lines(m_log);
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(nFrom), lines.end());
    }
    // The first line of a fixture command's answer that begins with kind.
    std::string Answer(const std::string& command, const std::string& kind)
    {
        for (const std::string& line : Ask(command))
            if (line.rfind(kind + "\t", 0) == 0)
                return line.substr(kind.size() + 1);
        return "<no answer>";
    }
    // The answer once it is the expected one (bounded); the last otherwise.
    std::string AnswerOnce(const std::string& command, const std::string& kind, const std::string& expected)
    {
        std::string answer;
        const auto deadline = Clock::now() + seconds(10);
        do {
            answer = Answer(command, kind);
            if (answer == expected)
                break;
            std::this_thread::sleep_for(milliseconds(200));
        } while (Clock::now() < deadline);
        return answer;
    }
    std::vector<std::string> Windows()
    {
        std::vector<std::string> windows;
        for (const std::string& line : Ask("windows"))
            if (line.rfind("window\t", 0) == 0)
                windows.push_back(line.substr(7, line.find('\t', 7) - 7));
        return windows;
    }

    fs::path m_install;
    fs::path m_root;
    std::string m_runtime;
    std::string m_log;
    testsupport::ConsoleProcess* m_console = nullptr;
    pid_t m_pid = -1;
    int m_commandFd = -1;
};

const std::string kFrameMenus = "&File\t&Help";
const std::string kConnectorMenus = "&File\t&Edit\t&Help";

// The connector window's menus while it is open: Close reached through the
// menu bar with the keys (Alt+F, C) closes it, and the main window's menus
// come back.
TEST_F(ConnwrightOnDisplay, TheConnectorWindowsMenusShowWhileItIsOpen)
{
    if (RunOnDisplay("TheConnectorWindowsMenusShowWhileItIsOpen"))
        return;
    EXPECT_EQ(AnswerOnce("menubar", "menubar", kConnectorMenus), kConnectorMenus) << ReadAll(m_log);
    ASSERT_EQ(Windows(), std::vector<std::string>{"HBX - Orders : P"});

    ASSERT_TRUE(Key("alt+f"));
    ASSERT_TRUE(Key("c"));
    const auto deadline = Clock::now() + kStepLimit;
    while (!Windows().empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_TRUE(Windows().empty()) << "File > Close did not close the connector window\n" << ReadAll(m_log);
    EXPECT_EQ(AnswerOnce("menubar", "menubar", kFrameMenus), kFrameMenus);
}

// While the close question is open, Ctrl+S is the box's key, not the
// window's behind it: the box stays in front (no file dialog comes), and
// Escape answers it with Cancel, leaving the connector open and unsaved.
TEST_F(ConnwrightOnDisplay, TheSaveKeyDoesNothingWhileTheCloseQuestionIsOpen)
{
    if (RunOnDisplay("TheSaveKeyDoesNothingWhileTheCloseQuestionIsOpen"))
        return;
    // The values a save requires, and a changed one: a save would go on.
    Ask("stdvalue AdminQueueName admin.queue");
    Ask("stdvalue AgentURL http://127.0.0.1/agent");
    Ask("stdvalue PollFrequency 20000");
    ASSERT_EQ(Windows(), std::vector<std::string>{"HBX - Orders* : P"}) << ReadAll(m_log);
    // The close question, through the window's File > Close (or, while its
    // menus do not show, the main window's close command).
    ASSERT_TRUE(Key("alt+f"));
    ASSERT_TRUE(Key("c"));
    std::string box = AnswerOnce("modal", "modal", "none");
    for (int nTry = 0; nTry < 50 && box == "none"; ++nTry) {
        std::this_thread::sleep_for(milliseconds(200));
        box = Answer("modal", "modal");
    }
    ASSERT_NE(box, "none") << "no close question\n" << ReadAll(m_log);

    ASSERT_TRUE(Key("ctrl+s"));
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_EQ(Answer("modal", "modal"), box) << "the save key reached the window under the box";
    ASSERT_TRUE(Key("Escape"));
    // Whatever came in front goes; the connector stays open and unsaved.
    for (int nTry = 0; nTry < 3 && Answer("modal", "modal") != "none"; ++nTry)
        Key("Escape");
    EXPECT_EQ(AnswerOnce("modal", "modal", "none"), "none");
    EXPECT_EQ(Windows(), std::vector<std::string>{"HBX - Orders* : P"});
    EXPECT_EQ(m_console->Command("journal").find("objectModified"), std::string::npos);
}

} // namespace
