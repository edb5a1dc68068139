// A private X server and the person at its keyboard and mouse, for tests
// that drive a real program binary on a display of its own: Xvfb on a
// display number it picks itself, and X test-extension input events sent
// through xdotool. Every wait is bounded.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace xsession {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// This process's environment with the given "NAME=value" entries in place.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry(*p);
        bool bReplaced = false;
        for (const std::string& e : extra)
            bReplaced = bReplaced || entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0;
        if (!bReplaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits, bounded, for a child; kills it when it did not end in time. Its
// wait status, -1 when it had to be killed.
inline int ReapWithin(pid_t pid, milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Runs a tool to its end (bounded); its exit code (-1: did not end in time
// or could not start) and its standard output.
inline int RunTool(std::vector<std::string> args, const std::vector<std::string>& extraEnv, std::string* pOut = nullptr,
                   milliseconds limit = milliseconds(10000))
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> env = EnvironmentWith(extraEnv);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    std::string text;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[512];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (pOut != nullptr)
        *pOut = text;
    const int status =
        ReapWithin(pid, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + milliseconds(100));
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool OnPath(const char* pszTool)
{
    std::string out;
    return RunTool({"sh", "-c", std::string("command -v ") + pszTool}, {}, &out) == 0 && !out.empty();
}

// A private X server on a display number it picks itself (-displayfd).
class PrivateDisplay {
public:
    ~PrivateDisplay() { Stop(); }
    bool Start()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1280x1024x24",
                                         "-nolisten", "tcp",        "-noreset"};
        std::vector<char*> argv = Pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end stays open in the child under its own number.
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            m_pid = -1;
            return false;
        }
        std::string number;
        const auto deadline = Clock::now() + seconds(20);
        while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd fd{fds[0], POLLIN, 0};
            if (::poll(&fd, 1, 200) <= 0)
                continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            Stop();
            return false;
        }
        m_name = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ReapWithin(m_pid, milliseconds(5000));
        }
        m_pid = -1;
    }
    const std::string& Name() const { return m_name; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// The person at the keyboard and mouse of the display: X test-extension
// input events through xdotool, each bounded.
class Person {
public:
    explicit Person(std::string display) : m_env({"DISPLAY=" + std::move(display)}) {}

    bool Do(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        const bool bDone = RunTool(args, m_env) == 0;
        std::this_thread::sleep_for(milliseconds(150));
        return bDone;
    }
    bool Key(const std::string& keys) { return Do({"key", "--delay", "60", keys}); }
    bool Type(const std::string& text) { return Do({"type", "--delay", "40", text}); }
    bool Click(int x, int y, int nClicks = 1)
    {
        return Do({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", std::to_string(nClicks),
                   "--delay", "80", "1"});
    }
    bool RightClick(int x, int y) { return Do({"mousemove", std::to_string(x), std::to_string(y), "click", "3"}); }
    // Presses the left button at the start, moves in steps to the end and
    // releases it there, as a hand drags.
    bool Drag(int x0, int y0, int x1, int y1)
    {
        if (!Do({"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"}))
            return false;
        for (int step = 1; step <= 8; ++step) {
            const int x = x0 + (x1 - x0) * step / 8;
            const int y = y0 + (y1 - y0) * step / 8;
            if (!Do({"mousemove", std::to_string(x), std::to_string(y)}))
                return false;
        }
        return Do({"mouseup", "1"});
    }
    // The first visible window whose title matches the pattern; 0 when none
    // came in time.
    unsigned long FindWindow(const std::string& pattern, seconds limit = seconds(30))
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            std::string out;
            if (RunTool({"xdotool", "search", "--onlyvisible", "--name", pattern}, m_env, &out) == 0 && !out.empty())
                return std::stoul(out);
            std::this_thread::sleep_for(milliseconds(200));
        }
        return 0;
    }
    bool Focus(unsigned long window) { return Do({"windowfocus", "--sync", std::to_string(window)}); }

private:
    std::vector<std::string> m_env;
};

} // namespace xsession
