"""Keys with Shift and Ctrl as the window system gives them: Shift+F1 to F6,
the value prompt of =, and copy and paste with Ctrl+Insert and Shift+Insert;
the state in the window title."""

import os
import shutil
import subprocess
import time

from scenarios_undo import title_is
from window_harness import SLOT_7, SWATCH, strip_box

SLOT_3 = (491, 231)


def title_has(s, part, seconds=10.0):
    """None once the window's title holds PART, else what it reads."""
    deadline = time.monotonic() + seconds
    while True:
        got = subprocess.run(["xdotool", "getwindowname", s.window], capture_output=True,
                             text=True, timeout=10).stdout.strip()
        if part in got:
            return None
        if time.monotonic() > deadline:
            return "the title reads %r, without %r" % (got, part)
        time.sleep(0.1)


def scenario_colour_by_eight_and_by_value(s):
    """Shift+F2 raises the red of the current colour by eight (Shift+F1
    lowers it where that would pass 63); = takes #FF8000 as (63, 32, 0); Esc
    stores both in the library."""
    index = 40
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(index)
    s.park_pointer()
    red, green, blue = (s.palette_byte(1, 3 * index + k) for k in range(3))
    key, want = ("shift+F2", min(63, red + 8)) if red < 63 else ("shift+F1", red - 8)
    s.key(key)
    s.expect_area_rgb("%s: the swatch has red %d" % (key, want), SWATCH, (want, green, blue))
    s.expect_area_rgb("%s: colour %d on the strip too" % (key, index), strip_box(index),
                      (want, green, blue))
    s.key("equal")
    s.type("#FF8000")
    s.key("Return")
    s.expect_area_rgb("=, #FF8000, Enter: the swatch is (63, 32, 0)", SWATCH, (63, 32, 0))
    s.key("Escape")
    s.check_orderly_end("Esc")
    s.check("Esc: record 1 holds (63, 32, 0) for colour %d" % index,
            s.only_bytes_changed([3 * index, 3 * index + 1, 3 * index + 2]))
    for k, value in enumerate((63, 32, 0)):
        s.check("Esc: component %d stored" % k, s.byte_is(1, 3 * index + k, value))


def scenario_copy_and_paste_keys(s):
    """Ctrl+Insert copies slot 7's picture, Shift+Insert puts it into slot 3;
    the clipboard file then carries it to moxsolo."""
    colour = 77
    tile = (0, colour, 2, 3, 2, 3, colour, 30, 12, 30, 12)
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(colour)
    s.paint_cell(2, 3, colour)
    s.paint_cell(30, 12, colour)
    s.park_pointer()
    s.expect_tile("two cells painted in slot 7", SLOT_7, tile)
    s.key("ctrl+Insert")
    s.check("Ctrl+Insert: the clipboard file is written",
            s.wait_until(10, lambda: None if os.path.exists(s.path(".moxclip")) and
                         os.path.getsize(s.path(".moxclip")) == 1611 else "no .moxclip"))
    s.key("3")
    s.expect_tile("3: slot 3 is blank", SLOT_3, [0])
    s.key("shift+Insert")
    s.expect_tile("Shift+Insert: slot 3 shows the picture", SLOT_3, tile)
    s.expect_grid("Shift+Insert: the grid shows it too", tile)
    s.key("ctrl+z")
    s.expect_tile("Ctrl+Z: slot 3 is blank again", SLOT_3, [0])
    s.key("Escape")
    s.check_orderly_end("Esc")
    clipboard = os.path.join(os.path.dirname(s.workdir), "mox-window-clip-%d" % os.getpid())
    shutil.copyfile(s.path(".moxclip"), clipboard)
    try:
        s.start_solo()
        s.expect_large_pointer("moxsolo: large pointer at (200,200)", 200, 200)
        shutil.copyfile(clipboard, s.path(".moxclip"))
        s.park_pointer()
        s.key("shift+Insert")
        s.expect_tile("moxsolo, Shift+Insert: the tile shows moxedit's picture", SLOT_7, tile)
        s.expect_grid("moxsolo, Shift+Insert: the grid too", tile)
        s.key("Escape")
        s.check_orderly_end("moxsolo Esc")
    finally:
        os.remove(clipboard)


def scenario_state_in_the_title(s):
    """The title tells the palette, cycling with its delay, and the shift
    mode's offset while it runs."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.check("start: the title names palette 1", title_has(s, "moxedit - palette 1"))
    s.key("p", "less")
    s.check("P, <: the title says cycling 140", title_has(s, "moxedit - palette 1 - cycling 140"))
    s.key("p", "asterisk", "Right", "Right", "Up")
    s.check("*, Right, Right, Up: the title says shift +2 -1",
            title_has(s, "moxedit - palette 1 - shift +2 -1"))
    s.key("Return")
    s.check("Enter: the shift leaves the title", title_is(s, "moxedit - palette 1"))
    s.key("Escape")
    s.check_orderly_end("Esc")
