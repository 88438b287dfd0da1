#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and runs every test: the
# formatting check, Release builds with GCC and with clang, the scripted
# tests and the real-window tests on an optimised build, all of them again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the browser
# edition (scripts/web.sh) with its tests in node and chromium, and a short
# run of each fuzzer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
source scripts/ninja-dir.sh

# Formatting, and a plain Release build with each compiler, warnings as errors.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
for compiler in gcc clang; do
  use_ninja "build/release-$compiler"
  cmake --preset "release-$compiler" >/dev/null
  cmake --build "build/release-$compiler" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
done

# The Debian package: installed, each program run from there, removed.
scripts/check-package.sh build/release-gcc

scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j"$(nproc)"

scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$(nproc)"

# The browser edition: built with emscripten (the libraries once, into a
# cache outside the clone), its unit tests under node, and the pages in
# chromium, with the desktop editor's tile for the same strokes beside the
# download.
scripts/web.sh --tests
ctest --test-dir build/web --output-on-failure -j"$(nproc)"
reference=$(mktemp -d "${TMPDIR:-/tmp}/mox-web-reference.XXXXXX")
python3 tests/web/desktop_reference.py build/release/moxedit build/release/palettes.dat \
  "$reference/desktop.mox" >"$reference/log.txt" || { cat "$reference/log.txt"; exit 1; }
node tests/web/run_web_tests.js build/web/site --desktop-tile "$reference/desktop.mox" \
  --desktop-moxtool build/release/moxtool
rm -rf "$reference"

if [ -x fuzz/run_fuzzers.sh ]; then
  fuzz/run_fuzzers.sh "${MOX_FUZZ_SECONDS:-20}"
fi
