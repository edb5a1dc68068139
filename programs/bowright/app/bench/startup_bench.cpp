// The program's start-up and its memory, each beside a baseline:
// - the time from starting bowright (offscreen, a fresh settings folder, no
//   console, no splash) to its first painted main window, beside the same
//   for bowright-minimal, a program of ours that links the same libraries
//   and shows one empty main frame through the same application path; both
//   write "painted" to their test log after that paint. The program is then
//   closed and reaped untimed. Each run also reports the process's peak
//   resident memory at that point (counter VmHWM, bytes).
// - the peak resident memory of bowright with a definition of 2,000
//   attributes open (three of them contained definitions of 20 attributes,
//   expanded in its editor, as the attribute grid's benchmark opens it):
//   counter VmHWM, beside the grid's row count (Rows). The program runs from
//   an installation of its own that marks a project installation, against
//   the stand-in console, which the benchmark starts on 127.0.0.1 on a
//   project "Speed" it writes once, before the first run; started with
//   -jSpeed -oBig, it logs in and opens the definition's editor, then the
//   editor's Expand command expands the contained definitions. The time is
//   that from the start to the open editor ("opened").
#include <testsupport/benchprogram.h>
#include <testsupport/consolebenchmain.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The editor's Expand command (its view expands every contained definition).
constexpr int kExpandAllCommand = 32814;

constexpr int kAttributes = 2000;
constexpr int kParts = 3;
constexpr int kPartAttributes = 20;
// The grid's rows with the parts expanded: every attribute, the parts'
// attributes below theirs, and the placeholder row.
constexpr int kExpandedRows = kAttributes + kParts * kPartAttributes + 1;

// The bench's own settings store with the console's settings, copied into
// the settings folder of each program that opens the definition.
fs::path g_consoleStore;
// The installation of the program that works with the console's projects.
fs::path g_install;

// One attribute line of the console's project files: position, name, type,
// type version, length, default, application info, cardinality, relation,
// comments, key, foreign key, required, simple type ("~" for none).
std::string AttributeLine(int nPos, const std::string& strName, const std::string& strType, bool bContained)
{
    return std::to_string(nPos) + "|" + strName + "|" + strType +
           (bContained ? "|1.0.0|~|~|~|1|Containment|" : "|~|~|~|~|1|~|") +
           "a comment of the attribute|false|false|false|" + (bContained ? "false" : "true") + "\n";
}

// "Attr0001".
std::string Numbered(const char* pszPrefix, int n)
{
    char szDigits[16];
    std::snprintf(szDigits, sizeof szDigits, "%04d", n);
    return pszPrefix + std::string(szDigits);
}

// The project "Speed": Big, 1,999 String attributes (Attr0401, Attr0801 and
// Attr1201 of the types Part1..Part3, contained) and ObjectEventId last;
// Part1..Part3, 19 String attributes each and ObjectEventId.
bool WriteProject(const fs::path& projects)
{
    const fs::path bos = projects / "Speed" / "bos";
    std::error_code ec;
    fs::create_directories(bos, ec);
    auto write = [&bos](const std::string& strName, const std::string& strAttrs) {
        std::ofstream(bos / (strName + ".attrs"), std::ios::binary) << strAttrs;
        std::ofstream(bos / (strName + ".verbs"), std::ios::binary) << "Create|~|~|false\nRetrieve|~|~|false\n";
        std::ofstream(bos / (strName + ".asi"), std::ios::binary) << strName << " info\n";
    };
    std::string strBig;
    for (int i = 1; i < kAttributes; ++i) {
        const bool bPart = (i - 1) % 400 == 0 && (i - 1) / 400 >= 1 && (i - 1) / 400 <= kParts;
        strBig +=
            AttributeLine(i - 1, Numbered("Attr", i), bPart ? "Part" + std::to_string((i - 1) / 400) : "String", bPart);
    }
    strBig += AttributeLine(kAttributes - 1, "ObjectEventId", "String", false);
    write("Big", strBig);
    for (int p = 1; p <= kParts; ++p) {
        std::string strPart;
        for (int i = 1; i < kPartAttributes; ++i)
            strPart += AttributeLine(i - 1, Numbered("Field", i), "String", false);
        strPart += AttributeLine(kPartAttributes - 1, "ObjectEventId", "String", false);
        write("Part" + std::to_string(p), strPart);
    }
    return fs::exists(bos / "Part3.asi", ec);
}

