// suite-sandbox as ./run.sh starts it: with a stand-in tool that reports
// what it was given and reached (in Mapwright's place and in Connwright's),
// and with the real Mapwright and Connwright driven through their test
// fixtures. Every process the sandbox started is gone after the
// tool ends and after SIGTERM to the launcher; a second launcher on the
// same state folder is refused; --reset wipes the state.
#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <srvlink2/ztsysdesk.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>
#include <SimControl.hh>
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
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr auto kLimit = std::chrono::seconds(120);

std::string Bin()
{
    return std::getenv("SUITE_TEST_BIN");
}

std::string Tmp()
{
    return std::getenv("TMPDIR");
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// One launcher run: its output in a file, its standard input a pipe.
class LauncherRun {
public:
    explicit LauncherRun(std::string name) : m_out(Tmp() + "/" + name + ".out") {}
    LauncherRun(const LauncherRun&) = delete;
    LauncherRun& operator=(const LauncherRun&) = delete;
    ~LauncherRun()
    {
        if (m_in >= 0)
            ::close(m_in);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            if (Wait(std::chrono::seconds(30)) == -1) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
            }
        }
    }

    bool Start(const std::vector<std::string>& options)
    {
        std::vector<std::string> args = {Bin() + "/suite-sandbox"};
        args.insert(args.end(), options.begin(), options.end());
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        m_in = in[1];
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }
    bool Send(const std::string& line)
    {
        const std::string text = line + "\n";
        return ::write(m_in, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The exit status (a number, or 128 + the signal), -1 when it did not end in time.
    int Wait(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return m_pid > 0 ? -1 : m_status;
    }
    bool Signal(int nSignal) const { return m_pid > 0 && ::kill(m_pid, nSignal) == 0; }
    pid_t Pid() const { return m_pid; }
    std::string Output() const { return ReadAll(m_out); }
    // The processes the launcher said it started ("(process N)").
    std::vector<pid_t> Started() const
    {
        std::vector<pid_t> pids;
        const std::string text = Output();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("(process ");
            if (line.rfind("sandbox ", 0) == 0 && at != std::string::npos)
                pids.push_back(static_cast<pid_t>(std::atoi(line.c_str() + at + 9)));
        }
        return pids;
    }

private:
    std::string m_out;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_status = -1;
};

// Whether something listens on the port of 127.0.0.1.
bool Listens(int nPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(nPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bConnected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bConnected;
}

bool Alive(pid_t pid)
{
    // A zombie would still answer kill; the launcher reaps its children.
    return ::kill(pid, 0) == 0;
}

bool WaitForFile(const std::string& path, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadAll(path).find("end\t") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::multimap<std::string, std::string> Report(const std::string& path)
{
    std::multimap<std::string, std::string> lines;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        lines.emplace(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return lines;
}

std::string One(const std::multimap<std::string, std::string>& report, const std::string& key)
{
    const auto it = report.find(key);
    return it == report.end() ? "<missing>" : it->second;
}

// The local addresses ("<hex address>:<hex port>") of the TCP sockets the
// process listens on, from /proc/net/tcp and tcp6.
std::vector<std::string> ListeningAddresses(pid_t pid)
{
    std::vector<std::string> inodes;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.push_back(target.substr(8, target.size() - 9));
    }
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(ReadAll(table));
        std::string line;
        std::getline(lines, line); // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (state == "0A" && std::find(inodes.begin(), inodes.end(), inode) != inodes.end())
                addresses.push_back(local);
        }
    }
    return addresses;
}

// 127.0.0.1 as /proc/net/tcp writes it, and as tcp6 writes it mapped to IPv6.
bool IsLoopback(const std::string& address)
{
    const std::string host = address.substr(0, address.find(':'));
    return host == "0100007F" || host == "0000000000000000FFFF00000100007F";
}

// The launcher's info file ("NAME<TAB>VALUE" lines), empty when there is none.
std::map<std::string, std::string> InfoOf(const std::string& state)
{
    std::map<std::string, std::string> info;
    std::istringstream lines(ReadAll(state + "/sandbox.info"));
    for (std::string line; std::getline(lines, line);)
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            info[line.substr(0, tab)] = line.substr(tab + 1);
    return info;
}

// Waits, bounded, for the info file to name the launcher.
bool WaitForInfo(const std::string& state, pid_t launcher, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (InfoOf(state)["launcher"] == std::to_string(launcher))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state = Tmp() + "/state-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_state);
        m_report = m_state + ".report";
        fs::remove(m_report);
    }
    std::vector<std::string> StandinOptions(const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> options = {"--state",    m_state,
                                            "--tool",     Bin() + "/sandbox-standin-tool",
                                            "--tool-env", "SANDBOX_STANDIN_REPORT=" + m_report};
        options.insert(options.end(), more.begin(), more.end());
        return options;
    }
    std::string m_state;
    std::string m_report;
};

