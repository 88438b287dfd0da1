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
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    s.key("plus")
    s.check_screen("+: palette strip shows record 2", "strip", s.palettes, 2)
    s.pick_from_strip(ground, s.palettes, 2)
    s.point_on_grid(200, 200, s.palettes, 2)
    s.key("f")
    s.pick_from_strip(spot, s.palettes, 2)
    s.paint_cell(5, 7, spot, s.palettes, 2, ground)
    s.park_pointer(s.palettes, 2)
    tile = (ground, spot, 5, 7, 5, 7)
    s.check_screen("the grid shows the picture", "grid", s.palettes, 2, *tile)
    s.check_screen("slot 7 shows it at real size", "tile", *SLOT_7, s.palettes, 2, *tile)
    s.key("s")
    s.type("brick")
    s.key("Return")
    s.check_file("S, brick, Enter: BRICK.mox is the tile file of the picture", "tile-file",
                 s.path("BRICK.mox"), *tile)
    s.check_file("S, brick, Enter: moxidx.dat holds BRICK with palette 2", "catalogue",
                 s.path("moxidx.dat"), "BRICK", 2)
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
    s.check_screen("restart: palette strip shows record 1", "strip", library, 1)
    s.park_pointer(library, 1)
    s.key("l", "n")
    s.type("brick")
    s.key("Return")
    s.check_screen("L, N, brick, Enter: slot 7 shows the tile", "tile", *SLOT_7, library, 1, *tile)
    s.check_screen("L, N, brick, Enter: the grid shows it", "grid", library, 1, *tile)
    s.check_screen("L, N, brick, Enter: the palette stays record 1", "strip", library, 1)
    s.key("8")
    s.check_screen("8: the grid shows slot 8, blank", "grid", library, 1, 0)
    s.key("l", "n", "Down")
    s.check_screen("L, N, Down: slot 8 shows the tile in palette 2", "tile", *SLOT_8, library, 2,
                   *tile)
    s.check_screen("L, N, Down: palette strip shows record 2", "strip", library, 2)
    s.check_screen("L, N, Down: the grid stays blank while browsing", "grid", library, 2, 0)
    s.key("Return")
    s.check_screen("Enter: the grid shows the tile", "grid", library, 2, *tile)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_gif_import(s):
    """L, Y and the name of a picture: it is drawn over the nine slots,
    clipped to them, and cut into nine tiles in the colours of the palette on
    display; slot 7 becomes current and the grid shows it."""
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    # 160x130: more than the slots hold, so the clipping shows.
    made = subprocess.run([s.make_test_gif, s.path("tiles.gif"), s.path("tiles.raw"), "160", "130"],
                          capture_output=True, text=True)
    s.check("a 160x130 picture tiles.gif is written",
            None if made.returncode == 0 else (made.stdout + made.stderr).strip() or "failed")
    s.park_pointer(s.palettes, 1)
    s.key("5")
    s.check_screen("5: the highlight frame goes round slot 5", "area-colour", 450, 190, 491, 190,
                   s.palettes, 1, 24)
    s.key("l", "y")
    s.type("tiles")
    s.key("Return")
    s.check_screen("L, Y, tiles, Enter: the slots show the picture's top-left 120x120, slot 7 framed",
                   "picture", *SLOT_7, 120, 120, s.palettes, 1, s.path("tiles.raw"), 160, 410, 150,
                   451, 191)
    s.check_screen("L, Y, tiles, Enter: nothing drawn right of the slots", "area-colour", 532, 150,
                   639, 279, s.palettes, 1, 0)
    s.check_screen("L, Y, tiles, Enter: nothing drawn below the slots", "area-colour", 410, 272,
                   531, 279, s.palettes, 1, 0)
    s.check_screen("L, Y, tiles, Enter: the grid shows slot 7", "tile-matches-grid", *SLOT_7)
    s.check_screen("L, Y, tiles, Enter: the palette stays record 1", "strip", s.palettes, 1)
    s.key("9")
    s.check_screen("9: the slots keep their tiles, slot 9 framed", "picture", *SLOT_7, 120, 120,
                   s.palettes, 1, s.path("tiles.raw"), 160, 490, 150, 531, 191)
    s.check_screen("9: the grid shows slot 9", "tile-matches-grid", 491, 151)
    s.key("Escape")
    s.check_orderly_end("Esc")
