#!/usr/bin/env bash
# Renders Mapwright's main window with the sandbox's sample map open, on a
# private X server, into a PNG (the top README's picture):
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
# or Eventwatch's console on the sandbox's collaboration OrderFlow, its
# failed events fetched:
#   scripts/picture.sh eventwatch [output.png]
#                   (default programs/eventwatch/eventwatch.png)
# or Relkeeper's tree of the sandbox's CustXref, two instances expanded:
#   scripts/picture.sh relkeeper [output.png]
#                   (default programs/relkeeper/relkeeper.png)
# or Mapwrightclassic's canvas with the sample native map OrderToInvoice
# open, the server's business objects beside it:
#   scripts/picture.sh mapwrightclassic [output.png]
#                   (default programs/mapwrightclassic/mapwrightclassic.png)
#   scripts/picture.sh --help   the programs of the build's list of programs
#                   (build/bin/suite-programs.txt; before a configure, the
#                   add_suite_program calls), what each is for, and which
#                   have picture steps here
# It builds the sandbox as ./run.sh does, starts it on a fresh state folder
# under tests/display/on-xvfb.sh, waits until the sample map is open, has the
# program save its main window as drawn (its test fixture's "picture"
# command), and closes it; the sandbox stops everything it started.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# --- Inside the private X server ---

# Starts the launcher $1 on a fresh state folder with program $2 ("" for the
# sandbox's own, Mapwright), its test fixture's log and command stream named
# by the environment prefix $3; $4 names the program in messages. Sets work,
# log and pid; the fixture's commands go to file descriptor 3.
start_program() {
  local launcher=$1 program=$2 prefix=$3
  shown=$4
  work=$(mktemp -d "${TMPDIR:-/tmp}/picture.XXXXXX")
  log="$work/fixture.log"
  mkfifo "$work/commands"
  local args=(--state "$work/state" --tool-env "${prefix}_TEST_LOG=$log" --tool-env "${prefix}_TEST_COMMAND_FD=0")
  [[ -n $program ]] && args=(--program "$program" "${args[@]}")
  "$launcher" "${args[@]}" <"$work/commands" >"$work/sandbox.out" 2>&1 &
  pid=$!
  exec 3>"$work/commands"
  trap finish EXIT
}

# Closes the command stream, gives the sandbox a bounded time to stop what
# it started, and removes the work folder.
finish() {
  exec 3>&- 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}

# Waits (bounded) for a line of the fixture's log that begins with $1.
await() {
  for _ in $(seq 600); do
    grep -q "^$1" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "picture.sh: $shown never wrote \"$1\"; the sandbox said:" >&2
  cat "$work/sandbox.out" >&2
  return 1
}

# Asks the fixture and waits for the command's "done".
ask() {
  echo "$1" >&3
  await $'done\t'"$1"
}

# Has the fixture save the main window into $1 (its "picture" command
# answers 1 when saved), then closes the program.
picture_and_close() {
  echo "picture $1" >&3
  await 'picture'
  grep -q $'^picture\t1' "$log" || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
}

# Has the fixture's command $1 save the main window into $2, waits (bounded)
# for the file, then closes the program.
file_and_close() {
  rm -f "$2"
  echo "$1 $2" >&3
  for _ in $(seq 100); do [[ -s "$2" ]] && break; sleep 0.1; done
  [[ -s "$2" ]] || { echo "picture.sh: the picture was not saved" >&2; exit 1; }
  echo close >&3
  exit 0
}

