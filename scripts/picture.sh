#!/usr/bin/env bash
# Renders Mapwright's main window with the sandbox's sample map open, on a
# private X server, into a PNG (the README's picture):
#   scripts/picture.sh [output.png]      (default docs/mapwright.png)
#   PICTURE_TAB=n   the tab shown (0 Table, 1 Diagram (default), 2 Messages,
#                   3 Test)
# or Flowwright's with the sample template OrderFlow open, its Create
# diagram in front, the template tree, and the output bar holding the
# answer of a compile:
#   scripts/picture.sh flowwright [output.png]   (default docs/flowwright.png)
# or Relwright's on the sample project's relationships with the business
# object palette beside them:
#   scripts/picture.sh relwright [output.png]
#                   (default programs/relwright/relwright.png)
# or Monitor's system view on the sandbox's running system, its counts a
# few seconds into the server's activity:
#   scripts/picture.sh monitor [output.png]
#                   (default programs/monitor/monitor.png)
# or Bowright's editor with the sample definition Order open and its
# contained ShipTo (an Address) expanded, the browser beside it:
#   scripts/picture.sh bowright [output.png]
#                   (default programs/bowright/bowright.png)
# It builds the sandbox as ./run.sh does, starts it on a fresh state folder
# under tests/display/on-xvfb.sh, waits until the sample map is open, has the
# program save its main window as drawn (its test fixture's "picture"
# command), and closes it; the sandbox stops everything it started.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} == --on-display-flowwright ]]; then
  launcher=$2
  out=$3
  work=$(mktemp -d "${TMPDIR:-/tmp}/picture.XXXXXX")
  log="$work/fixture.log"
  mkfifo "$work/commands"
  "$launcher" --program flowwright --state "$work/state" --tool-env "FLOWWRIGHT_TEST_LOG=$log" \
    --tool-env FLOWWRIGHT_TEST_COMMAND_FD=0 <"$work/commands" >"$work/sandbox.out" 2>&1 &
  pid=$!
  exec 3>"$work/commands"
  finish() {
    exec 3>&- 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
  }
  trap finish EXIT
  # Waits (bounded) for a line of the fixture's log that begins with $1.
  await() {
    for _ in $(seq 600); do
      grep -q "^$1" "$log" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "picture.sh: Flowwright never wrote \"$1\"; the sandbox said:" >&2
    cat "$work/sandbox.out" >&2
    return 1
  }
  await 'ready'
  # -d opens every diagram of the template; the last is the update's.
  await $'diagram\tUpdate.SubDiagram_32'
  echo "command 32821" >&3
  await $'output\tCompilation successful.'
  echo "normal 0 0 1280 800" >&3
  echo "show Create" >&3
  await $'show\t1'
  sleep 2
  echo "picture $out" >&3
  await 'picture'
  grep -q $'^picture\t1' "$log" || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
fi

if [[ ${1:-} == flowwright ]]; then
  out=$(realpath -m "${2:-$top/docs/flowwright.png}")
  mkdir -p "$(dirname "$out")"
  "$top/scripts/install-deps.sh"
  dir=$("$top/scripts/build.sh" release sandbox-flowwright)
  "$top/tests/display/on-xvfb.sh" --screen 1280x800x24 "$0" --on-display-flowwright "$dir/bin/suite-sandbox" "$out"
  echo "$out"
  exit 0
fi

