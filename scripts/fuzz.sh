#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan: the sanitizer build's
# tree) and runs each for a bounded time on a copy of its seed corpus.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
if ! grep -rqs 'add_suite_fuzzer(' "$top" --include=CMakeLists.txt; then
  echo "No fuzz targets."
  exit 0
fi
dir=$("$top/scripts/build.sh" asan suite_fuzzers)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for seeds in "$dir"/bin/*.seeds; do
  name=$(basename "$seeds" .seeds)
  corpus="$work/$name"
  mkdir -p "$corpus"
  while IFS= read -r src; do
    [[ -n "$src" && -d "$src" ]] && cp -r "$src"/. "$corpus"/
  done < "$seeds"
  echo "Fuzzing $name for ${seconds}s"
  # Each target in a folder of its own (its current folder, settings and
  # temporary files): targets run side by side and must not see each
  # other's files.
  run="$work/$name.run"
  mkdir -p "$run/config" "$run/tmp"
  ( cd "$run" && XDG_CONFIG_HOME="$run/config" TMPDIR="$run/tmp" \
      "$dir/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$corpus" > "$work/$name.log" 2>&1 \
    || { echo "FUZZ FAILURE in $name (its input kept in $dir/fuzz-failures):"
         mkdir -p "$dir/fuzz-failures"
         cp "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-* "$dir/fuzz-failures/" 2>/dev/null || true
         grep -v -e '^#[0-9]' -e 'NEW_FUNC' "$work/$name.log" | tail -n 150; exit 1; } ) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
