"""The seam check (E) in the real window: the cells on both sides of the
boundary that stands out get a frame in the palette's colour farthest from
theirs, and it goes at the next key."""

import math

from window_harness import SLOT_7

HEADER = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0])


def lab(rgb):
    """A colour as the window shows it, eight bits a component, in CIELAB."""
    def linear(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    def f(t):
        d = 6 / 29
        return t ** (1 / 3) if t > d ** 3 else t / (3 * d * d) + 4 / 29

    r, g, b = (linear(v) for v in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
    return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)))


def farthest(colours, index):
    """The palette colour farthest from colour INDEX (the first among equals)."""
    own = lab(colours[index])
    best, best_d = 0, -1
    for k, c in enumerate(colours):
        d = math.dist(own, lab(c))
        if d > best_d + 1e-4:
            best, best_d = k, d
    return best


def scenario_seam_check_marks_and_goes(s):
    """A tile light above its diagonal and dark below: each row comes out of
    the dark at a column of its own and goes back at the wrap seam, which no
    other boundary matches. E frames the cells on both sides of the seam in
    the colours farthest from theirs; P (cycling on) takes the frames away."""
    light, dark = 40, 100
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    with open(s.path("TRI.mox"), "wb") as f:
        f.write(HEADER + bytes(light if x >= y else dark for y in range(40) for x in range(40)))
    s.park_pointer()
    s.key("l", "n")
    s.type("tri")
    s.key("Return")
    cells = [(light, 0, 0, 39, 0)] + [(light, y, y, 39, y) for y in range(1, 40)]
    tile = [dark] + [v for c in cells for v in c]
    s.expect_tile("L, N, tri, Enter: slot 7 shows the tile", SLOT_7, tile)
    colours = s.colours()
    row = 20
    top = 1 + 10 * row
    s.key("e")
    s.expect_area_colour("E: the last cell of the row is framed in the colour farthest from it",
                         (391, top, 400, top), farthest(colours, light))
    s.expect_area_colour("E: the first cell too, in the one farthest from its own",
                         (1, top, 10, top), farthest(colours, dark))
    s.expect_area_colour("E: inside the frame the cell is as it was", (2, top + 1, 9, top + 8),
                         dark)
    s.expect_area_colour("E: a cell inside the tile is not framed", (201, top, 210, top), light)
    s.key("p")
    s.expect_area_colour("P: the frame is gone", (391, top, 400, top), light)
    s.expect_grid("P: the grid shows the tile whole", tile)
    s.key("Escape")
    s.check_orderly_end("Esc")