if [[ ${1:-} == --on-relwright-display ]]; then
  # Inside the private X server: $2 the launcher, $3 the output file.
  launcher=$2
  out=$3
  work=$(mktemp -d "${TMPDIR:-/tmp}/picture.XXXXXX")
  log="$work/fixture.log"
  mkfifo "$work/commands"
  "$launcher" --program relwright --state "$work/state" --tool-env "RELWRIGHT_TEST_LOG=$log" \
    --tool-env RELWRIGHT_TEST_COMMAND_FD=0 <"$work/commands" >"$work/sandbox.out" 2>&1 &
  pid=$!
  exec 3>"$work/commands"
  finish() {
    exec 3>&- 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
  }
  trap finish EXIT
  await() {
    for _ in $(seq 600); do
      grep -q "^$1" "$log" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "picture.sh: Relwright never wrote \"$1\"; the sandbox said:" >&2
    cat "$work/sandbox.out" >&2
    return 1
  }
  await 'started'
  echo expandall >&3
  await 'expandall'
  echo showpalette >&3
  await 'showpalette'
  sleep 2
  rm -f "$out"
  echo "shot $out" >&3
  for _ in $(seq 100); do [[ -s "$out" ]] && break; sleep 0.1; done
  [[ -s "$out" ]] || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
fi

if [[ ${1:-} == relwright ]]; then
  out=$(realpath -m "${2:-$top/programs/relwright/relwright.png}")
  mkdir -p "$(dirname "$out")"
  "$top/scripts/install-deps.sh"
  dir=$("$top/scripts/build.sh" release sandbox-relwright)
  "$top/tests/display/on-xvfb.sh" --screen 1024x700x24 "$0" --on-relwright-display "$dir/bin/suite-sandbox" "$out"
  echo "$out"
  exit 0
fi

if [[ ${1:-} == --on-monitor-display ]]; then
  # Inside the private X server: $2 the launcher, $3 the output file.
  launcher=$2
  out=$3
  work=$(mktemp -d "${TMPDIR:-/tmp}/picture.XXXXXX")
  log="$work/fixture.log"
  mkfifo "$work/commands"
  "$launcher" --program monitor --state "$work/state" --tool-env "MONITOR_TEST_LOG=$log" \
    --tool-env MONITOR_TEST_COMMAND_FD=0 <"$work/commands" >"$work/sandbox.out" 2>&1 &
  pid=$!
  exec 3>"$work/commands"
  finish() {
    exec 3>&- 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
  }
  trap finish EXIT
  await() {
    for _ in $(seq 600); do
      grep -q "^$1" "$log" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "picture.sh: Monitor never wrote \"$1\"; the sandbox said:" >&2
    cat "$work/sandbox.out" >&2
    return 1
  }
  await 'systemview'
  await 'counts'
  sleep 4
  rm -f "$out"
  echo "picture $out" >&3
  for _ in $(seq 100); do [[ -s "$out" ]] && break; sleep 0.1; done
  [[ -s "$out" ]] || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
fi

if [[ ${1:-} == monitor ]]; then
  out=$(realpath -m "${2:-$top/programs/monitor/monitor.png}")
  mkdir -p "$(dirname "$out")"
  "$top/scripts/install-deps.sh"
  dir=$("$top/scripts/build.sh" release sandbox-monitor)
  "$top/tests/display/on-xvfb.sh" --screen 1024x700x24 "$0" --on-monitor-display "$dir/bin/suite-sandbox" "$out"
  echo "$out"
  exit 0
fi

