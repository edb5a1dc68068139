// The stand-in console for the bridge's tests: a java process serving the
// console over RMI on 127.0.0.1 with projects in a temporary copy of
// fixtures/sysdesk, and the fixture that starts it and this process's VM.
#pragma once

#include <srvlink2/ztsysdesk.h>

#include <win/thread.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sysdesktest {

namespace fs = std::filesystem;
using namespace srvlink2;

inline const char kService[] = "SysdeskTest";

// The stand-in console as a child process: commands on its input, answers
// (one line each) on its output; every wait is bounded.
class ConsoleProcess {
public:
    bool Start(const fs::path& root, int port)
    {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return false;
        const std::string classPath =
            std::string(SUITE_JAVA_DIR) + "/dataloom.jar:" + SUITE_JAVA_DIR + "/sysdeskconsole.jar";
        const std::string rootText = root.string();
        const std::string portText = std::to_string(port);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const char* argv[] = {JAVA_EXECUTABLE,
                                  "-Xshare:auto",
                                  "-cp",
                                  classPath.c_str(),
                                  "standin.sysdesk.SysdeskConsole",
                                  rootText.c_str(),
                                  kService,
                                  portText.c_str(),
                                  nullptr};
            execv(JAVA_EXECUTABLE, const_cast<char* const*>(argv));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        const std::string ready = ReadLine(30000);
        if (ready.rfind("READY ", 0) != 0)
            return false;
        m_port = std::atoi(ready.c_str() + 6);
        return m_port > 0;
    }

    std::string Command(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return std::string();
        return ReadLine(10000);
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        Command("quit");
        close(m_in);
        close(m_out);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = 0;
                return;
            }
            usleep(50000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    int port() const { return m_port; }

private:
    std::string ReadLine(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            const auto newline = m_buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::string();
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::string();
            char chunk[512];
            const ssize_t n = read(m_out, chunk, sizeof(chunk));
            if (n <= 0)
                return std::string();
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
    int m_port = 0;
    std::string m_buffer;
};

// The notices that reached the bridge's handler.
struct NoticeLog {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<HWND, std::string>> notices;

    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return notices.size() >= count; });
    }
};

// Runs a call that must fail; the bridge's message (empty when it did not fail).
template <class Call> inline std::string FailureOf(Call call)
{
    try {
        call();
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        return std::string(static_cast<const char*>(e->getMessage()));
    }
    return std::string();
}

inline std::string Pid()
{
    return std::to_string(GetCurrentProcessId());
}

// Starts the process's one VM through the bridge, with the stand-in jars
// of the console's proxy and of the launcher's probe on its class path.
inline void InitTestVm()
{
    const std::string dir = SUITE_JAVA_DIR;
    ztSysdesk::init("Bridgetest", (dir + "/security_policy").c_str(),
                    (dir + "/dataloom.jar:" + dir + "/launcherprobe.jar").c_str(), ".");
}

inline HWND TestWindow()
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150));
}

// Copies the fixture projects into a fresh folder under TMPDIR (named
// prefix + the process id), starts the stand-in console on them and points
// the bridge's settings at it. The caller owns the console.
inline testing::AssertionResult StartTestConsole(const char* prefix, fs::path& root, ConsoleProcess*& console)
{
    const char* tmp = std::getenv("TMPDIR");
    root = fs::path(tmp ? tmp : "/tmp") / (prefix + Pid());
    fs::remove_all(root);
    fs::copy(fs::path(SRVLINK2_TEST_FIXTURES) / "sysdesk", root, fs::copy_options::recursive);
    console = new ConsoleProcess;
    if (!console->Start(root, 0))
        return testing::AssertionFailure() << "the stand-in console did not start";
    if (!ztSysdesk::SetSysdeskSetting("RMI_DATALOOM_INSTALL_DIR", SUITE_JAVA_DIR) ||
        !ztSysdesk::SetSysdeskSetting("RMI_SYSDESK_SERVICE_NAME", kService) ||
        !ztSysdesk::SetSysdeskSetting("RMI_SYSDESK_SERVICE_PORT", std::to_string(console->port()).c_str()))
        return testing::AssertionFailure() << "the console settings could not be written";
    return testing::AssertionSuccess();
}

class SysdeskBridgeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartTestConsole("sysdesk-projects-", s_root, s_console));

        ztSysdesk::SetCallbackWindowProvider([] { return TestWindow(); });
        ztSysdesk::SetNoticeHandler([](HWND hWnd, const CString& text) {
            std::lock_guard<std::mutex> lock(s_notices.mutex);
            s_notices.notices.emplace_back(hWnd, static_cast<const char*>(text));
            s_notices.arrived.notify_all();
        });
        EXPECT_EQ(FailureOf([] {
                      InitTestVm();
                      ztSysdesk::connect();
                      ztSysdesk::registerCallback();
                  }),
                  "");
    }

    static void TearDownTestSuite()
    {
        ztSysdesk::SetNoticeHandler(nullptr);
        ztSysdesk::SetCallbackWindowProvider(nullptr);
        if (s_console != nullptr)
            s_console->Stop();
        delete s_console;
        s_console = nullptr;
        fs::remove_all(s_root);
    }

    static inline fs::path s_root;
    static inline ConsoleProcess* s_console = nullptr;
    static inline NoticeLog s_notices;
};

} // namespace sysdesktest
