#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a scratch copy of its seed corpus.
# Usage: run_fuzzers.sh BUILD_DIR SECONDS [extra libFuzzer options...]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vnfuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
# Workers started by -jobs or -fork leave their logs in the current folder.
cd "$work"
status=0
for pair in MessageReaderFuzzer:reader EndpointAddressFuzzer:address URLPartsFuzzer:url ProjectFileFuzzer:project \
            TimelineStepsFuzzer:timeline; do
  target=${pair%%:*}
  corpus=${pair##*:}
  mkdir -p "$work/$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$target-")
  [ -f "$here/$corpus.dict" ] && options+=(-dict="$here/$corpus.dict")
  echo "== $target for ${seconds}s"
  if ! "$build/$target" "${options[@]}" "$@" "$work/$corpus" "$here/corpus/$corpus" 2>"$work/$target.log"; then
    status=1
    tail -n 60 "$work/$target.log"
    echo "== $target FAILED; inputs that failed are in $build/artifacts/"
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/$target.log" || true
  fi
done
exit $status
