#!/usr/bin/env bash
# moxtool's pictures, tilesets and palette files read back by other programs:
# Pillow, ImageMagick and Tiled's tmxrasterizer.
# Usage: check_with_readers.sh MOXTOOL PALETTES.DAT SOURCE_DIR
# Exit 77 (skipped) when one of the readers is missing.
set -euo pipefail
tool=$(realpath "$1")
palettes=$(realpath "$2")
source_dir=$(realpath "$3")

# Debian's Python has Pillow; a python3 found first on PATH may not.
python=""
for p in /usr/bin/python3 "$(command -v python3 || true)"; do
  if [ -n "$p" ] && "$p" -c "import PIL" 2>/dev/null; then python=$p; break; fi
done
[ -n "$python" ] || { echo "skipped: no Python with Pillow (python3-pil)"; exit 77; }
# ImageMagick's own convert, beside its identify (another convert may come
# first on PATH).
identify=$(command -v identify || true)
[ -n "$identify" ] || { echo "skipped: no ImageMagick"; exit 77; }
convert=$(dirname "$identify")/convert
[ -x "$convert" ] || { echo "skipped: no ImageMagick convert"; exit 77; }
command -v tmxrasterizer >/dev/null && command -v tiled >/dev/null ||
  { echo "skipped: no tmxrasterizer or tiled (package tiled)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
"$python" "$source_dir/check_with_readers.py" "$tool" "$palettes" "$work" "$identify" "$convert"
