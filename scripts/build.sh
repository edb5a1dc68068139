#!/usr/bin/env bash
# Configures and builds one configuration.
#   scripts/build.sh [release|asan|fuzz] [target...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
shift || true
targets=("$@")
case "$config" in
  release) dir="$top/build"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir="$top/build-asan"; extra=(-DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON) ;;
  fuzz)    dir="$top/build-fuzz"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_FUZZ=ON
                                         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Relative paths in the cache keys, so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$top" -B "$dir" -G Ninja "${extra[@]}"
fi
if ((${#targets[@]})); then
  cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$dir" -j "$(nproc)"
fi
echo "$dir"
