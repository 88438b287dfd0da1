#!/usr/bin/env python3
"""Real-window tests of moxedit and moxsolo: the program runs on a private X
server (Xvfb), xdotool moves the mouse and presses keys, and the window is
read back pixel by pixel.

  run_window_tests.py MOXEDIT PALETTES_DAT MOXSOLO MAKE_TEST_GIF [SCENARIO...]
  run_window_tests.py --list      (the scenarios' names, one a line)

MOXSOLO may be "none": its scenarios are then skipped. MAKE_TEST_GIF writes
the picture of the GIF import. Without SCENARIO names every scenario runs.
CTest runs each scenario as a test of its own, window.NAME, side by side:
each run starts an X server of its own on a free display.

Adding scenarios: put them in a file of their own topic in this folder,
named scenarios_TOPIC.py (or add to the file of that topic). Each function
named scenario_NAME taking one argument, a window_harness.Session, is a
scenario, run as NAME: it starts a fresh program with s.start_editor() or
s.start_solo() (each in a working directory of its own), acts through
s.key, s.type, s.move_mouse, s.pick_from_strip, ..., checks with the
Session's typed checks (s.expect_grid, s.expect_tile, s.expect_strip, ...,
which take the colours from the palette on display: after bringing another
one, say so with s.palette_on_display) and s.check, and ends the program,
usually with s.check_orderly_end. (s.check_screen, window_check.py's checks
in words, still works.) The runner finds the files by their name;
scenarios run in the order of the file names, then in the order written.
Scenario names must be unique across the files.

Prints PASS or FAIL per check; exits 1 when a check failed and 77 when the
tools for a real window are missing or every scenario asked for was skipped
(CTest counts that as skipped).
"""

import glob
import importlib
import os
import shutil
import signal
import subprocess
import sys
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import window_harness  # noqa: E402  (found through the path above)


def private_server():
    """Starts an X server of its own (Xvfb), on a display it picks itself
    among the free ones (-displayfd), so that runs side by side never take
    the same one; DISPLAY then names it. Returns the server's process."""
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            sys.exit(77)
    read_end, write_end = os.pipe()
    # -noreset: the server would otherwise reset whenever its last client
    # leaves, between two scenarios, and refuse the next program meanwhile.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as told:
        while not number.endswith(b"\n"):
            chunk = told.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        raise SystemExit("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    return server


def all_scenarios():
    """NAME -> function, from every scenarios_*.py, in running order."""
    found = {}
    for path in sorted(glob.glob(os.path.join(HERE, "scenarios_*.py"))):
        module = importlib.import_module(os.path.splitext(os.path.basename(path))[0])
        for attribute, value in vars(module).items():
            if attribute.startswith("scenario_") and callable(value):
                name = attribute[len("scenario_"):]
                if name in found:
                    raise SystemExit("scenario %s is written twice (%s)" % (name, path))
                found[name] = value
    return found


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(all_scenarios()))
        return 0
    if len(sys.argv) < 5:
        print("usage: %s MOXEDIT PALETTES_DAT MOXSOLO MAKE_TEST_GIF [SCENARIO...]" % sys.argv[0],
              file=sys.stderr)
        return 2
    programs = [os.path.realpath(p) if p != "none" else p for p in sys.argv[1:5]]
    server = private_server()
    try:
        return run(programs, sys.argv[5:])
    finally:
        server.terminate()
        server.wait()


def run(programs, asked):
    sys.stdout.reconfigure(line_buffering=True)

    os.environ["SDL_AUDIODRIVER"] = "dummy"
    os.environ["MOX_SCALE"] = "1"
    # For builds with the address sanitizer.
    lsan = "suppressions=" + os.path.join(HERE, "lsan_suppressions.txt")
    if os.environ.get("LSAN_OPTIONS"):
        lsan += ":" + os.environ["LSAN_OPTIONS"]
    os.environ["LSAN_OPTIONS"] = lsan
    for name in ("MOX_FULLSCREEN", "MOX_PASS_RATE", "MOX_PASS_COUNT_FILE"):
        os.environ.pop(name, None)
    # A program started from here gets SIGINT's default action, even where
    # this runner was started with it ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)

    moxedit, palettes, moxsolo, make_test_gif = programs
    session = window_harness.Session(moxedit, palettes, None if moxsolo == "none" else moxsolo,
                                     make_test_gif)
    scenarios = all_scenarios()
    names = asked or list(scenarios)
    skipped = 0
    try:
        for name in names:
            if name not in scenarios:
                session.fail("scenario %s exists" % name)
                continue
            print("== " + name)
            failures_before = session.failures
            try:
                scenarios[name](session)
            except window_harness.ScenarioEnd:
                pass
            except window_harness.Skip as skip:
                print("SKIP: %s" % skip)
                skipped += 1
            except Exception:  # a broken tool or scenario: the others still run
                session.fail("scenario %s runs to its end" % name, traceback.format_exc().rstrip())
            finally:
                session.finish(failures_before)
    finally:
        session.stop()

    if session.failures:
        print("%d window check(s) FAILED" % session.failures)
        return 1
    if skipped == len(names):
        return 77
    print("all window checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
