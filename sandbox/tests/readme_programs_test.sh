#!/usr/bin/env bash
# The README's table of programs is the list of programs (ctest ProgramListReadme):
#   sandbox/tests/readme_programs_test.sh <suite-programs.txt> [README.md]
# Between the README's markers "<!-- programs: ... -->" and "<!-- end of
# programs -->" every row must be, in the list's order, "| `<program>` |
# <title>, <generic name> | <purpose> |" of one line of the list, and no other.
set -uo pipefail
list=${1:?usage: readme_programs_test.sh <suite-programs.txt> [README.md]}
top=$(cd "$(dirname "$0")/../.." && pwd)
readme=${2:-$top/README.md}

expected=$(grep -v '^#' "$list" | awk -F'\t' 'NF >= 6 { printf "| `%s` | %s, %s | %s |\n", $1, $2, $3, $6 }')
if [[ -z "$expected" ]]; then
  echo "FAIL: the list names no program: $list" >&2
  exit 1
fi
if ! grep -q '^<!-- programs:' "$readme" || ! grep -q '^<!-- end of programs -->' "$readme"; then
  echo "FAIL: $readme has no table of programs between its markers" >&2
  exit 1
fi
actual=$(sed -n '/^<!-- programs:/,/^<!-- end of programs -->/p' "$readme" | grep '^| `')
if [[ "$actual" != "$expected" ]]; then
  echo "FAIL: $readme's table of programs is not the list of programs; its rows should be:" >&2
  echo "$expected" >&2
  diff <(echo "$actual") <(echo "$expected") >&2
  exit 1
fi
echo "README's programs OK: $(grep -v '^#' "$list" | cut -f1 | tr '\n' ' ')"
