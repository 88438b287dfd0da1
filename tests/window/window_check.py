#!/usr/bin/env python3
"""Looks at the editor's window under X and checks what it shows.

The window is read as raw 8-bit RGB with ImageMagick's import, and screen
pixels are found in it the way the window backend lays the 640x480 screen
out: the largest whole scale that fits, centred. Colours are compared with
palettes.dat, whose records are 256 triples of six-bit components.

  window_check.py WINDOW large-pointer X Y PALETTES RECORD [BACKGROUND]
  window_check.py WINDOW small-pointer X Y PALETTES RECORD [BACKGROUND]
  window_check.py WINDOW strip PALETTES RECORD
  window_check.py WINDOW colour X Y PALETTES RECORD INDEX
  window_check.py WINDOW rgb X Y R G B     (six-bit components)
  window_check.py WINDOW area-colour X1 Y1 X2 Y2 PALETTES RECORD INDEX
  window_check.py WINDOW area-rgb X1 Y1 X2 Y2 R G B
  window_check.py WINDOW grid PALETTES RECORD TILE...
  window_check.py WINDOW tile X Y PALETTES RECORD TILE...
  window_check.py WINDOW tile-matches-grid X Y
  window_check.py WINDOW picture X Y W H PALETTES RECORD RAW RAW_WIDTH [FX1 FY1 FX2 FY2]
  window_check.py WINDOW tile-file FILE TILE...
  window_check.py WINDOW catalogue FILE [NAME PALETTE]...
  window_check.py WINDOW to-window X Y     (prints the window point of a screen pixel)

The pointer checks look for the image drawn by exclusive-or over colour
BACKGROUND (0 when not given) and the grid frame.

A TILE is a 40x40 picture told as a background colour index followed by
rectangles of cells, each INDEX C1 R1 C2 R2 (columns and rows from 0, both
ends included; later rectangles lie over earlier ones). "grid" looks for it
in the magnified grid (every pixel of each 10x10 cell), "tile" at real size
with its top-left pixel at (X, Y), "tile-file" in a tile file's bytes.
"tile-matches-grid" asks that every cell of the grid be one colour, the
colour of the tile pixel at (X + column, Y + row). "picture" compares the
W x H area at (X, Y) with the colour indexes of a raw file RAW_WIDTH indexes
wide, where the outline (FX1, FY1)-(FX2, FY2), a slot's highlight frame,
shows the interface colour instead. "catalogue" compares moxidx.dat with
the records given.

A check is tried again for a while, because the window shows a change up to
a frame later (and a file appears when the editor has written it): for 10 s,
or for the SECONDS of a first argument "--within SECONDS". It prints "ok" or
what differs, and exits 0 or 1.
"""

import os
import struct
import subprocess
import sys
import time

SCREEN_W, SCREEN_H = 640, 480
INTERFACE_COLOUR = 24
TILE = 40
TILE_FILE_SIZE = 1611


