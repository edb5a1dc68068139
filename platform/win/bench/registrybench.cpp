// Saving 500 values (a window's column widths, say) to one registry key:
// kept pending and written once when the key is closed, against the old
// behaviour of writing the whole store after every value (reproduced by a
// RegFlushKey after each RegSetValueEx). The ratio of the two times is the
// saving. The store lives in a scratch folder, never the user's own.
#include <win/registry.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 500;

const std::vector<std::string>& ValueNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kValues; ++i)
            v.push_back("Column" + std::to_string(i));
        return v;
    }();
    return names;
}

HKEY OpenColumnsKey()
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Orrisant\\Bench\\Columns", &key) != ERROR_SUCCESS)
        std::abort();
    return key;
}

// Writes every value with data no earlier round (of any benchmark or
// repetition) wrote, so each write is a real change.
void WriteValues(HKEY key, bool flushEach)
{
    static DWORD rounds = 0;
    const DWORD round = ++rounds;
    for (int i = 0; i < kValues; ++i) {
        const DWORD width = round * kValues + static_cast<DWORD>(i);
        if (RegSetValueExA(key, ValueNames()[static_cast<size_t>(i)].c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&width), sizeof width) != ERROR_SUCCESS)
            std::abort();
        if (flushEach && RegFlushKey(key) != ERROR_SUCCESS)
            std::abort();
    }
}

void BM_Write500ValuesCloseOnce(benchmark::State& state)
{
    for (auto _ : state) {
        HKEY key = OpenColumnsKey();
        WriteValues(key, false);
        if (RegCloseKey(key) != ERROR_SUCCESS)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Write500ValuesCloseOnce)->Unit(benchmark::kMillisecond);

void BM_Write500ValuesFlushEach(benchmark::State& state)
{
    for (auto _ : state) {
        HKEY key = OpenColumnsKey();
        WriteValues(key, true);
        if (RegCloseKey(key) != ERROR_SUCCESS)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Write500ValuesFlushEach)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const char* tmp = std::getenv("TMPDIR");
    std::string scratch = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/regbench.XXXXXX";
    if (!mkdtemp(scratch.data())) {
        std::perror("regbench: scratch folder");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
