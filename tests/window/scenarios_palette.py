"""Picking and changing colours, and storing the palette library."""

import os
import subprocess

from window_harness import SWATCH, Skip, read_bytes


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


def moxtool_of(s):
    """moxtool as built beside moxedit; skips the scenario without it."""
    tool = os.path.join(os.path.dirname(s.moxedit), "moxtool")
    if not os.path.exists(tool):
        raise Skip("moxtool was not built beside moxedit")
    return tool


def import_palette(s, tool, rgb8, record):
    """moxtool palette import of 256 colours RGB8 into RECORD, with
    --force, while the editor runs."""
    path = s.path("colours.hex")
    with open(path, "w") as f:
        f.write("%02x%02x%02x\n" % rgb8 * 256)
    done = subprocess.run([tool, "-C", s.workdir, "palette", "import", path, str(record),
                           "--force"], capture_output=True, text=True, timeout=30)
    s.check("moxtool palette import into %d: exit status 0" % record,
            None if done.returncode == 0 else "%d: %s" % (done.returncode, done.stderr))


def scenario_palette_imported_meanwhile(s):
    """moxtool writes palette 1 while moxedit shows it: + and - show the
    import, since the editor changed nothing there and stores nothing. Once
    the editor has changed a colour and moxtool writes again, Esc stores the
    editor's colours and the other version is kept."""
    tool = moxtool_of(s)
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    import_palette(s, tool, (0xff, 0x00, 0x00), 1)
    imported = read_bytes(s.path("palettes.dat"))[:768]
    s.key("plus", "minus")
    s.palette_on_display(1, s.path("palettes.dat"))
    s.expect_strip("+ and -: the strip shows the palette moxtool wrote")
    s.check("+ and -: palette 1 is still what moxtool wrote",
            None if read_bytes(s.path("palettes.dat"))[:768] == imported else "it was written over")
    red, want = s.change_red(1, 1)
    import_palette(s, tool, (0x00, 0x00, 0xff), 1)
    blue = read_bytes(s.path("palettes.dat"))[:768]
    s.key("Escape")
    s.check_orderly_end("Esc")
    ours = bytearray(imported)
    ours[3] = want
    s.check("Esc: palette 1 holds the editor's colours (red of colour 1 %d -> %d)" % (red, want),
            None if read_bytes(s.path("palettes.dat"))[:768] == bytes(ours) else "it does not")
    folder = s.path(os.path.join(".mox-versions", "palettes.dat.1"))
    kept = [read_bytes(os.path.join(folder, name)) for name in sorted(os.listdir(folder))]
    s.check("Esc: moxtool's second palette is kept as a version",
            None if blue in kept else "%d versions, none of them it" % len(kept))


def png_palette(path):
    """The PLTE chunk of a PNG file: a list of (r, g, b), eight bits each."""
    data = read_bytes(path)
    at = 8
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        if kind == b"PLTE":
            body = data[at + 8:at + 8 + length]
            return [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        at += 12 + length
    return []


def scenario_save_stores_the_palette(s):
    """A tile saved with S after an F key has its colours on disk at once:
    moxtool exports it, while the editor still runs, in the changed colour."""
    tool = moxtool_of(s)
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.paint_cell(0, 0, 1)
    s.park_pointer()
    red, want = s.change_red(1, 1)
    s.key("s")
    s.type("red1")
    s.key("Return")
    s.expect_tile_file("S: RED1.mox holds the painted cell", s.path("RED1.mox"), [0, 1, 0, 0, 0, 0])
    s.check("S: palette 1 holds the new red of colour 1 (%d -> %d) while the editor runs"
            % (red, want), s.wait_until(10, lambda: s.byte_is(1, 3, want)))
    picture = s.path("red1.png")
    done = subprocess.run([tool, "-C", s.workdir, "export", "RED1", "-o", picture],
                          capture_output=True, text=True, timeout=30)
    s.check("moxtool export RED1: exit status 0",
            None if done.returncode == 0 else "%d: %s" % (done.returncode, done.stderr))
    colours = png_palette(picture) if done.returncode == 0 else []
    eight = (want << 2) | (want >> 4)
    s.check("the exported picture has colour 1 with red %d" % eight,
            None if len(colours) > 1 and colours[1][0] == eight else "palette: %s" % colours[:2])
    s.key("Escape")
    s.check_orderly_end("Esc")
