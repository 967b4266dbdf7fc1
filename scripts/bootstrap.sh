#!/usr/bin/env bash
# Installs the Debian packages the build needs, once; does nothing when they are all present.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libboost-dev libmozjs-102-dev libssl-dev
          libsqlite3-dev libxml2-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev libdbus-1-dev nlohmann-json3-dev libsimdjson-dev liburiparser-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "bootstrap: installing ${missing[*]} with apt-get (a few minutes on a fresh machine)" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Its progress goes to the standard error, beside what ./run.sh's script prints.
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
