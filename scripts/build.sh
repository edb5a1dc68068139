#!/usr/bin/env bash
# Configures and builds one configuration.
#   scripts/build.sh [release|asan|fuzz] [target...]
# The build's progress and errors go to standard error; the one line on
# standard output is the build folder, for callers that take it with
#   dir=$(scripts/build.sh ...)
set -euo pipefail
exec 3>&1 1>&2
top=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
shift || true
targets=("$@")
case "$config" in
  # The release build is a unity build (SUITE_UNITY: each target's sources
  # compiled in batches); SUITE_UNITY=OFF in the environment builds it file
  # by file.
  release) dir="$top/build"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_UNITY=${SUITE_UNITY:-ON}) ;;
  # The sanitizer build is clang's, with the fuzz targets beside the tests,
  # and with no header of ours precompiled (Qt Widgets' own alone for the
  # targets on it, and GoogleTest for the test programs: SUITE_QT_PCH); its
  # libraries, programs and test programs are compiled file by file, as the
  # plain configuration (cmake -S . -B b) does, so CI checks once that each
  # file includes what it uses. SUITE_UNITY_TESTS=ON in the environment
  # compiles the test programs in unity batches, a quicker build whose
  # ctest then checks each batched file alone (HouseTestFilesAlone); cold,
  # the two cost about the same, see docs/ci.md.
  asan)    dir="$top/build-asan"; extra=(-DCMAKE_BUILD_TYPE=Debug -DSUITE_FUZZERS=ON -DSUITE_PCH=OFF -DSUITE_QT_PCH=ON -DSUITE_UNITY=OFF -DSUITE_UNITY_TESTS=${SUITE_UNITY_TESTS:-OFF}
                                         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  fuzz)    dir="$top/build-fuzz"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_FUZZ=ON
                                         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Relative paths in the cache keys, so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
# The precompiled headers are new files in every fresh build folder: without
# these, ccache would compile every file that uses one instead of looking it
# up (the CMake launcher sets the same for builds started by hand).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# A file not in the cache is compiled once, its headers taken from the
# compiler's dependency list, not first run through the preprocessor too
# (a tenth of a cold sanitizer build, 3 % of the release build).
export CCACHE_DEPEND=1
# A build folder is configured once; again when it was configured with
# another SUITE_UNITY, SUITE_UNITY_TESTS or SUITE_QT_PCH than asked for now (a folder from
# before the option, or asked for otherwise through the environment).
configure=no
[[ -f "$dir/build.ninja" ]] || configure=yes
for arg in "${extra[@]}"; do
  if [[ "$arg" == -DSUITE_UNITY=* || "$arg" == -DSUITE_UNITY_TESTS=* || "$arg" == -DSUITE_QT_PCH=* ]]; then
    entry=${arg#-D}
    grep -qx "${entry%%=*}:BOOL=${entry#*=}" "$dir/CMakeCache.txt" 2>/dev/null || configure=yes
  fi
done
if [[ $configure == yes ]]; then
  cmake -S "$top" -B "$dir" -G Ninja "${extra[@]}" 3>&-
fi
# BUILD_JOBS caps the parallel jobs on a machine shared with other builds.
jobs=${BUILD_JOBS:-$(nproc)}
if ((${#targets[@]})); then
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}" 3>&-
else
  cmake --build "$dir" -j "$jobs" 3>&-
fi
echo "$dir" >&3
