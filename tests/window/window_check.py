#!/usr/bin/env python3
"""Looks at the editor's window under X and checks what it shows.

The window is read as raw 8-bit RGB with ImageMagick's import, and screen
pixels are found in it the way the window backend lays the 640x480 screen
out: the largest whole scale that fits, centred. Colours are compared with
palettes.dat, whose records are 256 triples of six-bit components.

  window_check.py WINDOW large-pointer X Y PALETTES RECORD
  window_check.py WINDOW small-pointer X Y PALETTES RECORD
  window_check.py WINDOW strip PALETTES RECORD
  window_check.py WINDOW colour X Y PALETTES RECORD INDEX
  window_check.py WINDOW rgb X Y R G B     (six-bit components)
  window_check.py WINDOW to-window X Y     (prints the window point of a screen pixel)

A check is tried again for a while, because the window shows a change up to
a frame later. It prints "ok" or what differs, and exits 0 or 1.
"""

import subprocess
import sys
import time

SCREEN_W, SCREEN_H = 640, 480
INTERFACE_COLOUR = 24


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


def palette(path, record):
    with open(path, "rb") as f:
        f.seek((record - 1) * 768)
        raw = f.read(768).ljust(768, b"\0")
    eight = [((v & 63) << 2) | ((v & 63) >> 4) for v in raw]
    return [tuple(eight[3 * i:3 * i + 3]) for i in range(256)]


def large_pointer_bars(col, row):
    bar_v = 10 <= col <= 12 and (row <= 6 or row >= 16)
    bar_h = 10 <= row <= 12 and (col <= 6 or col >= 16)
    return bar_v or bar_h


def small_pointer_bars(col, row):
    return (col == 3 and row in (0, 1, 5, 6)) or (row == 3 and col in (0, 1, 5, 6))


def expect_pointer(shot, colours, x, y, size, offset, bars):
    """The pointer drawn by exclusive-or over colour 0, hot spot (x, y)."""
    wrong = []
    for row in range(size):
        for col in range(size):
            sx, sy = x - offset + col, y - offset + row
            if not (0 <= sx < SCREEN_W and 0 <= sy < SCREEN_H):
                continue
            index = INTERFACE_COLOUR if bars(col, row) else 0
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


def run_check(window, args):
    shot = Shot(window)
    what = args[0]
    if what in ("large-pointer", "small-pointer"):
        x, y, path, record = int(args[1]), int(args[2]), args[3], int(args[4])
        colours = palette(path, record)
        if what == "large-pointer":
            return expect_pointer(shot, colours, x, y, 23, 12, large_pointer_bars)
        return expect_pointer(shot, colours, x, y, 7, 3, small_pointer_bars)
    if what == "strip":
        return expect_strip(shot, palette(args[1], int(args[2])))
    if what == "colour":
        x, y, path, record, index = int(args[1]), int(args[2]), args[3], int(args[4]), int(args[5])
        want = palette(path, record)[index]
        got = shot.pixel(x, y)
        return [] if got == want else ["(%d,%d) is %s, not colour %d %s" % (x, y, got, index, want)]
    if what == "rgb":
        x, y = int(args[1]), int(args[2])
        want = tuple(((int(v) & 63) << 2) | ((int(v) & 63) >> 4) for v in args[3:6])
        got = shot.pixel(x, y)
        return [] if got == want else ["(%d,%d) is %s, not %s" % (x, y, got, want)]
    raise SystemExit("unknown check " + what)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    window, args = sys.argv[1], sys.argv[2:]
    if args[0] == "to-window":
        scale, off_x, off_y = layout(*window_size(window))
        x, y = int(args[1]), int(args[2])
        print(off_x + x * scale + scale // 2, off_y + y * scale + scale // 2)
        return 0
    deadline = time.monotonic() + 10.0
    while True:
        wrong = run_check(window, args)
        if not wrong or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    if not wrong:
        print("ok")
        return 0
    print("%d pixels differ; first: %s" % (len(wrong), "; ".join(wrong[:3])))
    return 1


if __name__ == "__main__":
    sys.exit(main())
