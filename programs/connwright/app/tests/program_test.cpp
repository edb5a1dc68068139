// The program as a process, offscreen: --help answered before any window
// (no window system at all), a real start observed through the program's
// test fixture (CONNWRIGHT_TEST_LOG, CONNWRIGHT_TEST_COMMAND_FD), and a
// second start handing its request over: with a project and -n it ends
// with 0 and the first asks for the new connector of that project; with a
// project alone it ends with 0 and the first opens nothing; with a hostile
// name it is refused and ends with 1, and nothing reaches the first.
// Started with -jP -oOrders from an installation of its own against the
// stand-in console (a java process on 127.0.0.1 serving this folder's
// fixture projects), it logs on and opens the project's connector in a
// window with the server broker's eight tabs; a standard value typed into
// its grid and saved to the project is in the project's file, the console
// hears objectModified and the modified mark goes.
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <regex>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

constexpr int kCommandFd = 11;
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kStepLimit = std::chrono::seconds(30);

std::string Program()
{
    return std::string(std::getenv("SUITE_TEST_BIN")) + "/connwright";
}

// Starts the program with args and extra environment; stdout and stderr go to outPath.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& outPath,
            bool bWithoutDisplay = false, int nCommandRead = -1, const std::string& program = Program())
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry = *p;
        if (bWithoutDisplay && (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
                                entry.rfind("WAYLAND_DISPLAY=", 0) == 0))
            continue;
        env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (nCommandRead >= 0)
        posix_spawn_file_actions_adddup2(&actions, nCommandRead, kCommandFd);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The exit code, or -1 when the process had to be killed after the limit.
int WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Waits, bounded, for a whole line of the program's log.
bool WaitForLogLine(const std::string& log, const std::string& line, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream in(ReadAll(log));
        for (std::string got; std::getline(in, got);)
            if (got == line)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ConnwrightProgram, HelpIsAnsweredWithoutAnyWindowSystem)
{
    const std::string out = fs::temp_directory_path() / "connwright-help.out";
    const pid_t pid = Spawn({"--help"}, {}, out, true);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid, kStepLimit), 0);
    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("Usage: connwright"), std::string::npos);
    EXPECT_NE(text.find("-j<project>"), std::string::npos);
}

