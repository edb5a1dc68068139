// Starting the suite's programs by path and argument vector, with passwords
// through a pipe.
#include <win/programlaunch.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The descriptor the started program finds the password on.
constexpr int kPasswordFd = 3;
constexpr size_t kMaxPassword = 1024;

// The programs are built as lower-case files without the ".exe" of their names.
constexpr AfxSuiteTool kTools[] = {{1, "sysdesk"},   {3, "mapwright"},  {4, "relwright"},  {5, "relkeeper"},
                                   {6, "bowright"},  {7, "flowwright"}, {8, "connwright"}, {9, "monitor"},
                                   {10, "logscope"}, {11, "confscope"}};

bool IsBareFileName(const char* psz)
{
    return psz != nullptr && *psz != '\0' && std::strchr(psz, '/') == nullptr && std::strcmp(psz, ".") != 0 &&
           std::strcmp(psz, "..") != 0;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

const char* AfxSuiteToolProgram(unsigned nCode)
{
    for (const AfxSuiteTool& tool : kTools)
        if (tool.nCode == nCode)
            return tool.pszProgram;
    return nullptr;
}

bool AfxLaunchProgram(const std::string& strFolder, const char* pszProgram, const std::vector<std::string>& args,
                      const char* pszPassword, pid_t* pPid)
{
    if (strFolder.empty() || strFolder[0] != '/' || !IsBareFileName(pszProgram))
        return false;
    std::string path = strFolder;
    if (path.back() != '/')
        path += '/';
    path += pszProgram;
    if (::access(path.c_str(), X_OK) != 0)
        return false;

    std::vector<std::string> argvText;
    argvText.push_back(path);
    argvText.insert(argvText.end(), args.begin(), args.end());
    int pipeFds[2] = {-1, -1};
    const bool withPassword = pszPassword != nullptr;
    if (withPassword) {
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return false;
        if (pipeFds[0] == kPasswordFd) {
            // A dup2 onto itself would keep close-on-exec: move the read end away.
            const int moved = ::fcntl(pipeFds[0], F_DUPFD_CLOEXEC, kPasswordFd + 1);
            ::close(pipeFds[0]);
            if (moved < 0) {
                ::close(pipeFds[1]);
                return false;
            }
            pipeFds[0] = moved;
        }
        argvText.push_back("--password-fd");
        argvText.push_back(std::to_string(kPasswordFd));
    }
    std::vector<char*> argv;
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    if (withPassword) {
        // Written before the child starts, while this process still holds
        // the read end: a child that ends at once can cause no SIGPIPE here,
        // and a password fits the pipe's buffer, so the write never waits.
        const size_t length = std::min(std::strlen(pszPassword), kMaxPassword);
        if (!WriteAll(pipeFds[1], pszPassword, length)) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            return false;
        }
        ::close(pipeFds[1]);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withPassword) {
        // The read end becomes the child's descriptor 3 (dup2 clears
        // close-on-exec there); the pipe's own descriptors close on exec.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], kPasswordFd);
    }
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (withPassword)
        ::close(pipeFds[0]);
    if (rc != 0)
        return false;
    if (pPid != nullptr) {
        *pPid = pid;
    } else {
        // Nobody waits for the program: reaped when it ends, so it leaves no zombie.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
    return true;
}

bool AfxReadPasswordFd(int nFd, std::string& strPassword)
{
    char buffer[256];
    // Room for the longest read up front: no append moves the text and
    // leaves a copy behind.
    std::string text;
    text.reserve(kMaxPassword + sizeof buffer);
    bool bRead = true;
    for (;;) {
        const ssize_t n = ::read(nFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bRead = false;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        // The password ends at the first line end (one typed into a shell's
        // here-string brings one).
        if (text.size() > kMaxPassword || text.find_first_of("\r\n") != std::string::npos)
            break;
    }
    explicit_bzero(buffer, sizeof buffer);
    ::close(nFd);
    if (bRead) {
        const size_t nEnd = std::min(text.find_first_of("\r\n"), kMaxPassword);
        explicit_bzero(strPassword.data(), strPassword.size());
        strPassword.assign(text, 0, std::min(nEnd, text.size()));
    }
    explicit_bzero(text.data(), text.size());
    return bRead;
}
