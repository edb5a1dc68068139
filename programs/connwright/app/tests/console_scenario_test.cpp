// The console stops answering while a person works on a project's
// connector: the real `connwright` binary, started from an installation of
// its own with -jP -oOrders on a private X server (Xvfb), against the
// stand-in console (a java process on 127.0.0.1 serving this folder's
// fixture projects). With the connector changed and unsaved the console's
// process is stopped (SIGSTOP): Save All to Projects, clicked on the
// toolbar (xdotool), says within seconds that the console does not answer,
// the window keeps answering and the connector keeps its change; the
// console resumed (SIGCONT), the same save, its dialog accepted with
// Return, puts the change into the project's file. The console's watch
// tells in the results bar that it does not answer, and that it answers
// again once resumed.
#include <testsupport/standinconsole.h>

#include <win/registry.h>

#include <xsession.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace xsession;

constexpr int kCommandFd = 11;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);
// The console call time-out the program runs with here.
constexpr DWORD kConsoleTimeoutMs = 3000;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The value of a standard property in a connector file's text.
std::string StandardValueIn(const std::string& text, const std::string& name)
{
    const std::regex property("<tns:name>" + name +
                              "</tns:name>\\s*<tns:type>[^<]*</tns:type>\\s*<tns:value[^>]*>([^<]*)<");
    std::smatch match;
    return std::regex_search(text, match, property) ? match[1].str() : std::string("<missing>");
}

class ConnwrightConsoleScenario : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        const std::string bin = std::getenv("SUITE_TEST_BIN");
        const char* tmp = std::getenv("TMPDIR");
        m_install = fs::path(tmp != nullptr ? tmp : "/tmp") / ("cwconsole-install-" + std::to_string(::getpid()));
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
        m_runtime = "/tmp/cwstop-" + std::to_string(::getpid());
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        // The settings go to this test's registry store, which the program shares.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\ORB", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        const DWORD nConsoleMs = kConsoleTimeoutMs;
        RegSetValueExA(key, "ConsoleCallTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nConsoleMs),
                       sizeof nConsoleMs);
        RegFlushKey(key);
        RegCloseKey(key);
        ASSERT_TRUE(testsupport::StartTestConsole(CONNWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        m_log = (m_install / "connwright.log").string();
    }
    void TearDown() override
    {
        if (m_console != nullptr)
            m_console->Resume();
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_commandFd >= 0)
            ::close(m_commandFd);
        testsupport::StopTestConsole(m_root, m_console);
        fs::remove_all(m_runtime);
        fs::remove_all(m_install);
        m_display.Stop();
    }
    bool Start()
    {
        int commands[2];
        if (::pipe2(commands, O_CLOEXEC) != 0)
            return false;
        const std::string program = (m_install / "bin/connwright").string();
        std::vector<std::string> args = {program, "-jP", "-oOrders"};
        std::vector<std::string> env =
            EnvironmentWith({"DISPLAY=" + m_display.Name(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + m_runtime,
                             "CONNWRIGHT_TEST_LOG=" + m_log, "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd),
                             "LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN"))});
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = m_log + ".out";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        const int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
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
        std::istringstream in(ReadAll(m_log));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Waits, bounded, for a line after the first nFrom lines that begins
    // with the prefix and holds the part.
    bool WaitForLine(const std::string& prefix, milliseconds limit, size_t nFrom = 0,
                     const std::string& part = std::string()) const
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = Lines();
            for (size_t i = nFrom; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0 && lines[i].find(part) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
    // Sends a fixture command and waits (bounded) for its "done".
    bool Ask(const std::string& command, milliseconds limit = kStepLimit)
    {
        const size_t nFrom = Lines().size();
        const std::string text = command + "\n";
        return ::write(m_commandFd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
               WaitForLine("done\t" + command, limit, nFrom);
    }
    // The connector window's title as the fixture lists it.
    std::string ConnectorTitle()
    {
        const size_t nFrom = Lines().size();
        if (!Ask("windows"))
            return "";
        const std::vector<std::string> lines = Lines();
        for (size_t i = nFrom; i < lines.size(); ++i)
            if (lines[i].rfind("window\t", 0) == 0)
                return lines[i].substr(7, lines[i].find('\t', 7) - 7);
        return "";
    }
    // A click on the toolbar's Save All to Projects button (the sixth;
    // the display has no window manager, so the window's origin is its
    // client area's).
    void ClickSaveAllToProjects(Person& person)
    {
        const unsigned long main = person.FindWindow("Connwright");
        ASSERT_NE(main, 0u) << "no main window on the display";
        ASSERT_TRUE(person.Focus(main));
        std::string geometry;
        ASSERT_EQ(RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(main)},
                          {"DISPLAY=" + m_display.Name()}, &geometry),
                  0);
        int x = 0, y = 0;
        std::istringstream in(geometry);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("X=", 0) == 0)
                x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0)
                y = std::stoi(line.substr(2));
        }
        ASSERT_TRUE(person.Click(x + 147, y + 53));
    }

    PrivateDisplay m_display;
    fs::path m_install;
    fs::path m_root;
    std::string m_runtime;
    std::string m_log;
    testsupport::ConsoleProcess* m_console = nullptr;
    pid_t m_pid = -1;
    int m_commandFd = -1;
};

