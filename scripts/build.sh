#!/usr/bin/env bash
# Configures (once) and builds the project in BUILD_DIR: scripts/build.sh BUILD_DIR [TARGET...]
# (every target when none is named).
# What it does goes to the standard error, the build's progress included, so that a first build
# (a few minutes) is not silent and a script's own output stays apart on the standard output.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build=$1
shift
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "build: configuring in $build (the first build takes a few minutes)" >&2
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VN_BUILD_TYPE:-RelWithDebInfo} ${VN_CMAKE_ARGS:-} >/dev/null
# Ninja shows each step as "[done/all] ..."; an up-to-date build says nothing.
cmake --build "$build" ${1:+--target "$@"} 2>&1 | sed -u -e '/^ninja: no work to do/d' -e '/Re-checking globbed directories/d' >&2
