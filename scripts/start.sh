#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and starts moxedit.
# Usage: scripts/start.sh [WORKING_DIRECTORY] [PALETTE]
# The working directory (default ~/mox-tiles) gets the default palette
# library if it holds none; tiles and the catalogue are kept there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
workdir=${1:-$HOME/mox-tiles}
shift || true

caller=$PWD

"$root/scripts/install-deps.sh"
# Only what a start needs, so the first one is quick; scripts/test.sh builds
# the rest in the same directory.
"$root/scripts/build.sh" release moxedit moxsolo default_palettes
# moxtool, which the README and the editors' recovery line name, is built
# while the window is already up, on the cores the editor leaves free: the
# first start does not wait for it.
bin=$root/build/release
(nice -n 10 "$root/scripts/build.sh" release moxtool >"$bin/moxtool-build.log" 2>&1 ||
  echo "start: moxtool did not build: see $bin/moxtool-build.log" >&2) &
echo "start: moxtool comes to $bin/moxtool in a moment; all three on the PATH:"
echo "  export PATH=\"$bin:\$PATH\""

mkdir -p "$workdir"
if [ ! -e "$workdir/palettes.dat" ]; then
  cp "$root/build/release/palettes.dat" "$workdir/palettes.dat"
  echo "start: copied the default palette library into $workdir"
fi
cd "$workdir"
# PWD stays the caller's: the editor names `moxtool -C DIR` when the shell
# it was started from is elsewhere.
exec env PWD="$caller" "$bin/moxedit" "$@"
