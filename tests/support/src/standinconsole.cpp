// The stand-in console process, its temporary projects folder and the
// bridge's settings and VM that reach it.
#include <testsupport/standinconsole.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/ztsysdesk.h>

#include <win/registry.h>
#include <win/thread.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The name the console's service is registered under.
const char kService[] = "SysdeskTest";

// Whether every thread of the process is stopped (state T in its stat line,
// after the command name in parentheses); false for a process that is gone.
bool AllThreadsStopped(pid_t pid)
{
    std::error_code error;
    int nThreads = 0;
    for (const fs::directory_entry& task :
         fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        std::ifstream in(task.path() / "stat");
        std::string line;
        std::getline(in, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'T')
            return false;
        ++nThreads;
    }
    return !error && nThreads > 0;
}

} // namespace

bool ConsoleProcess::Start(const fs::path& root, int port)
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

std::string ConsoleProcess::Command(const std::string& line)
{
    const std::string text = line + "\n";
    if (write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return std::string();
    return ReadLine(10000);
}

void ConsoleProcess::Stop()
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

bool ConsoleProcess::Pause()
{
    if (m_pid <= 0 || kill(m_pid, SIGSTOP) != 0)
        return false;
    // The signal stops the process only once one of its threads has taken
    // it: until then its other threads still answer calls, for a long time
    // on a loaded machine. Paused means every thread stopped; the wait is
    // bounded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (AllThreadsStopped(m_pid))
            return true;
        usleep(5000);
    }
    return false;
}

bool ConsoleProcess::Resume()
{
    return m_pid > 0 && kill(m_pid, SIGCONT) == 0;
}

std::string ConsoleProcess::ReadLine(int timeoutMs)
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

std::string Pid()
{
    return std::to_string(GetCurrentProcessId());
}

void InitTestVm()
{
    const std::string dir = SUITE_JAVA_DIR;
    srvlink2::ztSysdesk::init("Bridgetest", (dir + "/security_policy").c_str(),
                              (dir + "/dataloom.jar:" + dir + "/launcherprobe.jar").c_str(), ".");
}

std::string ConnectTestVm()
{
    return FailureOf([] {
        InitTestVm();
        srvlink2::ztSysdesk::connect();
    });
}

testing::AssertionResult StartTestConsole(const fs::path& projects, fs::path& root, ConsoleProcess*& console)
{
    using srvlink2::ztSysdesk;
    const char* tmp = std::getenv("TMPDIR");
    root = fs::path(tmp ? tmp : "/tmp") / ("console-projects-" + Pid());
    fs::remove_all(root);
    fs::copy(projects, root, fs::copy_options::recursive);
    console = new ConsoleProcess;
    if (!console->Start(root, 0))
        return testing::AssertionFailure() << "the stand-in console did not start";
    if (!ztSysdesk::SetSysdeskSetting("RMI_DATALOOM_INSTALL_DIR", SUITE_JAVA_DIR) ||
        !ztSysdesk::SetSysdeskSetting("RMI_SYSDESK_SERVICE_NAME", kService) ||
        !ztSysdesk::SetSysdeskSetting("RMI_SYSDESK_SERVICE_PORT", std::to_string(console->port()).c_str()))
        return testing::AssertionFailure() << "the console settings could not be written";
    return testing::AssertionSuccess();
}

namespace {

testing::AssertionResult SetOrbValue(const char* pszName, DWORD nType, const BYTE* pData, DWORD nSize)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\ORB", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return testing::AssertionFailure() << "the ORB settings could not be written";
    const LONG nResult = RegSetValueExA(key, pszName, 0, nType, pData, nSize);
    RegFlushKey(key);
    RegCloseKey(key);
    if (nResult != ERROR_SUCCESS)
        return testing::AssertionFailure() << "the ORB setting " << pszName << " could not be written";
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult SetOrbText(const char* pszName, const std::string& strValue)
{
    return SetOrbValue(pszName, REG_SZ, reinterpret_cast<const BYTE*>(strValue.c_str()),
                       static_cast<DWORD>(strValue.size() + 1));
}

testing::AssertionResult SetOrbNumber(const char* pszName, unsigned long nValue)
{
    const DWORD nDword = static_cast<DWORD>(nValue);
    return SetOrbValue(pszName, REG_DWORD, reinterpret_cast<const BYTE*>(&nDword), sizeof nDword);
}

testing::AssertionResult SetConsoleCallTimeout(unsigned nMilliseconds)
{
    return SetOrbNumber("ConsoleCallTimeout", nMilliseconds);
}

void StopTestConsole(fs::path& root, ConsoleProcess*& console)
{
    if (console != nullptr)
        console->Stop();
    delete console;
    console = nullptr;
    if (!root.empty())
        fs::remove_all(root);
    root.clear();
}

void ConsoleEnvironment::SetUp()
{
    ASSERT_TRUE(StartTestConsole(m_projects, s_root, s_console));
    EXPECT_EQ(ConnectTestVm(), "");
}

void ConsoleEnvironment::TearDown()
{
    srvlink2::CDataManager::StopAllThreadsInAllDataManagers();
    StopTestConsole(s_root, s_console);
}

} // namespace testsupport