// The first instance, started for one test and closed at its end.
class FirstInstance : public testing::Test {
protected:
    void SetUp() override
    {
        // Short: a socket's path has room for about a hundred bytes.
        m_runtime = "/tmp/cwprog-" + std::to_string(::getpid());
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        m_log = (fs::temp_directory_path() / "connwright-first.log").string();
        fs::remove(m_log);
        int commands[2];
        ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
        m_pid = Spawn({"-jP"},
                      {"XDG_RUNTIME_DIR=" + m_runtime, "CONNWRIGHT_TEST_LOG=" + m_log,
                       "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)},
                      m_log + ".out", false, commands[0]);
        ::close(commands[0]);
        m_commandFd = commands[1];
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(WaitForLine("ready\t", kStartLimit)) << ReadAll(m_log + ".out");
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            Command("close");
            EXPECT_EQ(WaitForExit(m_pid, kStepLimit), 0);
        }
        if (m_commandFd >= 0)
            ::close(m_commandFd);
        fs::remove_all(m_runtime);
    }
    void Command(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(m_commandFd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    bool WaitForLine(const std::string& line, std::chrono::seconds limit) { return WaitForLineIn(m_log, line, limit); }
    static bool WaitForLineIn(const std::string& log, const std::string& line, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (HasLine(log, line))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static bool HasLine(const std::string& log, const std::string& line)
    {
        std::istringstream in(ReadAll(log));
        for (std::string got; std::getline(in, got);)
            if (got == line)
                return true;
        return false;
    }
    int RunSecond(const std::vector<std::string>& args)
    {
        const pid_t pid = Spawn(args, {"XDG_RUNTIME_DIR=" + m_runtime}, m_log + ".second.out");
        return pid > 0 ? WaitForExit(pid, kStepLimit) : -2;
    }

    std::string m_runtime;
    std::string m_log;
    pid_t m_pid = -1;
    int m_commandFd = -1;
};

TEST_F(FirstInstance, StartsItsWindowAndTakesASecondStartsRequest)
{
    EXPECT_TRUE(WaitForLine("deferred\tP", kStepLimit));
    // The socket lies in the private folder.
    struct stat info {};
    ASSERT_EQ(::stat((m_runtime + "/connwright").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string picture = (fs::temp_directory_path() / "connwright-main.png").string();
    Command("render " + picture);
    ASSERT_TRUE(WaitForLine("done\trender " + picture, kStepLimit));
    EXPECT_GT(fs::file_size(picture), 0u);

    EXPECT_EQ(RunSecond({"-jP", "-n"}), 0);
    EXPECT_TRUE(WaitForLine("request\tP|new|", kStepLimit));
    EXPECT_TRUE(WaitForLine("newconnector\tP", kStepLimit));
}

TEST_F(FirstInstance, HostileNamesAreRefusedAndNeverReachTheFirst)
{
    EXPECT_EQ(RunSecond({"-j../x", "-n"}), 1);
    EXPECT_EQ(RunSecond({"-jP", "-o../../etc/passwd"}), 1);
    EXPECT_EQ(RunSecond({"-jP;rm", "-oOrders"}), 1);
    // A good request after them is the first the window hears of.
    EXPECT_EQ(RunSecond({"-jP", "-oOrders"}), 0);
    EXPECT_TRUE(WaitForLine("request\tP|open|Orders", kStepLimit));
    const std::string log = ReadAll(m_log);
    EXPECT_EQ(log.find("request\t../x"), std::string::npos);
    EXPECT_EQ(log.find("etc/passwd"), std::string::npos);
    EXPECT_EQ(log.find("P;rm"), std::string::npos);
}

// A second start with a project and no connector is taken: the first comes
// up with that project and opens nothing.
TEST_F(FirstInstance, ASecondStartWithAProjectAloneIsTaken)
{
    EXPECT_EQ(RunSecond({"-jSales"}), 0) << ReadAll(m_log + ".second.out");
    EXPECT_TRUE(WaitForLine("request\tSales|open|", kStepLimit));
    Command("windows");
    ASSERT_TRUE(WaitForLine("done\twindows", kStepLimit));
    EXPECT_EQ(ReadAll(m_log).find("openconnector\t"), std::string::npos) << ReadAll(m_log);
}

// A start without a project while the first runs is an instance of its own;
// when the first closes, it takes the later starts' requests.
TEST_F(FirstInstance, AnInstanceBesideTakesOverTheRequestsWhenTheFirstCloses)
{
    const std::string log = (fs::temp_directory_path() / "connwright-beside.log").string();
    fs::remove(log);
    int commands[2];
    ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
    const pid_t beside = Spawn({},
                               {"XDG_RUNTIME_DIR=" + m_runtime, "CONNWRIGHT_TEST_LOG=" + log,
                                "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)},
                               log + ".out", false, commands[0]);
    ::close(commands[0]);
    ASSERT_GT(beside, 0);
    const bool bReady = WaitForLineIn(log, "ready\t", kStartLimit);

    Command("close");
    EXPECT_EQ(WaitForExit(m_pid, kStepLimit), 0);
    m_pid = -1;
    if (bReady) {
        // Bounded: the take-over follows the first's end within moments.
        int nExit = -2;
        for (int nTry = 0; nTry < 50 && nExit != 0; ++nTry) {
            nExit = RunSecond({"-jP", "-n"});
            if (nExit != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(nExit, 0);
        EXPECT_TRUE(WaitForLineIn(log, "request\tP|new|", kStepLimit));
    }
    ASSERT_EQ(::write(commands[1], "close\n", 6), 6);
    EXPECT_EQ(WaitForExit(beside, kStepLimit), 0);
    ::close(commands[1]);
    EXPECT_TRUE(bReady) << ReadAll(log + ".out");
}

// An installation of the program of its own: the program beside its tools
// configuration (a project installation, the encryption class's jars), its
// resources and the standard connector properties; the libraries are the
// build's.
class ConsoleInstance : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string bin = std::getenv("SUITE_TEST_BIN");
        const char* tmp = std::getenv("TMPDIR");
        m_install = fs::path(tmp != nullptr ? tmp : "/tmp") / ("connwright-install-" + std::to_string(::getpid()));
        fs::remove_all(m_install);
        fs::create_directories(m_install / "bin/Data/Std");
        fs::copy_file(Program(), m_install / "bin/connwright");
        fs::create_directory_symlink(fs::path(bin) / "ENU_USA", m_install / "bin/ENU_USA");
        fs::copy_file(fs::path(CONNWRIGHT_STD_HOME) / "bin/Data/Std/StdConnProps.xml",
                      m_install / "bin/Data/Std/StdConnProps.xml");
        const std::string jar = bin + "/qvencrypt.jar";
        std::ofstream(m_install / "bin/zttools.cfg")
            << "[jarpath]\nOrrisant.jar=" << jar << "\nveltranejcefw.jar=" << jar << "\nveltranejceprovider.jar=" << jar
            << "\n[HBX_PROJECT]\nInstalled=true\n";
        m_runtime = "/tmp/cwcons-" + std::to_string(::getpid());
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        // The console's settings go to this test's registry store, which the program shares.
        ASSERT_TRUE(testsupport::StartTestConsole(CONNWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
    }
    void TearDown() override
    {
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
    void Command(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(m_commandFd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    fs::path m_install;
    fs::path m_root;
    std::string m_runtime;
    testsupport::ConsoleProcess* m_console = nullptr;
    pid_t m_pid = -1;
    int m_commandFd = -1;
};

TEST_F(ConsoleInstance, ProjectAndConnectorOnTheCommandLineOpenTheConnectorsWindow)
{
    const std::string log = (m_install / "connwright.log").string();
    int commands[2];
    ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
    m_pid = Spawn({"-jP", "-oOrders"},
                  {"XDG_RUNTIME_DIR=" + m_runtime, "CONNWRIGHT_TEST_LOG=" + log,
                   "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd),
                   "LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN"))},
                  log + ".out", false, commands[0], (m_install / "bin/connwright").string());
    ::close(commands[0]);
    m_commandFd = commands[1];
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(WaitForLogLine(log, "ready\t", kStartLimit)) << ReadAll(log + ".out");
    ASSERT_TRUE(WaitForLogLine(log, "openconnector\tP|Orders", kStartLimit)) << ReadAll(log);
    Command("windows");
    ASSERT_TRUE(WaitForLogLine(log, "done\twindows", kStepLimit)) << ReadAll(log);
    EXPECT_TRUE(WaitForLogLine(log,
                               "window\tHBX - Orders : P\tStandard Properties\tConnector-Specific Properties"
                               "\tSupported Business Objects\tAssociated Maps\tResources\tTrace/Log Files"
                               "\tMessaging\tData Handler",
                               kStepLimit))
        << ReadAll(log);
    EXPECT_EQ(ReadAll(log).find("box\t"), std::string::npos) << ReadAll(log);
    EXPECT_NE(m_console->Command("journal").find("listConnectors P"), std::string::npos);
    Command("close");
    EXPECT_EQ(WaitForExit(m_pid, kStepLimit), 0) << ReadAll(log + ".out");
    m_pid = -1;
}

// The value of a standard property in a connector file's text.
std::string StandardValueIn(const std::string& text, const std::string& name)
{
    const std::regex property("<tns:name>" + name +
                              "</tns:name>\\s*<tns:type>[^<]*</tns:type>\\s*<tns:value[^>]*>([^<]*)<");
    std::smatch match;
    return std::regex_search(text, match, property) ? match[1].str() : std::string("<missing>");
}

TEST_F(ConsoleInstance, StandardValueTypedInTheGridIsSavedToTheProject)
{
    const std::string log = (m_install / "connwright.log").string();
    int commands[2];
    ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
    m_pid = Spawn({"-jP", "-oOrders"},
                  {"XDG_RUNTIME_DIR=" + m_runtime, "CONNWRIGHT_TEST_LOG=" + log,
                   "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd),
                   "LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN"))},
                  log + ".out", false, commands[0], (m_install / "bin/connwright").string());
    ::close(commands[0]);
    m_commandFd = commands[1];
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(WaitForLogLine(log, "openconnector\tP|Orders", kStartLimit)) << ReadAll(log + ".out");

    // The required values the fixture lacks, and the changed one.
    Command("stdvalue AdminQueueName admin.queue");
    Command("stdvalue AgentURL http://127.0.0.1/agent");
    Command("stdvalue PollFrequency 20000");
    Command("windows");
    ASSERT_TRUE(WaitForLogLine(log, "done\twindows", kStepLimit)) << ReadAll(log);
    const std::string tabs = "\tStandard Properties\tConnector-Specific Properties\tSupported Business Objects"
                             "\tAssociated Maps\tResources\tTrace/Log Files\tMessaging\tData Handler";
    EXPECT_TRUE(WaitForLogLine(log, "window\tHBX - Orders* : P" + tabs, kStepLimit)) << ReadAll(log);

    // Save to project (the window's command through the main frame).
    Command("command 32813");
    ASSERT_TRUE(WaitForLogLine(log, "done\tcommand 32813", kStepLimit)) << ReadAll(log);
    Command("windows");
    EXPECT_TRUE(WaitForLogLine(log, "window\tHBX - Orders : P" + tabs, kStepLimit)) << ReadAll(log);
    EXPECT_EQ(ReadAll(log).find("box\t"), std::string::npos) << ReadAll(log);
    EXPECT_NE(m_console->Command("journal").find("objectModified"), std::string::npos);

    const std::string saved = ReadAll((m_root / "P/connectors/Orders.cfg").string());
    EXPECT_EQ(StandardValueIn(saved, "PollFrequency"), "20000") << saved;
    EXPECT_EQ(StandardValueIn(saved, "AgentURL"), "http://127.0.0.1/agent");
    EXPECT_EQ(StandardValueIn(saved, "AdminQueueName"), "admin.queue");
    EXPECT_EQ(StandardValueIn(saved, "DeliveryTransport"), "IDL");
    Command("close");
    EXPECT_EQ(WaitForExit(m_pid, kStepLimit), 0) << ReadAll(log + ".out");
    m_pid = -1;
}

} // namespace
