#!/usr/bin/env bash
# Builds into build/KIND with Ninja: everything (the programs, the tests, the
# default palette library), or only the TARGETs given. KIND is a configure
# preset of CMakePresets.json: release (optimised, debug information) or
# asan (AddressSanitizer and UndefinedBehaviorSanitizer).
# Usage: scripts/build.sh [release|asan] [TARGET...]
# CMAKE_BUILD_PARALLEL_LEVEL bounds the jobs (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
case "$kind" in
  release | asan) ;;
  *) echo "build: unknown kind '$kind' (release or asan)" >&2; exit 2 ;;
esac
source "$root/scripts/ninja-dir.sh"
use_ninja "$root/build/$kind"
(cd "$root" && cmake --preset "$kind" >/dev/null)
if [ $# -gt 0 ]; then
  cmake --build "$root/build/$kind" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$@"
else
  cmake --build "$root/build/$kind" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi
