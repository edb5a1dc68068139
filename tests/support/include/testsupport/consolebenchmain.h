// The main of a benchmark program on the stand-in console, in BenchMain's
// frame: the console started on a copy of the benchmark's projects and,
// when asked, this process's VM connected to it through the console bridge
// before the benchmark's own part; the data managers' threads and the
// console stopped after it. A failure of the start is said on standard
// error, exit status 1. A run that only lists the benchmarks starts no
// console. Header only: the program links SuiteTestSupport.
#pragma once

#include <testsupport/benchmain.h>
#include <testsupport/standinconsole.h>

#include <srvlink2/cdatamanager.h>
#include <win/registry.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Whether the benchmark itself talks to the console (its VM connected), or
// only the programs it starts do.
enum class ConsoleVm { Connected, Apart };

// projects() is the benchmark's set-up before the console: the folder of
// the projects the console serves, empty when the set-up failed (it says
// why itself). body(run) is the rest, as BenchMain's body.
template <class Projects, class Body>
int ConsoleBenchMain(int argc, char** argv, ConsoleVm vm, Projects projects, Body body)
{
    return BenchMain(argc, argv, [&](auto run) {
        const std::filesystem::path folder = projects();
        if (folder.empty())
            return 1;
        std::filesystem::path root;
        ConsoleProcess* pConsole = nullptr;
        int nResult = 1;
        const testing::AssertionResult started = StartTestConsole(folder, root, pConsole);
        if (!started) {
            std::fprintf(stderr, "the stand-in console did not start: %s\n", started.message());
        } else if (const std::string strConnect = vm == ConsoleVm::Connected ? ConnectTestVm() : std::string();
                   !strConnect.empty()) {
            std::fprintf(stderr, "the console bridge did not connect: %s\n", strConnect.c_str());
        } else {
            nResult = body(run);
        }
        srvlink2::CDataManager::StopAllThreadsInAllDataManagers();
        StopTestConsole(root, pConsole);
        return nResult;
    });
}

// The registry store under a benchmark's settings folder (BenchConfig's),
// with what this process wrote into it (the console's place) flushed, for
// the programs the benchmark starts; empty, said on standard error, when
// it was not written.
inline std::filesystem::path ConsoleSettingsStore(const std::filesystem::path& config)
{
    RegFlushKey(HKEY_CURRENT_USER);
    std::filesystem::path store = config / "Orrisant" / "registry";
    std::error_code ec;
    if (!std::filesystem::exists(store, ec)) {
        std::fprintf(stderr, "the console's settings were not written\n");
        return {};
    }
    return store;
}

} // namespace testsupport
