"""moxsolo, the one-tile editor."""


def scenario_solo_tiled_preview(s):
    """moxsolo shows its one tile nine times, three across and three down:
    painting a cell shows it in every copy at once."""
    s.start_solo()
    s.expect_large_pointer("moxsolo start: large pointer at (200,200)", 200, 200)
    s.expect_strip("moxsolo start: palette strip shows record 1")
    s.pick_from_strip(100)
    s.paint_cell(39, 0, 100)
    s.park_pointer()
    s.expect_grid("the grid shows cell (39,0) painted", [0, 100, 39, 0, 39, 0])
    for r in range(3):
        for c in range(3):
            x, y = 411 + 40 * c, 151 + 40 * r
            s.expect_tile("copy (%d,%d) of the tile at (%d,%d) shows it" % (c, r, x, y), (x, y),
                          [0, 100, 39, 0, 39, 0])
    s.key("Escape")
    s.check_orderly_end("Esc")
