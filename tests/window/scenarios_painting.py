"""Painting on the grid with the mouse, and the fill."""

import signal
import time

from window_harness import SLOT_7, SWATCH, strip_box


def scenario_quick_clicks(s):
    """Clicks as quick as a touchpad tap (press and release sent together)
    still count: the right button picks a colour, the left one paints a
    cell."""
    index = 70
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    x1, y1, _, _ = strip_box(index)
    s.move_mouse(x1 + 2, y1 + 5)
    s.click(3)
    s.check_screen("a quick right click on the strip box of colour %d picks it" % index,
                   "area-colour", *SWATCH, s.palettes, 1, index)
    s.point_on_grid(105, 105, s.palettes, 1)
    s.click(1)
    s.check_screen("a quick left click on cell (10,10) paints it", "colour", 105, 105, s.palettes, 1,
                   index)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_hand_ahead_of_the_editor(s):
    """A hand quicker than the editor: the button is let go on the grid and
    the mouse is on the strip with a right click before the editor has read
    any of it. The release frees the mouse, so the click picks the colour it
    was made on; the stroke's confinement to the grid does not hold it."""
    painted, picked = 100, 200
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    s.pick_from_strip(painted, s.palettes, 1)
    s.point_on_grid(105, 105, s.palettes, 1)
    s.mouse_down(1)
    s.check_screen("left button down on cell (10,10) paints it", "colour", 105, 105, s.palettes, 1,
                   painted)
    x1, y1, _, _ = strip_box(picked)
    s.process.send_signal(signal.SIGSTOP)
    try:
        s.mouse_up(1)
        s.move_mouse(x1 + 2, y1 + 5)
        s.mouse_down(3)
        time.sleep(0.2)
    finally:
        s.process.send_signal(signal.SIGCONT)
    s.check_screen("stopped editor: the right click on the strip box of colour %d picks it"
                   % picked, "area-colour", *SWATCH, s.palettes, 1, picked)
    s.mouse_up(3)
    s.park_pointer(s.palettes, 1)
    s.check_screen("stopped editor: the grid shows the one cell", "grid", s.palettes, 1, 0,
                   painted, 10, 10, 10, 10)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_stroke_and_fill(s):
    """A quick stroke paints every cell it passes: the mouse jumps far across
    the grid, but the editor lets the pointer go one cell a pass, and while
    the left button is held the pointer cannot leave the grid. F then fills
    the blank area on one side of the stroke. Slot 7, the current slot, shows
    the picture at real size all along."""
    stroke, fill = 100, 200
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    s.pick_from_strip(stroke, s.palettes, 1)
    s.point_on_grid(5, 205, s.palettes, 1)
    s.mouse_down(1)
    s.check_screen("left button down on cell (0,20) paints it", "colour", 5, 205, s.palettes, 1,
                   stroke)
    # The first push is one jump of 445 pixels.
    s.check("stroke to (450,205): the pointer is held at (398,205)",
            s.push_until_pointer_at(450, 205, 398, 205))
    s.check_screen("stroke: cell (39,20) is painted", "colour", 398, 205, s.palettes, 1, stroke)
    s.check("stroke on to (450,450): the pointer is held at (398,398)",
            s.push_until_pointer_at(450, 450, 398, 398))
    s.check_screen("stroke: cell (39,39) is painted", "colour", 398, 398, s.palettes, 1, stroke)
    s.mouse_up(1)
    s.park_pointer(s.palettes, 1)
    painted = (stroke, 0, 20, 39, 20, stroke, 39, 20, 39, 39)
    s.check_screen("stroke: row 20 and then column 39 painted without a gap, nothing else", "grid",
                   s.palettes, 1, 0, *painted)
    s.check_screen("stroke: slot 7 shows the same at real size", "tile", *SLOT_7, s.palettes, 1, 0,
                   *painted)
    s.pick_from_strip(fill, s.palettes, 1)
    s.point_on_grid(200, 100, s.palettes, 1)
    s.key("f")
    s.park_pointer(s.palettes, 1)
    s.check_screen("F above the stroke: rows 0 to 19 filled, the rest unchanged", "grid",
                   s.palettes, 1, 0, fill, 0, 0, 39, 19, *painted)
    s.check_screen("F: slot 7 shows the same at real size", "tile", *SLOT_7, s.palettes, 1, 0,
                   fill, 0, 0, 39, 19, *painted)
    s.key("Escape")
    s.check_orderly_end("Esc")