// The tool gets the settings, the password and the server; the server knows
// the sample's business objects and native map; the tool's exit status is
// the launcher's; nothing the sandbox started is left.
TEST_F(SandboxTest, TheToolIsLoggedOnToTheSeededServerAndEverythingEndsWithIt)
{
    LauncherRun run("standin");
    ASSERT_TRUE(run.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_EXIT=7", "--", "-xExtra"})));
    EXPECT_EQ(run.Wait(kLimit), 7) << run.Output();
    const std::string output = run.Output();
    EXPECT_NE(output.find("sandbox naming service: corbaloc::127.0.0.1:"), std::string::npos) << output;
    EXPECT_NE(output.find("sandbox console: SandboxConsole on 127.0.0.1:"), std::string::npos) << output;
    const std::vector<pid_t> started = run.Started();
    EXPECT_EQ(started.size(), 3u) << output;
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;

    const auto report = Report(m_report);
    EXPECT_EQ(One(report, "password-length"), "24");
    EXPECT_EQ(One(report, "config"), m_state + "/config");
    // It works in the project's folder: its file dialogs start there.
    EXPECT_EQ(One(report, "cwd"), m_state + "/console/Sample");
    EXPECT_EQ(One(report, "nameservice").rfind("corbaloc::127.0.0.1:", 0), 0u);
    EXPECT_EQ(One(report, "callbackendpoint"), "giop:tcp:127.0.0.1:");
    EXPECT_EQ(One(report, "console-service"), "SandboxConsole");
    EXPECT_NE(output.find("127.0.0.1:" + One(report, "console-port")), std::string::npos);
    EXPECT_EQ(One(report, "bound"), "Sandbox");
    EXPECT_EQ(One(report, "session"), "opened") << One(report, "failure");
    std::map<std::string, std::string> bos;
    for (auto [it, end] = report.equal_range("bo"); it != end; ++it)
        bos[it->second.substr(0, it->second.find('\t'))] = it->second.substr(it->second.find('\t') + 1);
    EXPECT_EQ(bos["Customer"], "20");
    EXPECT_EQ(bos["Order"], "20");
    EXPECT_EQ(bos["OrderLine"], "20");
    EXPECT_EQ(bos["Address"], "8");
    EXPECT_EQ(One(report, "nativemap"), "OrderIntake");
    // The arguments: the server, the user, the password's descriptor, the
    // project, the map and its test data, then the extra ones.
    std::vector<std::string> args;
    for (auto [it, end] = report.equal_range("arg"); it != end; ++it)
        args.push_back(it->second);
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(args[0], "-sSandbox");
    EXPECT_EQ(args[2], "--password-fd");
    EXPECT_EQ(args[3], "10");
    EXPECT_EQ(args[4], "-jSample");
    EXPECT_EQ(args[5], "-mOrderIntake");
    EXPECT_EQ(args[6], "-b" + m_state + "/server/testdata/OrderIntake.bo");
    EXPECT_EQ(args[7], "-xExtra");
    // The state: private, with the sample copied in.
    EXPECT_EQ(fs::status(m_state).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(m_state + "/console/Sample/maps/OrderCopy.xml"));
    EXPECT_TRUE(fs::exists(m_state + "/console/activities/client_template.xml"));
}

// A program that works with the console's projects (Connwright) gets the
// project and its sample connector, no server log-on and no password, and
// runs from an installation of its own: a copy of the program beside the
// suite's resources, a tools configuration file that marks a project
// installation, the sample's standard properties and templates.
TEST_F(SandboxTest, ConnwrightRunsFromAProjectInstallationOfItsOwn)
{
    LauncherRun run("standin-connwright");
    ASSERT_TRUE(run.Start(StandinOptions({"--program", "connwright", "--", "-n"})));
    EXPECT_EQ(run.Wait(kLimit), 0) << run.Output();
    const std::vector<pid_t> started = run.Started();
    EXPECT_EQ(started.size(), 3u) << run.Output();
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;

    const auto report = Report(m_report);
    std::vector<std::string> args;
    for (auto [it, end] = report.equal_range("arg"); it != end; ++it)
        args.push_back(it->second);
    EXPECT_EQ(args, (std::vector<std::string>{"-jSample", "-oOrderFeed", "-n"}));
    EXPECT_EQ(One(report, "password-length"), "0");
    EXPECT_EQ(One(report, "console-service"), "SandboxConsole");
    EXPECT_EQ(One(report, "config"), m_state + "/config");
    const std::string bin = m_state + "/home/bin";
    EXPECT_EQ(One(report, "exe"), bin + "/sandbox-standin-tool");
    const std::string config = ReadAll(bin + "/zttools.cfg");
    EXPECT_NE(config.find("[HBX_PROJECT]\nInstalled=true\n"), std::string::npos) << config;
    for (const char* jar : {"Orrisant.jar", "veltranejcefw.jar", "veltranejceprovider.jar"})
        EXPECT_NE(config.find(std::string(jar) + "=" + Bin() + "/qvencrypt.jar\n"), std::string::npos) << config;
    // The stand-in schema translator's jars, by their paths in the suite.
    EXPECT_NE(config.find("ztquill.jar=" + Bin() + "/java/ztquill.jar\n"), std::string::npos) << config;
    EXPECT_NE(config.find("xerces.jar=" + Bin() + "/java/dataloom.jar\n"), std::string::npos) << config;
    EXPECT_NE(ReadAll(bin + "/Data/Std/StdConnProps.xml").find("<Property name=\"ApplicationName\""),
              std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(bin + "/Data/App/JdbcAdapter.xml"));
    EXPECT_TRUE(fs::is_regular_file(bin + "/ENU_USA/ConnwrightRes.res"));
    EXPECT_TRUE(fs::is_regular_file(m_state + "/console/Sample/connectors/OrderFeed.cfg"));
}

// The Monitor works with the server alone: no console is started, the
// server holds a running system (collaborations running, paused and
// stopped), and the Monitor gets the log-on with the password on its
// descriptor.
TEST_F(SandboxTest, MonitorGetsARunningSystemAndNoConsole)
{
    LauncherRun run("standin-monitor");
    ASSERT_TRUE(run.Start(StandinOptions({"--program", "monitor"})));
    EXPECT_EQ(run.Wait(kLimit), 0) << run.Output();
    const std::vector<pid_t> started = run.Started();
    EXPECT_EQ(started.size(), 2u) << "the Naming Service and the server, no console\n" << run.Output();
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;
    const auto report = Report(m_report);
    std::vector<std::string> args;
    for (auto [it, end] = report.equal_range("arg"); it != end; ++it)
        args.push_back(it->second);
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], "-sSandbox");
    EXPECT_EQ(args[2], "--password-fd");
    EXPECT_NE(One(report, "password-length"), "0");
    std::map<std::string, std::string> states;
    for (auto [it, end] = report.equal_range("collaboration"); it != end; ++it)
        states[it->second.substr(0, it->second.find('\t'))] = it->second.substr(it->second.find('\t') + 1);
    EXPECT_EQ(states.size(), 12u);
    EXPECT_EQ(states["OrderFlow"], "4");
    EXPECT_EQ(states["InvoiceRun"], "8");
    EXPECT_EQ(states["ReturnsIntake"], "6");
    EXPECT_EQ(One(report, "failure"), "<missing>") << "the server was reached";
}

