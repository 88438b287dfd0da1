"""Saving and loading tiles, the catalogue, and the GIF import."""

import subprocess

from window_harness import FAREWELL, SLOT_7, SLOT_8, lines_are, text_lines


def scenario_save_restart_load(s):
    """S saves the current slot under a typed name: the tile file and its
    record in the catalogue. The next start rebuilds the catalogue on the text
    screen; L, N and the name load the tile into the slot and the grid, and
    L, N, Down browse the catalogue, which brings the tile with its palette."""
    ground, spot = 100, 40
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.key("plus")
    s.palette_on_display(2)
    s.expect_strip("+: palette strip shows record 2")
    s.pick_from_strip(ground)
    s.point_on_grid(200, 200)
    s.key("f")
    s.pick_from_strip(spot)
    s.paint_cell(5, 7, spot, background=ground)
    s.park_pointer()
    tile = (ground, spot, 5, 7, 5, 7)
    s.expect_grid("the grid shows the picture", tile)
    s.expect_tile("slot 7 shows it at real size", SLOT_7, tile)
    s.key("s")
    s.type("brick")
    s.key("Return")
    s.expect_tile_file("S, brick, Enter: BRICK.mox is the tile file of the picture",
                       s.path("BRICK.mox"), tile)
    s.expect_catalogue("S, brick, Enter: moxidx.dat holds BRICK with palette 2",
                       s.path("moxidx.dat"), [("BRICK", 2)])
    s.key("Escape")
    s.check_orderly_end("Esc")
    farewell = next((line for line in text_lines(s.path("stdout.txt"))
                     if line.startswith(FAREWELL)), "")
    s.check("first start: no catalogue, so only the rebuild's first line",
            lines_are(s.path("stdout.txt"), ["Rebuilding Index.....", farewell]))

    library = s.path("palettes.dat")
    s.restart_editor()
    s.check("restart: the text screen shows the rebuild",
            lines_are(s.path("stdout.txt"),
                      ["Rebuilding Index.....", "BRICK    = found     ", "Sorting Index....."]))
    s.palette_on_display(1, library)
    s.expect_strip("restart: palette strip shows record 1")
    s.park_pointer()
    s.key("l", "n")
    s.type("brick")
    s.key("Return")
    s.expect_tile("L, N, brick, Enter: slot 7 shows the tile", SLOT_7, tile)
    s.expect_grid("L, N, brick, Enter: the grid shows it", tile)
    s.expect_strip("L, N, brick, Enter: the palette stays record 1")
    s.key("8")
    s.expect_grid("8: the grid shows slot 8, blank", [0])
    s.key("l", "n", "Down")
    s.palette_on_display(2, library)
    s.expect_tile("L, N, Down: slot 8 shows the tile in palette 2", SLOT_8, tile)
    s.expect_strip("L, N, Down: palette strip shows record 2")
    s.expect_grid("L, N, Down: the grid stays blank while browsing", [0])
    s.key("Return")
    s.expect_grid("Enter: the grid shows the tile", tile)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_gif_import(s):
    """L, Y and the name of a picture: it is drawn over the nine slots,
    clipped to them, and cut into nine tiles in the colours of the palette on
    display; slot 7 becomes current and the grid shows it."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    # 160x130: more than the slots hold, so the clipping shows.
    made = subprocess.run([s.make_test_gif, s.path("tiles.gif"), s.path("tiles.raw"), "160", "130"],
                          capture_output=True, text=True)
    s.check("a 160x130 picture tiles.gif is written",
            None if made.returncode == 0 else (made.stdout + made.stderr).strip() or "failed")
    s.park_pointer()
    s.key("5")
    s.expect_area_colour("5: the highlight frame goes round slot 5", (450, 190, 491, 190), 24)
    s.key("l", "y")
    s.type("tiles")
    s.key("Return")
    s.expect_picture("L, Y, tiles, Enter: the slots show the picture's top-left 120x120, slot 7 framed",
                     SLOT_7, (120, 120), s.path("tiles.raw"), 160, frame=(410, 150, 451, 191))
    s.expect_area_colour("L, Y, tiles, Enter: nothing drawn right of the slots",
                         (532, 150, 639, 279), 0)
    s.expect_area_colour("L, Y, tiles, Enter: nothing drawn below the slots", (410, 272, 531, 279),
                         0)
    s.expect_tile_matches_grid("L, Y, tiles, Enter: the grid shows slot 7", SLOT_7)
    s.expect_strip("L, Y, tiles, Enter: the palette stays record 1")
    s.key("9")
    s.expect_picture("9: the slots keep their tiles, slot 9 framed", SLOT_7, (120, 120),
                     s.path("tiles.raw"), 160, frame=(490, 150, 531, 191))
    s.expect_tile_matches_grid("9: the grid shows slot 9", (491, 151))
    s.key("Escape")
    s.check_orderly_end("Esc")