// An installation of the program of its own: the program, its resources and
// the tools configuration of a project installation; the libraries are the
// build's.
bool MakeInstall(const fs::path& root)
{
    const std::string bin = testsupport::BenchBin();
    std::error_code ec;
    fs::create_directories(root / "bin", ec);
    fs::copy_file(fs::path(bin) / "bowright", root / "bin" / "bowright", ec);
    if (ec)
        return false;
    fs::create_directory_symlink(fs::path(bin) / "ENU_USA", root / "bin" / "ENU_USA", ec);
    const std::string jar = bin + "/qvencrypt.jar";
    std::ofstream(root / "bin" / "zttools.cfg")
        << "[jarpath]\nOrrisant.jar=" << jar << "\nveltranejcefw.jar=" << jar << "\nveltranejceprovider.jar=" << jar
        << "\n[HBX_PROJECT]\nInstalled=true\n";
    return !ec;
}

// The libraries of the build beside the program's own (the installation's
// program finds the build's libraries through it).
std::vector<std::string> LibraryPath()
{
    return {"LD_LIBRARY_PATH=" + testsupport::BenchBin()};
}

// bowright -bstartup (an argument: no splash), no console.
void BM_BowrightStartup(benchmark::State& state)
{
    testsupport::RunToFirstPaint(state, "BOWRIGHT", "bowright", {"-bstartup"}, true, LibraryPath());
}
BENCHMARK(BM_BowrightStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The baseline: bowright-minimal -bstartup.
void BM_MinimalStartup(benchmark::State& state)
{
    testsupport::RunToFirstPaint(state, "BOWRIGHT", "bowright-minimal", {"-bstartup"}, false, LibraryPath());
}
BENCHMARK(BM_MinimalStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

// bowright -jSpeed -oBig from its installation with the console's settings,
// timed to its open editor; the contained definitions then expanded, the
// rows counted and the peak memory read.
void BM_BowrightDefinitionOpen(benchmark::State& state)
{
    const std::string program = (g_install / "bin" / "bowright").string();
    double dPeak = 0;
    double dRows = 0;
    for (auto _ : state) {
        testsupport::BenchProgram run("BOWRIGHT");
        const auto start = std::chrono::steady_clock::now();
        std::string opened;
        if (!run.Start(program, {"-jSpeed", "-oBig"}, g_consoleStore, LibraryPath()) ||
            !run.WaitFor("opened", &opened)) {
            state.SkipWithError("the definition was not opened");
            break;
        }
        const auto shown = std::chrono::steady_clock::now();
        std::vector<std::string> lines;
        if (opened != "Big:Speed" || !run.WaitFor("ready") ||
            !run.Ask("command " + std::to_string(kExpandAllCommand)) || !run.Ask("attrrows", &lines)) {
            state.SkipWithError(("the definition's editor did not answer: " + opened).c_str());
            break;
        }
        int nRows = 0;
        for (const std::string& line : lines)
            nRows += line.rfind("attrrow\t", 0) == 0 ? 1 : 0;
        if (nRows != kExpandedRows) {
            state.SkipWithError(("the grid holds " + std::to_string(nRows) + " rows").c_str());
            break;
        }
        // A command more: the repaints the expansion posted have run.
        run.Ask("window");
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        dPeak += static_cast<double>(run.PeakMemory());
        dRows += nRows;
        run.Close(true);
    }
    state.counters["VmHWM"] = benchmark::Counter(dPeak, benchmark::Counter::kAvgIterations);
    state.counters["Rows"] = benchmark::Counter(dRows, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BowrightDefinitionOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Made once the benchmarks run, not for a run that only lists them.
    std::unique_ptr<testsupport::BenchConfig> pConfig;
    std::unique_ptr<testsupport::PrivateFolder> pWork;
    return testsupport::ConsoleBenchMain(
        argc, argv, testsupport::ConsoleVm::Apart,
        [&]() -> fs::path {
            // The console's settings go to the bench's own store, never the user's.
            pConfig = std::make_unique<testsupport::BenchConfig>("bowright-startup");
            if (pConfig->Path().empty()) {
                std::fprintf(stderr, "no settings folder could be made\n");
                return {};
            }
            pWork = std::make_unique<testsupport::PrivateFolder>(testsupport::BenchTemp() + "/bowright-startup-bench.");
            const fs::path work = pWork->Path();
            if (work.empty() || !WriteProject(work / "projects") || !MakeInstall(work / "install")) {
                std::fprintf(stderr, "the benchmark's project or installation could not be written\n");
                return {};
            }
            g_install = work / "install";
            return work / "projects";
        },
        [&](auto run) {
            g_consoleStore = testsupport::ConsoleSettingsStore(pConfig->Path());
            if (g_consoleStore.empty())
                return 1;
            run();
            return 0;
        });
}
