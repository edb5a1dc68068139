#!/usr/bin/env bash
# Starts a program of the suite on a sample sandbox: installs what is
# missing, builds the sandbox with that program alone (no tests, benchmarks
# or fuzzers) and runs its launcher.
#   ./run.sh                 start Mapwright (the sandbox keeps its state between runs)
#   ./run.sh <program>       start that program, e.g. ./run.sh connwright
#   ./run.sh --reset         start the sandbox afresh
#   ./run.sh [<program>] --help
#                            which programs it opens, and how to run the tools
#                            against a real server instead (builds nothing)
# The programs are those of the build's list of programs
# (build/bin/suite-programs.txt, written by the configure step from the
# add_suite_program calls); before the first configure, the calls themselves.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
list="$top/build/bin/suite-programs.txt"

# "name<TAB>title<TAB>generic name<TAB>purpose<TAB>sandbox arguments" of
# every program.
programs() {
  if [[ -f "$list" ]]; then
    local name title generic folder home purpose
    local -a args
    while IFS=$'\t' read -r name title generic folder home purpose rest; do
      [[ -z "$name" || "$name" == \#* ]] && continue
      IFS=$'\t' read -r -a args <<<"$rest"
      printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$title" "$generic" "$purpose" "${args[*]}"
    done <"$list"
    return
  fi
  # Not configured yet: the calls in the sources (their PURPOSE lines), the
  # titles from the programs' desktop entries.
  local file name entry
  while IFS= read -r file; do
    while IFS= read -r name; do
      entry="$(dirname "$file")/desktop/$name.desktop.in"
      printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$(sed -n 's/^Name=//p' "$entry" 2>/dev/null)" \
        "$(sed -n 's/^GenericName=//p' "$entry" 2>/dev/null)" \
        "$(sed -n '/^add_suite_program('"$name"'$/,/)/s/^ *PURPOSE "\(.*\)"$/\1/p' "$file")" "(configure to see them)"
    done < <(sed -n 's/^add_suite_program(\([A-Za-z0-9_-]*\).*/\1/p' "$file")
  done < <(grep -rl --include=CMakeLists.txt '^add_suite_program(' "$top/programs" | sort)
}

usage() {
  cat <<'HELP'
Usage: ./run.sh [<program>] [--reset] [--help] [-- program arguments]

Installs the missing packages (scripts/install-deps.sh), builds the sandbox with
the program (the simulated integration server, the stand-in console, the
program; target sandbox-<program>) and starts it: omniNames, the simulated
server and the stand-in console on 127.0.0.1 as you, seeded with the sample
project "Sample", then the program (Mapwright without one; every program and
what the sandbox opens in it below).
Closing the program stops everything the sandbox started. The log-on (server
Sandbox, you, a password new on every start) fills in every log-on dialog, so a
log-on again (Server > Connect) is Enter alone; while the sandbox runs, the file
logon of its state folder (yours alone, mode 0600) holds it.
  --reset   start the sandbox afresh: its state folder
            (${XDG_STATE_HOME:-~/.local/state}/orrisant-sandbox) is wiped first
  --help    this text; ./run.sh <program> --help: that program's part

HELP
  echo "The programs it opens (./run.sh <program>), what each is for, and what the sandbox"
  echo "hands it ({server} Sandbox, {user} you, {password-fd} the descriptor of the sandbox's"
  echo "password, {project} Sample, {map} OrderIntake, {testdata} its test data, {connector}"
  echo "OrderFeed, {template} OrderFlow):"
  local name title generic purpose args
  while IFS=$'\t' read -r name title generic purpose args; do
    printf '  %-11s %s, %s:\n' "$name" "$title" "$generic"
    fold -s -w 66 <<<"$purpose" | sed 's/ *$//; s/^/              /'
    printf '              handed: %s\n' "$args"
  done < <(programs)
  cat <<'HELP'

Against a real integration server instead (build with
scripts/build.sh release mapwright; the program is build/bin/mapwright):
  ORB settings  the tools find servers through the CORBA Naming Service named by
                the setting NameService of the key Software\Orrisant\ORB in the
                per-user settings file $XDG_CONFIG_HOME/Orrisant/registry
                (~/.config/Orrisant/registry), e.g. a line
                  "NameService"="corbaloc::nameserver.example.com:2809/NameService"
                in its section [HKEY_CURRENT_USER\Software\Orrisant\ORB]; the
                default is corbaloc::localhost:2809/NameService. In the same section:
                ConnectTimeout and CallTimeout (milliseconds), CallbackEndPoint
                and CallbackClients (where the server's call-backs may come from).
  -s<server>    the server's name as registered with the Naming Service
  -u<user>      the user name
  --password-fd N
                read the password from the inherited descriptor N (one line),
                e.g.  build/bin/mapwright -sPROD -ujane --password-fd 3 3< <(pass show prod)
                (without it Mapwright asks for the password in its log-on dialog)
  -j<project>   the console project to make current; -m<map> a map to open
  build/bin/mapwright --help lists every switch. Later tools take the same
  settings and switches.
Connwright works with a console's projects when the tools configuration file
beside it (zttools.cfg) marks a project installation ("[HBX_PROJECT]" with
"Installed=true", and "[jarpath]" naming the encryption class's jars); it finds
the standard connector properties in <home>/bin/Data/Std and the property
templates in <home>/bin/Data/App, <home> being the folder above the program's.
HELP
}

# One program's part of the help.
program_usage() {
  local name title generic purpose args
  while IFS=$'\t' read -r name title generic purpose args; do
    [[ "$name" == "$1" ]] || continue
    echo "Usage: ./run.sh $name [--reset] [--help] [-- $name arguments]"
    echo "Starts $title ($generic) on the sample sandbox: $purpose" | fold -s -w 80 | sed 's/ *$//'
    echo "The arguments it is handed: $args"
    echo "({server} Sandbox, {user} you, {password-fd} the descriptor of the sandbox's"
    echo "password, {project} Sample, {map} OrderIntake, {testdata} its test data,"
    echo "{connector} OrderFeed, {template} OrderFlow). Closing it stops everything the"
    echo "sandbox started."
    # A program that works with discovery agents (its flags in the list).
    if [[ -f "$list" ]] &&
      awk -F'\t' -v p="$name" '$1 == p && $5 ~ /(^|,)agent(,|$)/ { found = 1 } END { exit !found }' "$list"; then
      echo "Before it, the sandbox starts the stand-in discovery agent SampleAgent on"
      echo "127.0.0.1 (the first free discovery port from 57005) and remembers it in the"
      echo "program's list of agents; it stops with the program."
    fi
    if [[ -x "$top/build/bin/$name" ]]; then
      echo
      echo "Its own switches (build/bin/$name --help):"
      "$top/build/bin/$name" --help
    else
      echo "build/bin/$name --help lists its switches once it is built."
    fi
  done < <(programs)
}

program=
reset=()
help=0
extra=()
while (($#)); do
  case "$1" in
    --help|-h) help=1 ;;
    --reset) reset=(--reset) ;;
    --) shift; extra=(-- "$@"); break ;;
    -*) echo "run.sh: unknown option $1 (./run.sh --help)" >&2; exit 2 ;;
    *)
      if [[ -n "$program" ]]; then
        echo "run.sh: one program at a time: $program or $1 (./run.sh --help)" >&2
        exit 2
      fi
      program=$1 ;;
  esac
  shift
done
if [[ -n "$program" ]] && ! programs | cut -f1 | grep -qxF -- "$program"; then
  echo "run.sh: no program $program; the programs: $(programs | cut -f1 | tr '\n' ' ')(./run.sh --help)" >&2
  exit 2
fi
if ((help)); then
  if [[ -n "$program" ]]; then
    program_usage "$program"
  else
    usage
  fi
  exit 0
fi
program=${program:-mapwright}

"$top/scripts/install-deps.sh"
dir=$("$top/scripts/build.sh" release "sandbox-$program")
exec "$dir/bin/suite-sandbox" --program "$program" "${reset[@]}" "${extra[@]}"
