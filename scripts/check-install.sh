#!/usr/bin/env bash
# Installs a build (its components runtime and desktop) into a fresh prefix
# and checks that the installed tree runs from there (ctest InstallTree):
#   scripts/check-install.sh <build folder>
# The layout (programs, libraries, resources and data beside the programs, no
# tests, headers or static libraries), every installed ELF file's RUNPATH
# ($ORIGIN/../lib, no build path) and its libraries found without
# LD_LIBRARY_PATH, every desktop program's entry (desktop-file-validate
# accepts it) and icons; then each installed desktop program: --help, and an
# offscreen start that loads its resources, is ready and closes when told,
# within bounded time, leaving no process. The desktop programs are those of
# the build's list of programs (bin/suite-programs.txt, add_suite_program).
# Then the sandbox component beside the runtime in a prefix of its own: the
# installed launcher starts its services and a tool, in Mapwright's place,
# in Connwright's (from its installation in the state folder) and in
# Flowwright's (the sample template with its diagrams), and stops
# them all.
# KEEP_INSTALL_TREE=1 keeps the temporary folder for a look.
# The build must be complete (the target "product" at least).
set -uo pipefail
build=${1:?usage: check-install.sh <build folder>}
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/install-tree.XXXXXX")
prefix="$work/prefix with space"
program_pid=

list="$build/bin/suite-programs.txt"
if [[ ! -s "$list" ]]; then
  echo "FAIL: the build has no list of programs ($list)" >&2
  exit 1
fi
# The desktop programs and their titles, from the list.
desktop_programs=()
declare -A titles
while IFS=$'\t' read -r name title _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  desktop_programs+=("$name")
  titles[$name]=$title
done <"$list"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Whatever happens, the program's session ends with the script.
cleanup() {
  if [[ -n "$program_pid" ]]; then
    pkill -KILL -s "$program_pid" 2>/dev/null
  fi
  exec 8>&- 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  [[ -n ${KEEP_INSTALL_TREE:-} ]] || rm -rf "$work"
}
trap cleanup EXIT

# The components a person's install has, one after the other: what belongs
# with the sandbox alone (component sandbox) stays out.
for component in runtime desktop; do
  if ! cmake --install "$build" --prefix "$prefix" --component "$component" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install --component $component (is the build complete?)" >&2
    exit 1
  fi
  if [[ $component == runtime && -e "$prefix/share" ]]; then
    fail "the runtime component installs into share/"
  fi
done

# ---- layout ----------------------------------------------------------------
programs=("${desktop_programs[@]}" mapconvert vindel sketchmill)
for p in "${programs[@]}"; do
  [[ -x "$prefix/bin/$p" ]] || fail "bin/$p is missing"
done
# No other program: tests, benchmarks and helpers stay in the build.
while IFS= read -r -d '' f; do
  name=${f#"$prefix/bin/"}
  [[ " ${programs[*]} " == *" $name "* ]] || fail "bin/$name is installed, and is no program of the suite"
done < <(find "$prefix/bin" -maxdepth 1 -type f -perm -u+x -print0)
for res in MapwrightRes MapwrightUiRes MapwrightDocRes MapwrightLogicRes MapwrightTestRes MapwrightTablesRes \
           MapwrightDialogsRes QvCommon2Res BlockwrightRes UtilsRes srvlinkRes ConnwrightRes ConnwrightImportRes \
           ConnwrightDialogsRes ConnwrightPropGridRes ConnwrightPagesRes ConnwrightWizardRes FlowwrightRes \
           FlowwrightModelRes FlowwrightServerRes FlowwrightDiagramRes FlowwrightSheetRes FlowwrightDialogsRes \
           FlowwrightOptionsRes; do
  [[ -s "$prefix/bin/ENU_USA/$res.res" ]] || fail "bin/ENU_USA/$res.res is missing"
done
for res in "$prefix"/bin/ENU_USA/*Test*Res.res; do
  [[ -e "$res" && "$res" != */MapwrightTestRes.res ]] && fail "a test's resource library is installed: ${res#"$prefix/"}"
done
for f in bin/ztencoder.cfg bin/Data/api.txt bin/qvencrypt.jar lib/libMapwrightApp.so lib/libConnwrightApp.so \
         lib/libFlowwrightApp.so \
         lib/libPlatformUi.so lib/libIdlStubs.so; do
  [[ -s "$prefix/$f" ]] || fail "$f is missing"
