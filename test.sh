#!/usr/bin/env bash
# Set-up, build, then every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
build=${VN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VN_BUILD_TYPE:-RelWithDebInfo} ${VN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
