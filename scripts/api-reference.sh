#!/usr/bin/env bash
# Writes docs/API.md again from the member rows: scripts/api-reference.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
build=${VN_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
"$here/scripts/build.sh" "$build" apiref
"$build/tools/apiref/apiref" --write "$here/docs/API.md"
echo "api-reference: wrote docs/API.md" >&2