def window_size(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                         check=True, capture_output=True, text=True, timeout=10).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def layout(width, height):
    scale = max(1, min(width // SCREEN_W, height // SCREEN_H))
    return scale, max(0, (width - SCREEN_W * scale) // 2), max(0, (height - SCREEN_H * scale) // 2)


class Shot:
    """One screenshot of the window, addressed in screen pixels."""

    def __init__(self, window):
        self.width, self.height = window_size(window)
        self.data = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                                   check=True, capture_output=True, timeout=10).stdout
        if len(self.data) != self.width * self.height * 3:
            raise RuntimeError("screenshot of %d bytes for a %dx%d window"
                               % (len(self.data), self.width, self.height))
        self.scale, self.off_x, self.off_y = layout(self.width, self.height)

    def window_pixel(self, wx, wy):
        i = (wy * self.width + wx) * 3
        return tuple(self.data[i:i + 3])

    def pixel(self, x, y):
        """The colour of screen pixel (x, y), or a note when its scaled block is uneven."""
        s = self.scale
        wx, wy = self.off_x + x * s, self.off_y + y * s
        first = self.window_pixel(wx, wy)
        for dy in range(s):
            for dx in range(s):
                if self.window_pixel(wx + dx, wy + dy) != first:
                    return ("uneven block",)
        return first


def eight_bit(six):
    """A six-bit palette component as the window shows it."""
    v = int(six) & 63
    return (v << 2) | (v >> 4)


def palette(path, record):
    with open(path, "rb") as f:
        f.seek((record - 1) * 768)
        raw = f.read(768).ljust(768, b"\0")
    eight = [eight_bit(v) for v in raw]
    return [tuple(eight[3 * i:3 * i + 3]) for i in range(256)]


def large_pointer_bars(col, row):
    bar_v = 10 <= col <= 12 and (row <= 6 or row >= 16)
    bar_h = 10 <= row <= 12 and (col <= 6 or col >= 16)
    return bar_v or bar_h


def small_pointer_bars(col, row):
    return (col == 3 and row in (0, 1, 5, 6)) or (row == 3 and col in (0, 1, 5, 6))


def on_outline(x, y, frame):
    x1, y1, x2, y2 = frame
    inside = x1 <= x <= x2 and y1 <= y <= y2
    return inside and (x in (x1, x2) or y in (y1, y2))


def on_grid_frame(x, y):
    return on_outline(x, y, (0, 0, 401, 401))


def expect_pointer(shot, colours, x, y, size, offset, bars, background):
    """The pointer drawn by exclusive-or, hot spot (x, y), over colour
    background and the grid frame."""
    wrong = []
    for row in range(size):
        for col in range(size):
            sx, sy = x - offset + col, y - offset + row
            if not (0 <= sx < SCREEN_W and 0 <= sy < SCREEN_H):
                continue
            under = INTERFACE_COLOUR if on_grid_frame(sx, sy) else background
            index = under ^ INTERFACE_COLOUR if bars(col, row) else under
            got = shot.pixel(sx, sy)
            if got != colours[index]:
                wrong.append("(%d,%d) is %s, not colour %d %s" % (sx, sy, got, index, colours[index]))
    return wrong


def expect_strip(shot, colours):
    wrong = []
    for k in range(128):
        for index, top in ((k, 460), (128 + k, 470)):
            for sy in range(top, top + 10):
                for sx in range(5 * k, 5 * k + 5):
                    got = shot.pixel(sx, sy)
                    if got != colours[index]:
                        wrong.append("(%d,%d) is %s, not colour %d %s"
                                     % (sx, sy, got, index, colours[index]))
    return wrong


def tile_indexes(picture):
    """The 40x40 colour indexes of a TILE (see above), as rows of columns."""
    tile = [[int(picture[0])] * TILE for _ in range(TILE)]
    rest = [int(v) for v in picture[1:]]
    if len(rest) % 5:
        raise SystemExit("a TILE rectangle is INDEX C1 R1 C2 R2")
    for k in range(0, len(rest), 5):
        index, c1, r1, c2, r2 = rest[k:k + 5]
        for row in range(r1, r2 + 1):
            for col in range(c1, c2 + 1):
                tile[row][col] = index
    return tile


def expect_area(shot, x1, y1, x2, y2, want, what):
    wrong = []
    for sy in range(y1, y2 + 1):
        for sx in range(x1, x2 + 1):
            got = shot.pixel(sx, sy)
            if got != want:
                wrong.append("(%d,%d) is %s, not %s%s" % (sx, sy, got, what, want))
    return wrong


def expect_grid(shot, colours, tile):
    wrong = []
    for row in range(TILE):
        for col in range(TILE):
            index = tile[row][col]
            for sy in range(1 + 10 * row, 11 + 10 * row):
                for sx in range(1 + 10 * col, 11 + 10 * col):
                    got = shot.pixel(sx, sy)
                    if got != colours[index]:
                        wrong.append("cell (%d,%d) at (%d,%d) is %s, not colour %d %s"
                                     % (col, row, sx, sy, got, index, colours[index]))
    return wrong


def expect_tile(shot, colours, x, y, tile):
    wrong = []
    for row in range(TILE):
        for col in range(TILE):
            index = tile[row][col]
            got = shot.pixel(x + col, y + row)
            if got != colours[index]:
                wrong.append("tile pixel (%d,%d) at (%d,%d) is %s, not colour %d %s"
                             % (col, row, x + col, y + row, got, index, colours[index]))
    return wrong


def expect_tile_matches_grid(shot, x, y):
    wrong = []
    for row in range(TILE):
        for col in range(TILE):
            want = shot.pixel(x + col, y + row)
            for sy in range(1 + 10 * row, 11 + 10 * row):
                for sx in range(1 + 10 * col, 11 + 10 * col):
                    got = shot.pixel(sx, sy)
                    if got != want:
                        wrong.append("cell (%d,%d) at (%d,%d) is %s, but tile pixel (%d,%d) is %s"
                                     % (col, row, sx, sy, got, x + col, y + row, want))
    return wrong


def expect_picture(shot, colours, x, y, width, height, raw, raw_width, frame):
    wrong = []
    for row in range(height):
        for col in range(width):
            sx, sy = x + col, y + row
            if frame and on_outline(sx, sy, frame):
                index = INTERFACE_COLOUR
            else:
                index = raw[row * raw_width + col]
            got = shot.pixel(sx, sy)
            if got != colours[index]:
                wrong.append("(%d,%d) is %s, not colour %d %s" % (sx, sy, got, index, colours[index]))
    return wrong


def read_file(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def expect_tile_file(path, tile):
    data = read_file(path)
    if data is None:
        return ["%s does not exist" % path]
    if len(data) != TILE_FILE_SIZE:
        return ["%s is %d bytes, not %d" % (path, len(data), TILE_FILE_SIZE)]
    wrong = []
    # The mark, then the length of the block, then its width and height
    # minus one; the two address words between are nobody's business.
    for offset, want in ((0, 0xFD), (5, 0x44), (6, 0x06), (7, 39), (8, 0), (9, 39), (10, 0)):
        if data[offset] != want:
            wrong.append("byte %d is %d, not %d" % (offset, data[offset], want))
    for row in range(TILE):
        for col in range(TILE):
            got = data[11 + row * TILE + col]
            if got != tile[row][col]:
                wrong.append("pixel (%d,%d) is colour %d, not %d" % (col, row, got, tile[row][col]))
    return wrong


def expect_catalogue(path, records):
    data = read_file(path)
    if data is None:
        return ["%s does not exist" % path]
    want = b"".join(name.encode("ascii").ljust(8) + struct.pack("<h", int(number))
                    for name, number in records)
    if data == want:
        return []
    return ["%s holds %r, not %r" % (path, data, want)]


# Looks: each takes `shot`, a function that gives the screenshot (taken at
# its first call; a file's look never calls it), and returns what differs.
# Session's typed checks in window_harness.py build them from plain values;
# run_check builds them from the words of the command line.


def large_pointer(x, y, colours, background=0):
    return lambda shot: expect_pointer(shot(), colours, x, y, 23, 12, large_pointer_bars, background)


def small_pointer(x, y, colours, background=0):
    return lambda shot: expect_pointer(shot(), colours, x, y, 7, 3, small_pointer_bars, background)


def strip(colours):
    return lambda shot: expect_strip(shot(), colours)


def area_colour(box, colours, index):
    x1, y1, x2, y2 = box
    return lambda shot: expect_area(shot(), x1, y1, x2, y2, colours[index], "colour %d " % index)


def area_rgb(box, rgb):
    x1, y1, x2, y2 = box
    want = tuple(eight_bit(v) for v in rgb)
    return lambda shot: expect_area(shot(), x1, y1, x2, y2, want, "")


def grid(colours, tile):
    rows = tile_indexes(tile)
    return lambda shot: expect_grid(shot(), colours, rows)


def tile_at(x, y, colours, tile):
    rows = tile_indexes(tile)
    return lambda shot: expect_tile(shot(), colours, x, y, rows)


def tile_matches_grid(x, y):
    return lambda shot: expect_tile_matches_grid(shot(), x, y)


def picture(x, y, width, height, colours, raw_path, raw_width, frame=None):
    return lambda shot: expect_picture(shot(), colours, x, y, width, height, read_file(raw_path),
                                       raw_width, frame)


def tile_file(path, tile):
    rows = tile_indexes(tile)
    return lambda shot: expect_tile_file(path, rows)


def catalogue(path, records):
    """RECORDS: (name, palette) pairs."""
    return lambda shot: expect_catalogue(path, records)


def look_of(args):
    """The look that the words of a check ask for (see the usage above)."""
    what = args[0]
    if what == "tile-file":
        return tile_file(args[1], args[2:])
    if what == "catalogue":
        return catalogue(args[1], list(zip(args[2::2], (int(v) for v in args[3::2]))))
    if what in ("large-pointer", "small-pointer"):
        x, y, colours = int(args[1]), int(args[2]), palette(args[3], int(args[4]))
        background = int(args[5]) if len(args) > 5 else 0
        shape = large_pointer if what == "large-pointer" else small_pointer
        return shape(x, y, colours, background)
    if what == "strip":
        return strip(palette(args[1], int(args[2])))
    if what == "colour":
        x, y = int(args[1]), int(args[2])
        return area_colour((x, y, x, y), palette(args[3], int(args[4])), int(args[5]))
    if what == "rgb":
        x, y = int(args[1]), int(args[2])
        return area_rgb((x, y, x, y), [int(v) for v in args[3:6]])
    if what == "area-colour":
        box = [int(v) for v in args[1:5]]
        return area_colour(box, palette(args[5], int(args[6])), int(args[7]))
    if what == "area-rgb":
        return area_rgb([int(v) for v in args[1:5]], [int(v) for v in args[5:8]])
    if what == "grid":
        return grid(palette(args[1], int(args[2])), args[3:])
    if what == "tile":
        return tile_at(int(args[1]), int(args[2]), palette(args[3], int(args[4])), args[5:])
    if what == "tile-matches-grid":
        return tile_matches_grid(int(args[1]), int(args[2]))
    if what == "picture":
        x, y, width, height = (int(v) for v in args[1:5])
        frame = tuple(int(v) for v in args[9:13]) if len(args) > 9 else None
        return picture(x, y, width, height, palette(args[5], int(args[6])), args[7], int(args[8]),
                       frame)
    raise SystemExit("unknown check " + what)


def run_look(window, look):
    taken = []

    def shot():
        if not taken:
            taken.append(Shot(window))
        return taken[0]

    return look(shot)


def run_check(window, args):
    return run_look(window, look_of(args))


def to_window(window, x, y):
    """The window point at the centre of screen pixel (x, y)."""
    scale, off_x, off_y = layout(*window_size(window))
    return off_x + x * scale + scale // 2, off_y + y * scale + scale // 2


def look_for(window, look, seconds=10.0):
    """Runs a look on new screenshots until it finds nothing wrong or SECONDS
    have passed; returns None when it holds, else what differs."""
    deadline = time.monotonic() + seconds
    while True:
        wrong = run_look(window, look)
        if not wrong or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    if not wrong:
        return None
    return "%d pixels differ; first: %s" % (len(wrong), "; ".join(wrong[:3]))


def wait_for(window, args, seconds=10.0):
    """look_for with the check told in words (see the usage above)."""
    return look_for(window, look_of([str(v) for v in args]), seconds)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    window, args = sys.argv[1], sys.argv[2:]
    seconds = 10.0
    if args[0] == "--within":
        seconds, args = float(args[1]), args[2:]
    if args[0] == "to-window":
        print(*to_window(window, int(args[1]), int(args[2])))
        return 0
    wrong = wait_for(window, args, seconds)
    if wrong is None:
        print("ok")
        return 0
    print(wrong)
    return 1


if __name__ == "__main__":
    sys.exit(main())