if [[ ${1:-} == --on-bowright-display ]]; then
  # Inside the private X server: $2 the launcher, $3 the output file.
  launcher=$2
  out=$3
  work=$(mktemp -d "${TMPDIR:-/tmp}/picture.XXXXXX")
  log="$work/fixture.log"
  mkfifo "$work/commands"
  "$launcher" --program bowright --state "$work/state" --tool-env "BOWRIGHT_TEST_LOG=$log" \
    --tool-env BOWRIGHT_TEST_COMMAND_FD=0 <"$work/commands" >"$work/sandbox.out" 2>&1 &
  pid=$!
  exec 3>"$work/commands"
  finish() {
    exec 3>&- 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
  }
  trap finish EXIT
  await() {
    for _ in $(seq 600); do
      grep -q "^$1" "$log" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "picture.sh: Bowright never wrote \"$1\"; the sandbox said:" >&2
    cat "$work/sandbox.out" >&2
    return 1
  }
  # Asks the fixture and waits for the command's "done".
  ask() {
    echo "$1" >&3
    await $'done\t'"$1"
  }
  await 'ready'
  await $'opened\tOrder:Sample'
  await 'browser'
  ask "normal 0 0 1024 700"
  # Window > Tile: Order's editor fills the frame beside the browser, whose
  # project is opened to its definitions.
  ask "command 57651"
  ask "treeitem Order"
  # A person clicks ShipTo's expand button, at the left of its name cell
  # (row 18, the name column).
  ask "attrcell 18 2"
  read -r x y w h < <(grep $'^attrcell\t' "$log" | tail -1 | cut -f2)
  xdotool mousemove $((x + 7)) $((y + h / 2)) click 1
  # Address's attributes below it: the rows below ShipTo's scrolled into view.
  for _ in $(seq 50); do
    ask attrrows
    grep -q $'^attrrow\t18.1\t' "$log" && break
    sleep 0.1
  done
  grep -q $'^attrrow\t18.1\t' "$log" || { echo "picture.sh: ShipTo was not expanded" >&2; exit 1; }
  rows=$(tac "$log" | sed -n $'/^done\tattrrows$/,/^done\t/p' | grep -c $'^attrrow\t')
  ask "attrcell $rows 2"
  ask "attrcell 16 2"
  sleep 2
  echo "picture $out" >&3
  await 'picture'
  grep -q $'^picture\t1' "$log" || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
fi

if [[ ${1:-} == bowright ]]; then
  out=$(realpath -m "${2:-$top/programs/bowright/bowright.png}")
  mkdir -p "$(dirname "$out")"
  "$top/scripts/install-deps.sh"
  dir=$("$top/scripts/build.sh" release sandbox-bowright)
  "$top/tests/display/on-xvfb.sh" --screen 1024x700x24 "$0" --on-bowright-display "$dir/bin/suite-sandbox" "$out"
  echo "$out"
  exit 0
fi

if [[ ${1:-} == --on-display ]]; then
  # Inside the private X server: $2 the launcher, $3 the output file.
  launcher=$2
  out=$3
  work=$(mktemp -d "${TMPDIR:-/tmp}/picture.XXXXXX")
  log="$work/fixture.log"
  mkfifo "$work/commands"
  "$launcher" --state "$work/state" --tool-env "MAPWRIGHT_TEST_LOG=$log" \
    --tool-env MAPWRIGHT_TEST_COMMAND_FD=0 <"$work/commands" >"$work/sandbox.out" 2>&1 &
  pid=$!
  exec 3>"$work/commands"
  finish() {
    exec 3>&- 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
  }
  trap finish EXIT
  # Waits (bounded) for a line of the fixture's log that begins with $1.
  await() {
    for _ in $(seq 600); do
      grep -q "^$1" "$log" 2>/dev/null && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "picture.sh: Mapwright never wrote \"$1\"; the sandbox said:" >&2
    cat "$work/sandbox.out" >&2
    return 1
  }
  await 'ready'
  echo map >&3
  await 'map'
  grep -q $'^map\tnone' "$log" && { echo "picture.sh: no map is open" >&2; exit 1; }
  echo "tab ${PICTURE_TAB:-1}" >&3
  # Let the views lay out and paint what the map filled in.
  sleep 2
  echo "picture $out" >&3
  await 'picture'
  grep -q $'^picture\t1' "$log" || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
fi

out=$(realpath -m "${1:-$top/docs/mapwright.png}")
mkdir -p "$(dirname "$out")"
"$top/scripts/install-deps.sh"
dir=$("$top/scripts/build.sh" release sandbox-mapwright)
"$top/tests/display/on-xvfb.sh" --screen 1280x800x24 "$0" --on-display "$dir/bin/suite-sandbox" "$out"
echo "$out"
