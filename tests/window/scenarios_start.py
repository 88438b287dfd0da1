"""Starting and ending the editor, and its window."""


def scenario_start_screen(s):
    """The start-up screen: the large cross at (200, 200), the strip of
    palette 1."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer centred at (200,200)", 200, 200)
    s.expect_strip("start: palette strip shows record 1")
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_start_palette_argument(s):
    """A palette number on the command line: the editor starts on that
    palette, and Esc stores it there."""
    s.start_editor("3")
    s.expect_strip("argument 3: palette strip shows record 3")
    red, want = s.change_red(1, 3)
    s.key("Escape")
    s.check_orderly_end("Esc")
    s.check("Esc: only colour 1 of record 3 changed (%d -> %d)" % (red, want),
            s.only_bytes_changed([2 * 768 + 3]))


def scenario_close_window(s):
    """Closing the window ends the editor as Esc does."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.close_window()
    s.check_orderly_end("window closed")


def scenario_resized_window(s):
    """A larger window shows the screen at the largest whole scale that fits,
    centred, and the mouse is mapped through the same letterbox."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    # The whole window must lie on the X screen to be read back.
    s.xdotool("windowmove", s.window, 0, 0)
    s.xdotool("windowsize", s.window, 1000, 700)
    s.expect_strip("1000x700 window: strip at scale 1, offset (180,110)")
    s.move_mouse(300, 100)
    s.expect_large_pointer("1000x700 window: large pointer at (300,100)", 300, 100)
    s.xdotool("windowsize", s.window, 1280, 1000)
    s.expect_strip("1280x1000 window: strip at scale 2, offset (0,20)")
    s.move_mouse(600, 250)
    s.expect_small_pointer("1280x1000 window: small pointer at (600,250)", 600, 250)
    s.move_mouse(100, 350)
    s.expect_large_pointer("1280x1000 window: large pointer at (100,350)", 100, 350)
    s.key("Escape")
    s.check_orderly_end("Esc")
