/*
 * Runs a command as a child process, polls for its end and ends its whole process group on a time
 * limit or a stop request. The caller fills in the input fields, calls RunAndWait once and reads
 * the output fields after it returns; during the run, bStop is the field another thread may set.
 */
#include "translatorprocess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bowright {

namespace {

// Waits up to nMs for pid; true when it was reaped (status stored).
bool WaitFor(pid_t pid, int nMs, int& status, const std::atomic<bool>* pStop)
{
    // The steady clock keeps changes of the system time from moving the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // An interrupted call is tried again; another error returns false at once.
        if (r == pid || (r < 0 && errno != EINTR))
            return r == pid;
        if (std::chrono::steady_clock::now() >= until || (pStop != nullptr && pStop->load()))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

void TranslatorProcess::RunAndWait()
{
    if (argv.empty())
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    // Must follow the opening of descriptor 1, so that output and errors share one file and one
    // write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, strFolder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A group of its own, so that the time limit ends whatever it started.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);

    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself instead of setting errno, and does not search
    // PATH.
    const int rc = ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        nStartError = rc;
        return;
    }
    bStarted = true;

    int status = 0;
    bool reaped = WaitFor(pid, nTimeoutMs, status, &bStop);
    if (!reaped) {
        // A stop request that arrives together with the time limit counts as a stop, so the two
        // flags are never both set.
        bStopped = bStop.load();
        bTimedOut = !bStopped;
        ::kill(-pid, SIGTERM);
        // No stop flag is passed here: it may already be set and would end the two seconds of
        // grace immediately.
        reaped = WaitFor(pid, 2000, status, nullptr);
        if (!reaped) {
            ::kill(-pid, SIGKILL);
            reaped = WaitFor(pid, 5000, status, nullptr);
        }
    }
    if (!reaped)
        return; // cannot happen after SIGKILL short of a stuck kernel
    if (WIFEXITED(status)) {
        bExited = true;
        nExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        nSignal = WTERMSIG(status);
    }
}

} // namespace bowright
