#!/usr/bin/env bash
# Checks that the C++ files changed against a base (default: HEAD, plus what is not committed)
# follow .clang-format; --fix rewrites them instead. Exit status 1 names the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
base=${1:-HEAD}
files=$( { git diff --name-only --diff-filter=ACMR "$base"; git ls-files --others --exclude-standard; } |
         grep -E '\.(cpp|h)$' | sort -u || true)
[ -z "$files" ] && exit 0
if [ $fix -eq 1 ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
status=0
for file in $files; do
  [ -f "$file" ] || continue
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    status=1
  fi
done
exit $status