done
# Mapwrightclassic's function list and help pages in its own folder.
for f in bin/api.txt bin/Help/mapwrightclassic.htm bin/Help/mapapi.htm bin/ENU_USA/MapwrightclassicRes.res; do
  [[ -s "$prefix/$f" ]] || fail "$f is missing"
done
cmp -s "$prefix/bin/api.txt" "$source_dir/programs/mapwrightclassic/tools/api.txt" ||
  fail "bin/api.txt is not Mapwrightclassic's function list"
[[ -e "$prefix/include" ]] && fail "headers are installed"
[[ -n "$(find "$prefix" -name '*.a' -o -name '*Tests' -o -name '*Bench' -o -name '*.seeds')" ]] &&
  fail "static libraries, tests or benchmarks are installed"

# ---- RUNPATH and libraries ---------------------------------------------------
elves=0
while IFS= read -r -d '' f; do
  [[ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" == '177ELF' ]] || continue
  elves=$((elves + 1))
  rel=${f#"$prefix/"}
  runpath=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  # shellcheck disable=SC2016 # the literal $ORIGIN
  [[ "$runpath" == '$ORIGIN/../lib:$ORIGIN' ]] || fail "$rel: RUNPATH is \"$runpath\", not \$ORIGIN/../lib:\$ORIGIN"
  if readelf -d "$f" | grep -qF -e "$build" -e "$source_dir"; then
    fail "$rel names the build or source folder in its dynamic section"
  fi
  resolved=$(env -u LD_LIBRARY_PATH ldd "$f" 2>&1)
  grep -q 'not found' <<<"$resolved" && fail "$rel: libraries not found: $(grep 'not found' <<<"$resolved" | tr -s ' \t' ' ')"
  # Our libraries come from the installed tree, never from the build.
  while IFS= read -r line; do
    [[ "$line" == *" => "* ]] || continue
    lib=${line%% => *}
    lib=${lib//[[:space:]]/}
    path=${line#* => }
    path=${path% (0x*}
    if [[ -e "$prefix/lib/$lib" && "$(realpath -m "$path")" != "$(realpath "$prefix/lib/$lib")" ]]; then
      fail "$rel: $lib resolves to $path"
    fi
  done <<<"$resolved"
done < <(find "$prefix/bin" "$prefix/lib" -type f -print0)
((elves >= 20)) || fail "only $elves ELF files installed"

# ---- desktop entries and icons ----------------------------------------------
if ! command -v desktop-file-validate >/dev/null; then
  fail "desktop-file-validate is missing (scripts/install-deps.sh installs desktop-file-utils)"
fi
for p in "${desktop_programs[@]}"; do
  entry="$prefix/share/applications/$p.desktop"
  if [[ ! -f "$entry" ]]; then
    fail "share/applications/$p.desktop is missing"
  else
    [[ "$(head -n 1 "$entry")" == "[Desktop Entry]" ]] || fail "$p.desktop does not begin with [Desktop Entry]"
    for line in "Type=Application" "Name=${titles[$p]}" "Icon=$p" "Terminal=false"; do
      grep -qx "$line" "$entry" || fail "$p.desktop has no line $line"
    done
    grep -q '^Categories=.*;$' "$entry" || fail "$p.desktop has no Categories"
    # Exec names the installed program by its path, quoted (the prefix has a space).
    grep -qxF "Exec=\"$prefix/bin/$p\"" "$entry" || fail "$p.desktop: Exec is not the installed program: $(grep '^Exec=' "$entry")"
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$entry" >&2 || fail "desktop-file-validate refuses $p.desktop"
    fi
  fi
  for size in 48 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$p.png"
    if [[ ! -f "$icon" ]]; then
      fail "the ${size}x${size} icon of $p is missing"
      continue
    fi
    # A PNG whose header says size x size.
    read -r -d '' -a bytes < <(od -An -tu1 -N24 "$icon")
    [[ "${bytes[1]}${bytes[2]}${bytes[3]}" == "807871" ]] || fail "the ${size}x${size} icon of $p is no PNG"
    width=$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))
    height=$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))
    [[ "$width x $height" == "$size x $size" ]] || fail "the ${size}x${size} icon of $p is $width x $height"
  done
  grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$p.svg" 2>/dev/null || fail "the scalable icon of $p is missing"
done

# ---- the installed programs --------------------------------------------------
# The installed tree is read-only meanwhile, as a system prefix is to its
# users (a root run writes regardless).
chmod -R a-w "$prefix"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
started=()
for p in "${desktop_programs[@]}"; do
  help=$(cd / && timeout 20 "$prefix/bin/$p" --help 2>&1)
  rc=$?
  ((rc == 0)) || fail "$p --help ended with $rc"
  grep -q "^Usage: $p" <<<"$help" || fail "$p --help printed no usage: $help"

  # An offscreen start, observed through the program's test log and closed
  # through its command descriptor (<PROGRAM>_TEST_LOG and _COMMAND_FD). It
  # must get to "ready": a program that cannot load its resource libraries
  # ends at once instead. A single-instance program gets a runtime folder of
  # its own.
  fixture=${p^^}
  log="$work/$p.log"
  fifo="$work/$p.commands"
  mkfifo "$fifo"
  exec 8<>"$fifo"
  (cd / && exec env "${fixture}_TEST_LOG=$log" "${fixture}_TEST_COMMAND_FD=9" XDG_RUNTIME_DIR="$runtime" \
    QT_QPA_PLATFORM=offscreen setsid "$prefix/bin/$p" 9<"$fifo" >"$work/$p.out" 2>&1) &
  program_pid=$!
  ready=0
  for ((i = 0; i < 600; i++)); do # 60 s
    if grep -q '^ready' "$log" 2>/dev/null; then
      ready=1
      break
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  ((ready)) || fail "the installed $p did not get ready: $(cat "$log" "$work/$p.out" 2>/dev/null)"
  if [[ $p == mapwright ]]; then
    grep -q '^window' "$log" 2>/dev/null || fail "the installed mapwright showed no main window"
  fi
  echo close >&8
  ended=0
  for ((i = 0; i < 300; i++)); do # 30 s
    if ! kill -0 "$program_pid" 2>/dev/null; then
      ended=1
      break
    fi
    sleep 0.1
  done
  if ((ended)); then
    wait "$program_pid"
    rc=$?
    ((rc == 0)) || fail "the installed $p ended with $rc: $(cat "$work/$p.out")"
  else
    fail "the installed $p did not end when told to close"
  fi
  exec 8>&-
  # Nothing it started may outlive it.
  sleep 0.5
  left=$(pgrep -s "$program_pid")
  if [[ -n "$left" ]]; then
    fail "processes left behind by $p: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
  fi
  pkill -KILL -s "$program_pid" 2>/dev/null
  program_pid=
  ((ready && ended)) && started+=("$p")
done
# The sandbox component, with the runtime, into a prefix of its own: the
# launcher finds the simulated server, the console's jars and the sample
# beside itself, starts every service, runs a tool that ends at once, and
# stops them all.
sandbox="$work/sandbox prefix"
for component in runtime sandbox; do
  cmake --install "$build" --prefix "$sandbox" --component "$component" >"$work/install.log" 2>&1 ||
    fail "cmake --install --component $component: $(tail -n 3 "$work/install.log")"
done
# The build tree's own: an empty RUNPATH entry is read by the loader as the
# current folder.
while IFS= read -r -d '' f; do
  [[ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" == '177ELF' ]] || continue
  runpath=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [[ -z "$runpath" || ":$runpath:" != *::* ]] || fail "${f#"$build/"}: RUNPATH \"$runpath\" has an empty entry"
done < <(find "$build/bin" -maxdepth 1 -type f -print0)
for f in bin/suite-sandbox bin/suite-programs.txt bin/SimServer bin/java/dataloom.jar bin/java/sysdeskconsole.jar \
  bin/sandbox-sample/projects/Sample/bos/Order.attrs bin/sandbox-sample/projects/Sample/connectors/OrderFeed.cfg \
  bin/sandbox-sample/home/Data/Std/StdConnProps.xml bin/sandbox-sample/projects/Sample/templates/OrderFlow.xml \
  bin/sandbox-sample/projects/Sample/compile/OrderFlow.txt bin/blockwright-data/api.txt; do
  [[ -s "$sandbox/$f" ]] || fail "the sandbox component has no $f"
done
for elf in "$sandbox/bin/suite-sandbox" "$sandbox/bin/SimServer"; do
  runpath=$(readelf -d "$elf" 2>/dev/null | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [[ "$runpath" == '$ORIGIN/../lib:$ORIGIN' ]] || fail "${elf#"$work/"}: RUNPATH is \"$runpath\""
done
if [[ -x "$sandbox/bin/suite-sandbox" ]]; then
  (cd / && exec setsid timeout -s KILL 120 "$sandbox/bin/suite-sandbox" --state "$work/sandbox-state" \
    --tool /bin/true >"$work/sandbox.out" 2>&1)
  rc=$?
  ((rc == 0)) || fail "the installed sandbox ended with $rc: $(cat "$work/sandbox.out")"
  grep -q '^sandbox console: .* on 127\.0\.0\.1:' "$work/sandbox.out" &&
    grep -q '^sandbox tool: /bin/true -sSandbox ' "$work/sandbox.out" ||
    fail "the installed sandbox did not start its services and the tool: $(cat "$work/sandbox.out")"
  # In Connwright's place: from its installation in the state folder, with
  # the project and the sample connector.
  (cd / && exec setsid timeout -s KILL 120 "$sandbox/bin/suite-sandbox" --state "$work/sandbox-state" \
    --program connwright --tool /bin/true >"$work/sandbox.out" 2>&1)
  rc=$?
  ((rc == 0)) || fail "the installed sandbox ended with $rc in Connwright's place: $(cat "$work/sandbox.out")"
  grep -qxF "sandbox tool: $work/sandbox-state/home/bin/true -jSample -oOrderFeed" "$work/sandbox.out" &&
    [[ -s "$work/sandbox-state/home/bin/Data/Std/StdConnProps.xml" && -s "$work/sandbox-state/home/bin/zttools.cfg" ]] ||
    fail "the installed sandbox did not start the tool in Connwright's place: $(cat "$work/sandbox.out")"
  # In Flowwright's place: the project's sample template with its diagrams.
  (cd / && exec setsid timeout -s KILL 120 "$sandbox/bin/suite-sandbox" --state "$work/sandbox-state" \
    --program flowwright --tool /bin/true >"$work/sandbox.out" 2>&1)
  rc=$?
  ((rc == 0)) || fail "the installed sandbox ended with $rc in Flowwright's place: $(cat "$work/sandbox.out")"
  grep -qxF "sandbox tool: /bin/true -jSample -oOrderFlow -d" "$work/sandbox.out" &&
    [[ -s "$work/sandbox-state/console/Sample/templates/OrderFlow.xml" ]] ||
    fail "the installed sandbox did not start the tool in Flowwright's place: $(cat "$work/sandbox.out")"
  # In Mapwrightclassic's place, headless: the installed program logs on
  # through the handed descriptor and converts the sample native map.
  printf '#!/bin/sh\nexec "%s/bin/mapwrightclassic" "$@" -h -q -x"%s/OrderToInvoice.xml"\n' "$sandbox" "$work" \
    >"$work/headless-mapwrightclassic"
  chmod +x "$work/headless-mapwrightclassic"
  (cd / && exec setsid timeout -s KILL 120 env QT_QPA_PLATFORM=offscreen "$sandbox/bin/suite-sandbox" \
    --state "$work/sandbox-state" --program mapwrightclassic --tool "$work/headless-mapwrightclassic" \
    >"$work/sandbox.out" 2>&1)
  rc=$?
  ((rc == 0)) || fail "the installed sandbox ended with $rc in Mapwrightclassic's place: $(cat "$work/sandbox.out")"
  grep -q '<NativeMap .*Name="OrderToInvoice"' "$work/OrderToInvoice.xml" 2>/dev/null ||
    fail "the installed mapwrightclassic wrote no XML map document headless: $(cat "$work/sandbox.out")"
fi

# Nor any program of the installed tree started outside its session (a
# local server, say).
for exe in /proc/[0-9]*/exe; do
  target=$(readlink "$exe" 2>/dev/null) || continue
  if [[ "$target" == "$prefix/"* || "$target" == "$work/sandbox prefix/"* ]]; then
    pid=${exe#/proc/}
    pid=${pid%/exe}
    fail "an installed program still runs: $pid $target"
    kill -KILL "$pid" 2>/dev/null
  fi
done

if ((failures)); then
  echo "$failures check(s) failed; the installed tree: $(cd "$prefix" && find . | sort | tr '\n' ' ')" >&2
  exit 1
fi
echo "installed tree OK: $elves ELF files, desktop entries and icons, ${started[*]} ready and closed"
