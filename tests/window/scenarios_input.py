"""Input as a hand gives it: the click that ends a blend, modifier chords,
the keypad without NumLock, quick strokes, clicks made while the editor is
stopped, and a start without a display."""

import os
import signal
import subprocess
import time

import window_check
from window_harness import FAREWELL, SLOT_7, SWATCH, shell_values, strip_box, text_lines


def click_strip(s, index, button):
    """A quick click on a colour's box on the palette strip."""
    x1, y1, _, _ = strip_box(index)
    s.move_mouse(x1 + 2, y1 + 5)
    s.click(button)


def start_blend(s, first):
    """B, then a quick left click on colour FIRST of the strip, which becomes
    the current colour."""
    s.key("b")
    click_strip(s, first, 1)
    s.expect_area_colour("blend: the first colour %d is the current colour" % first, SWATCH, first)


def scenario_blend_last_click(s):
    """The click that ends a blend does nothing else, whether quick or held
    and dragged: on the grid it paints no cell, on the strip it picks no
    colour. The colours clicked are neighbours, so the blend changes none."""
    first, painted = 200, 201
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(painted)
    for column in (10, 20):
        s.paint_cell(column, 10, painted)
    cells = (painted, 10, 10, 10, 10, painted, 20, 10, 20, 10)

    start_blend(s, first)
    s.move_mouse(105, 105)
    time.sleep(0.3)
    s.click(1)
    time.sleep(0.3)
    s.park_pointer()
    s.expect_grid("blend ended by a quick click on the grid: no cell painted", [0, *cells])

    start_blend(s, first)
    s.move_mouse(205, 105)
    time.sleep(0.2)
    s.mouse_down(1)
    for x in (210, 215, 225, 235):
        time.sleep(0.05)
        s.move_mouse(x, 105)
    time.sleep(0.2)
    s.mouse_up(1)
    s.park_pointer()
    s.expect_grid("blend ended by a held button dragged over the grid: no cell painted",
                  [0, *cells])

    for button in (1, 3):
        start_blend(s, first)
        click_strip(s, first + 1, button)
        time.sleep(0.3)
        s.expect_area_colour("blend ended by a quick click (button %d) on the strip: the current "
                             "colour stays %d" % (button, first), SWATCH, first)
        start_blend(s, first)
        x1, y1, _, _ = strip_box(first + 1)
        s.move_mouse(x1 + 2, y1 + 5)
        time.sleep(0.2)
        s.mouse_down(button)
        time.sleep(0.2)
        s.move_mouse(x1 + 7, y1 + 5)
        time.sleep(0.2)
        s.mouse_up(button)
        s.expect_area_colour("blend ended by a held button %d on the strip: the current colour "
                             "stays %d" % (button, first), SWATCH, first)

    # After the release the buttons work as before.
    s.paint_cell(30, 30, first)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_modifier_chords(s):
    """Keys held with Alt, Ctrl or the system key are no letters: Alt+C does
    not clear, Alt+M not mirror, Alt+R not turn, Alt+F not fill, Alt+S opens
    no save prompt (the mouse still paints afterwards)."""
    colour = 100
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(colour)
    s.paint_cell(3, 5, colour)
    s.point_on_grid(305, 205)
    s.key("alt+c", "alt+m", "alt+r", "alt+f", "alt+s", "ctrl+f", "ctrl+m", "super+c", "ctrl+8")
    time.sleep(0.5)
    s.park_pointer()
    s.expect_grid("chords: the grid still shows the one cell", [0, colour, 3, 5, 3, 5])
    s.expect_tile("chords: slot 7 the same", SLOT_7, [0, colour, 3, 5, 3, 5])
    s.paint_cell(30, 30, colour)
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_keypad(s):
    """Without NumLock keypad 6 and 2 are arrows (here in the shift mode) and
    keypad Enter is Enter; with NumLock keypad 8 is the digit and selects
    slot 8."""
    colour = 100
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(colour)
    s.paint_cell(10, 10, colour)
    s.park_pointer()
    s.key("KP_Multiply", "KP_Right", "KP_Down", "KP_Enter")
    moved = (0, colour, 11, 11, 11, 11)
    s.expect_grid("keypad 6 and 2 without NumLock shift right and down; keypad Enter ends", moved)
    s.key("Num_Lock")
    try:
        s.key("KP_8")
        s.expect_grid("with NumLock keypad 8 selects slot 8: the grid shows its blank tile", [0])
        s.key("KP_7")
        s.expect_grid("and keypad 7 slot 7 again, with the shifted tile", moved)
    finally:
        s.key("Num_Lock")
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_fast_stroke(s):
    """A quick hand: 30-pixel jumps every 16 ms across the grid with the left
    button held paint every cell on the way, and the pointer ends where the
    hand is."""
    colour = 100
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(colour)
    s.point_on_grid(5, 195)
    s.mouse_down(1)
    s.expect_colour("left button down on cell (0,19) paints it", 5, 195, colour)
    for x in range(35, 396, 30):
        s.move_mouse(x, 195)
        time.sleep(0.016)
    time.sleep(0.3)
    place = shell_values("xdotool", "getwindowgeometry", "--shell", s.window)
    at = shell_values("xdotool", "getmouselocation", "--shell")
    got = (at["X"] - place["X"], at["Y"] - place["Y"])
    want = tuple(int(v) for v in window_check.to_window(s.window, 395, 195))
    s.check("the pointer ends under the hand", None if got == want else
            "window point %d %d, not %d %d" % (*got, *want))
    s.mouse_up(1)
    s.park_pointer()
    s.expect_grid("the stroke painted all 40 cells of row 19", [0, colour, 0, 19, 39, 19])
    s.key("Escape")
    s.check_orderly_end("Esc")


