// Helpers of Vindel's tests: running vindel (also capturing its output), its
// class entries, waiting for the server to end.
#pragma once

#include <com/comfolder.h>
#include <vindel/securityprovider.h>
#include <win/process.h>
#include <win/registry.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vindeltest {

inline std::string VindelProgram()
{
    const char* bin = std::getenv("SUITE_TEST_BIN");
    return std::string(bin ? bin : ".") + "/vindel";
}

// Runs vindel with the arguments and waits; its exit status.
inline int RunVindel(std::vector<std::string> args)
{
    args.insert(args.begin(), VindelProgram());
    int status = -1;
    AfxSpawnProcess(args, true, &status);
    return status;
}

// What a run of vindel gave: its exit status (-1 when it had to be killed)
// and what it wrote to its standard output and error.
struct VindelRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs vindel with the arguments, and with the environment's variables
// replaced by those in env ("NAME=value"), for at most limit; a run that
// lasts longer is killed.
inline VindelRun RunVindelCaptured(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                                   std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), VindelProgram());
    std::vector<std::string> envv = env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env)
            replaced = replaced || mine.rfind(name, 0) == 0;
        if (!replaced)
            envv.push_back(entry);
    }
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(envv);

    const char* tmp = std::getenv("TMPDIR");
    const std::string base = std::string(tmp != nullptr ? tmp : "/tmp") + "/vindelrun." + std::to_string(::getpid());
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    VindelRun run;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    } else if (done == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ::unlink(path.c_str());
        return text.str();
    };
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

inline bool KeyExists(const std::string& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

inline std::string ClassKey()
{
    return "CLSID\\" + GuidToString(CLSID_SecurityProvider);
}

// True once no server serves the class any more: its socket is gone and its
// lock is free (bounded wait).
inline bool WaitForServerEnd(std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const std::string key = ComSocketPath(CLSID_SecurityProvider);
    const std::string lock = key.substr(0, key.size() - 5) + ".lock";
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        struct stat st {};
        if (::lstat(key.c_str(), &st) != 0) {
            const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
            const bool free = fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0)
                ::close(fd);
            if (free)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace vindeltest
