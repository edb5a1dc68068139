// Starting programs with posix_spawnp and opening documents through the
// desktop's opener. No shell is involved anywhere, so nothing in a file name
// or address is ever interpreted as a command.
#include <win/process.h>

#include "errnomap.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts child processes and makes sure they are reaped, and turns command lines, file names and
// URLs into the arguments they get. WinExec splits its text with CommandLineToArgvA, while
// ShellExecuteA checks a URL or turns a path into one; both then call AfxSpawnProcess without
// waiting. WaitForChild collects the exit status, on the caller's thread or on a detached one.
// AfxSpawnProcess reports failure as -1 with the reason in the last error, which WinExec reads at
// once.
extern char** environ;

namespace {

int WaitForChild(pid_t pid)
{
    int status = 0;
    // A signal handler can interrupt the wait, so EINTR retries; giving up there would leave the
    // child unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Follows the shell convention: a child killed by signal 9 yields 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Collects the exit status of a child nobody waits for, so it leaves no zombie.
void ReapInBackground(pid_t pid)
{
    // The pid is captured by value because the thread outlives this call.
    std::thread([pid] { WaitForChild(pid); }).detach();
}

HINSTANCE ShellResult(int code)
{
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code));
}

// "https" for "https://x"; empty when the text does not start with a URL scheme.
// Single letters are not schemes, so "C:/x" stays a path.
std::string SchemeOf(const std::string& text)
{
    const size_t colon = text.find(':');
    // In "C:/x" the colon is at index 1, so the text is no URL; "ab:x" has it at 2 and passes.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    std::string scheme = text.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

std::string FileUrl(const std::string& absolutePath)
{
    std::string url = "file://";
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

bool IsOpenVerb(LPCSTR verb)
{
    if (!verb || !*verb)
        return true;
    return std::strlen(verb) == 4 && ::strncasecmp(verb, "open", 4) == 0;
}

} // namespace

int AfxSpawnProcess(const std::vector<std::string>& argv, bool wait, int* exitCode)
{
    if (argv.empty() || argv[0].empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the text of argv, which must stay unchanged until posix_spawnp returns.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself, so rc is translated and not errno.
    if (rc != 0) {
        SetLastError(win_internal::ErrorFromErrno(rc));
        return -1;
    }
    if (wait) {
        const int status = WaitForChild(pid);
        if (exitCode)
            *exitCode = status;
    } else {
        ReapInBackground(pid);
    }
    // After a wait the child is already reaped, so the pid then only signals success and must not
    // be waited for or signalled again.
    return static_cast<int>(pid);
}

std::vector<std::string> CommandLineToArgvA(LPCSTR lpCmdLine)
{
    std::vector<std::string> args;
    if (!lpCmdLine)
        return args;
    const std::string_view s(lpCmdLine);
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = 0;
    while (pos < s.size() && blank(s[pos]))
        ++pos;
    if (pos == s.size())
        return args;

    // The program name knows no escapes: a quoted one ends at the next quote.
    std::string program;
    if (s[pos] == '"') {
        const size_t close = s.find('"', pos + 1);
        // Without a closing quote the rest of the line is the program name.
        program = s.substr(pos + 1, close == std::string_view::npos ? close : close - pos - 1);
        pos = close == std::string_view::npos ? s.size() : close + 1;
    }
    // Text directly after the closing quote still belongs to the name: "a b"c gives a bc.
    while (pos < s.size() && !blank(s[pos]))
        program += s[pos++];
    args.push_back(std::move(program));

    while (true) {
        while (pos < s.size() && blank(s[pos]))
            ++pos;
        if (pos == s.size())
            break;
        std::string arg;
        bool quoted = false;
        while (pos < s.size() && (quoted || !blank(s[pos]))) {
            const char c = s[pos];
            if (c == '\\') {
                size_t count = 0;
                while (pos < s.size() && s[pos] == '\\') {
                    ++count;
                    ++pos;
                }
                // Backslashes are special only before a quote, where each pair yields one. Three
                // and a quote give one backslash and a literal quote; two give one backslash and
                // leave the quote to open or close quoting on the next pass.
                if (pos < s.size() && s[pos] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2) { // an escaped quote
                        arg += '"';
                        ++pos;
                    }
                } else {
                    arg.append(count, '\\');
                }
            } else if (c == '"') {
                // The argument stays quoted after a doubled quote, so "a"" b" is the single
                // argument a" b.
                if (quoted && pos + 1 < s.size() && s[pos + 1] == '"') {
                    arg += '"'; // "" inside quotes
                    pos += 2;
                } else {
                    quoted = !quoted;
                    ++pos;
                }
            } else {
                arg += c;
                ++pos;
            }
        }
        // Pushed even when empty, so "" on the command line gives an empty argument.
        args.push_back(std::move(arg));
    }
    return args;
}

UINT WinExec(LPCSTR lpCmdLine, UINT)
{
    const std::vector<std::string> argv = CommandLineToArgvA(lpCmdLine);
    if (argv.empty())
        return ERROR_FILE_NOT_FOUND;
    if (AfxSpawnProcess(argv, false, nullptr) < 0) {
        const DWORD error = GetLastError();
        // WinExec reports success by a value above 31, so errors are narrowed to small codes and
        // success is 33.
        return error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_FORMAT ? error : ERROR_FILE_NOT_FOUND;
    }
    return 33;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, int)
{
    if (!IsOpenVerb(lpOperation))
        return ShellResult(SE_ERR_NOASSOC);
    if (!lpFile || !*lpFile)
        return ShellResult(SE_ERR_FNF);
    const std::string file = lpFile;
    // Control characters are refused before either branch, so this covers URLs as well as paths.
    if (std::any_of(file.begin(), file.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return ShellResult(SE_ERR_ACCESSDENIED);

    std::string target;
    const std::string scheme = SchemeOf(file);
    if (!scheme.empty()) {
        // Only web pages and local files; never javascript:, ftp:, data: and the like.
        if (scheme != "http" && scheme != "https" && scheme != "file")
            return ShellResult(SE_ERR_ACCESSDENIED);
        target = file;
    } else {
        std::string path = file;
        if (path.front() != '/' && lpDirectory && *lpDirectory)
            path = std::string(lpDirectory) + "/" + path;
        char* real = ::realpath(path.c_str(), nullptr);
        // errno is read straight after realpath, before another call can change it.
        if (!real)
            return ShellResult(errno == ENOENT ? SE_ERR_FNF : SE_ERR_PNF);
        // realpath yields an absolute path, as FileUrl needs, and proves that the file exists. Its
        // buffer is freed once the URL holds a copy.
        target = FileUrl(real);
        std::free(real);
    }

    const char* opener = std::getenv("SUITE_OPENER");
    // The variable's whole value is one program name; it is not split into arguments.
    const std::string program = (opener && *opener) ? opener : "xdg-open";
    if (AfxSpawnProcess({program, target}, false, nullptr) < 0)
        return ShellResult(SE_ERR_NOASSOC);
    // Reports only that the opener started; whether it could show the target is not known here.
    return ShellResult(42);
}
