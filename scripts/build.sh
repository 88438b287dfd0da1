#!/usr/bin/env bash
# Builds into build/KIND: everything (the programs, the tests, the default
# palette library), or only the TARGETs given.
# Usage: scripts/build.sh [release|asan] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DMOX_SANITIZE=ON) ;;
  *) echo "build: unknown kind '$kind' (release or asan)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" -DMOX_WERROR=ON -DBUILD_TESTING=ON "${flags[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$root/build/$kind" -j"$(nproc)" --target "$@"
else
  cmake --build "$root/build/$kind" -j"$(nproc)"
fi
