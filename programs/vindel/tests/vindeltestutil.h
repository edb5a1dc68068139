// Helpers of Vindel's tests: running vindel (also capturing its output), its
// class entries, waiting for the server to end.
#pragma once

#include <com/comfolder.h>
#include <vindel/securityprovider.h>
#include <win/process.h>
#include <win/registry.h>

#include <testsupport/programdriver.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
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

// Runs vindel with the arguments, and with the environment's variables
// replaced by those in env ("NAME=value"), for at most limit; a run that
// lasts longer is killed. Its exit code and what it wrote to its standard
// output and error.
inline testsupport::ProgramEnd RunVindelCaptured(const std::vector<std::string>& args,
                                                 const std::vector<std::string>& env = {},
                                                 std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    testsupport::ProgramOptions options;
    options.program = VindelProgram();
    options.args = args;
    options.env = env;
    return testsupport::RunToEnd(std::move(options), limit);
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
