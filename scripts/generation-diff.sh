#!/usr/bin/env bash
# Shows what an earlier generation makes of one current file: the unified
# difference between the current file and the text cmake/generation.py
# writes from it (docs/generations.md), its #line directives left out.
#   scripts/generation-diff.sh <current file> [build folder]
# The build folder (default build/, else build-asan/) needs only to be
# configured: the text is written afresh from the current file, not read
# from the build. A file shared with the current library shows the header
# the generation names its classes by; a file the generation has one of its
# own for (under earlier/, of the same name) is compared with that one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if (($# < 1 || $# > 2)); then
  echo "usage: $0 <current file> [build folder]" >&2
  exit 2
fi
file=$(realpath -e "$1")
build=${2:-}
if [[ -z "$build" ]]; then
  for dir in "$top/build" "$top/build-asan"; do
    if [[ -d "$dir/generations" ]]; then
      build=$dir
      break
    fi
  done
fi
if [[ -z "$build" || ! -d "$build/generations" ]]; then
  echo "no configured build folder with generations (scripts/build.sh release)" >&2
  exit 2
fi
shown=0
for manifest in "$build"/generations/*/manifest.txt; do
  # The job writing the file: regen or alias, the current file, the written one.
  job=$(awk -F '\t' -v f="$file" '($1 == "regen" || $1 == "alias") && $2 == f { print $1 "\t" $2 "\t" $3; exit }' "$manifest")
  if [[ -z "$job" ]]; then
    job=$(awk -F '\t' -v b="/$(basename "$file")" '$1 == "regen" && $2 ~ /\/earlier\// && substr($2, length($2) - length(b) + 1) == b {
                                                    print $1 "\t" $2 "\t" $3; exit }' "$manifest")
  fi
  [[ -n "$job" ]] || continue
  IFS=$'\t' read -r kind source out <<<"$job"
  library=$(basename "$(dirname "$manifest")")
  if [[ "$source" != "$file" ]]; then
    echo "$library has its own $(basename "$file"): $source"
  fi
  written=$(python3 "$top/cmake/generation.py" "$manifest" --print "$source" | grep -v '^#line ' || true)
  if [[ $kind == alias ]]; then
    echo "$library shares the classes of $file with the current library; it names them in $out:"
    echo "$written"
  else
    diff -u --label "$file" --label "$library: $out" "$file" <(echo "$written") || [[ $? == 1 ]]
  fi
  shown=1
done
if ((shown == 0)); then
  echo "$file: no earlier generation writes it" >&2
  exit 1
fi
