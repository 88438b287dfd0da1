"""moxsolo, the one-tile editor."""


def scenario_solo_tiled_preview(s):
    """moxsolo shows its one tile nine times, three across and three down:
    painting a cell shows it in every copy at once."""
    s.start_solo()
    s.check_screen("moxsolo start: large pointer at (200,200)", "large-pointer", 200, 200,
                   s.palettes, 1)
    s.check_screen("moxsolo start: palette strip shows record 1", "strip", s.palettes, 1)
    s.pick_from_strip(100, s.palettes, 1)
    s.paint_cell(39, 0, 100, s.palettes, 1)
    s.park_pointer(s.palettes, 1)
    s.check_screen("the grid shows cell (39,0) painted", "grid", s.palettes, 1, 0, 100, 39, 0, 39, 0)
    for r in range(3):
        for c in range(3):
            x, y = 411 + 40 * c, 151 + 40 * r
            s.check_screen("copy (%d,%d) of the tile at (%d,%d) shows it" % (c, r, x, y), "tile", x, y,
                           s.palettes, 1, 0, 100, 39, 0, 39, 0)
    s.key("Escape")
    s.check_orderly_end("Esc")
