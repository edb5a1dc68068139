#!/usr/bin/env bash
# Starts Mapwright on a sample sandbox: installs what is missing, builds the
# sandbox alone (no tests, benchmarks or fuzzers) and runs its launcher.
#   ./run.sh            start (the sandbox keeps its state between runs)
#   ./run.sh --reset    start the sandbox afresh
#   ./run.sh --help     how to run the tools against a real server instead
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

usage() {
  cat <<'HELP'
Usage: ./run.sh [--reset] [--help] [-- mapwright arguments]

Without options: installs the missing packages (scripts/install-deps.sh), builds
the sandbox (Mapwright, the simulated integration server, the stand-in console)
and starts it: omniNames, the simulated server and the stand-in console on
127.0.0.1 as you, seeded with the sample project "Sample", and Mapwright logged
on to the server "Sandbox" with the sample map OrderIntake and its test data
open. Closing Mapwright stops everything the sandbox started.
  --reset   start the sandbox afresh: its state folder
            (${XDG_STATE_HOME:-~/.local/state}/orrisant-sandbox) is wiped first
  --help    this text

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
HELP
}

reset=()
for arg in "$@"; do
  case "$arg" in
    --help|-h) usage; exit 0 ;;
    --reset) reset=(--reset) ;;
    --) break ;;
    *) echo "run.sh: unknown option $arg (./run.sh --help)" >&2; exit 2 ;;
  esac
done
extra=()
for ((i = 1; i <= $#; ++i)); do
  if [[ "${!i}" == "--" ]]; then
    extra=(-- "${@:i+1}")
    break
  fi
done

"$top/scripts/install-deps.sh"
dir=$("$top/scripts/build.sh" release sandbox)
exec "$dir/bin/suite-sandbox" "${reset[@]}" "${extra[@]}"
