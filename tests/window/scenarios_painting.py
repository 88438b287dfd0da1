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
    """A hand quicker than the editor: the button is let go on the grid, then
    a key or a click on the strip follows, all before the editor has read any
    of it. The editor takes it in the order it came: the release frees the
    mouse from the grid first, so a right click picks the colour it was made
    on, and B's blend takes its first colour from the strip."""
    painted, picked, first = 100, 200, 210
    s.start_editor()
    s.check_screen("start: large pointer at (200,200)", "large-pointer", 200, 200, s.palettes, 1)
    s.pick_from_strip(painted, s.palettes, 1)

    def release_and_go_on(column, colour, *then):
        x, y = 10 * column + 5, 105
        s.point_on_grid(x, y, s.palettes, 1)
        s.mouse_down(1)
        s.check_screen("left button down on cell (%d,10) paints it" % column, "colour", x, y,
                       s.palettes, 1, colour)
        s.process.send_signal(signal.SIGSTOP)
        try:
            s.mouse_up(1)
            for step in then:
                step()
            time.sleep(0.2)
        finally:
            s.process.send_signal(signal.SIGCONT)

    def to_strip(index):
        x1, y1, _, _ = strip_box(index)
        return lambda: s.move_mouse(x1 + 2, y1 + 5)

    release_and_go_on(10, painted, to_strip(picked), lambda: s.mouse_down(3))
    s.check_screen("stopped editor: the right click on the strip box of colour %d picks it"
                   % picked, "area-colour", *SWATCH, s.palettes, 1, picked)
    s.mouse_up(3)

    release_and_go_on(20, picked, lambda: s.key("b"), to_strip(first), lambda: s.click(1))
    s.check_screen("stopped editor: B and a click on the strip box of colour %d start a blend "
                   "there" % first, "area-colour", *SWATCH, s.palettes, 1, first)
    s.key("Escape")
    s.park_pointer(s.palettes, 1)
    s.check_screen("stopped editor: the grid shows the two cells", "grid", s.palettes, 1, 0,
                   painted, 10, 10, 10, 10, picked, 20, 10, 20, 10)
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
