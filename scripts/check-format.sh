#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted as .clang-format
# says; prints the files that are not and the command that mends them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
                         \( -name '*.cpp' -o -name '*.h' \) -print)
fi
bad=$(printf '%s\0' "${files[@]}" |
      xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run 2>&1 |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [[ -n "$bad" ]]; then
  echo "Not formatted as .clang-format says (mend with clang-format -i):"
  echo "$bad"
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format says."
