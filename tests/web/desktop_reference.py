#!/usr/bin/env python3
"""The desktop moxedit saves a tile for the strokes of strokes.json in a real
window under Xvfb (through the window tests' harness), so that the browser
edition's download can be compared with it byte for byte.

  desktop_reference.py MOXEDIT PALETTES_DAT OUTPUT_FILE

Exits 77 when the tools for a real window are missing.
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "window"))

import window_harness  # noqa: E402


def main():
    moxedit, palettes, output = (os.path.abspath(a) for a in sys.argv[1:4])
    if not os.environ.get("MOX_WINDOW_TESTS_ON_XVFB"):
        for tool in ("xvfb-run", "Xvfb", "xdotool", "import"):
            if shutil.which(tool) is None:
                print("SKIP: %s is not installed" % tool)
                sys.exit(77)
        os.environ["MOX_WINDOW_TESTS_ON_XVFB"] = "1"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp -noreset",
                               sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
    strokes = json.load(open(os.path.join(HERE, "strokes.json")))
    record, ground, spot = strokes["palette"], strokes["ground"], strokes["spot"]
    s = window_harness.Session(moxedit, palettes, None, None)
    s.start_editor()
    s.pick_from_strip(ground, s.palettes, record)
    s.point_on_grid(200, 200, s.palettes, record)
    s.key("f")
    s.pick_from_strip(spot, s.palettes, record)
    for column, row in strokes["cells"]:
        s.paint_cell(column, row, spot, s.palettes, record, ground)
    s.park_pointer(s.palettes, record)
    s.key("s")
    s.type(strokes["name"])
    s.key("Return")
    tile = s.path(strokes["name"].upper() + ".mox")
    window_harness.wait_until(10, lambda: None if os.path.exists(tile) else "no tile file")
    s.key("Escape")
    s.check_orderly_end("Esc")
    shutil.copyfile(tile, output)
    sys.exit(1 if s.failures else 0)


if __name__ == "__main__":
    main()
