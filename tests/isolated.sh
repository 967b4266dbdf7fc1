#!/usr/bin/env bash
# Runs one test program with a fresh HOME and runtime folder of its own.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vntest.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" TMPDIR="$dir" "$@"
