"""Picking and changing colours, and storing the palette library."""

from window_harness import SWATCH


def scenario_escape_stores_palette(s):
    """F2 or F1 changes the red of colour 1; Esc stores palette 1 with it."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    red, want = s.change_red(1, 1)
    s.key("Escape")
    s.check_orderly_end("Esc")
    s.check("Esc: red of colour 1 stored in record 1 (%d -> %d)" % (red, want),
            s.only_bytes_changed([3]))
    s.check("Esc: stored value is %d" % want, s.byte_is(1, 3, want))


def scenario_plus_then_interrupt(s):
    """"+" (a shifted key, so typed text) moves to palette 2; Ctrl+C ends the
    editor in order and palette 2 is stored."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.key("plus")
    s.palette_on_display(2)
    s.expect_strip("+: palette strip shows record 2")
    red, want = s.change_red(1, 2)
    s.interrupt()
    s.check_orderly_end("SIGINT")
    s.check("SIGINT: only colour 1 of record 2 changed (%d -> %d)" % (red, want),
            s.only_bytes_changed([768 + 3]))


def scenario_colour_pick_and_edit(s):
    """A right click on the palette strip picks the colour under the pointer;
    F2 changes that colour on the screen at once; "+" stores the palette being
    left and Esc the one on display, each with its own edit only."""
    index = 40
    offset = 3 * index
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(index)
    s.park_pointer()
    first_red, first_want = s.change_red(index, 1)
    s.key("plus")
    s.palette_on_display(2)
    s.expect_strip("+: palette strip shows record 2")
    s.expect_area_colour("+: the swatch shows colour %d of palette 2" % index, SWATCH, index)
    s.check("+: record 1 holds the new red of colour %d (%d -> %d)" % (index, first_red, first_want),
            s.wait_until(10, lambda: s.byte_is(1, offset, first_want)))
    red, want = s.change_red(index, 2)
    s.key("Escape")
    s.check_orderly_end("Esc")
    s.check("Esc: record 2 holds its new red of colour %d (%d -> %d), nothing else changed"
            % (index, red, want), s.only_bytes_changed([offset, 768 + offset]))
