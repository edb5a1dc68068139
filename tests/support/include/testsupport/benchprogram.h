// What the programs' start-up benchmarks share: one program started on the
// program driver with its test log read through a pipe, its command pipe
// and a settings folder of its own, and the timed start to the first
// painted main window.
#pragma once

#include <testsupport/programdriver.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

// The folder of the suite's built programs: SUITE_TEST_BIN, else the
// working folder.
inline std::string BenchBin()
{
    const char* pszBin = std::getenv("SUITE_TEST_BIN");
    return pszBin != nullptr && *pszBin != '\0' ? pszBin : std::filesystem::current_path().string();
}

// The benchmark's folder for what it writes: TMPDIR, else /tmp.
inline std::string BenchTemp()
{
    const char* pszTmp = std::getenv("TMPDIR");
    return pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp";
}

class BenchProgram {
public:
    // prefix: the program's fixture prefix ("MAPWRIGHT"); waitLimit bounds
    // each wait for a line of its log.
    explicit BenchProgram(std::string prefix, milliseconds waitLimit = seconds(60))
        : m_prefix(std::move(prefix)),
          m_waitLimit(waitLimit)
    {}
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;
    ~BenchProgram() { Close(false); }

    // Starts the program with a fresh settings folder (holding a copy of
    // the settings store when one is given); env is added to the folder's
    // XDG_CONFIG_HOME.
    bool Start(const std::string& strProgram, const std::vector<std::string>& args = {},
               const std::filesystem::path& store = {}, const std::vector<std::string>& env = {})
    {
        m_pFolder = std::make_unique<PrivateFolder>(BenchTemp() + "/bench-program.");
        const std::filesystem::path folder = m_pFolder->Path();
        if (folder.empty())
            return false;
        if (!store.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder / "Orrisant", ec);
            std::filesystem::copy_file(store, folder / "Orrisant" / "registry", ec);
            if (ec)
                return false;
        }
        ProgramOptions options;
        options.program = strProgram;
        options.args = args;
        options.prefix = m_prefix;
        options.env = {"XDG_CONFIG_HOME=" + folder.string()};
        options.env.insert(options.env.end(), env.begin(), env.end());
        options.logFd = 10;
        options.commandFd = 11;
        return m_run.Start(std::move(options));
    }

    // Waits, bounded, for a log line that begins with kind and a tab; the
    // rest of the line. False when the program ended or the time ran out.
    bool WaitFor(const std::string& strKind, std::string* pRest = nullptr)
    {
        return m_run.WaitForLine(strKind + "\t", m_waitLimit, pRest);
    }
    bool Send(const std::string& strCommand) { return m_run.Send(strCommand); }
    bool Ask(const std::string& strCommand, std::vector<std::string>* pLines = nullptr)
    {
        return m_run.Ask(strCommand, pLines, m_waitLimit);
    }
    long long PeakMemory() const { return m_run.PeakMemory(); }

    // Closes the program through its command pipe's end (bGently), as its
    // fixture closes it, else by SIGTERM; one that has not ended in time is
    // killed. Removes its settings folder.
    void Close(bool bGently)
    {
        m_run.Stop(!bGently, seconds(30));
        m_pFolder.reset();
    }

private:
    std::string m_prefix;
    milliseconds m_waitLimit;
    ProgramRun m_run;
    std::unique_ptr<PrivateFolder> m_pFolder;
};

// Starts the built program with the arguments (and environment entries) to
// its first painted main window ("painted" in its log), timed, then closes it
// untimed (bGentleClose: through its command pipe); the peak memory at the
// paint as counter VmHWM.
inline void RunToFirstPaint(benchmark::State& state, const std::string& prefix, const char* pszProgram,
                            const std::vector<std::string>& args, bool bGentleClose,
                            const std::vector<std::string>& env = {})
{
    const std::string program = (std::filesystem::path(BenchBin()) / pszProgram).string();
    double dPeak = 0;
    for (auto _ : state) {
        BenchProgram run(prefix);
        const auto start = std::chrono::steady_clock::now();
        if (!run.Start(program, args, {}, env)) {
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

} // namespace testsupport
