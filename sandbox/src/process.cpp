// Child processes, signals and small helpers of the sandbox launcher.
#include "sandbox_p.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts, watches and ends the launcher's child processes, and provides its wait for stop signals,
// its port probes, its program list and its environment. BlockStopSignals has to run before
// PendingStop is used, and before other threads start, because they inherit the mask. A Child is
// tied together by m_pid: Start sets it, and Running or Kill collects the ended process, keeps its
// status and sets the pid to -1. Wait and Stop are built on those two.
extern char** environ;

namespace sandbox {

namespace {

// The one list of stop signals. Blocking, waiting and unblocking in the child all use it, so a
// signal added here is handled in all three.
sigset_t StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

// Blocked signals stay pending until PendingStop collects them, and so do not end the launcher at
// once.
void BlockStopSignals()
{
    const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Returns the signal's number, or 0 when the time runs out. A wait of zero just polls.
int PendingStop(std::chrono::milliseconds wait)
{
    const sigset_t set = StopSignals();
    timespec timeout{};
    // The nanoseconds must stay below one second, hence the split: 1500 ms becomes 1 s and
    // 500000000 ns.
    timeout.tv_sec = static_cast<time_t>(wait.count() / 1000);
    timeout.tv_nsec = static_cast<long>((wait.count() % 1000) * 1000000);
    for (;;) {
        const int nSignal = sigtimedwait(&set, nullptr, &timeout);
        if (nSignal > 0)
            return nSignal;
        // An interrupted wait starts again with the full timeout, so it can last longer than
        // asked.
        if (errno != EINTR)
            return 0;
    }
}

// True means only that the fork worked; a program that cannot be started shows later as exit code
// 127. args must not be empty, and its first entry needs a path, because execve does not search
// PATH. Call it only when no earlier child is still held, since m_pid is overwritten.
bool Child::Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log,
                  bool bOwnGroup, int inFd, int outFd, std::vector<std::pair<int, int>> fds, const std::string& workDir)
{
    // Everything the child needs is made before the fork: after it, in a
    // process with threads, the child only makes system calls.
    std::vector<char*> argv;
    // The pointers borrow the strings of args and env, which must stay unchanged until the fork.
    // execve does not write to them, so the const_cast does no harm.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Append mode keeps what earlier runs wrote. Close-on-exec drops this descriptor in the new
    // program, while the copies dup2 makes on 1 and 2 stay open.
    const int logFd = log.empty() ? -1 : ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before the fork, so the child can tell whether its parent is still the same.
    const pid_t parent = ::getpid();
    const sigset_t stops = StopSignals();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // A launcher that dies without stopping its children takes them along.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the launcher died before prctl took effect, no death signal would come; a changed
        // parent pid reveals that case.
        if (::getppid() != parent)
            ::_exit(127);
        if (bOwnGroup)
            ::setpgid(0, 0);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
        // The tool keeps the launcher's standard input; a service reads none.
        if (inFd >= 0 || bOwnGroup)
            ::dup2(inFd >= 0 ? inFd : nullFd, 0);
        // A given outFd takes standard output away from the log; standard error still goes there.
        if (outFd >= 0)
            ::dup2(outFd, 1);
        else if (logFd >= 0)
            ::dup2(logFd, 1);
        if (logFd >= 0)
            ::dup2(logFd, 2);
        // dup2 leaves the new descriptor open across exec; one already in
        // its place only needs its close-on-exec flag cleared.
        for (const auto& [from, to] : fds) {
            // The pairs are applied in order, so a source must not be a number that an earlier
            // pair has already replaced.
            if (from == to)
                ::fcntl(to, F_SETFD, 0);
            else
                ::dup2(from, to);
        }
        // The log was opened before this, so a relative log path counts from the launcher's
        // folder, while a relative program path counts from workDir.
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The child has its own copies. inFd, outFd and the descriptors in fds stay open here and
    // remain the caller's to close.
    if (logFd >= 0)
        ::close(logFd);
    if (nullFd >= 0)
        ::close(nullFd);
    if (pid < 0)
        return false;
    m_pid = pid;
    return true;
}

// Also collects the child once it has ended, so the first call after the end stores the raw wait
// status and later calls return false at once.
bool Child::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        m_pid = -1;
        return false;
    }
    return true;
}

