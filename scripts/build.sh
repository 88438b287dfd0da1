#!/usr/bin/env bash
# Builds the programs, the tests and the default palette library into build/NAME.
# Usage: scripts/build.sh [release|asan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DMOX_SANITIZE=ON) ;;
  *) echo "build: unknown kind '$kind' (release or asan)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -DMOX_WERROR=ON "${flags[@]}" >/dev/null
cmake --build "$root/build/$kind" -j"$(nproc)"
