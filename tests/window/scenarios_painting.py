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
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    x1, y1, _, _ = strip_box(index)
    s.move_mouse(x1 + 2, y1 + 5)
    s.click(3)
    s.expect_area_colour("a quick right click on the strip box of colour %d picks it" % index,
                         SWATCH, index)
    s.point_on_grid(105, 105)
    s.click(1)
    s.expect_colour("a quick left click on cell (10,10) paints it", 105, 105, index)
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
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(painted)

    def release_and_go_on(column, colour, *then):
        x, y = 10 * column + 5, 105
        s.point_on_grid(x, y)
        s.mouse_down(1)
        s.expect_colour("left button down on cell (%d,10) paints it" % column, x, y, colour)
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
    s.expect_area_colour("stopped editor: the right click on the strip box of colour %d picks it"
                         % picked, SWATCH, picked)
    s.mouse_up(3)

    release_and_go_on(20, picked, lambda: s.key("b"), to_strip(first), lambda: s.click(1))
    s.expect_area_colour("stopped editor: B and a click on the strip box of colour %d start a "
                         "blend there" % first, SWATCH, first)
    s.key("Escape")
    s.park_pointer()
    s.expect_grid("stopped editor: the grid shows the two cells",
                  [0, painted, 10, 10, 10, 10, picked, 20, 10, 20, 10])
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
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(stroke)
    s.point_on_grid(5, 205)
    s.mouse_down(1)
    s.expect_colour("left button down on cell (0,20) paints it", 5, 205, stroke)
    # The first push is one jump of 445 pixels.
    s.check("stroke to (450,205): the pointer is held at (398,205)",
            s.push_until_pointer_at(450, 205, 398, 205))
    s.expect_colour("stroke: cell (39,20) is painted", 398, 205, stroke)
    s.check("stroke on to (450,450): the pointer is held at (398,398)",
            s.push_until_pointer_at(450, 450, 398, 398))
    s.expect_colour("stroke: cell (39,39) is painted", 398, 398, stroke)
    s.mouse_up(1)
    s.park_pointer()
    painted = (stroke, 0, 20, 39, 20, stroke, 39, 20, 39, 39)
    s.expect_grid("stroke: row 20 and then column 39 painted without a gap, nothing else",
                  [0, *painted])
    s.expect_tile("stroke: slot 7 shows the same at real size", SLOT_7, [0, *painted])
    s.pick_from_strip(fill)
    s.point_on_grid(200, 100)
    s.key("f")
    s.park_pointer()
    s.expect_grid("F above the stroke: rows 0 to 19 filled, the rest unchanged",
                  [0, fill, 0, 0, 39, 19, *painted])
    s.expect_tile("F: slot 7 shows the same at real size", SLOT_7,
                  [0, fill, 0, 0, 39, 19, *painted])
    s.key("Escape")
    s.check_orderly_end("Esc")