// Checks every 20 ms and at least once, even with a timeout of zero. The steady clock keeps
// changes of the system time out of it.
bool Child::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void Child::Stop(int nSignal, std::chrono::milliseconds timeout)
{
    // This check also keeps the signals from going to a pid that was already collected and may
    // belong to another process.
    if (!Running())
        return;
    ::kill(m_pid, SIGCONT); // a stopped process could not end
    ::kill(m_pid, nSignal);
    if (!Wait(timeout))
        Kill();
}

// Waits without a timeout until the process is gone, so no zombie is left. Only the child itself
// is signalled, not its group.
void Child::Kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_status = status;
    m_pid = -1;
}

// Returns the bare name when nothing is found. Empty entries in PATH are skipped and do not stand
// for the current folder.
std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    const std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos)
            end = p.size();
        const std::string candidate = p.substr(start, end - start) + "/" + program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Steps over the colon. After the last entry this lands beyond the end of the text, which
        // ends the loop.
        start = end + 1;
    }
    return program;
}

// Binds to port 0, so the kernel picks a free one, and reads back the number. The port is not
// reserved once the socket closes, so use it soon. 0 means failure.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    int nPort = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        nPort = ntohs(addr.sin_port);
    ::close(fd);
    return nPort;
}

// True when something on the loopback address accepts a connection, whichever process that is.
bool PortAccepts(int nPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(nPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bOk = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bOk;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<ProgramEntry> ReadProgramList(const std::string& path)
{
    std::vector<ProgramEntry> programs;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // Empty fields in the middle are kept, but a tab at the end of the line adds no field:
        // five texts and a final tab count as five, and the line is skipped below.
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        // program, title, generic name, desktop folder, flags, purpose, arguments
        if (fields.size() < 6 || fields[0].empty())
            continue;
        ProgramEntry entry;
        entry.m_strName = fields[0];
        entry.m_strTitle = fields[1];
        entry.m_strGeneric = fields[2];
        // The flags: "-", or home, server and agent separated by commas.
        std::istringstream flags(fields[4]);
        // "-" matches none of the names and leaves all three flags unset, as does an unknown word.
        for (std::string flag; std::getline(flags, flag, ',');) {
            entry.m_bHome = entry.m_bHome || flag == "home";
            entry.m_bServerOnly = entry.m_bServerOnly || flag == "server";
            entry.m_bAgent = entry.m_bAgent || flag == "agent";
        }
        entry.m_strPurpose = fields[5];
        // With exactly six fields this leaves the arguments empty.
        entry.m_args.assign(fields.begin() + 6, fields.end());
        programs.push_back(std::move(entry));
    }
    return programs;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& additions)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool bReplaced = false;
        for (const std::string& add : additions) {
            const auto eq = add.find('=');
            // The comparison includes the equals sign, so "PATH=/bin" replaces PATH but not a
            // variable whose name merely begins with it. An addition without an equals sign
            // replaces nothing and is still appended.
            bReplaced = bReplaced || (eq != std::string::npos && entry.compare(0, eq + 1, add, 0, eq + 1) == 0);
        }
        if (!bReplaced)
            env.push_back(entry);
    }
    env.insert(env.end(), additions.begin(), additions.end());
    return env;
}

std::string DefaultStateFolder()
{
    // A relative or empty value is passed over in favour of the home folder.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        return std::string(state) + "/orrisant-sandbox";
    const char* home = std::getenv("HOME");
    std::string strHome = home != nullptr ? home : "";
    // Without a usable HOME, the user database supplies the folder.
    if (strHome.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            strHome = pw->pw_dir;
    }
    return strHome + "/.local/state/orrisant-sandbox";
}

} // namespace sandbox
