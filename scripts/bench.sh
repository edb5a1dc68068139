#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark in full, then
# prints each ratio of scripts/bench-ratios.tsv beside its target; the
# measurements in docs/measurements.md are those lines.
#   scripts/bench.sh [extra benchmark flags...]
#   BENCH_TARGETS="AdapterkitBench UtilsXmlBench"  only these (built and run)
#   BENCH_ROUNDS=N       rounds, each running every benchmark once (default:
#                        twice round the cores, and at least 9)
#   BENCH_REPETITIONS=N  repetitions per benchmark and round (default 1)
#   BENCH_WARMUP=S       seconds of untimed iterations before the first
#                        repetition in each process (default 0.5)
# How the figures are taken, the same for ours and for every baseline:
# - Every benchmark runs in a process of its own, so that one never inherits
#   the allocator's state (its grown heap, its raised mmap thresholds) from
#   another; each process starts alike (a fresh XDG_CONFIG_HOME, nothing else
#   set for it) and takes Google Benchmark's default minimum time (0.5 s) per
#   repetition.
# - Every process runs with the allocator in one fixed state, set by
#   GLIBC_TUNABLES below: blocks up to 32 MB come from the heap, freed memory
#   stays with the process (no trimming) and the heap grows in steps of
#   256 MB. By default glibc moves its mmap and trim thresholds with the
#   blocks a process has freed so far, and a benchmark whose memory went back
#   to the system after every iteration paid the page faults of fresh memory
#   in every iteration (bare xerces-c: 11,000 to 30,000 faults an iteration
#   and 2.7 to 4 times the time of one that reuses its heap), depending on
#   what it had allocated and freed before.
# - Each process first runs the benchmark untimed for BENCH_WARMUP seconds (at
#   least one iteration): the first iteration of a process pays for page
#   faults of fresh heap, lazily bound symbols, parser and style caches and
#   files not yet cached, and cost 2 to 3.5 times a later one. Several of
#   these benchmarks take longer per iteration than the minimum time, so
#   without the warm-up that first iteration was a whole repetition.
# - The rounds interleave the benchmarks of a binary: odd rounds run them in
#   name order, even rounds in reverse, so that neither side always runs
#   first.
# - Every process of a round runs on one core (taskset; the simulated server
#   and the naming service a benchmark starts inherit it), and the rounds go
#   round the cores the script may use. Ours and its baseline thus always
#   meet the same core, and the median of the rounds' ratios speaks for the
#   machine's cores together. On this kind of virtual machine cores differ:
#   the same binary pinned to some of them runs cache-heavy code up to 1.7x
#   slower while memchr does not move, and a wake-up of a thread on another,
#   idle core costs the hypervisor more than the work of a short round trip
#   (a round trip's wall time moved between 1.3x and 2.1x of its baseline
#   with the machine's load when its threads were free to spread). With every
#   thread of a round trip on one core, one end runs as soon as the other
#   waits, and its wall time is the work of both ends. On a busy machine the CPU time of a whole process moves by up to
#   1.8x, in spells that last seconds to minutes, while repetitions inside
#   one process hardly differ: hence many short rounds rather than many
#   repetitions in one process.
# - Each time shown is the median over all rounds' repetitions. Each ratio is
#   the median over the rounds of that round's ratio (ours / baseline, each
#   the median of its repetitions in the round): the two sides of a round ran
#   seconds apart, so a busy spell raises both and leaves their ratio alone
#   (the times themselves still follow the machine's spells).
#   Single-threaded work is compared by CPU time, which a busy machine
#   disturbs far less than wall time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
read -r -a only <<< "${BENCH_TARGETS:-}"
dir=$("$top/scripts/build.sh" release "${only[@]}")
# The allocator's fixed state (see above), for ours and for every baseline.
allocator=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824:glibc.malloc.top_pad=268435456
repetitions=${BENCH_REPETITIONS:-1}
warmup=${BENCH_WARMUP:-0.5}
# The window benchmarks draw offscreen, as the tests do.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The cores this script may use, from its own affinity ("0-3,6" -> 0 1 2 3 6).
cores=()
IFS=, read -r -a ranges <<< "$(awk '/^Cpus_allowed_list:/{print $2}' /proc/self/status)"
for r in "${ranges[@]}"; do
  if [[ "$r" == *-* ]]; then
    for ((c = ${r%-*}; c <= ${r#*-}; ++c)); do cores+=("$c"); done
  else
    cores+=("$r")
  fi
done
rounds=${BENCH_ROUNDS:-$((2 * ${#cores[@]} > 9 ? 2 * ${#cores[@]} : 9))}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
cd "$dir/bin"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "rounds go round the cores ${cores[*]}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
started=$SECONDS
for b in $(ctest --test-dir "$dir" -L benchmark -N | awk '/Test +#/{print $3}'); do
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $b "* ]]; then
    continue
  fi
  echo "== $b"
  mapfile -t names < <(./"$b" --benchmark_list_tests | sed 's|/.*||' | sort -u)
  for ((round = 1; round <= rounds; ++round)); do
    order=("${names[@]}")
    if ((round % 2 == 0)); then
      for ((i = 0; i < ${#names[@]}; ++i)); do
        order[i]=${names[${#names[@]} - 1 - i]}
      done
    fi
    core=${cores[(round - 1) % ${#cores[@]}]}
    for name in "${order[@]}"; do
      if ! XDG_CONFIG_HOME=$(mktemp -d -p "$results") GLIBC_TUNABLES=$allocator taskset -c "$core" \
        ./"$b" --benchmark_filter="^${name}(/|\$)" \
        --benchmark_repetitions="$repetitions" --benchmark_min_warmup_time="$warmup" \
        --benchmark_out="$results/run.txt" --benchmark_out_format=console --benchmark_color=false \
        "$@" > /dev/null 2> "$results/run.log"; then
        cat "$results/run.log" "$results/run.txt" >&2
        echo "$b failed in round $round ($name)" >&2
        exit 1
      fi
      grep 'ERROR OCCURRED' "$results/run.txt" || true
      # The rows of single repetitions, in nanoseconds: round, name, real, cpu;
      # each counter of a row ("VmHWM=59.8M") as a row "<name>:<counter>"
      # with its value in both columns.
      awk -v round="$round" 'function ns(v, unit) {
             return unit == "s" ? v * 1e9 : unit == "ms" ? v * 1e6 : unit == "us" ? v * 1e3 : v
           }
           function count(text,    v, unit) {
             v = text + 0
             unit = text
             sub(/^[-+0-9.eE]+/, "", unit)
             return unit == "k" ? v * 1e3 : unit == "M" ? v * 1e6 : unit == "G" ? v * 1e9 : unit == "T" ? v * 1e12 \
                  : unit == "Ki" ? v * 1024 : unit == "Mi" ? v * 1048576 : unit == "Gi" ? v * 1073741824 \
                  : unit == "m" ? v / 1e3 : unit == "u" ? v / 1e6 : unit == "n" ? v / 1e9 : v
           }
           $3 ~ /^(ns|us|ms|s)$/ && $5 ~ /^(ns|us|ms|s)$/ && $1 !~ /_(mean|median|stddev|cv)$/ {
             printf "%d %s %.0f %.0f\n", round, $1, ns($2, $3), ns($4, $5)
             for (i = 7; i <= NF; ++i) {
               if ($i ~ /^[A-Za-z_][A-Za-z0-9_]*=/) {
                 eq = index($i, "=")
                 v = count(substr($i, eq + 1))
                 printf "%d %s:%s %.0f %.0f\n", round, $1, substr($i, 1, eq - 1), v, v
               }
             }
           }' "$results/run.txt" >> "$results/$b.samples"
    done
  done
  # Per benchmark, "<name>_median <real> ns <cpu> ns <samples> <cpu min> <cpu max>" and,
  # for each round, "<name>_round <round> <real> <cpu>" (medians of that round's repetitions).
  awk 'function median(list,    v, n, i, j, t) {
         n = split(list, v, " ")
         for (i = 2; i <= n; ++i)
           for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
         return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
       }
       {
         r = $1; n = $2
         if (!(n in count)) { order[++names] = n; lo[n] = $4; hi[n] = $4 }
         real[n] = real[n] " " $3; cpu[n] = cpu[n] " " $4; ++count[n]
         if ($4 + 0 < lo[n] + 0) lo[n] = $4
         if ($4 + 0 > hi[n] + 0) hi[n] = $4
         if (!((n, r) in rreal)) rounds[n] = rounds[n] " " r
         rreal[n, r] = rreal[n, r] " " $3; rcpu[n, r] = rcpu[n, r] " " $4
       }
       END {
         for (k = 1; k <= names; ++k) {
           n = order[k]
           printf "%s_median %.0f ns %.0f ns %d %.0f %.0f\n", n, median(real[n]), median(cpu[n]), count[n], lo[n], hi[n]
           m = split(rounds[n], list, " ")
           for (i = 1; i <= m; ++i)
             printf "%s_round %d %.0f %.0f\n", n, list[i], median(rreal[n, list[i]]), median(rcpu[n, list[i]])
         }
       }' "$results/$b.samples" > "$results/$b.txt"
  awk '$1 ~ /_median$/ && $1 ~ /:/ {
         printf "%-50s %12.0f  (%d samples, %.0f .. %.0f)\n", $1, $2, $6, $7, $8
       }
       $1 ~ /_median$/ && $1 !~ /:/ {
         printf "%-50s real %12.0f ns  cpu %12.0f ns  (%d samples, cpu %.0f .. %.0f ns)\n", $1, $2, $4, $6, $7, $8
       }' "$results/$b.txt"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg); benchmarks ran $((SECONDS - started)) s"
echo
echo "== ratios (times: medians of $((rounds * repetitions)) repetitions; ratios: medians of $rounds interleaved rounds' ratios)"
# Reads the lines "<name>_median <real> ns <cpu> ns ..." and "<name>_round <round>
# <real> <cpu>" of each binary and prints: label, ours, baseline, ratio, target, verdict.
grep -v '^#' "$top/scripts/bench-ratios.tsv" | while IFS=$'\t' read -r bin label ours base clock form target; do
  file="$results/$bin.txt"
  [[ -f "$file" ]] || continue
  awk -v ours="$ours" -v base="$base" -v clock="$clock" -v form="$form" -v target="$target" -v label="$label" '
    function ns(v, unit) {
      return unit == "s" ? v * 1e9 : unit == "ms" ? v * 1e6 : unit == "us" ? v * 1e3 : v
    }
    function show(v) {
      if (clock == "bytes")
        return v >= 1e6 ? sprintf("%.1f MB", v / 1e6) : v >= 1e3 ? sprintf("%.1f kB", v / 1e3) : sprintf("%.0f bytes", v)
      return v >= 1e9 ? sprintf("%.2f s", v / 1e9) : v >= 1e6 ? sprintf("%.2f ms", v / 1e6) \
           : v >= 1e3 ? sprintf("%.1f us", v / 1e3) : sprintf("%.0f ns", v)
    }
    function median(list,    v, n, i, j, t) {
      n = split(list, v, " ")
      for (i = 2; i <= n; ++i)
        for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    {
      name = $1
      sub(/\/process_time/, "", name)
      sub(/\/real_time/, "", name)
      sub(/\/manual_time/, "", name)
      if (name == ours "_median") o = clock == "cpu" ? ns($4, $5) : ns($2, $3)
      if (name == base "_median") b = clock == "cpu" ? ns($4, $5) : ns($2, $3)
      if (name == ours "_round") ro[$2] = clock == "cpu" ? $4 : $3
      if (name == base "_round") rb[$2] = clock == "cpu" ? $4 : $3
    }
    END {
      if (o == "") { printf "%s: no median for %s\n", label, ours; exit }
      what = clock == "bytes" ? "bytes" : clock " time"
      if (base == "-") { printf "%s: %s (%s)\n", label, show(o), what; exit }
      if (b == "" || b == 0) { printf "%s: no median for %s\n", label, base; exit }
      ratios = ""
      for (round in ro)
        if ((round in rb) && rb[round] > 0) ratios = ratios " " ro[round] / rb[round]
      if (ratios == "") { printf "%s: no round with both %s and %s\n", label, ours, base; exit }
      r = median(ratios)
      n = split(ratios, each, " "); lo = each[1]; hi = each[1]
      for (i = 2; i <= n; ++i) { if (each[i] < lo) lo = each[i]; if (each[i] > hi) hi = each[i] }
      shown = form == "1:" ? sprintf("1:%.1f", r) : sprintf("%.2fx", r)
      spread = form == "1:" ? sprintf("rounds 1:%.1f .. 1:%.1f", lo, hi) : sprintf("rounds %.2fx .. %.2fx", lo, hi)
      goal = target == "-" ? "-" : form == "1:" ? "1:" target : target "x"
      verdict = target == "-" ? "" : r <= target ? "  meets target" : "  OVER target"
      printf "%s: %s vs %s (%s) = %s (%s), target %s%s\n", label, show(o), show(b), what, shown, spread, goal, verdict
    }' "$file"
done
