"""The map view (T) in the real window: the whole screen as 16 by 12 tiles,
and back to the editor exactly as it was."""

import window_check
from window_harness import SLOT_7

PROMPT_ROWS = range(445, 445 + 14)


def whole_screen(shot):
    return [shot.pixel(x, y) for y in range(480) for x in range(640)]


def map_of(colours, indexes):
    """Every pixel of the screen, the prompt line's rows aside, in one of
    INDEXES, and each of them somewhere."""
    wanted = {colours[i] for i in indexes}

    def look(shot):
        wrong, seen = [], set()
        for y in range(480):
            if y in PROMPT_ROWS:
                continue
            for x in range(640):
                got = shot().pixel(x, y)
                seen.add(got)
                if got not in wanted and len(wrong) < 10:
                    wrong.append("(%d,%d) is %s, not one of %s" % (x, y, got, sorted(wanted)))
        missing = wanted - seen
        return wrong + (["no pixel shows %s" % (c,) for c in missing] if not wrong else [])
    return look


def same_screen(before):
    def look(shot):
        now = whole_screen(shot())
        return ["(%d,%d) is %s, was %s" % (k % 640, k // 640, now[k], before[k])
                for k in range(len(now)) if now[k] != before[k]][:10]
    return look


def fill_slot(s, colour):
    s.pick_from_strip(colour)
    s.point_on_grid(200, 200)
    s.key("f")


def scenario_map_of_two_slots_and_back(s):
    """Slot 7 filled with one colour, slot 3 with another: T, 3 shows the
    whole screen as a map of the two; a key gives back the very screen. T, 7
    shows slot 7's tile alone, over the whole screen."""
    first, second = 40, 100
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.key("3")
    fill_slot(s, second)
    s.key("7")
    fill_slot(s, first)
    s.park_pointer()
    s.expect_tile("slot 7 shows its colour", SLOT_7, [first])
    colours = s.colours()
    s.expect_tile("slot 3 shows its colour", (491, 231), [second])
    before = whole_screen(window_check.Shot(s.window))
    s.key("t", "3")
    s.expect("T, 3: the whole screen is a map of the two slots' colours",
             map_of(colours, [first, second]))
    s.key("q")
    s.expect("a key: the editor exactly as it was", same_screen(before))
    s.key("t", "7")
    s.expect("T, 7: slot 7's tile alone over the whole screen",
             lambda shot: window_screen_is(shot, colours[first]))
    s.key("q")
    s.expect("a key: the editor as it was again", same_screen(before))
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_solo_map_repeats_the_tile(s):
    """moxsolo: T shows its tile repeated over the whole screen; a key goes
    back."""
    colour = 40
    s.start_solo()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    fill_slot(s, colour)
    s.park_pointer()
    colours = s.colours()
    before = whole_screen(window_check.Shot(s.window))
    s.key("t")
    s.expect("T: the tile repeated over the whole screen",
             lambda shot: window_screen_is(shot, colours[colour]))
    s.key("q")
    s.expect("a key: the editor exactly as it was", same_screen(before))
    s.key("Escape")
    s.check_orderly_end("Esc")


def window_screen_is(shot, colour):
    pixels = whole_screen(shot())
    return ["(%d,%d) is %s, not %s" % (k % 640, k // 640, pixels[k], colour)
            for k in range(len(pixels)) if pixels[k] != colour][:10]