TEST_F(ConnwrightConsoleScenario, AStoppedConsoleIsToldWithinSecondsAndTheChangeIsSavedOnceItResumes)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForLine("openconnector\tP|Orders", kStartLimit)) << ReadAll(m_log) << ReadAll(m_log + ".out");
    Person person(m_display.Name());
    // The required values the fixture lacks, and the change.
    ASSERT_TRUE(Ask("stdvalue AdminQueueName admin.queue"));
    ASSERT_TRUE(Ask("stdvalue AgentURL http://127.0.0.1/agent"));
    ASSERT_TRUE(Ask("stdvalue PollFrequency 20000"));
    ASSERT_EQ(ConnectorTitle(), "HBX - Orders* : P") << ReadAll(m_log);

    // Stopped: the save says within seconds that the console does not
    // answer; the window keeps answering and keeps the change.
    ASSERT_TRUE(m_console->Pause());
    const size_t nPaused = Lines().size();
    size_t nFrom = Lines().size();
    const auto started = Clock::now();
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects(person));
    EXPECT_TRUE(WaitForLine("box\t", milliseconds(kConsoleTimeoutMs) + seconds(4), nFrom, "Sysdesk does not answer"))
        << ReadAll(m_log);
    std::printf("stopped console reported after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    EXPECT_TRUE(Ask("windows", milliseconds(2000))) << "no answer while the console is stopped";
    // A second try while it is still stopped says so at once.
    nFrom = Lines().size();
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects(person));
    EXPECT_TRUE(WaitForLine("box\t", seconds(2), nFrom, "Sysdesk does not answer")) << ReadAll(m_log);
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders* : P");
    const std::string file = (m_root / "P/connectors/Orders.cfg").string();
    EXPECT_NE(StandardValueIn(ReadAll(file), "PollFrequency"), "20000");
    // The console's watch told it in the results bar without being asked.
    EXPECT_TRUE(WaitForLine("result\tThe console does not answer; calls to it fail at once until it responds.",
                            seconds(6), nPaused))
        << ReadAll(m_log);

    // Resumed: the same save puts the change into the project; the watch
    // tells that the console answers again.
    const size_t nResumed = Lines().size();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(
        WaitForLine("result\tThe console answers again.", milliseconds(kConsoleTimeoutMs) + seconds(6), nResumed))
        << ReadAll(m_log);
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(ClickSaveAllToProjects(person));
    const unsigned long dialog = person.FindWindow("Save Connectors");
    ASSERT_NE(dialog, 0u) << ReadAll(m_log);
    ASSERT_TRUE(person.Focus(dialog));
    ASSERT_TRUE(person.Key("Return"));
    for (int nTry = 0; nTry < 50 && ConnectorTitle() != "HBX - Orders : P"; ++nTry)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders : P") << ReadAll(m_log);
    EXPECT_EQ(StandardValueIn(ReadAll(file), "PollFrequency"), "20000");
    EXPECT_NE(m_console->Command("journal").find("objectModified"), std::string::npos);

    ASSERT_TRUE(Ask("close"));
    const int nEnded = ReapWithin(m_pid, kStepLimit);
    m_pid = -1;
    EXPECT_EQ(nEnded, 0) << "the program did not end well: " << ReadAll(m_log + ".out");
}

} // namespace
