// Mapwright started against a Naming Service that cannot answer: a closed
// port on 127.0.0.1, and an omniNames that accepts connections but is
// stopped (SIGSTOP). Either way the log-on fails with a message within
// seconds, saying why, the main window comes up and the program closes normally.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Each test prepares an address that will not answer and hands it to ExpectQuickFailure, which
// writes a registry file naming that address, spawns the program and passes it a password through
// a pipe. Test and program otherwise meet only in files under TMPDIR and in signals, so progress
// is seen by rereading the log until the expected text turns up or the time runs out. Spawned
// processes are collected through Reap, which kills one that outstays its limit.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The program's default probe time-out is 10 seconds (the connect time-out);
// the log-on's failure must come well within this.
constexpr auto kFailLimit = std::chrono::seconds(25);

// A file that does not exist yet reads as an empty string, so the polling loops may start before
// the child has created its log.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Binds to port 0, left so by the zeroed address, which makes the kernel pick an unused port;
// getsockname then reads the choice back. The socket never listens and is closed again, so a
// connection to the port is refused until someone else takes it.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Returns the child's pid, or -1 if it could not be started. args[0] must be a full path, since
// posix_spawn does not search PATH. A negative inFd leaves the child with the test's own standard
// input.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv, const std::string& out, int inFd)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool bReplaced = false;
        // An inherited entry is dropped when it matches up to and including the '='. For
        // "XDG_CONFIG_HOME=/a" that is 16 characters, so a longer name such as XDG_CONFIG_HOME_X
        // is kept.
        for (const std::string& add : extraEnv)
            bReplaced = bReplaced || entry.compare(0, add.find('=') + 1, add, 0, add.find('=') + 1) == 0;
        if (!bReplaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The pointers refer into the strings of env, so they are gathered only once env is complete;
    // a later insertion could move the strings.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    // The order matters: descriptor 1 is opened on the file first and then duplicated to 2, so
    // that output and errors end up in the same file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Polls with WNOHANG so that the wait can be bounded. On expiry the process gets SIGKILL, which
// works on a stopped one too, and a blocking waitpid collects it, so no zombie stays behind; the
// result is then false and *pStatus is untouched.
bool Reap(pid_t pid, std::chrono::seconds limit, int* pStatus = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (pStatus != nullptr)
                *pStatus = status;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

// Runs Mapwright logged on to "X" through the Naming Service at the address;
// the log-on's failure must be shown within seconds, with its reason (the
// line after the program's own words).
void ExpectQuickFailure(const std::string& nameService, const std::string& tag, const std::string& reason)
{
    const std::string tmp = std::getenv("TMPDIR");
    const std::string config = tmp + "/" + tag + "-config";
    fs::remove_all(config);
    fs::create_directories(config + "/Orrisant");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the program starts.
    std::ofstream(config + "/Orrisant/registry")
        << "[HKEY_CURRENT_USER\\Software\\Orrisant\\ORB]\n\"NameService\"=\"" << nameService << "\"\n";
    const std::string log = tmp + "/" + tag + ".log";
    // A log left by an earlier run would satisfy the searches below at once.
    fs::remove(log);
    int pipes[2];
    // With O_CLOEXEC the child does not inherit the write end, so it sees end of file once the
    // test closes its own. The read end still reaches it, because the duplicate on descriptor 0
    // does not carry the flag.
    ASSERT_EQ(::pipe2(pipes, O_CLOEXEC), 0);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid =
        Spawn({std::string(std::getenv("SUITE_TEST_BIN")) + "/mapwright", "-sX", "-uU", "--password-fd", "0"},
              {"XDG_CONFIG_HOME=" + config, "MAPWRIGHT_TEST_LOG=" + log}, log + ".out", pipes[0]);
    ::close(pipes[0]);
    // A pid of -1 must not get as far as kill, where it would mean every process the user may
    // signal.
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::write(pipes[1], "pw\n", 3), 3);
    ::close(pipes[1]);
    bool bFailed = false;
    while (!bFailed && std::chrono::steady_clock::now() - started < kFailLimit) {
        bFailed = ReadAll(log).find("box\tUnable to log on to the server X.") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(bFailed) << tag << " after " << took.count() << " s\n" << ReadAll(log) << ReadAll(log + ".out");
    // The reason has to be the very next line of the log: the search spans both "box" lines and
    // the newline between them.
    EXPECT_NE(ReadAll(log).find("box\tUnable to log on to the server X.\nbox\tThe Naming Service at " + nameService +
                                reason + "\n"),
              std::string::npos)
        << ReadAll(log);
    // The main window comes up after the failed log-on; closing it ends the program.
    while (ReadAll(log).find("ready\t") == std::string::npos && std::chrono::steady_clock::now() - started < kFailLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(ReadAll(log).find("ready\t"), std::string::npos) << ReadAll(log);
    ::kill(pid, SIGTERM);
    int status = 0;
    EXPECT_TRUE(Reap(pid, std::chrono::seconds(30), &status));
}

TEST(UnreachableNamingService, AClosedPortFailsTheLogOnWithinSeconds)
{
    // The kernel refuses the connection here, so the expected reason speaks of connecting and not
    // of a time-out.
    ExpectQuickFailure("corbaloc::127.0.0.1:" + std::to_string(FreePort()) + "/NameService", "closed",
                       ", asked for server \"X\", cannot be connected to: nothing answers at that address, or the "
                       "host cannot be reached.");
}

TEST(UnreachableNamingService, AStoppedNamingServiceFailsTheLogOnWithinSeconds)
{
    const std::string tmp = std::getenv("TMPDIR");
    const std::string data = tmp + "/stopped-names";
    fs::remove_all(data);
    fs::create_directories(data);
    const int port = FreePort();
    const std::string namesLog = data + "/omniNames.log";
    const pid_t names = Spawn({"/usr/bin/omniNames", "-start", std::to_string(port), "-datadir", data, "-ORBendPoint",
                               "giop:tcp:127.0.0.1:" + std::to_string(port)},
                              {}, namesLog, -1);
    ASSERT_GT(names, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The server is stopped only after it has reported its root context; stopped any earlier, it
    // might not be listening yet and the case would turn into that of the closed port.
    while (ReadAll(namesLog).find("Root context is") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(ReadAll(namesLog).find("Root context is"), std::string::npos) << ReadAll(namesLog);
    ::kill(names, SIGSTOP);
    // The kernel goes on completing connections for the listening socket of a stopped process, so
    // connecting succeeds and only the reply is missing.
    ExpectQuickFailure("corbaloc::127.0.0.1:" + std::to_string(port) + "/NameService", "stopped",
                       ", asked for server \"X\", did not answer in time.");
    ::kill(names, SIGCONT);
    ::kill(names, SIGTERM);
    // A stopped process does not act on SIGTERM until it is continued, which is why SIGCONT is
    // sent as well.
    EXPECT_TRUE(Reap(names, std::chrono::seconds(10)));
}

} // namespace
