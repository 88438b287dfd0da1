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


def moxtool_status(*args):
    """The status, standard output and standard error of a run that may fail."""
    r = subprocess.run([tool, "-C", wd, *args], capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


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


def import_drawn(name, f, *options):
    """The tile drawn by f(x, y) as an indexed picture in palette 3, imported."""
    im = Image.new("P", (40, 40))
    im.putpalette(flat)
    im.putdata([f(x, y) for y in range(40) for x in range(40)])
    im.save("in.png")
    moxtool("import", "in.png", name, "--palette", "3", "--force", *options)


def write_map(path, tileset, gids):
    """A Tiled map of one layer on the tileset, rows of global tile ids."""
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<map version="1.8" orientation="orthogonal" renderorder="right-down" '
                'width="%d" height="%d" tilewidth="40" tileheight="40" infinite="0" '
                'nextlayerid="2" nextobjectid="1">\n <tileset firstgid="1" source="%s"/>\n'
                ' <layer id="1" name="tiles" width="%d" height="%d">\n  <data encoding="csv">\n'
                % (len(gids[0]), len(gids), tileset, len(gids[0]), len(gids))
                + ",\n".join(",".join(str(g) for g in row) for row in gids) +
                '\n</data>\n </layer>\n</map>\n')


names = {"A": lambda x, y: (x * 3 + y * 7) % 256,
         "B&'": lambda x, y: 130 + (x ^ y) % 100,
         "WAVE": lambda x, y: 102 + (x + y) % 26 if y < 20 else 5}
for name, f in names.items():
    import_drawn(name, f)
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
write_map("map.tmx", "sheet.tsx", gids)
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

# terrain: a corner set and a blob set whose wang sets Tiled reads, and for
# each a map of 30 by 30 drawn from a random grid of terrains by the wang ids
# of the tileset, rendered by Tiled and compared with the tiles; moxtool
# seams finds no edge of either map above its default --max.
import json
import random
import xml.etree.ElementTree as ElementTree

grass = lambda x, y: 40 + (x * 7 + y * 3) % 5
stone = lambda x, y: 140 + (x * 5 + y * 10) % 8
for name, f in (("GRASS", grass), ("STONE", stone)):
    import_drawn(name, f)


def blob_codes():
    """The blob set's sums (1 top, 2 right, 4 bottom, 8 left, 16 top left, 32
    top right, 64 bottom right, 128 bottom left), in the tiles' order."""
    def fits(c):
        t, r, b, l = c & 1, c & 2, c & 4, c & 8
        return ((not c & 16 or (t and l)) and (not c & 32 or (t and r))
                and (not c & 64 or (b and r)) and (not c & 128 or (b and l)))
    return [c for c in range(256) if fits(c)]


