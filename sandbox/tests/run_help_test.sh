#!/usr/bin/env bash
# ./run.sh's help, as a person asks for it (ctest SandboxRunHelp):
#   sandbox/tests/run_help_test.sh <list of programs>
# ./run.sh --help names every program of the build's list of programs, also
# in a tree that was never configured (it reads the add_suite_program calls
# then), each with its purpose (the add_suite_program call's PURPOSE);
# ./run.sh <program> --help answers for that program; neither builds
# anything nor takes more than a few seconds; an unknown program is refused
# with exit code 2 and the names of the programs.
set -uo pipefail
list=${1:?usage: run_help_test.sh <suite-programs.txt>}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/run-help.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mapfile -t programs < <(grep -v '^#' "$list" | cut -f1)
declare -A purposes
while IFS=$'\t' read -r name _ _ _ _ purpose _; do
  purposes[$name]=$purpose
  [[ -n "$purpose" ]] || fail "the list gives $name no purpose"
done < <(grep -v '^#' "$list")
# The text with its lines joined, for a purpose folded over several.
joined() { tr -s ' \n' '  '; }
((${#programs[@]} >= 2)) || fail "the list names ${#programs[@]} programs: $list"

# A tree never configured: run.sh beside the sources' programs/, no build/.
mkdir "$work/fresh"
cp "$top/run.sh" "$work/fresh/run.sh"
ln -s "$top/programs" "$work/fresh/programs"

for tree in "$top" "$work/fresh"; do
  start=$SECONDS
  help=$(timeout 20 "$tree/run.sh" --help 2>&1)
  rc=$?
  ((rc == 0)) || fail "$tree/run.sh --help ended with $rc: $help"
  for p in "${programs[@]}"; do
    grep -qE "^  $p +" <<<"$help" || fail "$tree/run.sh --help does not name $p"
    joined <<<"$help" | grep -qF "${purposes[$p]}" || fail "$tree/run.sh --help does not give $p's purpose"
    one=$(timeout 20 "$tree/run.sh" "$p" --help 2>&1)
    rc=$?
    ((rc == 0)) || fail "$tree/run.sh $p --help ended with $rc: $one"
    grep -q "^Usage: ./run.sh $p " <<<"$one" || fail "$tree/run.sh $p --help: $one"
    joined <<<"$one" | grep -qF "${purposes[$p]}" || fail "$tree/run.sh $p --help does not give its purpose"
  done
  wrong=$(timeout 20 "$tree/run.sh" no-such-program 2>&1)
  rc=$?
  ((rc == 2)) || fail "$tree/run.sh no-such-program ended with $rc"
  for p in "${programs[@]}"; do
    grep -q " $p " <<<"$wrong " || fail "$tree/run.sh no-such-program does not name $p: $wrong"
  done
  ((SECONDS - start <= 15)) || fail "$tree/run.sh took $((SECONDS - start)) s for its help"
done
# Nothing was built or configured in the fresh tree.
[[ ! -e "$work/fresh/build" ]] || fail "run.sh --help made a build folder"

if ((failures)); then
  exit 1
fi
echo "run.sh help OK: ${programs[*]}"
