#!/usr/bin/env bash
# Configures and builds one configuration.
#   scripts/build.sh [release|asan]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
case "$config" in
  release) dir="$top/build"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir="$top/build-asan"; extra=(-DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$top" -B "$dir" -G Ninja "${extra[@]}"
fi
cmake --build "$dir" -j "$(nproc)"
echo "$dir"
