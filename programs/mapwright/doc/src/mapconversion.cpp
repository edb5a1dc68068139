/*
 * Converts a map file by running an external program on a private copy of it and leaves the path
 * of the result in m_strOutput. Run makes a new temporary folder, copies the source into it,
 * starts the converter there and polls until it ends or the time limit passes. Its failures go
 * through Fail, which keeps the message and removes the folder. After a success the folder stays
 * until the next Run, Cleanup or the destructor, so the result must be read or copied before then.
 */
#include <mapwrightdoc/mapconversion.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mapwright {

const char CMapConversion::g_szProgram[] = "mapconvert";

namespace {

// Creates a file that must not exist yet, readable by the user alone.
bool CreateExclusive(const std::string& path, int& fd)
{
    fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    // write() may take only part of the data, so the loop goes on from where it stopped. An
    // interrupted call is repeated, and empty data succeeds at once.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadFileText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// The converter's first message line, for the error text.
CString FirstLine(const std::string& text)
{
    // Without a line break, find() gives npos and substr() returns the whole text.
    const std::size_t end = text.find('\n');
    return CString(text.substr(0, end).c_str());
}

} // namespace

CMapConversion::~CMapConversion()
{
    Cleanup();
}

void CMapConversion::Cleanup()
{
    if (!m_folder.empty()) {
        // With an error code, remove_all reports file system errors there instead of throwing,
        // which matters because the destructor comes through here.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        m_folder.clear();
    }
    m_strOutput.Empty();
}

bool CMapConversion::Fail(const CString& strError)
{
    m_strError = strError;
    Cleanup();
    return false;
}

bool CMapConversion::Run(const CString& strProgramFolder, const CString& strSource, const std::function<void()>& pump)
{
    Cleanup();
    m_strError.Empty();
    m_strCommand.Empty();

    if (strProgramFolder.IsEmpty() || strProgramFolder[0] != '/')
        return Fail("The program folder is unknown; the converter cannot be found.");
    // The name is appended directly, so the folder must end in a slash. It must also be absolute,
    // because the child changes its working folder before the program is executed.
    const std::string program = std::string(strProgramFolder.GetString()) + g_szProgram;
    if (::access(program.c_str(), X_OK) != 0)
        return Fail(CString("The converter is missing: ") + program.c_str());

    std::string source;
    if (!ReadFileText(strSource.GetString(), source))
        return Fail(CString("The map file cannot be read: ") + strSource);

    const char* pszTemp = std::getenv("TMPDIR");
    // mkdtemp replaces the X characters in place, hence the writable string. m_folder is set only
    // after success, so Cleanup never removes a folder that was not made here.
    std::string pattern = std::string(pszTemp && *pszTemp ? pszTemp : "/tmp") + "/mapconvert-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return Fail("No private temporary folder can be made for the converter.");
    m_folder = pattern;

    const std::string input = m_folder + "/input.ztm";
    const std::string output = m_folder + "/output.ztm";
    const std::string log = m_folder + "/converter.log";
    int fdInput = -1;
    int fdOutput = -1;
    int fdLog = -1;
    // The chain stops at the first failure and leaves the remaining descriptors at -1, which the
    // closing loop skips.
    const bool bCreated =
        CreateExclusive(input, fdInput) && CreateExclusive(output, fdOutput) && CreateExclusive(log, fdLog);
    const bool bCopied = bCreated && WriteAll(fdInput, source);
    for (int fd : {fdInput, fdOutput, fdLog})
        if (fd >= 0)
            ::close(fd);
    if (!bCopied)
        return Fail("The temporary files of the converter cannot be made.");

    const std::vector<std::string> argv{program, "-ztm4", input, output};
    m_strCommand = CString("\"") + program.c_str() + "\" -ztm4 " + input.c_str() + " " + output.c_str();
    // The pointers refer to the strings in argv, which must stay unchanged until the program has
    // been started. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW, 0);
    // Comes after the log is opened as standard output, so that errors land in the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return Fail(CString("The converter cannot be started: ") + std::strerror(rc));

    // Wait in steps of 100 ms, letting the caller keep its windows alive.
    int status = 0;
    bool bEnded = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!bEnded) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running. An error other than an interruption leaves the loop
        // with bEnded false, which is reported below.
        if (done == pid || (done < 0 && errno != EINTR)) {
            bEnded = done == pid;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // The killed process is still waited for, so that no zombie remains and it has ended
            // before Fail removes its folder.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            return Fail("The converter did not finish in time and was stopped.");
        }
        if (pump)
            pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!bEnded)
        return Fail("The converter's end could not be awaited.");

    std::string messages;
    ReadFileText(log, messages);
    // The exit code is valid only after a normal exit, so WIFEXITED is tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        CString strWhy;
        if (WIFEXITED(status))
            strWhy.Format("The converter failed (exit code %d)", WEXITSTATUS(status));
        else
            strWhy = "The converter ended abnormally";
        if (!messages.empty())
            strWhy += CString(": ") + FirstLine(messages);
        return Fail(strWhy + ".");
    }
    struct stat st {};
    // The output file was created empty beforehand, so its existence proves nothing and its size
    // has to be checked. lstat does not follow links, so a link in its place is refused.
    if (::lstat(output.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return Fail("The converter wrote no map.");
    ::unlink(input.c_str());
    m_strOutput = output.c_str();
    return true;
}

} // namespace mapwright
