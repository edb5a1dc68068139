#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <omniORB4/Naming.hh>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace simharness {
namespace {

SimServers g_servers;

std::string programDir()
{
    if (const char* bin = std::getenv("SUITE_TEST_BIN"))
        return bin;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos)
            end = p.size();
        std::filesystem::path candidate = std::filesystem::path(p.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return "/usr/bin/" + program;
}

// The process's environment with the given omniORB options added as
// ORB<name>=<value> (replacing any the process has).
std::vector<std::string> environmentWith(const OrbOptions& options)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : options)
            replaced = replaced || entry.rfind("ORB" + name + "=", 0) == 0;
        if (!replaced)
            env.push_back(std::move(entry));
    }
    for (const auto& [name, value] : options)
        env.push_back("ORB" + name + "=" + value);
    return env;
}

pid_t spawn(const std::vector<std::string>& args, const std::string& logFile, const OrbOptions& orbOptions = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentWith(orbOptions);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// Waits for the process to end, at most timeout; then kills it. True when
// it ended by itself with exit code 0.
bool reap(pid_t& pid, std::chrono::milliseconds timeout) noexcept
{
    if (pid <= 0)
        return true;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    pid = -1;
    return false;
}

bool portAccepts(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

int freeLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The name under which the simulated server registers its control object.
static CosNaming::Name controlName(const std::string& serverName)
{
    CosNaming::Name name;
    name.length(1);
    name[0].id = CORBA::string_dup(serverName.c_str());
    name[0].kind = CORBA::string_dup("SimControl");
    return name;
}

SimServers& servers()
{
    return g_servers;
}

void SimServers::start(const std::string& serverName, const std::string& callbackClients,
                       const OrbOptions& serverOrbOptions)
{
    serverName_ = serverName;
    std::string base = std::filesystem::temp_directory_path().string() + "/simnames.XXXXXX";
    std::vector<char> tmpl(base.begin(), base.end());
    tmpl.push_back('\0');
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dataDir_ = tmpl.data();

    // The port is free when chosen but may be taken by another program
    // before omniNames binds it (test programs run side by side): the port
    // counts as ours only once our omniNames says it serves its root context,
    // and one that could not bind ends, so another port is tried.
    const std::string namesLog = dataDir_ + "/omniNames.log";
    for (int attempt = 1;; ++attempt) {
        const int port = freeLoopbackPort();
        namesPid_ = spawn({findOnPath("omniNames"), "-start", std::to_string(port), "-datadir", dataDir_,
                           "-ORBendPoint", "giop:tcp:127.0.0.1:" + std::to_string(port)},
                          namesLog);
        bool serving = false;
        bool ended = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!serving && !ended && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            ended = ::waitpid(namesPid_, &status, WNOHANG) == namesPid_;
            if (!ended) {
                std::ifstream log(namesLog);
                const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
                serving = text.find("Root context is") != std::string::npos && portAccepts(port);
            }
            if (!serving && !ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (serving) {
            nameService_ = "corbaloc::127.0.0.1:" + std::to_string(port) + "/NameService";
            break;
        }
        if (ended)
            namesPid_ = -1;
        else
            reap(namesPid_, std::chrono::milliseconds(0));
        if (attempt == 5)
            throw std::runtime_error("omniNames did not start (see " + namesLog + ")");
        // A fresh data folder state for the next attempt.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir_, ignored))
            if (entry.path().filename().string().rfind("omninames", 0) == 0)
                std::filesystem::remove(entry.path(), ignored);
    }

    // The test program's ORB finds the Naming Service just started; its
    // callback servants listen on loopback and accept loopback callers only.
    idlorb::OrbSettings settings;
    settings.nameService = nameService_;
    settings.callbackEndPoint = "giop:tcp:127.0.0.1:";
    settings.callbackClients = callbackClients;
    idlorb::initOrb({"tests"}, settings);

    serverOrbOptions_ = serverOrbOptions;
    launchServer();
}

namespace {

// Starts the simulated server of that name with the Naming Service and
// waits, bounded, for its control and root objects to be registered.
SimControl::Control_var launchSimServer(const std::string& serverName, const std::string& nameService,
                                        const std::string& logFile, const OrbOptions& orbOptions, pid_t& pid)
{
    std::vector<std::string> command = {
        programDir() + "/SimServer", "--name", serverName, "--naming", nameService, "--endpoint",
        "giop:tcp:127.0.0.1:"};
    // SIM_SERVER_DEBUGGER=<path of gdb> runs the server under the debugger
    // (batch mode, back trace into the server's log).
    if (const char* gdb = std::getenv("SIM_SERVER_DEBUGGER"))
        command.insert(command.begin(), {gdb, "-batch", "-ex", "run", "-ex", "bt", "--args"});
    pid = spawn(command, logFile, orbOptions);

    const CosNaming::Name name = controlName(serverName);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string lastFailure = "its control object was never registered";
    for (;;) {
        try {
            CORBA::Object_var nsObj = idlorb::orb()->string_to_object(nameService.c_str());
            CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
            CORBA::Object_var obj = ns->resolve(name);
            SimControl::Control_var control = SimControl::Control::_narrow(obj.in());
            // The root object is registered right after the control object.
            idlorb::bindEngine(serverName);
            return control;
        } catch (const CosNaming::NamingContext::NotFound&) {
        } catch (const idlorb::BindFailure&) {
        } catch (const CORBA::SystemException& e) {
            // On a loaded machine the Naming Service or the starting server
            // may not answer in time yet: asked again until the deadline.
            lastFailure = std::string("the last call failed with ") + e._name();
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the simulated server did not start: " + lastFailure);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

void SimServers::launchServer()
{
    control_ = launchSimServer(serverName_, nameService_, dataDir_ + "/SimServer.log", serverOrbOptions_, serverPid_);
}

OtherSimServer::OtherSimServer(std::string serverName)
    : m_serverName(std::move(serverName)),
      m_logFile((std::filesystem::temp_directory_path() /
                 ("simother-" + m_serverName + "-" + std::to_string(::getpid()) + ".log"))
                    .string())
{
    try {
        m_control = launchSimServer(m_serverName, servers().nameService(), m_logFile, {}, m_pid);
    } catch (...) {
        // One that never came up is not left running.
        reap(m_pid, std::chrono::milliseconds(0));
        throw;
    }
}

OtherSimServer::~OtherSimServer()
{
    try {
        if (!CORBA::is_nil(m_control.in()))
            m_control->shutdown();
    } catch (const CORBA::Exception&) {}
    reap(m_pid, std::chrono::seconds(10));
    idlorb::unregisterEngine(m_serverName);
    std::error_code ec;
    std::filesystem::remove(m_logFile, ec);
}

namespace {

// True once every thread of the process is stopped. SIGSTOP takes effect
// asynchronously: until each thread has been stopped, one that is running
// can still answer a request already on its socket.
bool AllThreadsStopped(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The state follows the command name, which is in parentheses.
        const auto close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size())
            return false;
        const char state = line[close + 2];
        if (state != 'T' && state != 't')
            return false;
        any = true;
    }
    return any && !ec;
}

} // namespace

void SimServers::pauseServer()
{
    if (serverPid_ <= 0 || ::kill(serverPid_, SIGSTOP) != 0)
        return;
    m_serverPaused = true;
    // Bounded: a loaded machine stops the threads within milliseconds.
    for (int i = 0; i < 500 && !AllThreadsStopped(serverPid_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void SimServers::resumeServer()
{
    if (serverPid_ > 0 && m_serverPaused)
        ::kill(serverPid_, SIGCONT);
    m_serverPaused = false;
}

void SimServers::restartServer()
{
    resumeServer();
    // The server is expected to have ended (a test let it die); one that
    // still runs is killed.
    if (serverPid_ > 0) {
        ::kill(serverPid_, SIGKILL);
        reap(serverPid_, std::chrono::seconds(10));
        serverPid_ = -1;
    }
    control_ = SimControl::Control::_nil();
    // The dead server's names go first, so that nothing finds it any more.
    idlorb::unregisterEngine(serverName_);
    try {
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(nameService_.c_str());
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        ns->unbind(controlName(serverName_));
    } catch (const CORBA::Exception&) {}
    launchServer();
}

std::string SimServers::serverLog() const
{
    if (dataDir_.empty())
        return {};
    std::ifstream log(dataDir_ + "/SimServer.log", std::ios::binary);
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
}

void SimServers::stop() noexcept
{
    resumeServer();
    if (serverPid_ > 0) {
        try {
            if (!CORBA::is_nil(control_.in()))
                control_->shutdown();
        } catch (const CORBA::Exception&) {}
        serverEndedCleanly_ = reap(serverPid_, std::chrono::seconds(10));
        // A server that failed (a sanitizer report among them) leaves its log
        // on the test's error output.
        if (!serverEndedCleanly_ && !dataDir_.empty()) {
            std::ifstream log(dataDir_ + "/SimServer.log");
            std::cerr << "--- the simulated server did not end cleanly; its log:\n" << log.rdbuf() << "\n---\n";
        }
    }
    control_ = SimControl::Control::_nil();
    if (namesPid_ > 0) {
        ::kill(namesPid_, SIGTERM);
        reap(namesPid_, std::chrono::seconds(10));
    }
    // SIM_KEEP_LOGS=1 keeps the folder with the servers' logs for inspection.
    if (!dataDir_.empty() && !std::getenv("SIM_KEEP_LOGS")) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        dataDir_.clear();
    }
}

void SimEnvironment::SetUp()
{
    try {
        servers().start(serverName_, callbackClients_, serverOrbOptions_);
    } catch (const std::exception& e) {
        GTEST_FAIL() << e.what();
    } catch (const CORBA::Exception& e) {
        GTEST_FAIL() << "the simulated server could not be reached: " << e._name();
    }
}

void SimEnvironment::TearDown()
{
    servers().stop();
    idlorb::shutdownOrb();
    EXPECT_TRUE(servers().serverEndedCleanly()) << "the simulated server failed or had to be killed";
}

SimControl::Fault faultOf(const char* kind, CORBA::Long severity, CORBA::Long errorCode)
{
    SimControl::Fault f;
    f.kind = kind;
    f.message = idlorb::dupWideUtf8(std::string(kind) + " from the test");
    f.errorCode = errorCode;
    f.severity = severity;
    f.detailCode = 0;
    return f;
}

int callCount(const char* operation)
{
    SimControl::CallSeq_var j = servers().control()->journal();
    int n = 0;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        n += std::string(j[i].operation.in()) == operation ? 1 : 0;
    return n;
}

int answeredCount(const char* operation)
{
    SimControl::CallSeq_var j = servers().control()->journal();
    int n = 0;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        n += std::string(j[i].operation.in()) == operation && j[i].finished ? 1 : 0;
    return n;
}

CORBA::Any lastArgument(const char* operation, CORBA::ULong index)
{
    SimControl::CallSeq_var j = servers().control()->journal();
    for (CORBA::ULong k = j->length(); k-- > 0;)
        if (std::string(j[k].operation.in()) == operation) {
            if (index < j[k].args.length())
                return j[k].args[index];
            break;
        }
    ADD_FAILURE() << "no argument " << index << " of " << operation << " in the journal";
    return CORBA::Any();
}

} // namespace simharness
