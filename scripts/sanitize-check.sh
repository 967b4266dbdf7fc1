#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer, in
# a build folder of its own, and runs the whole suite. Fails on any report, also on one from a
# peer process a test starts (a leak at its exit included), which the test itself may not notice.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${VN_SANITIZE_BUILD_DIR:-build-san}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVN_SANITIZE=address,undefined >/dev/null
cmake --build "$build"
reports="$(cd "$build" && pwd)/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
ASAN_OPTIONS="detect_leaks=1 log_path=$reports/asan ${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="print_stacktrace=1 log_path=$reports/ubsan ${UBSAN_OPTIONS:-}" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" || status=$?
# A test that asks for an impossible size on purpose gets null and leaves the allocator's note
# that it refused ("failed to allocate"); that note alone is no report.
refused='^==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes$'
found=0
for report in "$reports"/*.*; do
  [ -e "$report" ] || continue
  if grep -Evq "$refused" "$report"; then
    cat "$report"
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "sanitize-check: the sanitizers reported the above (also in $reports)" >&2
  status=1
fi
exit "$status"
