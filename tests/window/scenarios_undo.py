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
    s.pick_from_strip(colour, s.palettes, 1)
    s.paint_cell(3, 4, colour, s.palettes, 1)
    s.paint_cell(20, 30, colour, s.palettes, 1)
    s.park_pointer(s.palettes, 1)
    return (0, colour, 3, 4, 3, 4, colour, 20, 30, 20, 30)


def scenario_undo_after_clear(s):
    """C clears the tile; Ctrl+Z brings it back in the grid and the slot,
    Ctrl+Y clears it again and Ctrl+Shift+Z after another Ctrl+Z too."""
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    tile = painted_tile(s, 90)
    s.check_screen("two cells painted", "grid", s.palettes, 1, *tile)
    s.key("c")
    s.check_screen("C: the grid is blank", "grid", s.palettes, 1, 0)
    s.key("ctrl+z")
    s.check_screen("Ctrl+Z: the grid shows the two cells again", "grid", s.palettes, 1, *tile)
    s.check_screen("Ctrl+Z: slot 7 shows them too", "tile", *SLOT_7, s.palettes, 1, *tile)
    s.key("ctrl+y")
    s.check_screen("Ctrl+Y: the grid is blank again", "grid", s.palettes, 1, 0)
    s.check_screen("Ctrl+Y: slot 7 is blank again", "tile", *SLOT_7, s.palettes, 1, 0)
    s.key("ctrl+z", "ctrl+shift+z")
    s.check_screen("Ctrl+Z, Ctrl+Shift+Z: blank once more", "tile", *SLOT_7, s.palettes, 1, 0)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_undo_inside_a_dialog(s):
    """Inside the save dialog and the shift mode Ctrl+Z takes nothing back:
    the painted cells stay, in the main loop as afterwards."""
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    tile = painted_tile(s, 45)
    s.key("s", "ctrl+z", "Escape")
    s.check_screen("S, Ctrl+Z, Esc: the cells stay", "grid", s.palettes, 1, *tile)
    s.key("asterisk", "ctrl+z", "Return")
    s.check_screen("*, Ctrl+Z, Enter: the cells stay", "grid", s.palettes, 1, *tile)
    s.check_screen("*, Ctrl+Z, Enter: slot 7 too", "tile", *SLOT_7, s.palettes, 1, *tile)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_key_reference(s):
    """H shows the key reference over the screen; the next key closes it and
    every pixel of the window is as before, the pointer included, and that
    key (C) clears nothing."""
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    tile = painted_tile(s, 120)
    s.check_screen("two cells painted", "grid", s.palettes, 1, *tile)
    before = screenshot(s)
    s.key("h")
    s.check("H: the reference covers the screen", screen_becomes(s, before, equal=False))
    s.check_screen("H: the reference is black beside its title", "area-colour", 300, 20, 300, 20,
                   s.palettes, 1, 0)
    s.key("c")
    s.check("C: the window is exactly as before H", screen_becomes(s, before, equal=True))
    s.check_screen("C only closed the reference: the cells stay", "grid", s.palettes, 1, *tile)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_window_title(s):
    """The window title names the program and the palette, then the tile too once
    it has a name."""
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    s.check("start: the title is moxedit", title_is(s, "moxedit - palette 1"))
    s.key("s")
    s.type("wall")
    s.key("Return")
    s.check("S, wall, Enter: the title names the tile", title_is(s, "moxedit - WALL - palette 1"))
    s.key("Escape")
    s.check_orderly_end("Esc")