if [[ ${1:-} == --on-display ]]; then
  # $2 the program, $3 the launcher, $4 the output file.
  launcher=$3
  out=$4
  case $2 in
  mapwright)
    start_program "$launcher" "" MAPWRIGHT Mapwright
    await 'ready'
    echo map >&3
    await 'map'
    grep -q $'^map\tnone' "$log" && { echo "picture.sh: no map is open" >&2; exit 1; }
    echo "tab ${PICTURE_TAB:-1}" >&3
    # Let the views lay out and paint what the map filled in.
    sleep 2
    picture_and_close "$out"
    ;;
  flowwright)
    start_program "$launcher" flowwright FLOWWRIGHT Flowwright
    await 'ready'
    # -d opens every diagram of the template; the last is the update's.
    await $'diagram\tUpdate.SubDiagram_32'
    echo "command 32821" >&3
    await $'output\tCompilation successful.'
    echo "normal 0 0 1280 800" >&3
    echo "show Create" >&3
    await $'show\t1'
    sleep 2
    picture_and_close "$out"
    ;;
  relwright)
    start_program "$launcher" relwright RELWRIGHT Relwright
    await 'started'
    echo expandall >&3
    await 'expandall'
    echo showpalette >&3
    await 'showpalette'
    sleep 2
    file_and_close shot "$out"
    ;;
  relkeeper)
    start_program "$launcher" relkeeper RELKEEPER Relkeeper
    await $'opened\tCustXref'
    ask "normal 0 0 1000 660"
    ask "expand 0"
    ask "expand 9"
    sleep 2
    picture_and_close "$out"
    ;;
  monitor)
    start_program "$launcher" monitor MONITOR Monitor
    await 'systemview'
    await 'counts'
    sleep 4
    file_and_close picture "$out"
    ;;
  bowright)
    start_program "$launcher" bowright BOWRIGHT Bowright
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
    read -r x y _ h < <(grep $'^attrcell\t' "$log" | tail -1 | cut -f2)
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
    picture_and_close "$out"
    ;;
  eventwatch)
    start_program "$launcher" eventwatch EVENTWATCH Eventwatch
    await 'ready'
    ask "command 32779"
    sleep 2
    picture_and_close "$out"
    ;;
  mapwrightclassic)
    start_program "$launcher" mapwrightclassic MAPWRIGHTCLASSIC Mapwrightclassic
    await 'ready'
    ask "normal 0 0 1024 700"
    # The sample native map is read after the log-on, off the window's thread.
    for _ in $(seq 100); do
      ask map
      grep -q $'^map\t.' "$log" && break
      sleep 0.2
    done
    grep -q $'^map\t.' "$log" || { echo "picture.sh: no map is open" >&2; exit 1; }
    sleep 2
    picture_and_close "$out"
    ;;
  *)
    echo "picture.sh: no picture of \"$2\"" >&2
    exit 2
    ;;
  esac
fi

# --- Outside: builds the sandbox as ./run.sh does and renders on a private X server ---

# $1 the program, $2 the sandbox's build target, $3 the screen, $4 the output.
render() {
  local out
  out=$(realpath -m "$4")
  mkdir -p "$(dirname "$out")"
  "$top/scripts/install-deps.sh"
  dir=$("$top/scripts/build.sh" release "$2")
  "$top/tests/display/on-xvfb.sh" --screen "$3" "$0" --on-display "$1" "$dir/bin/suite-sandbox" "$out"
  echo "$out"
}

# The programs of the list, "name<TAB>purpose", as ./run.sh reads them.
programs() {
  "$top/run.sh" --help | awk '/^The programs it opens/ { on = 1; next } on && /^$/ { exit }
    on && /^  [^ ]/ { if (name != "") print name "\t" text; name = $1; text = ""; next }
    on && /^              handed:/ { next }
    on { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $0 }
    END { if (name != "") print name "\t" text }'
}

# The screen and the default picture of each program with picture steps.
declare -A screens=([mapwright]=1280x800x24 [flowwright]=1280x800x24 [relwright]=1024x700x24
  [monitor]=1024x700x24 [bowright]=1024x700x24 [eventwatch]=1024x700x24
  [relkeeper]=1024x700x24 [mapwrightclassic]=1024x700x24)
declare -A defaults=([mapwright]=docs/mapwright.png [flowwright]=docs/flowwright.png
  [relwright]=programs/relwright/relwright.png [monitor]=programs/monitor/monitor.png
  [bowright]=programs/bowright/bowright.png [eventwatch]=programs/eventwatch/eventwatch.png
  [relkeeper]=programs/relkeeper/relkeeper.png
  [mapwrightclassic]=programs/mapwrightclassic/mapwrightclassic.png)

if [[ ${1:-} == --help || ${1:-} == -h ]]; then
  echo "Usage: scripts/picture.sh [<program>] [output.png]   (default program mapwright)"
  echo "The programs of the list of programs (those with picture steps here give their default picture):"
  while IFS=$'\t' read -r name purpose; do
    if [[ -n ${defaults[$name]:-} ]]; then
      printf '  %-11s %s\n              picture: %s\n' "$name" "$purpose" "${defaults[$name]}"
    else
      printf '  %-11s %s\n              picture: none (no picture steps here yet)\n' "$name" "$purpose"
    fi
  done < <(programs)
  exit 0
fi

program=mapwright
if [[ -n ${1:-} && ${1:-} != *.png ]]; then
  program=$1
  shift
fi
if ! programs | cut -f1 | grep -qxF -- "$program"; then
  echo "picture.sh: no program $program; the programs: $(programs | cut -f1 | tr '\n' ' ')(scripts/picture.sh --help)" >&2
  exit 2
fi
if [[ -z ${defaults[$program]:-} ]]; then
  echo "picture.sh: no picture steps for $program (they go in this script, beside the others)" >&2
  exit 2
fi
render "$program" "sandbox-$program" "${screens[$program]}" "${1:-$top/${defaults[$program]}}"
