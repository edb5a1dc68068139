// The program's start-up and its memory, each beside a baseline:
// - the time from starting mapwright (offscreen, a fresh settings folder, no
//   server, no splash) to its first painted main window, beside the same for
//   mapwright-minimal, a program of ours that links the same libraries and
//   shows one empty main frame through the same application path; both
//   write "painted" to their test log after that paint. The program is then
//   closed and reaped untimed. Each run also reports the process's peak
//   resident memory at that point (counter VmHWM, bytes).
// - the peak resident memory of mapwright with a 2,000-operation map file
//   open (counter VmHWM, beside the file's size, MapFileBytes); the time is
//   that of the open, from the fixture's "open" command to the repainted
//   window. The map's business objects come from the stand-in console's
//   project "Speed", which the benchmark starts on 127.0.0.1; the map file
//   is written once, before the first run.
#include "../../canvas/bench/largemap_p.h"

#include "../../doc/tests/testhost_p.h"

#include <srvlink2/cdatamanager.h>
#include <testsupport/standinconsole.h>
#include <utils/resourcedll.h>
#include <win/registry.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kLogFd = 10;
constexpr int kCommandFd = 11;
constexpr auto kWaitLimit = std::chrono::seconds(60);
constexpr auto kCloseLimit = std::chrono::seconds(30);

// No activity editor session runs here, whose code fragments a save stores
// first: saving goes on as in the program's eager save mode.
class CStartupBenchHost : public mapwrighttest::CTestHost {
public:
    bool IsEagerSaveMode() override { return true; }
};

std::string g_mapPath;
long long g_nMapBytes = 0;
// The bench's own settings store with the console's settings, copied into
// the settings folder of each program that opens the map.
fs::path g_consoleStore;

// One started program: its test log read through a pipe, its command pipe,
// its own settings folder.
class ProgramRun {
public:
    ProgramRun() = default;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() { Close(false); }

