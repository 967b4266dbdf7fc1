#!/usr/bin/env bash
# Builds the test programs of the threaded layers (label "threads") with ThreadSanitizer,
# in a build folder of their own, and runs them. Fails on any report, also on one from a
# peer process a test starts, which the test itself may not notice.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${VN_TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVN_SANITIZE=thread >/dev/null
cmake --build "$build" --target thread_checked_tests
reports="$(cd "$build" && pwd)/thread-reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
TSAN_OPTIONS="second_deadlock_stack=1 log_path=$reports/report ${TSAN_OPTIONS:-}" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -L threads "$@" || status=$?
if compgen -G "$reports/report.*" >/dev/null; then
  cat "$reports"/report.*
  echo "thread-check: ThreadSanitizer reported the above (also in $reports)" >&2
  status=1
fi
exit "$status"
