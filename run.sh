#!/usr/bin/env bash
# Set-up, build, then run one script in the stand-in host: ./run.sh SCRIPT [ARGS...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: ./run.sh SCRIPT [ARGS...]" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; shift
cd "$here"
scripts/bootstrap.sh
build=${VN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VN_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" --target vnhost >/dev/null
exec "$build/tools/vnhost/vnhost" "$script" "$@"
