#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) of its own: Xvfb picks a free
# display itself, the command runs with DISPLAY set to it and Qt's xcb
# platform, and the server ends with the command. The exit status is the
# command's; 77 when Xvfb is not installed (Debian package xvfb).
#   tests/display/on-xvfb.sh [--screen WxHxD] command [args...]
set -euo pipefail
screen=1280x1024x24
if [[ ${1:-} == --screen ]]; then
  screen=$2
  shift 2
fi
if (($# == 0)); then
  echo "usage: $0 [--screen WxHxD] command [args...]" >&2
  exit 2
fi
xvfb=$(command -v Xvfb || true)
if [[ -z $xvfb ]]; then
  echo "$0: Xvfb is not installed (Debian package xvfb)" >&2
  exit 77
fi
dir=$(mktemp -d)
pid=
stop() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
# The server and the command end with this script even when it is killed
# (a test run past its time is ended with SIGKILL, and no trap runs then):
# setpriv gives each a parent-death signal.
guard=()
if command -v setpriv >/dev/null; then
  guard=(setpriv --pdeathsig KILL)
fi
# Xvfb writes its display number to descriptor 3 once it takes connections.
"${guard[@]}" "$xvfb" -displayfd 3 -nolisten tcp -screen 0 "$screen" 3>"$dir/display" 2>"$dir/log" &
pid=$!
for ((i = 0; i < 200; i++)); do # up to 20 s
  [[ -s $dir/display ]] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
display=$(head -n 1 "$dir/display")
if [[ -z $display ]]; then
  echo "$0: Xvfb did not start within 20 s" >&2
  exit 1
fi
status=0
if ((${#guard[@]})); then
  guard=(setpriv --pdeathsig TERM)
fi
"${guard[@]}" env DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
