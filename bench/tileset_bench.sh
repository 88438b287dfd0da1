#!/usr/bin/env bash
# moxtool's tileset commands at their targets: `seams --pairs` of 1,000
# tiles (a million pairs, both edges of each, two million rows) under 1.5 s,
# beside `sheet` of the same tiles, which reads them as seams does; and
# `terrain --set blob` (47 tiles written and catalogued) under 50 ms, beside
# `terrain --set corner` (16). Each time is the median of five runs.
#
#   tileset_bench.sh BUILD_DIR
set -u
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
moxtool=$build/moxtool
[[ -f $moxtool ]] || moxtool=$build/moxtool/moxtool
palettes=$build/palettes.dat
[[ -x $moxtool && -f $palettes ]] || { echo "tileset_bench: build moxtool first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tiles"
cp "$palettes" "$work/tiles/palettes.dat"
python3 - "$work/tiles" <<'PY'
import os, random, sys
wd = sys.argv[1]
header = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0])
rng = random.Random(1)
with open(os.path.join(wd, "moxidx.dat"), "wb") as cat:
    for k in range(1000):
        name = "T%04d" % k
        base = rng.randrange(0, 200)
        pixels = bytes(base + rng.randrange(0, 40) for _ in range(1600))
        with open(os.path.join(wd, name + ".mox"), "wb") as f:
            f.write(header + pixels)
        cat.write(name.encode().ljust(8) + (1).to_bytes(2, "little"))
    for name in ("GRASS", "STONE"):
        with open(os.path.join(wd, name + ".mox"), "wb") as f:
            f.write(header + bytes(rng.randrange(16, 24) for _ in range(1600)))
        cat.write(name.encode().ljust(8) + (1).to_bytes(2, "little"))
PY
names=$(python3 -c "print(' '.join('T%04d' % k for k in range(1000)))")

# median_seconds COMMAND...: the median wall time of five runs; a word
# {k} in the command is the run's number, 1 to 5.
median_seconds() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
times = []
for k in range(1, 6):
    command = [a.replace("{k}", str(k)) for a in sys.argv[1:]]
    t0 = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append(time.monotonic() - t0)
print(statistics.median(times))
PY
}

rows=$("$moxtool" -C "$work/tiles" seams --pairs $names --tsv --max 1000 | wc -l)
[[ $rows -eq 2000000 ]] || { echo "tileset_bench: seams --pairs gave $rows rows, not 2000000"; exit 1; }
# shellcheck disable=SC2086
seams_s=$(median_seconds "$moxtool" -C "$work/tiles" seams --pairs $names --tsv --max 1000)
# shellcheck disable=SC2086
sheet_s=$(median_seconds "$moxtool" -C "$work/tiles" sheet $names -o "$work/sheet.png")
# Each run a set of new tiles, as a user makes one.
blob_s=$(median_seconds "$moxtool" -C "$work/tiles" terrain GRASS STONE -o "B{k}" --set blob)
corner_s=$(median_seconds "$moxtool" -C "$work/tiles" terrain GRASS STONE -o "C{k}")
[[ -f $work/tiles/B546.mox ]] || { echo "tileset_bench: terrain --set blob wrote no B546"; exit 1; }

python3 - "$seams_s" "$sheet_s" "$blob_s" "$corner_s" <<'PY'
import os, sys
seams, sheet, blob, corner = map(float, sys.argv[1:5])
print(f"moxtool seams --pairs, 1,000 tiles  {seams:8.3f} s   (target: under 1.5 s; sheet of them {sheet:.3f} s)")
print(f"moxtool terrain --set blob          {blob * 1000:8.1f} ms  (target: under 50 ms; corner set {corner * 1000:.1f} ms)")
figures = os.environ.get("MOX_BENCH_FIGURES")
if figures:
    with open(figures, "a") as f:
        f.write(f"moxtool seams --pairs, 1000 tiles\t{seams:.3f}\ts\t< 1.5\t"
                f"{'met' if seams < 1.5 else 'MISSED'}\tsheet of them {sheet:.3f} s\n")
        f.write(f"moxtool terrain --set blob\t{blob * 1000:.1f}\tms\t< 50\t"
                f"{'met' if blob < 0.05 else 'MISSED'}\tcorner set {corner * 1000:.1f} ms\n")
PY
