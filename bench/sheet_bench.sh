#!/usr/bin/env bash
# `moxtool sheet` of 10,000 catalogued tiles beside ImageMagick's `montage`
# of the same tiles exported as PNG pictures: the time of each, their ratio
# and the tool's peak memory; then `moxtool unsheet` cutting the sheet back
# into the same tiles and `moxtool export` of all of them as PNG pictures,
# each with its time and peak memory, beside ImageMagick's `convert -crop`
# cutting the same sheet into as many PNG pictures, and beside the file
# system's floor measured in the same run: a plain loop (bench/file_floor)
# that creates, writes and closes as many files of the same sizes as the
# command wrote, then syncs once. Targets are printed beside the figures;
# nothing is asserted.
#
#   sheet_bench.sh MOXTOOL PALETTES_DAT [TILES] [FILE_FLOOR]
set -u

if [[ $# -lt 2 ]]; then
  echo "usage: $0 MOXTOOL PALETTES_DAT [TILES]" >&2
  exit 2
fi
moxtool=$(realpath "$1")
palettes=$(realpath "$2")
count=${3:-10000}
# The floor program, built beside moxtool.
floor=${4:-$(dirname "$moxtool")/bench/file_floor}
[[ -x "$floor" ]] || { echo "sheet_bench: no $floor (cmake --build BUILD --target file_floor)"; exit 1; }
floor=$(realpath "$floor")
for tool in montage identify python3; do
  command -v "$tool" >/dev/null || { echo "sheet_bench: $tool is not installed"; exit 1; }
done
# ImageMagick's own convert, beside its identify.
convert=$(dirname "$(command -v identify)")/convert
[[ -x /usr/bin/time ]] || { echo "sheet_bench: /usr/bin/time is not installed (package time)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tiles" "$work/png"
cp "$palettes" "$work/tiles/palettes.dat"

# The tiles and their catalogue, written as the editors leave them: each
# tile a different pattern, all in palette 1.
python3 - "$work/tiles" "$count" <<'PY'
import os, sys
wd, count = sys.argv[1], int(sys.argv[2])
header = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0])
with open(os.path.join(wd, "moxidx.dat"), "wb") as cat:
    for k in range(count):
        name = "T%05d" % k
        pixels = bytes((x * (k % 7 + 1) + y * (k % 5 + 1) + k) % 256
                       for y in range(40) for x in range(40))
        with open(os.path.join(wd, name + ".mox"), "wb") as f:
            f.write(header + pixels)
        cat.write(name.encode().ljust(8) + (1).to_bytes(2, "little"))
PY
columns=100

# Bash's own clock: a clock read by a program started for it would add that
# program's start to every figure.
seconds() { echo "$EPOCHREALTIME"; }

# moxtool: the sheet, with its tileset.
t0=$(seconds)
/usr/bin/time -f "%M" -o "$work/rss" "$moxtool" -C "$work/tiles" sheet -o "$work/sheet.png" \
  --columns "$columns" --tsx "$work/sheet.tsx" >/dev/null || { echo "moxtool sheet failed"; exit 1; }
t1=$(seconds)
tool_s=$(python3 -c "print($t1 - $t0)")
rss_kb=$(cat "$work/rss")

# And back: the sheet cut into tiles again in a new working directory, each
# tile written whole and catalogued; the tiles must come back as they were.
mkdir "$work/back"
cp "$palettes" "$work/back/palettes.dat"
# Each timed command's one sync then waits for its own files only, not
# for what the steps before left unwritten.
sync
t0=$(seconds)
/usr/bin/time -f "%M" -o "$work/rss_unsheet" "$moxtool" -C "$work/back" unsheet "$work/sheet.png" \
  --tsx "$work/sheet.tsx" >/dev/null || { echo "moxtool unsheet failed"; exit 1; }
t1=$(seconds)
unsheet_s=$(python3 -c "print($t1 - $t0)")
unsheet_kb=$(cat "$work/rss_unsheet")
# The floor: as many files of the same sizes as unsheet wrote.
mkdir "$work/floor_ref"
(cd "$work/back" && for f in *.mox moxidx.dat; do ln "$f" "$work/floor_ref/$f"; done)
sync
unsheet_floor_s=$("$floor" "$work/floor_ref" "$work/floor_unsheet") ||
  { echo "file_floor failed"; exit 1; }
cmp -s "$work/tiles/moxidx.dat" "$work/back/moxidx.dat" &&
  (cd "$work/tiles" && cat T*.mox) | cmp -s - <(cd "$work/back" && cat T*.mox) ||
  { echo "moxtool unsheet gave other tiles or another catalogue"; exit 1; }

# ImageMagick cutting the same sheet into 10,000 PNG pictures: the
# reference for both unsheet and export.
mkdir "$work/crop"
t0=$(seconds)
"$convert" "$work/sheet.png" -crop 40x40 +repage "$work/crop/%05d.png" ||
  { echo "convert -crop failed"; exit 1; }
t1=$(seconds)
crop_s=$(python3 -c "print($t1 - $t0)")

# moxtool export of every tile as a PNG picture into one directory.
names=$(python3 -c "print(' '.join('T%05d' % k for k in range($count)))")
sync
t0=$(seconds)
# shellcheck disable=SC2086
/usr/bin/time -f "%M" -o "$work/rss_export" "$moxtool" -C "$work/tiles" export $names \
  -o "$work/png" -q || { echo "moxtool export failed"; exit 1; }
t1=$(seconds)
export_s=$(python3 -c "print($t1 - $t0)")
export_kb=$(cat "$work/rss_export")
sync
export_floor_s=$("$floor" "$work/png" "$work/floor_export") || { echo "file_floor failed"; exit 1; }

# montage of the exported pictures.
t0=$(seconds)
(cd "$work/png" && montage -mode concatenate -tile "${columns}x" $(python3 -c "
print(' '.join('T%05d.png' % k for k in range($count)))") "$work/montage.png") ||
  { echo "montage failed"; exit 1; }
t1=$(seconds)
montage_s=$(python3 -c "print($t1 - $t0)")

python3 - "$count" "$tool_s" "$montage_s" "$rss_kb" "$unsheet_s" "$unsheet_kb" "$export_s" \
  "$export_kb" "$crop_s" "$unsheet_floor_s" "$export_floor_s" <<'PY'
import sys
count = int(sys.argv[1])
(tool_s, montage_s, rss_kb, unsheet_s, unsheet_kb, export_s, export_kb, crop_s, unsheet_floor_s,
 export_floor_s) = map(float, sys.argv[2:12])
unsheet_ratio = unsheet_s / unsheet_floor_s
export_ratio = export_s / export_floor_s
print(f"sheet of {count} tiles, {100} columns")
print(f"  moxtool sheet (with .tsx)  {tool_s:8.2f} s")
print(f"  ImageMagick montage        {montage_s:8.2f} s")
print(f"  time ratio                 {montage_s / tool_s:8.1f} x   (target: at least 10 x)")
print(f"  moxtool peak memory        {rss_kb / 1024:8.1f} MB  (target: under 8 MB)")
print(f"  moxtool unsheet back       {unsheet_s:8.2f} s")
print(f"  file system floor          {unsheet_floor_s:8.2f} s   (the same files, a plain loop)")
print(f"  unsheet / floor            {unsheet_ratio:8.2f} x   (target: at most 1.2 x)")
print(f"  moxtool unsheet memory     {unsheet_kb / 1024:8.1f} MB  (target: under 16 MB)")
print(f"  moxtool export, {count} PNGs {export_s:8.2f} s")
print(f"  file system floor          {export_floor_s:8.2f} s   (the same files, a plain loop)")
print(f"  export / floor             {export_ratio:8.2f} x   (target: at most 1.5 x)")
print(f"  moxtool export memory      {export_kb / 1024:8.1f} MB  (target: under 16 MB)")
print(f"  ImageMagick convert -crop  {crop_s:8.2f} s   ({count} PNGs from the sheet)")
# bench/run.sh's table (see bench/figures.h).
import os
figures = os.environ.get("MOX_BENCH_FIGURES")
if figures:
    with open(figures, "a") as f:
        ratio = montage_s / tool_s
        f.write(f"moxtool sheet, {count} tiles\t{tool_s:.2f}\ts\tmontage / sheet >= 10\t"
                f"{'met' if ratio >= 10 else 'MISSED'}\tmontage {montage_s:.2f} s ({ratio:.1f} x)\n")
        f.write(f"moxtool sheet peak memory\t{rss_kb / 1024:.1f}\tMB\t< 8\t"
                f"{'met' if rss_kb < 8 * 1024 else 'MISSED'}\t-\n")
        def row(name, value, unit, target, met, reference):
            f.write(f"{name}\t{value}\t{unit}\t{target}\t{'met' if met else 'MISSED'}\t{reference}\n")
        crop = f"convert -crop {crop_s:.2f} s"
        row(f"moxtool unsheet, {count} tiles", f"{unsheet_ratio:.2f}", "x floor", "<= 1.2",
            unsheet_ratio <= 1.2, f"{unsheet_s:.2f} s, floor {unsheet_floor_s:.2f} s, {crop}")
        row("moxtool unsheet peak memory", f"{unsheet_kb / 1024:.1f}", "MB", "< 16",
            unsheet_kb < 16 * 1024, "-")
        row(f"moxtool export, {count} PNGs", f"{export_ratio:.2f}", "x floor", "<= 1.5",
            export_ratio <= 1.5, f"{export_s:.2f} s, floor {export_floor_s:.2f} s, {crop}")
        row("moxtool export peak memory", f"{export_kb / 1024:.1f}", "MB", "< 16",
            export_kb < 16 * 1024, "-")
PY
