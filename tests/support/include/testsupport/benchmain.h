// The frame of every benchmark program's main: the offscreen platform, the
// benchmark library's arguments, the toolkit's application object, and a
// run that only lists the benchmarks (--benchmark_list_tests) needing none
// of their set-up. body(run) is the benchmark's own part: its set-up, run()
// to run the benchmarks asked for, its tear-down; its result is the
// program's exit status.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace testsupport {

// Whether the arguments ask only for the list of the benchmarks.
inline bool ListsBenchmarksOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0 &&
            std::strcmp(argv[i], "--benchmark_list_tests=false") != 0)
            return true;
    return false;
}

template <class Body> int BenchMain(int argc, char** argv, Body body)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool bListOnly = ListsBenchmarksOnly(argc, argv);
    benchmark::Initialize(&argc, argv);
    int nResult = 0;
    if (bListOnly) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        QApplication app(argc, argv);
        nResult = body([] { benchmark::RunSpecifiedBenchmarks(); });
    }
    benchmark::Shutdown();
    return nResult;
}

// The settings folder of a benchmark whose programs and console must never
// write the user's: XDG_CONFIG_HOME when it is an absolute path, else a
// folder made for it (named after strName below TMPDIR, else /tmp; removed
// with the object) and set as XDG_CONFIG_HOME; Path() is empty when none
// could be made.
class BenchConfig {
public:
    explicit BenchConfig(const std::string& strName)
    {
        const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
        if (pszConfig != nullptr && *pszConfig == '/') {
            m_path = pszConfig;
            return;
        }
        const char* pszTmp = std::getenv("TMPDIR");
        std::string folder =
            std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") + "/" + strName + "-config.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        m_path = m_own = folder;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    BenchConfig(const BenchConfig&) = delete;
    BenchConfig& operator=(const BenchConfig&) = delete;
    ~BenchConfig()
    {
        std::error_code ec;
        if (!m_own.empty())
            std::filesystem::remove_all(m_own, ec);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_own;
};

} // namespace testsupport
