"""moxtool's outputs read by Pillow, ImageMagick and Tiled, and compared
with what the tile files and the palette library hold, read here byte by
byte."""

import os
import shutil
import subprocess
import sys

from PIL import Image, GimpPaletteFile

tool, palettes, work, identify, convert = sys.argv[1:6]
wd = os.path.join(work, "tiles")
os.makedirs(wd)
shutil.copy(palettes, os.path.join(wd, "palettes.dat"))
os.chdir(work)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def moxtool(*args):
    r = subprocess.run([tool, "-C", wd, *args], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("moxtool %s failed: %s" % (" ".join(args), r.stderr))
    return r.stdout


def stretch(v):
    v &= 63
    return (v << 2) | (v >> 4)


def palette(n):
    with open(os.path.join(wd, "palettes.dat"), "rb") as f:
        f.seek((n - 1) * 768)
        raw = f.read(768).ljust(768, b"\0")
    return [tuple(stretch(raw[3 * i + c]) for c in range(3)) for i in range(256)]


def tile_indexes(name):
    with open(os.path.join(wd, name + ".mox"), "rb") as f:
        data = f.read()
    check(len(data) == 1611 and data[5:11] == bytes([0x44, 6, 39, 0, 39, 0]), name + ".mox layout")
    return list(data[11:])


def magick_pixels(path):
    """Every pixel's colour as ImageMagick's txt: format lists it."""
    text = subprocess.run([convert, path, "-alpha", "off", "txt:-"], capture_output=True,
                          text=True, check=True).stdout
    pixels = {}
    for line in text.splitlines()[1:]:
        at, rest = line.split(":", 1)
        x, y = (int(v) for v in at.split(","))
        hexcolour = rest.split("#", 1)[1][:6]
        pixels[(x, y)] = tuple(int(hexcolour[k:k + 2], 16) for k in (0, 2, 4))
    return pixels


# Tiles made with Pillow as indexed pictures in palette 3, one of them using
# the cycling colours 102 to 127.
pal3 = palette(3)
flat = sum((list(c) for c in pal3), [])
names = {"A": lambda x, y: (x * 3 + y * 7) % 256,
         "B&'": lambda x, y: 130 + (x ^ y) % 100,
         "WAVE": lambda x, y: 102 + (x + y) % 26 if y < 20 else 5}
for name, f in names.items():
    im = Image.new("P", (40, 40))
    im.putpalette(flat)
    im.putdata([f(x, y) for y in range(40) for x in range(40)])
    im.save("in.png")
    moxtool("import", "in.png", name, "--palette", "3", "--force")
    check(tile_indexes(name) == [f(x, y) for y in range(40) for x in range(40)],
          name + ": imported indexes kept")

# export: an 8-bit indexed PNG with all 256 colours, enlarged and repeated.
moxtool("export", "A", "-o", "a.png", "--scale", "2", "--repeat", "3x2")
a = tile_indexes("A")
im = Image.open("a.png")
check(im.mode == "P" and im.size == (240, 160), "export: Pillow sees a 240x160 palette picture")
check(len(im.getpalette()) == 768, "export: 256 palette entries")
check(im.getpalette() == flat, "export: the palette's colours stretched to eight bits")
expected = [a[((y // 2) % 40) * 40 + (x // 2) % 40] for y in range(160) for x in range(240)]
check(list(im.getdata()) == expected, "export: Pillow reads the tile's indexes")
info = subprocess.run([identify, "-format", "%w %h %[png:IHDR.color-type-orig] "
                       "%[png:IHDR.bit-depth-orig]", "a.png"],
                      capture_output=True, text=True, check=True).stdout.split()
check(info == ["240", "160", "3", "8"], "export: ImageMagick sees colour type 3, 8 bits: %s" % info)
px = magick_pixels("a.png")
check(all(px[(x, y)] == pal3[expected[y * 240 + x]] for y in range(160) for x in range(240)),
      "export: ImageMagick's colours are the palette's")

# sheet with a tileset, rendered by Tiled through a small map.
os.makedirs("pics")
moxtool("sheet", "A", "B&'", "WAVE", "-o", "pics/sheet.png", "--columns", "2", "--spacing", "3",
        "--margin", "2", "--tsx", "sheet.tsx")
gids = [[1, 2, 3], [3, 1, 2]]
with open("map.tmx", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="3" '
            'height="2" tilewidth="40" tileheight="40" infinite="0" nextlayerid="2" '
            'nextobjectid="1">\n <tileset firstgid="1" source="sheet.tsx"/>\n'
            ' <layer id="1" name="tiles" width="3" height="2">\n  <data encoding="csv">\n'
            + ",\n".join(",".join(str(g) for g in row) for row in gids) +
            '\n</data>\n </layer>\n</map>\n')
subprocess.run(["tmxrasterizer", "--no-smoothing", "map.tmx", "rendered.png"], check=True,
               capture_output=True)
rendered = Image.open("rendered.png").convert("RGBA")
check(rendered.size == (120, 80), "Tiled: the map renders 120 by 80, not %s" % (rendered.size,))
tiles = [tile_indexes(n) for n in names]
wrong = 0
for ty, row in enumerate(gids):
    for tx, gid in enumerate(row):
        t = tiles[gid - 1]
        for y in range(40):
            for x in range(40):
                want = pal3[t[y * 40 + x]] + (255,)
                if rendered.getpixel((tx * 40 + x, ty * 40 + y)) != want:
                    wrong += 1
check(wrong == 0, "Tiled renders the tileset's tiles pixel for pixel (%d pixels differ)" % wrong)
sheet = Image.open("pics/sheet.png")
check(sheet.mode == "P" and sheet.size == (87, 87), "sheet: one palette gives an indexed picture")

# A sheet of tiles in two palettes: truecolour with the unused cell clear.
moxtool("import", "in.png", "OTHER", "--palette", "9", "--force")
out = moxtool("sheet", "A", "OTHER", "WAVE", "-o", "mixed.png", "--columns", "2")
check("truecolour" in out, "sheet: says that it is truecolour")
mixed = Image.open("mixed.png")
check(mixed.mode == "RGBA", "sheet: Pillow sees RGBA, not %s" % mixed.mode)
check(mixed.getpixel((60, 60))[3] == 0, "sheet: the unused cell is transparent")
check(mixed.getpixel((0, 0)) == pal3[a[0]] + (255,), "sheet: palette 3 tile in its colours")
other = tile_indexes("OTHER")
check(mixed.getpixel((40, 0)) == palette(9)[other[0]] + (255,), "sheet: palette 9 tile")

# animate: 26 looping frames, each in its own colours.
moxtool("animate", "WAVE", "-o", "wave.gif", "--scale", "2")
wave = tile_indexes("WAVE")
gif = Image.open("wave.gif")
check(gif.n_frames == 26, "animate: Pillow counts 26 frames, not %d" % gif.n_frames)
check(gif.info.get("loop") == 0, "animate: loops for ever")
for k in range(gif.n_frames):
    gif.seek(k)
    check(gif.info.get("duration") == 150, "animate: frame %d lasts 150 ms" % k)
    rgb = gif.convert("RGB")
    bad = 0
    for y in range(0, 80, 3):
        for x in range(0, 80, 3):
            i = wave[(y // 2) * 40 + x // 2]
            j = 102 + (i - 102 - k) % 26 if 102 <= i <= 127 else i
            if rgb.getpixel((x, y)) != pal3[j]:
                bad += 1
    check(bad == 0, "animate: frame %d shows the colours rotated %d times" % (k, k))
frames = subprocess.run([identify, "wave.gif"], capture_output=True, text=True,
                        check=True).stdout.splitlines()
check(len(frames) == 26, "animate: ImageMagick counts 26 frames, not %d" % len(frames))
for k in (0, 1, 13, 25):
    px = magick_pixels("wave.gif[%d]" % k)
    i = wave[0]
    check(px[(0, 0)] == pal3[102 + (i - 102 - k) % 26], "animate: ImageMagick's frame %d" % k)

# terrain: a corner set whose wang set Tiled reads, and a map drawn from a
# random grid of corners by the wang ids of the tileset, rendered by Tiled
# and compared with the tiles.
import json
import random
import xml.etree.ElementTree as ElementTree

grass = lambda x, y: 40 + (x * 7 + y * 3) % 5
stone = lambda x, y: 140 + (x * 5 + y * 11) % 7
for name, f in (("GRASS", grass), ("STONE", stone)):
    im = Image.new("P", (40, 40))
    im.putpalette(flat)
    im.putdata([f(x, y) for y in range(40) for x in range(40)])
    im.save("in.png")
    moxtool("import", "in.png", name, "--palette", "3", "--force")
moxtool("terrain", "GRASS", "STONE", "-o", "GS", "--force", "--border", "1")
set_names = ["GS%02d" % k for k in range(16)]
moxtool("sheet", *set_names, "-o", "terrain.png", "--tsx", "terrain.tsx", "--renumber")
subprocess.run(["tiled", "--export-tileset", "json", "terrain.tsx", "terrain.json"], check=True,
               capture_output=True)
with open("terrain.json") as f:
    exported = json.load(f)
wangsets = exported.get("wangsets", [])
check(len(wangsets) == 1 and wangsets[0]["type"] == "corner", "terrain: Tiled reads one corner set")
check([c["name"] for c in wangsets[0]["colors"]] == ["GRASS", "STONE"],
      "terrain: the set's colours are named after the terrains")
check(len(wangsets[0]["wangtiles"]) == 16, "terrain: Tiled sees 16 wang tiles")

tileset = ElementTree.parse("terrain.tsx").getroot()
by_corners = {}
for wt in tileset.iter("wangtile"):
    w = [int(v) for v in wt.get("wangid").split(",")]
    # Tiled's order: top, top right, right, bottom right, bottom, bottom left, left, top left.
    by_corners[(w[7], w[1], w[3], w[5])] = int(wt.get("tileid"))
rng = random.Random(5)
n = 8
corner = [[rng.randint(1, 2) for _ in range(n + 1)] for _ in range(n + 1)]
gids = [[by_corners[(corner[y][x], corner[y][x + 1], corner[y + 1][x + 1], corner[y + 1][x])] + 1
         for x in range(n)] for y in range(n)]
with open("terrain.tmx", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="%d" '
            'height="%d" tilewidth="40" tileheight="40" infinite="0" nextlayerid="2" '
            'nextobjectid="1">\n <tileset firstgid="1" source="terrain.tsx"/>\n'
            ' <layer id="1" name="ground" width="%d" height="%d">\n  <data encoding="csv">\n'
            % (n, n, n, n) + ",\n".join(",".join(str(g) for g in row) for row in gids) +
            '\n</data>\n </layer>\n</map>\n')
subprocess.run(["tmxrasterizer", "--no-smoothing", "terrain.tmx", "terrain-map.png"], check=True,
               capture_output=True)
rendered = Image.open("terrain-map.png").convert("RGBA")
wrong = 0
for ty in range(n):
    for tx in range(n):
        c = corner
        # The tile's number: 1 top left, 2 top right, 4 bottom right, 8 bottom left in STONE.
        number = ((c[ty][tx] == 2) * 1 + (c[ty][tx + 1] == 2) * 2 + (c[ty + 1][tx + 1] == 2) * 4
                  + (c[ty + 1][tx] == 2) * 8)
        t = tile_indexes("GS%02d" % number)
        for y in range(40):
            for x in range(40):
                if rendered.getpixel((tx * 40 + x, ty * 40 + y)) != pal3[t[y * 40 + x]] + (255,):
                    wrong += 1
check(wrong == 0, "terrain: Tiled renders the map drawn by the wang ids as the tiles the corners "
      "name (%d pixels differ)" % wrong)

# sheet --animate: WAVE's 26 phases as tiles and an animation at 100 ms a
# step (delay 99); Tiled's renderer, advanced by T ms, shows phase T // 100,
# and B&', which has no cycling colour, stays still.
moxtool("sheet", "B&'", "WAVE", "-o", "animated.png", "--tsx", "animated.tsx", "--animate",
        "--delay", "99")
still = tile_indexes("B&'")
animated = ElementTree.parse("animated.tsx").getroot()
frames = [f for t in animated.iter("tile") if t.get("id") == "1" for f in t.iter("frame")]
check(len(frames) == 26 and all(f.get("duration") == "100" for f in frames),
      "animate: WAVE's tile has 26 frames of 100 ms")
check(int(animated.get("tilecount")) == 27, "animate: the sheet holds B&', WAVE and WAVE's 25 phases")
with open("animated.tmx", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="2" '
            'height="1" tilewidth="40" tileheight="40" infinite="0" nextlayerid="2" '
            'nextobjectid="1">\n <tileset firstgid="1" source="animated.tsx"/>\n'
            ' <layer id="1" name="water" width="2" height="1">\n  <data encoding="csv">\n'
            '2,1\n</data>\n </layer>\n</map>\n')
for t_ms in (0, 150, 1250, 2550, 2750):
    phase = (t_ms // 100) % 26
    subprocess.run(["tmxrasterizer", "--no-smoothing", "--advance-animations", str(t_ms),
                    "animated.tmx", "animated-%d.png" % t_ms], check=True, capture_output=True)
    shot = Image.open("animated-%d.png" % t_ms).convert("RGBA")
    wrong = 0
    for y in range(40):
        for x in range(40):
            i = wave[y * 40 + x]
            j = 102 + (i - 102 - phase) % 26 if 102 <= i <= 127 else i
            if shot.getpixel((x, y)) != pal3[j] + (255,):
                wrong += 1
            if shot.getpixel((40 + x, y)) != pal3[still[y * 40 + x]] + (255,):
                wrong += 1
    check(wrong == 0, "animate: after %d ms Tiled shows phase %d (%d pixels differ)"
          % (t_ms, phase, wrong))

# Palette files: GIMP's palette as Pillow reads it, the swatch picture.
moxtool("palette", "export", "3", "-o", "p.gpl")
with open("p.gpl", "rb") as f:
    gpl = GimpPaletteFile.GimpPaletteFile(f)
got = list(gpl.getpalette()[0])
# Pillow 9 gives the header lines (Name, Columns, #) slots of their own, so
# its colours may start three entries late.
check(got[:600] == flat[:600] or got[9:609] == flat[:600], "palette: Pillow reads the .gpl")
moxtool("palette", "export", "3", "-o", "p.png")
sw = Image.open("p.png").convert("RGB")
check(sw.size == (16, 16) and all(sw.getpixel((i % 16, i // 16)) == pal3[i] for i in range(256)),
      "palette: the swatch picture shows colour 16r + c at row r, column c")

if failures:
    sys.exit("%d checks failed" % len(failures))
print("all checks passed")
