#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite's main program.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
dir=$("$top/scripts/build.sh" release mapwright)
main="$dir/bin/mapwright"
if [[ -x "$main" ]]; then
  exec "$main" "$@"
fi
echo "Built the libraries in $dir/bin; no program of the suite exists yet to start."
