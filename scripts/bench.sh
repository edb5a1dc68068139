#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark in full; the
# README's performance section reports the ratios these print.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
dir=$("$top/scripts/build.sh" release)
cd "$dir/bin"
for b in $(ctest --test-dir "$dir" -L benchmark -N | awk '/Test +#/{print $3}'); do
  echo "== $b"
  XDG_CONFIG_HOME=$(mktemp -d) ./"$b" "$@"
done
