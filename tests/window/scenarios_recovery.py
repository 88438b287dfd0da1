"""Nothing made is lost: a save over another tile keeps the old one, and the
unsaved slots come back with moxtool recover after every way the editor can
end: Esc, the window's close button, Ctrl+C, SIGTERM, SIGHUP and a kill -9
a few seconds after the last stroke."""

import glob
import os
import signal
import subprocess
import time

from window_harness import SLOT_7, SLOT_8, text_lines

COLOUR_A, COLOUR_B = 100, 40
# What the scenarios paint: slot 7 one cell, slot 8 two.
TILE_7 = (0, COLOUR_A, 5, 7, 5, 7)
TILE_8 = (0, COLOUR_B, 1, 2, 1, 2, COLOUR_B, 30, 31, 30, 31)


def moxtool(s, *args):
    """moxtool, built beside moxedit, on the scenario's working directory."""
    tool = os.path.join(os.path.dirname(s.moxedit), "moxtool")
    return subprocess.run([tool, "-C", s.workdir, *args], capture_output=True, text=True,
                          timeout=30)


def paint_two_slots(s):
    s.pick_from_strip(COLOUR_A)
    s.paint_cell(5, 7, COLOUR_A)
    s.park_pointer()
    # Before slot 8's frame covers slot 7's right-hand column.
    s.expect_tile("slot 7 shows its picture", SLOT_7, TILE_7)
    s.key("8")
    s.pick_from_strip(COLOUR_B)
    s.paint_cell(1, 2, COLOUR_B)
    s.paint_cell(30, 31, COLOUR_B)
    s.park_pointer()
    s.expect_tile("slot 8 shows its picture", SLOT_8, TILE_8)


def check_recovered(s, how):
    """Both slots come back as tiles byte for byte, catalogued with palette 1."""
    listed = moxtool(s, "recover")
    s.check(how + ": moxtool recover lists slots 7 and 8",
            None if "slot 7" in listed.stdout and "slot 8" in listed.stdout
            else "listed: %r %r" % (listed.stdout, listed.stderr))
    for slot, tile in (("7", TILE_7), ("8", TILE_8)):
        done = moxtool(s, "recover", slot, "--as", "R" + slot)
        s.check(how + ": recover %s --as R%s" % (slot, slot),
                None if done.returncode == 0 else done.stderr)
        s.expect_tile_file(how + ": R%s.mox is slot %s's picture" % (slot, slot),
                           s.path("R%s.mox" % slot), tile)
    s.expect_catalogue(how + ": both are catalogued with palette 1", s.path("moxidx.dat"),
                       [("R7", 1), ("R8", 1)])


def end_by(s, how):
    if how == "Esc":
        s.key("Escape")
    elif how == "the close button":
        s.close_window()
    elif how == "Ctrl+C":
        s.interrupt()
    elif how == "SIGTERM":
        s.process.send_signal(signal.SIGTERM)
    elif how == "SIGHUP":
        s.process.send_signal(signal.SIGHUP)


def scenario_unsaved_work_kept_on_every_orderly_end(s):
    for how in ("Esc", "the close button", "Ctrl+C", "SIGTERM", "SIGHUP"):
        s.start_editor()
        paint_two_slots(s)
        end_by(s, how)
        s.check_orderly_end(how)
        check_recovered(s, how)
        s.finish(s.failures)


def scenario_kill_minus_nine_loses_nothing_older_than_the_autosave(s):
    s.start_editor()
    paint_two_slots(s)
    # The autosave comes within three seconds of the last change.
    time.sleep(4.5)
    s.process.kill()
    s.process.wait()
    s.process = None
    check_recovered(s, "kill -9")
    s.restart_editor()
    s.key("Escape")
    s.check_orderly_end("the next start")
    said = [line for line in text_lines(s.path("stdout.txt")) if "can be recovered" in line]
    s.check("the next start says what can be recovered",
            None if said and said[0].startswith("2 unsaved tiles from ")
            and said[0].endswith("can be recovered: moxtool recover") else "lines: %r" % said)


def start_and_save_slot_7(s, name):
    """A new editor, its slot 7 painted as TILE_7 and saved under NAME."""
    s.start_editor()
    s.pick_from_strip(COLOUR_A)
    s.paint_cell(5, 7, COLOUR_A)
    s.key("s")
    s.type(name)
    s.key("Return")


def scenario_nothing_unsaved_leaves_no_recovery_file(s):
    start_and_save_slot_7(s, "kept")
    s.expect_tile_file("S, kept, Enter: the tile file", s.path("KEPT.mox"), TILE_7)
    s.key("Escape")
    s.check_orderly_end("Esc after the save")
    left = glob.glob(s.path(".mox-recovery/*"))
    s.check("nothing unsaved: no recovery file", None if not left else "left: %r" % left)


def scenario_save_over_another_tile_keeps_it(s):
    start_and_save_slot_7(s, "stone")
    s.expect_tile_file("first save: STONE.mox", s.path("STONE.mox"), TILE_7)
    s.pick_from_strip(COLOUR_B)
    s.paint_cell(1, 2, COLOUR_B)
    s.key("s")
    s.type("stone")
    s.key("Return")
    newer = (0, COLOUR_A, 5, 7, 5, 7, COLOUR_B, 1, 2, 1, 2)
    s.expect_tile_file("second save: STONE.mox holds the newer picture", s.path("STONE.mox"), newer)
    kept = glob.glob(s.path(".mox-versions/STONE.mox/*"))
    s.check("the old STONE.mox is kept as a version",
            None if len(kept) == 1 else "versions: %r" % kept)
    if kept:
        s.expect_tile_file("the version is the first picture", kept[0], TILE_7)
    s.key("Escape")
    s.check_orderly_end("Esc")
    back = moxtool(s, "versions", "STONE", "--restore", "1")
    s.check("moxtool versions STONE --restore 1", None if back.returncode == 0 else back.stderr)
    s.expect_tile_file("the first picture is back", s.path("STONE.mox"), TILE_7)
