"""The pointer image and the mouse."""

import time


def scenario_pointer_follows_mouse(s):
    """The pointer image follows the mouse and changes shape off the grid."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.move_mouse(300, 100)
    s.expect_large_pointer("over the grid: large pointer at (300,100)", 300, 100)
    s.move_mouse(500, 300)
    s.expect_small_pointer("off the grid: small pointer at (500,300)", 500, 300)
    s.move_mouse(20, 30)
    s.expect_large_pointer("back on the grid: large pointer at (20,30)", 20, 30)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_drag_stays_in_grid(s):
    """Dragging with the left button cannot leave the grid: the system pointer
    is put back at x = 398; after the release it moves freely again."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.move_mouse(380, 200)
    s.expect_large_pointer("pointer at (380,200)", 380, 200)
    s.mouse_down(1)
    for x in (385, 390, 395, 400, 405, 410, 420, 430):
        s.move_mouse(x, 200)
        time.sleep(0.05)
    # The editor lets the pointer go 10 pixels a pass at most, so moves that
    # arrive together can leave it short of the edge: push on until it is
    # there, which also shows that it stays there.
    s.check("drag: the system pointer is held at (398,200)", s.push_until_pointer_at(430, 200, 398, 200))
    s.mouse_up(1)
    time.sleep(0.1)
    s.move_mouse(500, 300)
    s.expect_small_pointer("after the release: small pointer at (500,300)", 500, 300)
    s.key("Escape")
    s.check_orderly_end("Esc")
