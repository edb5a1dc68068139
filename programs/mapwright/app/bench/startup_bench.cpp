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

#include <testsupport/benchprogram.h>
#include <testsupport/consolebenchmain.h>
#include <utils/resourcedll.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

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

// mapwright -t (an argument, so no splash), no server.
void BM_MapwrightStartup(benchmark::State& state)
{
    testsupport::RunToFirstPaint(state, "MAPWRIGHT", "mapwright", {"-t"}, true);
}
BENCHMARK(BM_MapwrightStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The baseline: mapwright-minimal -t.
void BM_MinimalStartup(benchmark::State& state)
{
    testsupport::RunToFirstPaint(state, "MAPWRIGHT", "mapwright-minimal", {"-t"}, false);
}
BENCHMARK(BM_MinimalStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// mapwright started with the console's settings, the map file opened through
// the fixture's "open" command once the window is painted; the open is timed,
// the peak memory read once the map is shown.
void BM_MapwrightMapOpen(benchmark::State& state)
{
    const std::string program = (fs::path(testsupport::BenchBin()) / "mapwright").string();
    double dPeak = 0;
    for (auto _ : state) {
        testsupport::BenchProgram run("MAPWRIGHT");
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
    // Made once the benchmarks run, not for a run that only lists them.
    std::unique_ptr<testsupport::BenchConfig> pConfig;
    return testsupport::ConsoleBenchMain(
        argc, argv, testsupport::ConsoleVm::Connected,
        [&]() -> fs::path {
            // The console's settings go to the bench's own store, never the user's.
            pConfig = std::make_unique<testsupport::BenchConfig>("mapwright-startup");
            if (pConfig->Path().empty()) {
                std::fprintf(stderr, "no settings folder could be made\n");
                return {};
            }
            if (GetResourceDll("MapwrightRes.dll") == 0 || GetResourceDll("MapwrightUiRes.dll") == 0) {
                std::fprintf(stderr, "the program's resource libraries were not found\n");
                return {};
            }
            return fs::path(SRVLINK2_TEST_FIXTURES) / "sysdesk";
        },
        [&](auto run) {
            g_consoleStore = testsupport::ConsoleSettingsStore(pConfig->Path());
            if (g_consoleStore.empty())
                return 1;
            CStartupBenchHost host;
            host.m_server.SetSysdeskProject("Speed");
            g_mapPath =
                (fs::temp_directory_path() / ("mapwright-startup-bench-" + testsupport::Pid() + ".ztm")).string();
            int nResult = 0;
            std::error_code ec;
            if (!mapwrightbench::WriteLargeMap(g_mapPath)) {
                std::fprintf(stderr, "the benchmark's map could not be written\n");
                nResult = 1;
            } else {
                g_nMapBytes = static_cast<long long>(fs::file_size(g_mapPath, ec));
                run();
            }
            fs::remove(g_mapPath, ec);
            return nResult;
        });
}
