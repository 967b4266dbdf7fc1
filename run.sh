#!/usr/bin/env bash
# Set-up, build, then run one script in the stand-in host: ./run.sh [VNHOST OPTIONS] SCRIPT [ARGS...]
# Everything after run.sh goes to the host program as it stands (./run.sh --help lists the
# options), run from the current folder, so relative paths mean what they say.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: ./run.sh [VNHOST OPTIONS] SCRIPT [ARGS...]   (./run.sh --help lists the options)" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/bootstrap.sh"
build=${VN_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
# The host program and the peer tool that sends it scripts.
"$here/scripts/build.sh" "$build" vnhost ttpeer
exec "$build/tools/vnhost/vnhost" "$@"
