// The size of a benchmark's input. scripts/bench.sh times each benchmark at
// its full size; ctest runs each benchmark once, under the sanitizers, only
// to show that it still works (add_suite_benchmark sets SUITE_BENCH_SMOKE in
// that run's environment), and there a small input proves as much at a
// fraction of the time: the large maps and grids took most of the two
// minutes the benchmarks added to a two-core test run.
#pragma once

#include <cstdlib>

namespace testsupport {

// nFull, or nSmoke in a run that only shows the benchmark works.
inline int BenchSize(int nFull, int nSmoke)
{
    const char* pszSmoke = std::getenv("SUITE_BENCH_SMOKE");
    return pszSmoke != nullptr && *pszSmoke != '\0' && *pszSmoke != '0' ? nSmoke : nFull;
}

} // namespace testsupport
