#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark in full, then
# prints each ratio of scripts/bench-ratios.tsv beside its target; the
# README's performance section reports those lines.
#   scripts/bench.sh [extra benchmark flags...]
#   BENCH_TARGETS="AdapterkitBench UtilsXmlBench"  only these (built and run)
#   BENCH_REPETITIONS=N                             repetitions per benchmark (default 7)
# Every benchmark is repeated and its median taken, and the repetitions of a
# binary's benchmarks are run interleaved in random order, so a busy spell on
# a shared machine slows ours and its baseline alike instead of one of them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
read -r -a only <<< "${BENCH_TARGETS:-}"
dir=$("$top/scripts/build.sh" release "${only[@]}")
repetitions=${BENCH_REPETITIONS:-7}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
cd "$dir/bin"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for b in $(ctest --test-dir "$dir" -L benchmark -N | awk '/Test +#/{print $3}'); do
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $b "* ]]; then
    continue
  fi
  echo "== $b"
  XDG_CONFIG_HOME=$(mktemp -d) ./"$b" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true "$@" |
    tee "$results/$b.txt"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== ratios (medians of $repetitions repetitions)"
# Reads the console lines "<name>_median <real> <unit> <cpu> <unit> ..." of
# each binary and prints: label, ours, baseline, ratio, target, verdict.
grep -v '^#' "$top/scripts/bench-ratios.tsv" | while IFS=$'\t' read -r bin label ours base clock form target; do
  file="$results/$bin.txt"
  [[ -f "$file" ]] || continue
  awk -v ours="$ours" -v base="$base" -v clock="$clock" -v form="$form" -v target="$target" -v label="$label" '
    function ns(v, unit) {
      return unit == "s" ? v * 1e9 : unit == "ms" ? v * 1e6 : unit == "us" ? v * 1e3 : v
    }
    function show(v) {
      return v >= 1e9 ? sprintf("%.2f s", v / 1e9) : v >= 1e6 ? sprintf("%.2f ms", v / 1e6) \
           : v >= 1e3 ? sprintf("%.1f us", v / 1e3) : sprintf("%.0f ns", v)
    }
    {
      name = $1
      sub(/\/real_time/, "", name)
      if (name == ours "_median") o = clock == "cpu" ? ns($4, $5) : ns($2, $3)
      if (name == base "_median") b = clock == "cpu" ? ns($4, $5) : ns($2, $3)
    }
    END {
      if (o == "") { printf "%s: no median for %s\n", label, ours; exit }
      if (base == "-") { printf "%s: %s (%s time)\n", label, show(o), clock; exit }
      if (b == "" || b == 0) { printf "%s: no median for %s\n", label, base; exit }
      r = o / b
      shown = form == "1:" ? sprintf("1:%.1f", r) : sprintf("%.2fx", r)
      goal = target == "-" ? "-" : form == "1:" ? "1:" target : target "x"
      verdict = target == "-" ? "" : r <= target ? "  meets target" : "  OVER target"
      printf "%s: %s vs %s (%s time) = %s, target %s%s\n", label, show(o), show(b), clock, shown, goal, verdict
    }' "$file"
done
