#!/usr/bin/env bash
# Set-up, build, then every test; arguments go to CTest (./test.sh -R NAME).
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
build=${VN_BUILD_DIR:-build}
scripts/build.sh "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