def check_terrain_map(kind, prefix, count, wang_type):
    moxtool("terrain", "GRASS", "STONE", "-o", prefix, "--force", "--border", "1", "--set", kind)
    set_names = ["%s%02d" % (prefix, k) for k in range(count)]
    tsx = prefix + ".tsx"
    moxtool("sheet", *set_names, "-o", prefix + ".png", "--tsx", tsx, "--renumber")
    subprocess.run(["tiled", "--export-tileset", "json", tsx, prefix + ".json"], check=True,
                   capture_output=True)
    with open(prefix + ".json") as f:
        wangsets = json.load(f).get("wangsets", [])
    check(len(wangsets) == 1 and wangsets[0]["type"] == wang_type,
          "terrain %s: Tiled reads one %s set" % (kind, wang_type))
    check([c["name"] for c in wangsets[0]["colors"]] == ["GRASS", "STONE"],
          "terrain %s: the set's colours are named after the terrains" % kind)
    check(len(wangsets[0]["wangtiles"]) == count,
          "terrain %s: Tiled sees %d wang tiles" % (kind, count))
    by_wangid = {}
    for wt in ElementTree.parse(tsx).getroot().iter("wangtile"):
        # Tiled's order: top, top right, right, bottom right, bottom, bottom left, left, top left.
        by_wangid[tuple(int(v) for v in wt.get("wangid").split(","))] = int(wt.get("tileid"))

    # Terrains (1 GRASS, 2 STONE) at the grid's points and, for the blob set,
    # at the middles of its lines; a point of STONE in the blob set only where
    # all the lines round it are.
    rng = random.Random(5)
    n = 30
    across = [[rng.randint(1, 2) for _ in range(n)] for _ in range(n + 1)]
    down = [[rng.randint(1, 2) for _ in range(n + 1)] for _ in range(n)]
    point = [[rng.randint(1, 2) for _ in range(n + 1)] for _ in range(n + 1)]
    if kind == "blob":
        for y in range(n + 1):
            for x in range(n + 1):
                round_it = ([across[y][x - 1]] if x > 0 else []) + ([across[y][x]] if x < n else [])
                round_it += ([down[y - 1][x]] if y > 0 else []) + ([down[y][x]] if y < n else [])
                if any(v == 1 for v in round_it):
                    point[y][x] = 1
    codes = blob_codes()
    names = [[None] * n for _ in range(n)]
    gids = [[0] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            tl, tr, br, bl = point[y][x], point[y][x + 1], point[y + 1][x + 1], point[y + 1][x]
            if kind == "blob":
                t, r, b, l = across[y][x], down[y][x + 1], across[y + 1][x], down[y][x]
                wangid = (t, tr, r, br, b, bl, l, tl)
                code = sum(bit for v, bit in zip((t, r, b, l, tl, tr, br, bl),
                                                 (1, 2, 4, 8, 16, 32, 64, 128)) if v == 2)
                number = codes.index(code)
            else:
                wangid = (0, tr, 0, br, 0, bl, 0, tl)
                # 1 top left, 2 top right, 4 bottom right, 8 bottom left in STONE.
                number = (tl == 2) * 1 + (tr == 2) * 2 + (br == 2) * 4 + (bl == 2) * 8
            gids[y][x] = by_wangid[wangid] + 1
            names[y][x] = "%s%02d" % (prefix, number)
    write_map(prefix + ".tmx", tsx, gids)
    subprocess.run(["tmxrasterizer", "--no-smoothing", prefix + ".tmx", prefix + "-map.png"],
                   check=True, capture_output=True)
    rendered = Image.open(prefix + "-map.png").convert("RGB")
    want = Image.new("RGB", (40 * n, 40 * n))
    pictures = {}
    for name in set_names:
        im = Image.new("RGB", (40, 40))
        im.putdata([pal3[i] for i in tile_indexes(name)])
        pictures[name] = im
    for y in range(n):
        for x in range(n):
            want.paste(pictures[names[y][x]], (40 * x, 40 * y))
    got, expected = rendered.tobytes(), want.tobytes()
    wrong = sum(1 for k in range(0, len(expected), 3) if got[k:k + 3] != expected[k:k + 3])
    check(rendered.size == want.size and wrong == 0,
          "terrain %s: Tiled renders the map drawn by the wang ids as the tiles the terrains "
          "name (%d pixels differ)" % (kind, wrong))

    scores = {}
    for line in moxtool("seams", "--pairs", *set_names, "--tsv", "--max", "1000").splitlines():
        first, second, edge, score, _ = line.split("\t")
        scores[(first, second, edge)] = float(score)
    worst = max(max(scores[(names[y][x], names[y][x + 1], "across")]
                    for y in range(n) for x in range(n - 1)),
                max(scores[(names[y][x], names[y + 1][x], "down")]
                    for y in range(n - 1) for x in range(n)))
    check(worst <= 2.0, "terrain %s: every edge of the map scores within seams' default "
          "--max 2.0 (the worst %.2f)" % (kind, worst))


check_terrain_map("corner", "GS", 16, "corner")
check_terrain_map("blob", "GB", 47, "mixed")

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

# An edit painted with ImageMagick on a phase: unsheet names it and takes
# nothing in, --force or not; --skip-phases takes the rest.
wave_file = tile_indexes("WAVE")
subprocess.run([convert, "animated.png", "-fill", "#ff0000", "-draw", "rectangle 325,5 335,15",
                "animated.png"], check=True)
status, out, err = moxtool_status("unsheet", "animated.png", "--tsx", "animated.tsx", "--force")
check(status == 1 and "WAVE phase 7: 121 pixels edited; phases are made from WAVE: edit WAVE "
      "and sheet again" in err, "unsheet refuses an edited phase: %d %r" % (status, err))
status, out, err = moxtool_status("unsheet", "animated.png", "--tsx", "animated.tsx", "--force",
                                  "--skip-phases")
check(status == 0 and "WAVE phase 7: 121 pixels edited, left out" in out,
      "unsheet --skip-phases says which edit it left out: %d %r" % (status, out))
check(tile_indexes("WAVE") == wave_file, "unsheet --skip-phases: WAVE as it was")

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

# Tile ids through Tiled: a map drawn on a sheet shows the same tiles after
# the catalogue gains a tile that sorts first and loses one, and the sheet
# and its tileset are made again under the same names.
for name, f in (("GRASS", lambda x, y: 40 + (x * y) % 20), ("TREE", lambda x, y: 60 + (x + 2 * y) % 30),
                ("WATER", lambda x, y: 130 + (x ^ y) % 40)):
    import_drawn(name, f)
moxtool("sheet", "GRASS", "TREE", "WATER", "-o", "ids.png", "--tsx", "ids.tsx")
map_gids = [[1, 2, 3], [3, 3, 1]]
write_map("ids.tmx", "ids.tsx", map_gids)


def render(out):
    subprocess.run(["tmxrasterizer", "--no-smoothing", "ids.tmx", out], check=True,
                   capture_output=True)
    return Image.open(out).convert("RGBA")


before = render("ids-before.png")
import_drawn("FLOWER", lambda x, y: 200)
os.remove(os.path.join(wd, "TREE.mox"))
out = moxtool("sheet", "FLOWER", "GRASS", "WATER", "-o", "ids.png", "--tsx", "ids.tsx")
check("TREE: not in the sheet any more" in out, "sheet: says which tile left a blank place")
after = render("ids-after.png")
moved = 0
for ty, row in enumerate(map_gids):
    for tx, gid in enumerate(row):
        for y in range(40):
            for x in range(40):
                p = (tx * 40 + x, ty * 40 + y)
                want = before.getpixel(p) if gid != 2 else pal3[0] + (255,)
                if after.getpixel(p) != want:
                    moved += 1
check(moved == 0, "Tiled: the map shows the same tiles, TREE's place blank (%d pixels differ)"
      % moved)

# TREE comes back: it takes its old id, and the map drawn before the
# removal shows it again.
import_drawn("TREE", lambda x, y: 60 + (x + 2 * y) % 30)
moxtool("sheet", "FLOWER", "GRASS", "TREE", "WATER", "-o", "ids.png", "--tsx", "ids.tsx")
back = render("ids-back.png")
check(back.size == before.size and back.tobytes() == before.tobytes(),
      "Tiled: TREE back at its old id, the map as it was drawn")

# The sheet edited with ImageMagick: sheet does not paint over it until
# unsheet has taken the edit in.
subprocess.run([convert, "ids.png", "-fill", "#ff0000", "-draw", "rectangle 2,2 12,12",
                "ids.png"], check=True)
with open("ids.png", "rb") as f:
    edited = f.read()
status, out, err = moxtool_status("sheet", "FLOWER", "GRASS", "TREE", "WATER", "-o", "ids.png",
                                  "--tsx", "ids.tsx")
with open("ids.png", "rb") as f:
    check(status == 1 and "edited since sheet wrote it" in err and f.read() == edited,
          "sheet refuses to replace a sheet edited in ImageMagick: %d %r" % (status, err))
out = moxtool("unsheet", "ids.png", "--tsx", "ids.tsx", "--force")
check("GRASS: palette 3, 121 pixels changed index" in out, "unsheet takes the edit in: %r" % out)
moxtool("sheet", "FLOWER", "GRASS", "TREE", "WATER", "-o", "ids.png", "--tsx", "ids.tsx")

# A round trip through ImageMagick over a palette with two equal colours:
# only the edited pixels change, and an untouched tile is not rewritten.
with open("dup.hex", "w") as f:
    f.write("".join("%02x%02x%02x\n" % c for c in pal3[:122]) + "%02x%02x%02x\n" % pal3[111])
moxtool("palette", "import", "dup.hex", "30", "--force")
pond = [122 if y < 10 else (111 if y < 20 else 7) for y in range(40) for x in range(40)]
for name, pixels in (("POND", pond), ("ROCKS", [(x + y) % 90 for y in range(40) for x in range(40)])):
    im = Image.new("P", (40, 40))
    im.putpalette(sum((list(palette(30)[i]) for i in range(256)), []))
    im.putdata(pixels)
    im.save("in.png")
    moxtool("import", "in.png", name, "--palette", "30", "--force", "--keep-indexes", "--cycling")
check(tile_indexes("POND") == pond, "POND holds both of the equal colours")
moxtool("sheet", "POND", "ROCKS", "-o", "trip.png", "--tsx", "trip.tsx")
subprocess.run([convert, "trip.png", "-fill", "#ff0000", "-draw", "point 45,3", "-draw",
                "point 46,3", "trip.png"], check=True)
pond_file = os.stat(os.path.join(wd, "POND.mox")).st_ino
out = moxtool("unsheet", "trip.png", "--tsx", "trip.tsx", "--force")
check("ROCKS: palette 30, 2 pixels changed index" in out and "POND" not in out,
      "unsheet after ImageMagick: only ROCKS reported: %r" % out)
check(tile_indexes("POND") == pond and os.stat(os.path.join(wd, "POND.mox")).st_ino == pond_file,
      "unsheet after ImageMagick: POND not rewritten, 122 still 122")
rocks = tile_indexes("ROCKS")
changed = [k for k in range(1600) if rocks[k] != (k % 40 + k // 40) % 90]
check(changed == [3 * 40 + 5, 3 * 40 + 6], "unsheet after ImageMagick: the two red pixels only")

# palette import of a picture's own colour table: GIFs and indexed PNGs made
# by Pillow and ImageMagick with known tables give exactly those colours,
# each the nearest six-bit one, the entries past the table left alone; swatch
# pictures (indexed and truecolour) still give their pixels' colours.
def six(c):
    return tuple(min(range(64), key=lambda s: (abs(stretch(s) - v), s)) for v in c)


def library(n):
    with open(os.path.join(wd, "palettes.dat"), "rb") as f:
        f.seek((n - 1) * 768)
        raw = f.read(768)
    return [tuple(raw[3 * i:3 * i + 3]) for i in range(256)]


table = [(255, 255, 0), (12, 34, 56), (200, 100, 50), (0, 0, 0), (255, 255, 255), (1, 2, 3),
         (250, 5, 128), (90, 180, 45)]


def file_table(path):
    """The colour table as Pillow reads it from the file."""
    pal = Image.open(path).getpalette() or []
    return [tuple(pal[3 * i:3 * i + 3]) for i in range(len(pal) // 3)]


def check_table_import(path, n, options, want):
    before = library(n)
    out = moxtool("palette", "import", path, str(n), "--force", *options)
    after = library(n)
    check(after[:len(want)] == [six(c) for c in want] and after[len(want):] == before[len(want):],
          "palette import %s %s: the table's colours, six-bit, the rest kept" % (path, options))
    check(("%d colours from" % len(want)) in out,
          "palette import %s says %d: %r" % (path, len(want), out))


pil = Image.new("P", (8, 1))
pil.putpalette(sum((list(c) for c in table), []))
pil.putdata(list(range(8)))
pil.save("pil.gif", optimize=False)
pil.save("pil.png", optimize=False)
check(file_table("pil.gif")[:8] == table, "Pillow's GIF holds the known table: %r"
      % file_table("pil.gif"))
check(file_table("pil.png") == table, "Pillow's indexed PNG holds the known table: %r"
      % file_table("pil.png"))
check_table_import("pil.gif", 61, [], file_table("pil.gif"))
check_table_import("pil.png", 62, ["--table"], table)
pixels = ["xc:#%02x%02x%02x" % c for c in table]
subprocess.run([convert, "-size", "1x1", *pixels, "+append", "im.gif"], check=True)
subprocess.run([convert, "-size", "1x1", *pixels, "+append", "PNG8:im.png"], check=True)
for path in ("im.gif", "im.png"):
    check(Image.open(path).mode == "P" and set(table) <= set(file_table(path)),
          "ImageMagick's %s holds the known colours in its table: %r" % (path, file_table(path)))
check_table_import("im.gif", 63, [], file_table("im.gif"))
check_table_import("im.png", 64, ["--table"], file_table("im.png"))
# Swatches: an indexed 16 by 16 picture whose table runs backwards gives its
# pixels' colours in order without --table, and its table with it; a
# truecolour one gives its pixels.
ramp = [(i, 255 - i, (7 * i) % 256) for i in range(256)]
sw = Image.new("P", (16, 16))
sw.putpalette(sum((list(c) for c in reversed(ramp)), []))
sw.putdata([255 - i for i in range(256)])
sw.save("swatch-p.png")
check_table_import("swatch-p.png", 65, [], ramp)
check_table_import("swatch-p.png", 65, ["--table"], list(reversed(ramp)))
rgb = Image.new("RGB", (16, 16))
rgb.putdata(ramp)
rgb.save("swatch-rgb.png")
check_table_import("swatch-rgb.png", 66, [], ramp)

if failures:
    sys.exit("%d checks failed" % len(failures))
print("all checks passed")
