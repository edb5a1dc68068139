#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh          the libraries and programs in the release build (GCC,
#                      warnings as errors), then every test in the sanitizer
#                      build (clang, AddressSanitizer + UndefinedBehaviorSanitizer,
#                      file by file), which also runs each libFuzzer target for
#                      about a minute (SUITE_FUZZ_SECONDS, 0 to skip)
#   ./test.sh release  every test in the release build
#   ./test.sh asan     every test in the sanitizer build, and the fuzz targets
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
config=${1:-all}
"$top/scripts/install-deps.sh"
if [[ "$config" == all ]]; then
  "$top/scripts/build.sh" release product > /dev/null
  config=asan
fi
dir=$("$top/scripts/build.sh" "$config")
# The check that each test file of a unity batch compiles on its own (ctest
# HouseTestFilesAlone, in the release build's tests) skips files unchanged
# since they passed, in any clone and build.
export SUITE_ALONE_CACHE=${SUITE_ALONE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/suite-alone-check.json}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$dir"
# Many tests spend most of their time waiting (programs on their own X
# servers, servers stopped on purpose, time-outs): on a small machine twice
# as many tests as cores keep the cores busy; on a larger one a few more.
cores=$(nproc)
if (( cores <= 4 )); then jobs=$(( cores * 2 )); else jobs=$(( cores + 2 )); fi
ctest --output-on-failure -j "$jobs"
if [[ "$config" == asan && "${SUITE_FUZZ_SECONDS:-60}" != 0 ]]; then
  "$top/scripts/fuzz.sh" "${SUITE_FUZZ_SECONDS:-60}"
fi