// A program the list does not name starts nothing and says which it names.
TEST_F(SandboxTest, AProgramOffTheListIsRefused)
{
    LauncherRun run("unknown-program");
    ASSERT_TRUE(run.Start(StandinOptions({"--program", "nosuch"})));
    EXPECT_EQ(run.Wait(kLimit), 1) << run.Output();
    EXPECT_NE(run.Output().find("no program nosuch in the list of programs (mapwright, connwright, flowwright, "
                                "bowright, relwright, monitor, flowconvert, eventwatch, relkeeper, mapwrightclassic)"),
              std::string::npos)
        << run.Output();
    EXPECT_TRUE(run.Started().empty());
    EXPECT_FALSE(fs::exists(m_report));
}

// While one sandbox runs, a second one on the same state folder starts
// nothing; SIGTERM to the first stops the tool and every service.
TEST_F(SandboxTest, ASecondStartIsRefusedAndSigtermStopsEverything)
{
    const std::string release = m_state + ".release";
    fs::remove(release);
    LauncherRun first("first");
    ASSERT_TRUE(first.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_WAIT=" + release})));
    ASSERT_TRUE(WaitForFile(m_report, kLimit)) << first.Output();

    LauncherRun second("second");
    ASSERT_TRUE(second.Start({"--state", m_state, "--tool", Bin() + "/sandbox-standin-tool"}));
    EXPECT_EQ(second.Wait(std::chrono::seconds(30)), 1);
    EXPECT_NE(second.Output().find("The sandbox is already running (process "), std::string::npos) << second.Output();
    EXPECT_NE(second.Output().find("close its Mapwright window first."), std::string::npos);
    EXPECT_TRUE(second.Started().empty()) << second.Output();
    // The refused start leaves the running sandbox's info file as it was.
    EXPECT_TRUE(WaitForInfo(m_state, first.Pid(), std::chrono::seconds(20))) << ReadAll(m_state + "/sandbox.info");

    const std::vector<pid_t> started = first.Started();
    ASSERT_EQ(started.size(), 3u) << first.Output();
    // Everything the sandbox started listens on 127.0.0.1 alone.
    for (pid_t pid : started) {
        const std::vector<std::string> addresses = ListeningAddresses(pid);
        EXPECT_FALSE(addresses.empty()) << pid;
        for (const std::string& address : addresses)
            EXPECT_TRUE(IsLoopback(address)) << pid << " listens on " << address;
    }
    ASSERT_TRUE(first.Signal(SIGTERM));
    EXPECT_EQ(first.Wait(std::chrono::seconds(60)), 128 + SIGTERM) << first.Output();
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;
    EXPECT_FALSE(fs::exists(m_state + "/sandbox.info"));
}

// While the sandbox runs, its info file says what it started (private,
// no password): the launcher, the services and the tool by process id, the
// Naming Service the tool was given, the console's journal file (private,
// with the calls the tools make); when the sandbox stops, it is removed.
TEST_F(SandboxTest, TheInfoFileSaysWhatRunsAndGoesWithTheSandbox)
{
    const std::string release = m_state + ".release";
    fs::remove(release);
    const std::string info = m_state + "/sandbox.info";
    LauncherRun run("info");
    ASSERT_TRUE(run.Start(StandinOptions(
        {"--tool-env", "SANDBOX_STANDIN_WAIT=" + release, "--tool-env", "SANDBOX_STANDIN_SCAN=" + info})));
    ASSERT_TRUE(WaitForFile(m_report, kLimit)) << run.Output();
    ASSERT_TRUE(WaitForInfo(m_state, run.Pid(), std::chrono::seconds(20))) << ReadAll(info) << run.Output();
    EXPECT_EQ(fs::status(info).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::map<std::string, std::string> values = InfoOf(m_state);
    std::vector<std::string> keys;
    for (const auto& [key, value] : values)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"console", "console-journal", "launcher", "names", "nameservice",
                                              "server", "servername", "tool"}))
        << ReadAll(info);
    const std::vector<pid_t> started = run.Started();
    ASSERT_EQ(started.size(), 3u) << run.Output();
    EXPECT_EQ(values.at("names"), std::to_string(started[0]));
    EXPECT_EQ(values.at("server"), std::to_string(started[1]));
    EXPECT_EQ(values.at("console"), std::to_string(started[2]));
    const auto report = Report(m_report);
    EXPECT_EQ(values.at("tool"), One(report, "pid"));
    EXPECT_EQ(values.at("nameservice"), One(report, "nameservice"));
    EXPECT_EQ(values.at("servername"), "Sandbox");
    const std::string journal = values.at("console-journal");
    EXPECT_EQ(journal, m_state + "/run/console-journal.txt");
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(fs::status(journal).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    {
        std::ofstream(release) << "go";
    }
    EXPECT_EQ(run.Wait(kLimit), 0) << run.Output();
    EXPECT_EQ(One(Report(m_report), "scanned"), info + "\tclean");
    EXPECT_FALSE(fs::exists(info));
}

