"""Undo and redo, the key reference on H, and the window title."""

import subprocess
import time

import window_check
from window_harness import SLOT_7


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True,
                          timeout=10).stdout.strip()


def title_is(s, want, seconds=10.0):
    """None once the window's title reads WANT, else what it reads."""
    deadline = time.monotonic() + seconds
    while True:
        got = window_name(s.window)
        if got == want or time.monotonic() > deadline:
            return None if got == want else "the title reads %r, not %r" % (got, want)
        time.sleep(0.1)


def screenshot(s):
    return window_check.Shot(s.window).data


def screen_becomes(s, want, equal, seconds=10.0):
    """None once a screenshot equals WANT (EQUAL true) or differs from it
    (EQUAL false), else a note. The window shows a change up to a frame
    later."""
    deadline = time.monotonic() + seconds
    while True:
        shot = screenshot(s)
        if (shot == want) == equal:
            return None
        if time.monotonic() > deadline:
            differing = sum(1 for a, b in zip(shot, want) if a != b)
            return ("%d bytes still differ" % differing) if equal else "the screen did not change"
        time.sleep(0.1)


def painted_tile(s, colour):
    """Two cells painted in COLOUR on the blank tile of slot 7."""
    s.pick_from_strip(colour)
    s.paint_cell(3, 4, colour)
    s.paint_cell(20, 30, colour)
    s.park_pointer()
    return (0, colour, 3, 4, 3, 4, colour, 20, 30, 20, 30)


def scenario_undo_after_clear(s):
    """C clears the tile; Ctrl+Z brings it back in the grid and the slot,
    Ctrl+Y clears it again and Ctrl+Shift+Z after another Ctrl+Z too."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    tile = painted_tile(s, 90)
    s.expect_grid("two cells painted", tile)
    s.key("c")
    s.expect_grid("C: the grid is blank", [0])
    s.key("ctrl+z")
    s.expect_grid("Ctrl+Z: the grid shows the two cells again", tile)
    s.expect_tile("Ctrl+Z: slot 7 shows them too", SLOT_7, tile)
    s.key("ctrl+y")
    s.expect_grid("Ctrl+Y: the grid is blank again", [0])
    s.expect_tile("Ctrl+Y: slot 7 is blank again", SLOT_7, [0])
    s.key("ctrl+z", "ctrl+shift+z")
    s.expect_tile("Ctrl+Z, Ctrl+Shift+Z: blank once more", SLOT_7, [0])
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_undo_inside_a_dialog(s):
    """Inside the save dialog and the shift mode Ctrl+Z takes nothing back:
    the painted cells stay, in the main loop as afterwards."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    tile = painted_tile(s, 45)
    s.key("s", "ctrl+z", "Escape")
    s.expect_grid("S, Ctrl+Z, Esc: the cells stay", tile)
    s.key("asterisk", "ctrl+z", "Return")
    s.expect_grid("*, Ctrl+Z, Enter: the cells stay", tile)
    s.expect_tile("*, Ctrl+Z, Enter: slot 7 too", SLOT_7, tile)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_key_reference(s):
    """H shows the key reference over the screen; the next key closes it and
    every pixel of the window is as before, the pointer included, and that
    key (C) clears nothing."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    tile = painted_tile(s, 120)
    s.expect_grid("two cells painted", tile)
    before = screenshot(s)
    s.key("h")
    s.check("H: the reference covers the screen", screen_becomes(s, before, equal=False))
    s.expect_area_colour("H: the reference is black beside its title", (300, 20, 300, 20), 0)
    s.key("c")
    s.check("C: the window is exactly as before H", screen_becomes(s, before, equal=True))
    s.expect_grid("C only closed the reference: the cells stay", tile)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_window_title(s):
    """The window title names the program and the palette, then the tile too once
    it has a name."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.check("start: the title is moxedit", title_is(s, "moxedit - palette 1"))
    s.key("s")
    s.type("wall")
    s.key("Return")
    s.check("S, wall, Enter: the title names the tile", title_is(s, "moxedit - WALL - palette 1"))
    s.key("Escape")
    s.check_orderly_end("Esc")
