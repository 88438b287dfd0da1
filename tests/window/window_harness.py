"""What the real-window scenarios share: starting moxedit or moxsolo in a
working directory of its own, input through xdotool, checks of the window
(window_check.py) and of the files the program writes, and the report.

A scenario gets one Session. Its checks print PASS or FAIL and go on after a
failure; only a program that opens no window ends the scenario early.

The Session remembers the palette on display, as a record of a palette
library: record 1 of the default library at the start (or the start
palette given), and what the scenario says with palette_on_display after
it has brought another one. The checks of colours take it from there:

    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.expect_grid("the grid shows the picture", tile)

An older scenario's s.check_screen(NAME, "grid", s.palettes, 1, *tile),
window_check.py's checks in words, still runs.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import window_check

HERE = os.path.dirname(os.path.abspath(__file__))

# Screen places the scenarios look at (screen pixels, 640x480).
SWATCH = (1, 420, 60, 440)  # the current colour
SLOT_7 = (411, 151)  # the top-left pixel of slot 7, the current slot at start
SLOT_8 = (451, 151)
FAREWELL = "Thank You for using Mox by"


class ScenarioEnd(Exception):
    """The scenario cannot go on; the reason has been reported."""


class Skip(Exception):
    """The scenario does not apply to this build."""


def strip_box(index):
    """(x1, y1, x2, y2) of a colour's box on the palette strip."""
    x, y = 5 * (index % 128), 460 + 10 * (index // 128)
    return x, y, x + 4, y + 9


def wait_until(seconds, problem):
    """Asks problem() every 0.1 s until it returns None; after SECONDS returns
    its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        out = problem()
        if out is None or time.monotonic() >= deadline:
            return out
        time.sleep(0.1)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def only_bytes_changed(before, after, positions):
    """None when the two files have the same length and differ in exactly the
    bytes at POSITIONS (counted from 0, in rising order)."""
    old, new = read_bytes(before), read_bytes(after)
    if len(old) != len(new):
        return "%s is %d bytes, %s %d" % (after, len(new), before, len(old))
    differ = [i for i in range(len(old)) if old[i] != new[i]]
    if differ == list(positions):
        return None
    shown = ", ".join("%d: %d -> %d" % (i, old[i], new[i]) for i in differ[:10])
    return "bytes that differ (position from 0: before -> after): %s" % (shown or "none")


def text_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").splitlines()


def lines_are(path, lines):
    """None when the file begins with exactly these lines."""
    got = text_lines(path)[:len(lines)]
    if got == list(lines):
        return None
    return "the file begins with:\n" + "\n".join("      [%s]" % line for line in got)


def shell_values(*command):
    """The NAME=VALUE lines of xdotool's --shell output, as integers."""
    out = subprocess.run(command, check=True, capture_output=True, text=True, timeout=10).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return {name: int(value) for name, value in values.items() if value.lstrip("-").isdigit()}


class Session:
    """The programs under test, the program running now and the tally."""

    def __init__(self, moxedit, palettes, moxsolo, make_test_gif):
        self.moxedit = moxedit
        self.palettes = palettes  # the default library, as built
        self.moxsolo = moxsolo  # None when it was not built
        self.make_test_gif = make_test_gif
        self.failures = 0
        self.process = None
        self.window = None
        self.workdir = None
        self.status = None
        self.shown = (palettes, 1)  # the palette on display: library, record

    # -- Reporting ---------------------------------------------------------

    def passed(self, name):
        print("PASS: " + name)

    def fail(self, name, why=""):
        print("FAIL: %s%s" % (name, " -- " + why if why else ""))
        self.failures += 1
        if self.window and self.workdir and self.running():
            shot = os.path.join(self.workdir, "failure-%d.png" % self.failures)
            try:
                subprocess.run(["import", "-window", self.window, shot], check=True,
                               capture_output=True, timeout=10)
                print("      screenshot: " + shot)
            except (subprocess.SubprocessError, OSError):
                pass

    def check(self, name, problem):
        """A check whose result is PROBLEM: None when it holds, else what is
        wrong. Returns whether it held."""
        if problem is None:
            self.passed(name)
            return True
        self.fail(name, problem)
        return False

    def check_screen(self, name, *args):
        """One of window_check.py's checks, tried again for up to 10 s."""
        return self.check(name, window_check.wait_for(self.window, args))

    # The file checks of window_check.py ("tile-file", "catalogue") wait
    # for the file in the same way.
    check_file = check_screen

    # -- Typed checks, each tried again for up to 10 s -------------------
    #
    # Places are screen pixels; a BOX is (x1, y1, x2, y2), both corners
    # included; a TILE is a background index followed by rectangles of
    # cells, each INDEX C1 R1 C2 R2 (window_check.py); colours are indexes
    # into the palette on display.

    def palette_on_display(self, record, library=None):
        """The scenario has brought palette RECORD of LIBRARY (by default
        the library as built) on display."""
        self.shown = (library or self.palettes, record)

    def colours(self):
        """The colours of the palette on display, as the window shows them."""
        return window_check.palette(*self.shown)

    def expect(self, name, look, seconds=10):
        """A look of window_check.py, tried again for up to SECONDS."""
        return self.check(name, window_check.look_for(self.window, look, seconds))

    def expect_large_pointer(self, name, x, y, background=0):
        """The large cross, hot spot (x, y), drawn over colour BACKGROUND."""
        return self.expect(name, window_check.large_pointer(x, y, self.colours(), background))

    def expect_small_pointer(self, name, x, y, background=0):
        return self.expect(name, window_check.small_pointer(x, y, self.colours(), background))

    def expect_strip(self, name):
        """The palette strip shows the palette on display."""
        return self.expect(name, window_check.strip(self.colours()))

    def expect_colour(self, name, x, y, index):
        return self.expect(name, window_check.area_colour((x, y, x, y), self.colours(), index))

    def expect_area_colour(self, name, box, index):
        return self.expect(name, window_check.area_colour(box, self.colours(), index))

    def expect_area_rgb(self, name, box, rgb):
        """Every pixel of BOX in the six-bit colour RGB."""
        return self.expect(name, window_check.area_rgb(box, rgb))

    def expect_grid(self, name, tile):
        """The magnified grid shows TILE, every pixel of each cell."""
        return self.expect(name, window_check.grid(self.colours(), tile))

    def expect_tile(self, name, at, tile):
        """TILE at real size, its top-left pixel at AT."""
        return self.expect(name, window_check.tile_at(*at, self.colours(), tile))

    def expect_tile_matches_grid(self, name, at):
        """Each grid cell in the colour of the pixel of the tile at AT."""
        return self.expect(name, window_check.tile_matches_grid(*at))

    def expect_picture(self, name, at, size, raw, raw_width, frame=None):
        """The area of SIZE at AT holds the indexes of the raw file RAW_WIDTH
        wide, but the outline FRAME (a box) in the interface colour."""
        return self.expect(name, window_check.picture(*at, *size, self.colours(), raw, raw_width,
                                                      frame))

    def expect_tile_file(self, name, path, tile):
        return self.expect(name, window_check.tile_file(path, tile))

    def expect_catalogue(self, name, path, records):
        """The catalogue holds exactly RECORDS, (name, palette) pairs."""
        return self.expect(name, window_check.catalogue(path, records))

    # -- The program -------------------------------------------------------

    def start_editor(self, *args):
        """A new moxedit in a new working directory holding a copy of the
        default palette library; waits for its window. A first argument of
        digits is the start palette."""
        self.new_workdir()
        self.palette_on_display(int(args[0]) if args and str(args[0]).isdigit() else 1)
        self.launch(self.moxedit, args)

    def start_solo(self):
        """The same with moxsolo; skips the scenario when it was not built."""
        if self.moxsolo is None:
            raise Skip("moxsolo was not built")
        self.new_workdir()
        self.palette_on_display(1)
        self.launch(self.moxsolo, ())

    def restart_editor(self):
        """moxedit again in the working directory of the editor that has just
        ended, with the files it left."""
        self.palette_on_display(1)
        self.launch(self.moxedit, ())

    def new_workdir(self):
        self.workdir = tempfile.mkdtemp(prefix="mox-window.", dir=os.environ.get("TMPDIR", "/tmp"))
        shutil.copyfile(self.palettes, self.path("palettes.dat"))

    def path(self, name):
        return os.path.join(self.workdir, name)

    def launch(self, program, args, state=None, command_prefix=()):
        """Runs the program in the working directory, its standard output (the
        text screen) into stdout.txt; waits for its window. Unsaved work that
        the directory cannot take goes to STATE (XDG_STATE_HOME), by default
        a folder of the scenario's own, never the user's."""
        if state is None:
            state = self.workdir + ".state"
        env = dict(os.environ, XDG_STATE_HOME=state)
        with open(self.path("stdout.txt"), "wb") as out, open(self.path("stderr.txt"), "wb") as err:
            # A group of its own, as a shell job: a signal meant for the
            # program reaches it alone.
            self.process = subprocess.Popen([*command_prefix, program, *args], cwd=self.workdir,
                                            stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                            process_group=0, env=env)
        self.window = None
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.process.pid)], capture_output=True, text=True).stdout
            if found.split():
                self.window = found.split()[0]
                break
            if not self.running():
                break
            time.sleep(0.1)
        if self.window is None:
            with open(self.path("stderr.txt"), "rb") as f:
                self.fail("the editor opens a window", f.read().decode("latin-1").rstrip())
            self.stop()
            raise ScenarioEnd()

    def launch_as_nobody(self, program, state):
        """As launch, as the unprivileged user nobody."""
        self.launch(program, (), state,
                    ("setpriv", "--reuid", "65534", "--regid", "65534", "--clear-groups"))

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_for_end(self):
        """Waits up to 10 s for the program to end; its exit status is left in
        self.status. Returns whether it ended (else it is killed)."""
        for _ in range(100):
            if not self.running():
                break
            time.sleep(0.1)
        if self.running():
            self.status = "running"
            self.stop()
            return False
        self.status = self.process.returncode
        self.process = None
        return True

    def stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
        self.process = None

    def interrupt(self):
        """Ctrl+C from a terminal: SIGINT to the program."""
        self.process.send_signal(signal.SIGINT)

    def close_window(self):
        """The close button of a window manager."""
        subprocess.run([sys.executable, os.path.join(HERE, "close_window.py"), self.window],
                       check=True, timeout=10)

    def check_orderly_end(self, what):
        """The program ended with status 0 and said farewell."""
        if self.wait_for_end():
            self.check(what + ": exit status 0",
                       None if self.status == 0 else "exit status %s" % self.status)
        else:
            self.fail(what + ": the editor ends", "still running after 10 s")
        said = any(line.startswith(FAREWELL) for line in text_lines(self.path("stdout.txt")))
        self.check(what + ": farewell on standard output", None if said else "no farewell line")

    def finish(self, failures_before):
        """Ends the program; removes the working directory unless a check
        failed in it."""
        self.stop()
        if self.workdir:
            if self.failures == failures_before:
                shutil.rmtree(self.workdir, ignore_errors=True)
                shutil.rmtree(self.workdir + ".state", ignore_errors=True)
            else:
                print("      kept " + self.workdir)
        self.window = None
        self.workdir = None

    # -- Input -------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *(str(a) for a in args)], check=True, timeout=30)

    def key(self, *names):
        for name in names:
            self.xdotool("key", name)

    def type(self, text):
        self.xdotool("type", text)

    def mouse_down(self, button):
        self.xdotool("mousedown", button)

    def mouse_up(self, button):
        self.xdotool("mouseup", button)

    def click(self, button):
        """Press and release sent together, as quick as a touchpad tap."""
        self.xdotool("click", button)

    def move_mouse(self, x, y):
        """The system pointer onto screen pixel (x, y)."""
        self.xdotool("mousemove", "--window", self.window, *window_check.to_window(self.window, x, y))

    def push_until_pointer_at(self, x, y, want_x, want_y):
        """Moves the mouse towards (x, y) again and again, for up to 20 s,
        until the system pointer rests on (want_x, want_y); returns None then,
        else where it is. While the left button is held the editor lets the
        pointer go 10 pixels a pass and puts the system pointer back there, so
        a long way takes a push for every 10 pixels."""
        target = window_check.to_window(self.window, x, y)
        want = window_check.to_window(self.window, want_x, want_y)
        place = shell_values("xdotool", "getwindowgeometry", "--shell", self.window)
        deadline = time.monotonic() + 20
        while True:
            self.xdotool("mousemove", "--window", self.window, *target)
            time.sleep(0.02)
            at = shell_values("xdotool", "getmouselocation", "--shell")
            got = (at["X"] - place["X"], at["Y"] - place["Y"])
            if got == want:
                return None
            if time.monotonic() >= deadline:
                return "the pointer is at window point %d %d, not %d %d" % (*got, *want)

    def move_until_drawn(self, x, y, look):
        """Moves the mouse onto (x, y) until the editor draws the pointer there
        (LOOK, a pointer look of window_check.py, or such a check in words),
        for up to 20 s; returns None then, else what differs. Where the editor
        itself puts the mouse (a stroke's drag limit, say) it takes the rest
        of the hand's way with it: so the move is made again until it takes."""
        if not callable(look):
            look = window_check.look_of([str(v) for v in look])
        deadline = time.monotonic() + 20
        while True:
            self.move_mouse(x, y)
            out = window_check.look_for(self.window, look, 1)
            if out is None or time.monotonic() >= deadline:
                return out

    # The helpers below take the colours from the palette on display; an
    # older scenario may still give PALETTES and RECORD for the one call.

    def colours_of(self, palettes, record):
        if palettes is None:
            return self.colours()
        return window_check.palette(palettes, record)

    def point_on_grid(self, x, y, palettes=None, record=None, background=0):
        """The pointer to (x, y) over the grid where it shows colour
        BACKGROUND; waits until the editor has drawn it there, so that a key or
        a button that works on the cell under the pointer finds the new cell."""
        colours = self.colours_of(palettes, record)
        self.check("pointer at (%d,%d)" % (x, y),
                   self.move_until_drawn(x, y, window_check.large_pointer(x, y, colours, background)))

    def park_pointer(self, palettes=None, record=None):
        """The pointer to (620, 300), where it is the small cross over black,
        away from everything a check looks at; waits until the editor has drawn
        it there."""
        colours = self.colours_of(palettes, record)
        out = self.move_until_drawn(620, 300, window_check.small_pointer(620, 300, colours))
        if out is not None:
            self.fail("the pointer moves to (620,300)", out)

    def pick_from_strip(self, index, palettes=None, record=None):
        """A right click on the colour's box on the palette strip. The button
        is let go only when the swatch shows the colour: a click shorter than
        a pass would go unseen."""
        colours = self.colours_of(palettes, record)
        x1, y1, _, _ = strip_box(index)
        self.move_mouse(x1 + 2, y1 + 5)
        self.mouse_down(3)
        self.expect("right click on the strip box of colour %d: the swatch shows it" % index,
                    window_check.area_colour(SWATCH, colours, index))
        self.mouse_up(3)

    def paint_cell(self, column, row, index, palettes=None, record=None, background=0):
        """A left click on a cell of the grid, whose neighbourhood shows colour
        BACKGROUND. The button goes down once the editor has the pointer over
        the cell (else the drag limit would hold it back on its way there) and
        is let go when the pixel under the hot spot, which the pointer image
        never covers, shows colour INDEX."""
        x, y = 10 * column + 5, 10 * row + 5
        self.point_on_grid(x, y, palettes, record, background)
        colours = self.colours_of(palettes, record)
        self.mouse_down(1)
        self.expect("left click on cell (%d,%d) paints it" % (column, row),
                    window_check.area_colour((x, y, x, y), colours, index))
        self.mouse_up(1)

    def change_red(self, index, record):
        """F2 (F1 when red is at 63) on the current colour INDEX, with palette
        RECORD of the working directory's library on display as it was loaded;
        waits until the colour's box on the strip and the swatch show the
        change. Returns the old and the new red."""
        red, green, blue = (self.palette_byte(record, 3 * index + k) for k in range(3))
        key, want = ("F2", red + 1) if red < 63 else ("F1", red - 1)
        self.key(key)
        self.expect_area_rgb("%s: colour %d on the strip has red %d" % (key, index, want),
                             strip_box(index), (want, green, blue))
        self.expect_area_rgb("%s: the swatch has red %d" % (key, want), SWATCH, (want, green, blue))
        return red, want

    # -- Files -------------------------------------------------------------

    def palette_byte(self, record, offset):
        """One byte of a palette record in the working directory's library."""
        data = read_bytes(self.path("palettes.dat"))
        at = (record - 1) * 768 + offset
        return data[at] if at < len(data) else None

    def only_bytes_changed(self, positions):
        """None when the working directory's library differs from the default
        one in exactly the bytes at POSITIONS."""
        return only_bytes_changed(self.palettes, self.path("palettes.dat"), positions)

    wait_until = staticmethod(wait_until)

    def byte_is(self, record, offset, value):
        got = self.palette_byte(record, offset)
        return None if got == value else "byte %d of record %d is %s, not %d" % (offset, record, got,
                                                                                  value)