// A launcher killed outright takes its services along (they get SIGTERM
// when it dies), and the next start on the same state folder is not
// blocked by anything it left (its lock, the Naming Service's data).
TEST_F(SandboxTest, AKilledLauncherBlocksNothing)
{
    const std::string release = m_state + ".release";
    fs::remove(release);
    std::vector<pid_t> started;
    pid_t killed = -1;
    {
        LauncherRun run("killed");
        ASSERT_TRUE(run.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_WAIT=" + release})));
        ASSERT_TRUE(WaitForFile(m_report, kLimit)) << run.Output();
        ASSERT_TRUE(WaitForInfo(m_state, run.Pid(), std::chrono::seconds(20)));
        killed = run.Pid();
        started = run.Started();
        ASSERT_EQ(started.size(), 3u) << run.Output();
        ASSERT_TRUE(run.Signal(SIGKILL));
        EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 128 + SIGKILL);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (pid_t pid : started) {
        while (Alive(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(Alive(pid)) << pid;
    }
    // The killed launcher's info file is left, stale: its launcher is gone.
    EXPECT_EQ(InfoOf(m_state)["launcher"], std::to_string(killed));
    EXPECT_FALSE(Alive(killed));
    fs::remove(m_report);
    // A start that cannot start its tool takes the stale file away and
    // leaves none; the next start puts its own in its place.
    {
        LauncherRun failing("notool");
        ASSERT_TRUE(failing.Start({"--state", m_state, "--tool", m_state + "/no-such-tool"}));
        EXPECT_EQ(failing.Wait(kLimit), 1) << failing.Output();
        EXPECT_NE(failing.Output().find("the tool is not built"), std::string::npos) << failing.Output();
        EXPECT_FALSE(fs::exists(m_state + "/sandbox.info"));
    }
    LauncherRun again("again");
    ASSERT_TRUE(again.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_WAIT=" + release})));
    ASSERT_TRUE(WaitForFile(m_report, kLimit)) << again.Output();
    EXPECT_TRUE(WaitForInfo(m_state, again.Pid(), std::chrono::seconds(20))) << ReadAll(m_state + "/sandbox.info");
    {
        std::ofstream(release) << "go";
    }
    EXPECT_EQ(again.Wait(kLimit), 0) << again.Output();
    EXPECT_EQ(One(Report(m_report), "session"), "opened");
    EXPECT_FALSE(fs::exists(m_state + "/sandbox.info"));
}

// A service that dies while the tool runs is reaped at once (no zombie is
// left) and the launcher says which one ended and how: by a signal, or with
// an exit code (the console's VM ends with 143 on SIGTERM). The tool goes on.
TEST_F(SandboxTest, AServiceThatDiesIsReportedAndReaped)
{
    const std::string release = m_state + ".release";
    fs::remove(release);
    LauncherRun run("dies");
    ASSERT_TRUE(run.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_WAIT=" + release})));
    ASSERT_TRUE(WaitForFile(m_report, kLimit)) << run.Output();
    const std::vector<pid_t> started = run.Started();
    ASSERT_EQ(started.size(), 3u) << run.Output();
    const struct {
        size_t nService; // in the order the launcher started them
        int nSignal;
        const char* pszSaid;
    } cases[] = {
        {1, SIGKILL, "the simulated server (SimServer) (process %d) was ended by signal 9 (Killed)"},
        {2, SIGTERM, "the stand-in console (process %d) ended with exit code 143"},
    };
    for (const auto& c : cases) {
        const pid_t pid = started[c.nService];
        char said[200];
        std::snprintf(said, sizeof said, c.pszSaid, static_cast<int>(pid));
        ASSERT_EQ(::kill(pid, c.nSignal), 0) << pid;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((run.Output().find(said) == std::string::npos || fs::exists("/proc/" + std::to_string(pid))) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_NE(run.Output().find(std::string("sandbox: ") + said + "; see " + m_state + "/run/"), std::string::npos)
            << run.Output();
        EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << pid << " was not reaped";
        // Said once.
        const std::string output = run.Output();
        EXPECT_EQ(output.find(said), output.rfind(said)) << output;
    }
    EXPECT_TRUE(Alive(started[0]));
    {
        std::ofstream(release) << "go";
    }
    EXPECT_EQ(run.Wait(kLimit), 0) << run.Output();
    EXPECT_FALSE(Alive(started[0]));
}

// A map made in the session reaches the simulated server the way a test run
// deploys it: the console, told to deploy a compiled project map, hands it
// to the launcher, which loads it into the server, compiled, under the name
// and version its file gives, in place of one of that name. A test run of it
// then says clearly that nothing runs it (no result is recorded for it),
// while the sample's map answers with its recorded result.
TEST_F(SandboxTest, AMapMadeInTheSessionIsDeployedToTheServer)
{
    const std::string release = m_state + ".release";
    fs::remove(release);
    LauncherRun run("deploy");
    ASSERT_TRUE(run.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_WAIT=" + release})));
    ASSERT_TRUE(WaitForFile(m_report, kLimit)) << run.Output();
    ASSERT_TRUE(WaitForInfo(m_state, run.Pid(), std::chrono::seconds(20))) << run.Output();
    const std::map<std::string, std::string> info = InfoOf(m_state);

    // The new map: the sample's OrderCopy under another name, version 3.1.0.
    const std::string maps = m_state + "/console/Sample/maps/";
    std::string text = ReadAll(maps + "OrderCopy.xml");
    for (size_t at = text.find("OrderCopy"); at != std::string::npos; at = text.find("OrderCopy", at))
        text.replace(at, 9, "FreshOrder");
    const size_t version = text.find(" Version=\"", text.find("<NativeMap "));
    ASSERT_NE(version, std::string::npos);
    text.replace(version + 10, text.find('"', version + 10) - version - 10, "3.1.0");
    {
        std::ofstream(maps + "FreshOrder.xml", std::ios::binary) << text;
    }

    // The console's side, as Mapwright's test run calls it.
    using srvlink2::ztSysdesk;
    const std::string said = run.Output();
    const size_t port = said.find("sandbox console: SandboxConsole on 127.0.0.1:");
    ASSERT_NE(port, std::string::npos) << said;
    testsupport::InitTestVm();
    EXPECT_EQ(
        testsupport::FailureOf([&] { ztSysdesk::connect("SandboxConsole", std::atoi(said.c_str() + port + 45)); }), "");
    EXPECT_NE(std::string(ztSysdesk::compileMap("Sample", "FreshOrder")).find("success=\"true\""), std::string::npos);
    EXPECT_TRUE(ztSysdesk::deployMap("Sample", "FreshOrder", "Sandbox", "someone", "", true, true));
    EXPECT_FALSE(ztSysdesk::deployMap("Sample", "NoSuchMap", "Sandbox", "someone", "", true, true));

    // The server's side.
    idlorb::OrbSettings settings;
    settings.nameService = info.at("nameservice");
    settings.callbackEndPoint = "giop:tcp:127.0.0.1:";
    settings.callTimeoutMs = 20000;
    idlorb::initOrb({"SandboxTests"}, settings);
    try {
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(settings.nameService.c_str());
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        CosNaming::Name name;
        name.length(1);
        name[0].id = CORBA::string_dup("Sandbox");
        name[0].kind = CORBA::string_dup("SimControl");
        CORBA::Object_var controlObj = ns->resolve(name);
        SimControl::Control_var control = SimControl::Control::_narrow(controlObj.in());
        control->setAccount("tester", "secret");
        IdlStubs::IEngine_var engine = idlorb::bindEngine("Sandbox");
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession("tester", "secret");
        IdlStubs::NativeMapNameArray_var names = session->IgetAllNativeMapNames();
        std::vector<std::string> found;
        for (CORBA::ULong i = 0; i < names->length(); ++i)
            found.push_back(std::string(names[i].name.in()) + " " + names[i].version.in());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, (std::vector<std::string>{"FreshOrder 3.1.0", "OrderIntake 1.0.0", "OrderToInvoice 2.0.0",
                                                   "OrderToInvoice-schema1 2.0.0"}));
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup("FreshOrder");
        id.version = CORBA::string_dup("3.1.0");
        id.structureVersion = CORBA::string_dup("");
        IdlStubs::IReposNativeMapDefinition_var definition = session->IgetNativeMapDefinition(id);
        IdlStubs::IReposNativeMapDLMInfo_var method = definition->IgetDLMInterface();
        EXPECT_TRUE(method->IgetIsCompiled());
        CORBA::WString_var xml = definition->IgetXMLDoc(false);
        EXPECT_NE(idlorb::toUtf8(xml.in()).find("Name=\"FreshOrder\""), std::string::npos);
        // The earlier editor's sample map runs compiled: its debugger attaches.
        IdlStubs::NativeMapName classic;
        classic.name = CORBA::string_dup("OrderToInvoice");
        classic.version = CORBA::string_dup("2.0.0");
        classic.structureVersion = CORBA::string_dup("");
        IdlStubs::IReposNativeMapDefinition_var classicDef = session->IgetNativeMapDefinition(classic);
        IdlStubs::IReposNativeMapDLMInfo_var classicMethod = classicDef->IgetDLMInterface();
        EXPECT_TRUE(classicMethod->IgetIsCompiled());

        IdlStubs::IMapService_var service = engine->IgetMapService();
        IdlStubs::WStringArray inputs;
        std::string failure;
        try {
            IdlStubs::WStringArray_var results = service->IrunSpecificMap("FreshOrder", "ZTMap", inputs, "", "");
        } catch (const IdlStubs::IQvServerError& e) {
            failure = idlorb::toUtf8(e.message.in());
        }
        EXPECT_EQ(failure, "The simulated server runs no map, and no result is recorded for a test run of the map "
                           "\"FreshOrder\".");
        IdlStubs::WStringArray_var results = service->IrunSpecificMap("OrderIntake", "ZTMap", inputs, "", "");
        ASSERT_EQ(results->length(), 1u);
        std::string recorded = ReadAll(m_state + "/server/testdata/OrderIntake.result");
        while (!recorded.empty() && recorded.back() == '\n')
            recorded.pop_back();
        EXPECT_EQ(idlorb::toUtf8(results[0].in()), recorded);
    } catch (const CORBA::Exception& e) {
        ADD_FAILURE() << e._name();
    }
    idlorb::shutdownOrb();
    EXPECT_NE(run.Output().find("sandbox: deployed the map FreshOrder version 3.1.0 to the simulated server"),
              std::string::npos)
        << run.Output();
    {
        std::ofstream(release) << "go";
    }
    EXPECT_EQ(run.Wait(kLimit), 0) << run.Output();
}

// --reset wipes what the person changed; without it the state stays.
TEST_F(SandboxTest, ResetWipesTheState)
{
    {
        LauncherRun run("keep1");
        ASSERT_TRUE(run.Start(StandinOptions()));
        ASSERT_EQ(run.Wait(kLimit), 0) << run.Output();
    }
    const std::string map = m_state + "/console/Sample/maps/OrderCopy.xml";
    const std::string mine = m_state + "/console/Sample/maps/Mine.xml";
    {
        std::ofstream(mine) << "<edited/>";
    }
    {
        std::ofstream(map) << "<edited/>";
    }
    {
        LauncherRun run("keep2");
        ASSERT_TRUE(run.Start(StandinOptions()));
        ASSERT_EQ(run.Wait(kLimit), 0) << run.Output();
    }
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_EQ(ReadAll(map), "<edited/>");
    {
        LauncherRun run("reset");
        ASSERT_TRUE(run.Start(StandinOptions({"--reset"})));
        ASSERT_EQ(run.Wait(kLimit), 0) << run.Output();
    }
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_NE(ReadAll(map).find("<NativeMap"), std::string::npos);
}

// A state folder of an earlier run that lacks a part of the sample project
// (the connectors came later) or of the server's seeds (the native maps)
// gains it; what the person keeps there stays: an edited map, a template of
// their own beside the sample's, a server file as it is.
TEST_F(SandboxTest, AnEarlierStateFolderGainsTheSamplesNewParts)
{
    {
        LauncherRun run("parts1");
        ASSERT_TRUE(run.Start(StandinOptions({"--program", "connwright"})));
        ASSERT_EQ(run.Wait(kLimit), 0) << run.Output();
    }
    const std::string connectors = m_state + "/console/Sample/connectors";
    const std::string map = m_state + "/console/Sample/maps/OrderCopy.xml";
    const std::string mine = m_state + "/home/bin/Data/App/Mine.xml";
    fs::remove_all(connectors);
    {
        std::ofstream(map) << "<edited/>";
    }
    // A state folder of before the native maps: the server folder is there,
    // without them; the server file it holds is kept as it is.
    const std::string nativeMap = m_state + "/server/maps/OrderToInvoice.ztm";
    const std::string nativeParams = m_state + "/server/maps/OrderToInvoice.params";
    const std::string serverMap = m_state + "/server/maps/OrderIntake.xml";
    ASSERT_TRUE(fs::is_regular_file(nativeMap));
    fs::remove(nativeMap);
    fs::remove(nativeParams);
    {
        std::ofstream(serverMap) << "<kept/>";
    }
    {
        std::ofstream(mine) << "<Properties/>";
    }
    {
        LauncherRun run("parts2");
        ASSERT_TRUE(run.Start(StandinOptions({"--program", "connwright"})));
        ASSERT_EQ(run.Wait(kLimit), 0) << run.Output();
    }
    EXPECT_TRUE(fs::is_regular_file(connectors + "/OrderFeed.cfg"));
    EXPECT_TRUE(fs::is_regular_file(connectors + "/CustomerSync.cfg"));
    EXPECT_EQ(ReadAll(map), "<edited/>");
    EXPECT_TRUE(fs::is_regular_file(nativeMap));
    EXPECT_TRUE(fs::is_regular_file(nativeParams));
    EXPECT_EQ(ReadAll(serverMap), "<kept/>");
    EXPECT_EQ(ReadAll(mine), "<Properties/>");
    EXPECT_TRUE(fs::is_regular_file(m_state + "/home/bin/Data/App/JdbcAdapter.xml"));
}

// The real Mapwright, offscreen: logged on, the sample map open with its
// test data, closed as a person closes it; then nothing is left.
TEST_F(SandboxTest, MapwrightOpensLoggedOnWithTheSampleMap)
{
    const std::string log = m_state + ".mapwright.log";
    fs::remove(log);
    LauncherRun run("mapwright");
    ASSERT_TRUE(run.Start(
        {"--state", m_state, "--tool-env", "MAPWRIGHT_TEST_LOG=" + log, "--tool-env", "MAPWRIGHT_TEST_COMMAND_FD=0"}));
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (ReadAll(log).find("pane\t") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(run.Send("map"));
    ASSERT_TRUE(run.Send("testscreens"));
    while (ReadAll(log).find("done\ttestscreens") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Another map opened, one of the console's project, while logged on to the server.
    ASSERT_TRUE(run.Send("open Sample " + m_state + "/console/Sample/maps/OrderCopy.xml"));
    while (ReadAll(log).find("opened\t") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The pane follows at an idle update: a few rounds of commands, each
    // answered, give the program idle time between them.
    const auto answered = [&log] {
        const std::string text = ReadAll(log);
        int nDone = 0;
        for (size_t nAt = text.find("done\tmap"); nAt != std::string::npos; nAt = text.find("done\tmap", nAt + 1))
            ++nDone;
        return nDone;
    };
    for (int nRound = 0, nBefore = answered(); nRound < 5; ++nRound) {
        ASSERT_TRUE(run.Send("map"));
        while (answered() <= nBefore + nRound && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find("opened\t1 "), std::string::npos) << text;
    // The server pane names the server, and keeps naming it with the project's map open.
    const size_t nLastPane = text.rfind("\npane\t");
    ASSERT_NE(nLastPane, std::string::npos) << text << run.Output();
    EXPECT_EQ(text.substr(nLastPane + 1, text.find('\n', nLastPane + 1) - nLastPane - 1), "pane\tServer: Sandbox")
        << text;
    EXPECT_NE(text.find("map\t\tOrderIntake\t2\t5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("input\tOrder.Id\tS-1001\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("box\t"), std::string::npos) << text;
    const std::vector<pid_t> started = run.Started();
    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Output();
    EXPECT_EQ(started.size(), 3u);
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;
}

// The real Connwright, offscreen: working in the sample project with its
// connector OrderFeed open, the Standard Properties page showing the
// sample's standard properties with the connector's values; closed as a
// person closes it, then nothing is left.
TEST_F(SandboxTest, ConnwrightOpensTheSampleProjectsConnector)
{
    const std::string log = m_state + ".connwright.log";
    fs::remove(log);
    // The single-instance socket of a Connwright of this test alone.
    const std::string runtime = m_state + ".runtime";
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    LauncherRun run("connwright");
    ASSERT_TRUE(run.Start({"--program", "connwright", "--state", m_state, "--tool-env", "CONNWRIGHT_TEST_LOG=" + log,
                           "--tool-env", "CONNWRIGHT_TEST_COMMAND_FD=0", "--tool-env", "XDG_RUNTIME_DIR=" + runtime}));
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (ReadAll(log).find("openconnector\t") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(run.Send("stdrows"));
    ASSERT_TRUE(run.Send("windows"));
    while (ReadAll(log).find("done\twindows") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find("openconnector\tSample|OrderFeed\n"), std::string::npos) << text << run.Output();
    EXPECT_NE(text.find("window\tHBX - OrderFeed : Sample\tStandard Properties\t"), std::string::npos) << text;
    // The connector's values, and the standard properties it leaves at their defaults.
    EXPECT_NE(text.find("stdrow\tApplicationName\tOrderDesk\t"), std::string::npos) << text;
    EXPECT_NE(text.find("stdrow\tFaultQueue\tSANDBOX.FAULT\t"), std::string::npos) << text;
    EXPECT_NE(text.find("stdrows\t12\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("box\t"), std::string::npos) << text;
    const std::vector<pid_t> started = run.Started();
    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Output();
    EXPECT_EQ(started.size(), 3u);
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;
    EXPECT_NE(ReadAll(m_state + "/run/console-journal.txt").find("listConnectors Sample\n"), std::string::npos);
    fs::remove_all(runtime);
}

// The real Bowright, offscreen, as ./run.sh bowright starts it: handed no
// password, working in the sample project with its definition Order open,
// whose ShipTo is an Address and whose last attribute is ObjectEventId; the
// stand-in agent listening on 127.0.0.1 and remembered in Bowright's list of
// agents (an entry of the person's own kept, the sandbox's entry of an
// earlier run given the new port, not doubled); closed as a person closes
// it, then nothing is left, the agent neither.
TEST_F(SandboxTest, BowrightOpensTheSampleProjectsOrder)
{
    const std::string log = m_state + ".bowright.log";
    fs::remove(log);
    // The person's list of agents: one of their own, and the sandbox's agent
    // at a port of an earlier run.
    const fs::path registry = fs::path(m_state) / "config" / "Orrisant" / "registry";
    fs::create_directories(registry.parent_path());
    const std::string agents =
        "[HKEY_CURRENT_USER\\Software\\Orrisant\\Boshaper\\RZmiServers\\0]\n"
        "\"HostName\"=\"10.1.2.3\"\n\"CoreObjectName\"=\"TheirAgent\"\n\"Port\"=dword:0000dead\n\n"
        "[HKEY_CURRENT_USER\\Software\\Orrisant\\Boshaper\\RZmiServers\\3]\n"
        "\"HostName\"=\"127.0.0.1\"\n\"CoreObjectName\"=\"SampleAgent\"\n\"Port\"=dword:00000001\n";
    std::ofstream(registry) << "REGEDIT4\n\n" << agents;
    LauncherRun run("bowright");
    ASSERT_TRUE(run.Start({"--program", "bowright", "--state", m_state, "--tool-env", "BOWRIGHT_TEST_LOG=" + log,
                           "--tool-env", "BOWRIGHT_TEST_COMMAND_FD=0"}));
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (ReadAll(log).find("opened\t") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(run.Send("attrrows"));
    while (ReadAll(log).find("done\tattrrows") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find("connected\t1\n"), std::string::npos) << text << run.Output();
    EXPECT_NE(text.find("opened\tOrder:Sample\n"), std::string::npos) << text << run.Output();
    EXPECT_NE(text.find("\tShipTo\tAddress\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tObjectEventId\tString\nattrrow\t21\t\t\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("box\t"), std::string::npos) << text;
    // The agent, started before Bowright, listens while it runs.
    const std::string output = run.Output();
    const std::string said = "sandbox agent: SampleAgent on 127.0.0.1:";
    const size_t at = output.find(said);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_LT(at, output.find("sandbox tool: ")) << output;
    const int nPort = std::atoi(output.c_str() + at + said.size());
    EXPECT_GE(nPort, 57005) << output;
    EXPECT_TRUE(Listens(nPort)) << nPort;
    const std::string info = ReadAll(m_state + "/sandbox.info");
    EXPECT_NE(info.find("\nagent\t"), std::string::npos) << info;
    // Remembered in the entry of the earlier run, the person's entry kept.
    char port[16];
    std::snprintf(port, sizeof port, "%08x", nPort);
    const std::string stored = ReadAll(registry.string());
    const size_t sandboxEntry = stored.find("RZmiServers\\3]");
    ASSERT_NE(sandboxEntry, std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Port\"=dword:" + std::string(port), sandboxEntry), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"CoreObjectType\"=\"com.orrisant.YXQInfrastructure.RZmiAgent\"", sandboxEntry),
              std::string::npos)
        << stored;
    EXPECT_NE(stored.find("\"HostName\"=\"10.1.2.3\""), std::string::npos) << stored;
    EXPECT_EQ(stored.find("\"CoreObjectName\"=\"SampleAgent\""), stored.rfind("\"CoreObjectName\"=\"SampleAgent\""))
        << stored;
    EXPECT_EQ(stored.find("RZmiServers\\1]"), std::string::npos) << stored;
    // The discovery wizard's first page lists both without a search.
    ASSERT_TRUE(run.Send("agents"));
    while (ReadAll(log).find("agents\t") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string listed = ReadAll(log);
    EXPECT_NE(listed.find("agent\tSampleAgent [127.0.0.1:" + std::to_string(nPort) + "]\n"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("agent\tTheirAgent [10.1.2.3:57005]\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("agents\t2\n"), std::string::npos) << listed;
    const std::vector<pid_t> started = run.Started();
    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Output();
    EXPECT_EQ(started.size(), 4u) << run.Output();
    // The agent is among the processes the sandbox started: none is left.
    // (Its port is not looked at again: an agent of a test running beside
    // this one may take it as soon as it is free.)
    for (pid_t pid : started)
        EXPECT_FALSE(Alive(pid)) << pid;
    // The sandbox hands Bowright no password: it signs on to no server.
    EXPECT_EQ(run.Output().find("--password-fd"), std::string::npos) << run.Output();
}

// The console serves the sample project: Mapwright, started on the
// sandbox's settings while it runs, finds each of the project's maps through
// the console and opens it (its variables and operations read).
TEST_F(SandboxTest, TheConsoleServesTheSampleProjectsMaps)
{
    const std::string release = m_state + ".release";
    fs::remove(release);
    LauncherRun run("console");
    ASSERT_TRUE(run.Start(StandinOptions({"--tool-env", "SANDBOX_STANDIN_WAIT=" + release})));
    ASSERT_TRUE(WaitForFile(m_report, kLimit)) << run.Output();
    struct Case {
        const char* pszMap;
        const char* pszExpected;
    };
    const Case cases[] = {{"OrderCopy", "map\tSample\tOrderCopy\t2\t8\n"},
                          {"OrderLineCopy", "map\tSample\tOrderLineCopy\t2\t7\n"},
                          {"CustomerFullName", "map\tSample\tCustomerFullName\t2\t8\n"}};
    for (const Case& c : cases) {
        const std::string log = m_state + "." + c.pszMap + ".log";
        fs::remove(log);
        int commands[2];
        ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], 0);
        std::vector<std::string> args = {Bin() + "/mapwright", "-jSample", std::string("-o") + c.pszMap};
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            // The test's own config folder gives way to the sandbox's.
            if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0)
                env.emplace_back(*e);
        }
        env.push_back("XDG_CONFIG_HOME=" + m_state + "/config");
        env.push_back("MAPWRIGHT_TEST_LOG=" + log);
        env.push_back("MAPWRIGHT_TEST_COMMAND_FD=0");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (ReadAll(log).find("ready\t") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string command = "map\nclose\n";
        EXPECT_EQ(::write(commands[1], command.data(), command.size()), static_cast<ssize_t>(command.size()));
        ::close(commands[1]);
        int status = -1;
        while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (::kill(pid, 0) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        const std::string text = ReadAll(log);
        EXPECT_NE(text.find(c.pszExpected), std::string::npos) << c.pszMap << "\n" << text;
        EXPECT_EQ(text.find("box\t"), std::string::npos) << text;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.pszMap << " " << status;
    }
    {
        std::ofstream(release) << "go";
    }
    EXPECT_EQ(run.Wait(kLimit), 0) << run.Output();
}

} // namespace
