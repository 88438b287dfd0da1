#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and starts moxedit.
# Usage: scripts/start.sh [WORKING_DIRECTORY] [PALETTE]
# The working directory (default ~/mox-tiles) gets the default palette
# library if it holds none; tiles and the catalogue are kept there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
workdir=${1:-$HOME/mox-tiles}
shift || true

"$root/scripts/install-deps.sh"
# Only what a start needs, so the first one is quick; scripts/test.sh builds
# the rest in the same directory.
"$root/scripts/build.sh" release moxedit moxsolo default_palettes

mkdir -p "$workdir"
if [ ! -e "$workdir/palettes.dat" ]; then
  cp "$root/build/release/palettes.dat" "$workdir/palettes.dat"
  echo "start: copied the default palette library into $workdir"
fi
cd "$workdir"
exec "$root/build/release/moxedit" "$@"
