#!/usr/bin/env bash
# A new program touches two files outside its folder (ctest HouseNewProgram):
#   cmake/tests/new_program_test.sh <scratch folder>
# A scratch tree of the sources (links to them) gets the program "dummy": its
# folder programs/dummy with one add_suite_program call and its desktop
# files, its add_subdirectory in programs/CMakeLists.txt and its section in
# cmake/layers.txt, nothing else. It is configured (nothing built), and the
# program must then be everywhere the list of programs reaches: the list
# itself with its purpose, the target sandbox-dummy, ./run.sh --help and
# ./run.sh dummy --help, scripts/picture.sh --help.
set -uo pipefail
work=${1:?usage: new_program_test.sh <scratch folder>}
top=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
rm -rf "$work"
tree="$work/src"
mkdir -p "$tree/programs" "$tree/cmake"

# Every top-level entry a link, but programs/ and cmake/ (their own entries links).
for entry in "$top"/* "$top"/.clang-format; do
  name=$(basename "$entry")
  case $name in
  programs | cmake | build | build-* | Testing) ;;
  *) ln -s "$entry" "$tree/$name" ;;
  esac
done
for entry in "$top"/programs/* "$top"/cmake/*; do
  folder=$(basename "$(dirname "$entry")")
  case $(basename "$entry") in
  CMakeLists.txt | layers.txt) cp "$entry" "$tree/$folder/" ;;
  *) ln -s "$entry" "$tree/$folder/" ;;
  esac
done

# The two files outside the program's folder.
echo 'add_subdirectory(dummy)' >>"$tree/programs/CMakeLists.txt"
awk '/^\[tools\]/ { print "[program dummy]"; print "DummyApp:          Platform"; print "dummy:             DummyApp"; print "" } { print }' \
  "$top/cmake/layers.txt" >"$tree/cmake/layers.txt"

# The program's folder.
app="$tree/programs/dummy/app"
mkdir -p "$app/src" "$app/res" "$app/desktop"
echo 'add_subdirectory(app)' >"$tree/programs/dummy/CMakeLists.txt"
purpose="tries the list of programs out. The sandbox opens nothing in it"
cat >"$app/CMakeLists.txt" <<EOF
add_suite_program(dummy
  PURPOSE "$purpose"
  LIBRARY DummyApp
  SOURCES src/dummyapp.cpp
  DEPENDS Platform
  MAIN src/main.cpp
  RESOURCES DummyRes SCRIPT res/dummy.rc
  SANDBOX_ARGS -j{project})
EOF
echo 'int DummyApp() { return 0; }' >"$app/src/dummyapp.cpp"
echo 'int main() { return 0; }' >"$app/src/main.cpp"
echo '// no resources' >"$app/res/dummy.rc"
desktop="$top/programs/relwright/app/desktop"
sed 's/^Name=.*/Name=Dummy/; s/^GenericName=.*/GenericName=Trial Program/' "$desktop/relwright.desktop.in" \
  >"$app/desktop/dummy.desktop.in"
for kind in .svg -48.png -256.png; do cp "$desktop/relwright$kind" "$app/desktop/dummy$kind"; done
cp "$desktop/icon.py" "$app/desktop/icon.py"

build="$tree/build"
if ! cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  >"$work/configure.log" 2>&1; then
  tail -n 30 "$work/configure.log" >&2
  fail "the scratch tree with the program dummy does not configure"
else
  list="$build/bin/suite-programs.txt"
  line=$(grep $'^dummy\t' "$list")
  [[ -n "$line" ]] || fail "the list of programs has no dummy: $(cat "$list")"
  IFS=$'\t' read -r name title generic folder flags got_purpose args <<<"$line"
  [[ "$title|$generic|$folder|$flags" == "Dummy|Trial Program|$app/desktop|-" ]] ||
    fail "dummy's line: $line"
  [[ "$got_purpose" == "$purpose" && "$args" == "-j{project}" ]] || fail "dummy's purpose and arguments: $line"
  # The programs before it are still there.
  for p in $(grep -rhoE --include=CMakeLists.txt '^add_suite_program\([A-Za-z0-9_-]+' "$top/programs" | cut -d'(' -f2); do
    grep -q "^$p"$'\t' "$list" || fail "the scratch list lost $p"
  done
  targets=$(ninja -C "$build" -t targets all 2>/dev/null)
  grep -q '^sandbox-dummy:' <<<"$targets" || fail "no target sandbox-dummy"
  help=$(timeout 20 "$tree/run.sh" --help 2>&1)
  grep -qE '^  dummy +Dummy, Trial Program:' <<<"$help" || fail "./run.sh --help does not name dummy"
  tr -s ' \n' '  ' <<<"$help" | grep -qF "$purpose" || fail "./run.sh --help does not give dummy's purpose"
  one=$(timeout 20 "$tree/run.sh" dummy --help 2>&1) || fail "./run.sh dummy --help: $one"
  picture=$(timeout 20 "$tree/scripts/picture.sh" --help 2>&1) || fail "scripts/picture.sh --help: $picture"
  grep -qE '^  dummy ' <<<"$picture" || fail "scripts/picture.sh --help does not name dummy: $picture"
fi

if ((failures)); then
  exit 1
fi
echo "new program OK"
