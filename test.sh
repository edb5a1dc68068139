#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh          the normal build
#   ./test.sh asan     the AddressSanitizer + UndefinedBehaviorSanitizer build
#                      (clang), which also runs each libFuzzer target for
#                      about a minute (SUITE_FUZZ_SECONDS, 0 to skip)
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
config=${1:-release}
"$top/scripts/install-deps.sh"
dir=$("$top/scripts/build.sh" "$config")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
if [[ "$config" == asan && "${SUITE_FUZZ_SECONDS:-60}" != 0 ]]; then
  "$top/scripts/fuzz.sh" "${SUITE_FUZZ_SECONDS:-60}"
fi