    // Starts the program with a fresh settings folder (holding a copy of
    // store when it is not empty).
    bool Start(const std::string& strProgram, const std::vector<std::string>& extraArgs, const fs::path& store)
    {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string folder = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/mapwright-startup.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return false;
        m_folder = folder;
        if (!store.empty()) {
            std::error_code ec;
            fs::create_directories(m_folder / "Orrisant", ec);
            fs::copy_file(store, m_folder / "Orrisant" / "registry", ec);
            if (ec)
                return false;
        }
        int log[2];
        int commands[2];
        if (::pipe2(log, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(commands, O_CLOEXEC) != 0) {
            ::close(log[0]);
            ::close(log[1]);
            return false;
        }
        std::vector<std::string> args = {strProgram};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<std::string> env;
        for (char** p = environ; *p != nullptr; ++p) {
            const std::string entry = *p;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("MAPWRIGHT_TEST_", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("XDG_CONFIG_HOME=" + m_folder.string());
        env.push_back("MAPWRIGHT_TEST_LOG=/dev/fd/" + std::to_string(kLogFd));
        env.push_back("MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd));
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, log[1], kLogFd);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, strProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(log[1]);
        ::close(commands[0]);
        m_logFd = log[0];
        m_commandFd = commands[1];
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }

    // Waits, bounded, for a log line that begins with kind and a tab; the
    // rest of the line. False when the program ended or the time ran out.
    bool WaitFor(const std::string& strKind, std::string* pRest = nullptr)
    {
        const std::string prefix = strKind + "\t";
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        for (;;) {
            for (size_t nAt = m_buffer.find('\n'); nAt != std::string::npos; nAt = m_buffer.find('\n')) {
                const std::string line = m_buffer.substr(0, nAt);
                m_buffer.erase(0, nAt + 1);
                if (line.rfind(prefix, 0) == 0) {
                    if (pRest != nullptr)
                        *pRest = line.substr(prefix.size());
                    return true;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_logFd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = ::read(m_logFd, chunk, sizeof chunk);
            if (n <= 0)
                return false; // every writer gone: the program ended
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    bool Send(const std::string& strCommand)
    {
        const std::string line = strCommand + "\n";
        return m_commandFd >= 0 && ::write(m_commandFd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    // The process's peak resident memory in bytes (VmHWM), -1 when unknown.
    long long PeakMemory() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0)
                return std::atoll(line.c_str() + 6) * 1024;
        }
        return -1;
    }

    // Closes the program: mapwright through its command pipe's end, as its
    // fixture closes it (bGently), else by SIGTERM; one that has not ended in
    // time is killed. Reaps it and removes its settings folder.
    void Close(bool bGently)
    {
        if (m_commandFd >= 0) {
            ::close(m_commandFd);
            m_commandFd = -1;
        }
        if (m_logFd >= 0)
            ::fcntl(m_logFd, F_SETFL, ::fcntl(m_logFd, F_GETFL) | O_NONBLOCK);
        if (m_pid > 0) {
            if (!bGently)
                ::kill(m_pid, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + kCloseLimit;
            int status = 0;
            while (::waitpid(m_pid, &status, WNOHANG) == 0) {
                // The log is drained so that a program writing to it never blocks.
                char chunk[4096];
                while (::read(m_logFd, chunk, sizeof chunk) > 0) {}
                if (std::chrono::steady_clock::now() >= deadline) {
                    ::kill(m_pid, SIGKILL);
                    ::waitpid(m_pid, &status, 0);
                    break;
                }
                ::usleep(5000);
            }
            m_pid = -1;
        }
        if (m_logFd >= 0) {
            ::close(m_logFd);
            m_logFd = -1;
        }
        if (!m_folder.empty()) {
            std::error_code ec;
            fs::remove_all(m_folder, ec);
            m_folder.clear();
        }
    }

private:
    pid_t m_pid = -1;
    int m_logFd = -1;
    int m_commandFd = -1;
    fs::path m_folder;
    std::string m_buffer;
};

std::string ProgramPath(const char* pszName)
{
    const char* pszBin = std::getenv("SUITE_TEST_BIN");
    const fs::path folder = pszBin != nullptr && *pszBin != '\0' ? fs::path(pszBin) : fs::current_path();
    return (folder / pszName).string();
}

// Starts the program to its first painted main window, timed, then closes it
// untimed; the peak memory at the paint as counter VmHWM.
void RunToFirstPaint(benchmark::State& state, const char* pszProgram, bool bGentleClose)
{
    const std::string program = ProgramPath(pszProgram);
    double dPeak = 0;
    for (auto _ : state) {
        ProgramRun run;
        const auto start = std::chrono::steady_clock::now();
        if (!run.Start(program, {"-t"}, fs::path())) {
            state.SkipWithError("the program did not start");
            break;
        }
        if (!run.WaitFor("painted")) {
            state.SkipWithError("no first paint came");
            break;
        }
        const auto painted = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        dPeak += static_cast<double>(run.PeakMemory());
        run.Close(bGentleClose);
    }
    state.counters["VmHWM"] = benchmark::Counter(dPeak, benchmark::Counter::kAvgIterations);
}

// mapwright -t (an argument, so no splash), no server.
void BM_MapwrightStartup(benchmark::State& state)
{
    RunToFirstPaint(state, "mapwright", true);
}
BENCHMARK(BM_MapwrightStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The baseline: mapwright-minimal -t.
void BM_MinimalStartup(benchmark::State& state)
{
    RunToFirstPaint(state, "mapwright-minimal", false);
}
BENCHMARK(BM_MinimalStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// mapwright started with the console's settings, the map file opened through
// the fixture's "open" command once the window is painted; the open is timed,
// the peak memory read once the map is shown.
void BM_MapwrightMapOpen(benchmark::State& state)
{
    const std::string program = ProgramPath("mapwright");
    double dPeak = 0;
    for (auto _ : state) {
        ProgramRun run;
        if (!run.Start(program, {"-t"}, g_consoleStore) || !run.WaitFor("painted")) {
            state.SkipWithError("the program did not start");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        std::string opened;
        if (!run.Send("open Speed " + g_mapPath) || !run.WaitFor("opened", &opened)) {
            state.SkipWithError("the map was not opened");
            break;
        }
        const auto shown = std::chrono::steady_clock::now();
        if (opened != "1 " + std::to_string(mapwrightbench::kOperations)) {
            state.SkipWithError(("the map did not open whole: " + opened).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        dPeak += static_cast<double>(run.PeakMemory());
        run.Close(true);
    }
    state.counters["VmHWM"] = benchmark::Counter(dPeak, benchmark::Counter::kAvgIterations);
    state.counters["MapFileBytes"] = benchmark::Counter(static_cast<double>(g_nMapBytes));
}
BENCHMARK(BM_MapwrightMapOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bool bListOnly = false;
    for (int i = 1; i < argc; ++i)
        bListOnly = bListOnly || (std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0 &&
                                  std::strcmp(argv[i], "--benchmark_list_tests=false") != 0);
    benchmark::Initialize(&argc, argv);
    if (bListOnly) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    // The console's settings go to the bench's own store, never the user's:
    // without a settings folder of its own the bench makes one.
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    fs::path ownConfig;
    if (pszConfig == nullptr || *pszConfig != '/') {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string folder = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/mapwright-startup-config.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) {
            std::fprintf(stderr, "no settings folder could be made\n");
            return 1;
        }
        ownConfig = folder;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        pszConfig = std::getenv("XDG_CONFIG_HOME");
    }
    const fs::path config = pszConfig;
    QApplication app(argc, argv);
    if (GetResourceDll("MapwrightRes.dll") == 0 || GetResourceDll("MapwrightUiRes.dll") == 0) {
        std::fprintf(stderr, "the program's resource libraries were not found\n");
        return 1;
    }
    fs::path root;
    testsupport::ConsoleProcess* pConsole = nullptr;
    const testing::AssertionResult started =
        testsupport::StartTestConsole(fs::path(SRVLINK2_TEST_FIXTURES) / "sysdesk", root, pConsole);
    if (!started) {
        std::fprintf(stderr, "the stand-in console did not start: %s\n", started.message());
        return 1;
    }
    int nResult = 0;
    const std::string strConnect = testsupport::ConnectTestVm();
    if (!strConnect.empty()) {
        std::fprintf(stderr, "the console bridge did not connect: %s\n", strConnect.c_str());
        nResult = 1;
    } else {
        RegFlushKey(HKEY_CURRENT_USER);
        g_consoleStore = config / "Orrisant" / "registry";
        auto* pHost = new CStartupBenchHost;
        pHost->m_server.SetSysdeskProject("Speed");
        g_mapPath = (fs::temp_directory_path() / ("mapwright-startup-bench-" + testsupport::Pid() + ".ztm")).string();
        std::error_code ec;
        if (!mapwrightbench::WriteLargeMap(g_mapPath) || !fs::exists(g_consoleStore, ec)) {
            std::fprintf(stderr, "the benchmark's map or settings could not be written\n");
            nResult = 1;
        } else {
            g_nMapBytes = static_cast<long long>(fs::file_size(g_mapPath, ec));
            benchmark::RunSpecifiedBenchmarks();
        }
        fs::remove(g_mapPath, ec);
        delete pHost;
    }
    benchmark::Shutdown();
    srvlink2::CDataManager::StopAllThreadsInAllDataManagers();
    testsupport::StopTestConsole(root, pConsole);
    if (!ownConfig.empty()) {
        std::error_code ec;
        fs::remove_all(ownConfig, ec);
    }
    return nResult;
}