def scenario_no_display(s):
    """Without a display the program says so on standard error, stores
    nothing, says no farewell and ends with status 1."""
    s.new_workdir()
    for program in (s.moxedit, s.moxsolo):
        if program is None:
            continue
        name = os.path.basename(program)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        with open(s.path("stdout.txt"), "wb") as out, open(s.path("stderr.txt"), "wb") as err:
            status = subprocess.run([program], cwd=s.workdir, env=env, stdout=out, stderr=err,
                                    stdin=subprocess.DEVNULL, timeout=30).returncode
        s.check("%s without a display: exit status 1" % name,
                None if status == 1 else "exit status %s" % status)
        errors = "\n".join(text_lines(s.path("stderr.txt")))
        s.check("%s without a display: the reason on standard error" % name,
                None if "no display" in errors else "standard error: " + errors)
        said = any(line.startswith(FAREWELL) for line in text_lines(s.path("stdout.txt")))
        s.check("%s without a display: no farewell" % name, "a farewell line" if said else None)
        s.check("%s without a display: the palette library unchanged" % name,
                s.only_bytes_changed([]))


def scenario_clicks_while_stopped(s):
    """The editor falls far behind the hand: stopped (a slow disk, a busy
    machine) while 200 colours are picked on the strip, each followed by a
    click on a cell of its own. Once it goes on, every pick and every click
    lands: each cell has its own colour, and nothing was painted between.
    Then 40 key presses, made while it is stopped again, all land too."""
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    # Colour 24 is the interface's, which would not tell a cell apart.
    colours = [c for c in range(1, 202) if c != 24][:200]
    cells = [(2 * (i % 20), 2 * (i // 20)) for i in range(200)]
    commands = []
    for colour, (column, row) in zip(colours, cells):
        x1, y1, _, _ = strip_box(colour)
        for x, y in ((x1 + 2, y1 + 5), (10 * column + 5, 10 * row + 5)):
            # Press and release straight after each other (xdotool's click
            # would wait 100 ms after each).
            commands += ["mousemove", "--window", s.window, *window_check.to_window(s.window, x, y),
                         "mousedown", "1", "mouseup", "1"]
    os.kill(s.process.pid, signal.SIGSTOP)
    try:
        s.xdotool(*commands)
    finally:
        os.kill(s.process.pid, signal.SIGCONT)
    s.park_pointer()
    want = []
    for colour, (column, row) in zip(colours, cells):
        want += [colour, column, row, column, row]
    s.expect("all 200 picks and clicks landed, and nothing between",
             window_check.grid(s.colours(), [0, *want]), seconds=60)
    # Keys as well: 40 presses of + while stopped bring palette 41.
    os.kill(s.process.pid, signal.SIGSTOP)
    try:
        s.xdotool("key", "--delay", "5", *["KP_Add"] * 40)
    finally:
        os.kill(s.process.pid, signal.SIGCONT)
    s.palette_on_display(41)
    s.expect_area_colour("all 40 presses of + landed: palette 41 on display", strip_box(50), 50)
    s.key("Escape")
    s.check_orderly_end("Esc")
