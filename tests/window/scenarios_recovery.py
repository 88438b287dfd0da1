"""Nothing made is lost: a save over another tile keeps the old one, and the
unsaved slots come back with moxtool recover after every way the editor can
end: Esc, the window's close button, Ctrl+C, SIGTERM, SIGHUP and a kill -9
a few seconds after the last stroke."""

import glob
import os
import signal
import subprocess
import time

from window_harness import SLOT_7, SLOT_8, Skip, text_lines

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


def kill_after_the_autosave(s):
    # The autosave comes within three seconds of the last change.
    time.sleep(4.5)
    s.process.kill()
    s.process.wait()
    s.process = None


def recovery_files(s):
    return sorted(glob.glob(s.path(".mox-recovery/*")))


def scenario_kill_minus_nine_loses_nothing_older_than_the_autosave(s):
    s.start_editor()
    paint_two_slots(s)
    kill_after_the_autosave(s)
    check_recovered(s, "kill -9")
    left = recovery_files(s)
    # N leaves the file for later; the start line names it.
    s.restart_editor()
    s.key("n")
    s.key("Escape")
    s.check_orderly_end("the next start, N")
    said = [line for line in text_lines(s.path("stdout.txt")) if "can be recovered" in line]
    s.check("the next start says what can be recovered",
            None if said and said[0].startswith("2 unsaved tiles from ")
            and said[0].endswith("can be recovered: moxtool -C %s recover" % s.workdir)
            else "lines: %r" % said)
    s.check("N leaves the file", None if recovery_files(s) == left else "files: %r" % recovery_files(s))


def scenario_kill_minus_nine_then_y_puts_the_slots_back(s):
    s.start_editor()
    paint_two_slots(s)
    kill_after_the_autosave(s)
    left = recovery_files(s)
    s.restart_editor()
    s.key("y")
    s.park_pointer()
    s.expect_tile("Y: slot 7 is back", SLOT_7, TILE_7)
    # Slot 7's frame covers slot 8's left-hand column until 8 is current.
    s.key("8")
    s.expect_tile("Y: slot 8 is back", SLOT_8, TILE_8)
    s.check("Y: the killed run's file goes",
            None if not set(left) & set(recovery_files(s)) else "files: %r" % recovery_files(s))
    # The slots are this run's unsaved work now: kept again on the way out.
    s.key("Escape")
    s.check_orderly_end("Esc after Y")
    check_recovered(s, "Esc after Y")


def scenario_kill_minus_nine_then_moxsolo_takes_the_current_slot(s):
    s.start_editor()
    paint_two_slots(s)
    kill_after_the_autosave(s)
    if s.moxsolo is None:
        return
    s.palette_on_display(1)
    s.launch(s.moxsolo, ())
    s.key("y")
    # Slot 8 was being edited; slot 7 waits for moxedit.
    s.key("space")
    s.park_pointer()
    s.expect_tile("moxsolo Y: the tile is slot 8's", SLOT_7, TILE_8)
    s.key("Escape")
    s.check_orderly_end("moxsolo Esc after Y")
    listed = moxtool(s, "recover")
    s.check("slot 7 still waits, slot 8 is moxsolo's work now",
            None if "slot 7" in listed.stdout and listed.stdout.count("slot") == 2
            else "listed: %r" % listed.stdout)


def scenario_a_read_only_directory_keeps_the_work_in_the_state_folder(s):
    """As a user who may not write the directory: a stroke and Esc keep the
    stroke in XDG_STATE_HOME, and the next start offers it back."""
    if os.geteuid() != 0:
        raise Skip("needs root to run the editor as another user (setpriv)")
    s.new_workdir()
    state = os.path.join(s.workdir, "state")
    os.makedirs(state)
    os.chown(state, 65534, 65534)
    os.chmod(s.workdir, 0o755)
    for name in os.listdir(s.workdir):
        os.chmod(s.path(name), 0o644 if name != "state" else 0o755)
    s.palette_on_display(1)
    s.launch_as_nobody(s.moxedit, state)
    s.pick_from_strip(COLOUR_A)
    s.paint_cell(5, 7, COLOUR_A)
    s.park_pointer()
    s.key("Escape")
    s.check_orderly_end("Esc in a read-only directory")
    kept = glob.glob(os.path.join(state, "mox", "recovery", "*"))
    s.check("the work is in the state folder", None if len(kept) == 1 else "kept: %r" % kept)
    s.launch_as_nobody(s.moxedit, state)
    s.key("y")
    s.park_pointer()
    s.expect_tile("Y: the stroke is back", SLOT_7, TILE_7)
    s.key("Escape")
    s.check_orderly_end("Esc after Y")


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


def read_only_workdir(s):
    """A working directory that the user nobody may read but not write."""
    if os.geteuid() != 0:
        raise Skip("needs root to run the editor as another user (setpriv)")
    s.new_workdir()
    os.chmod(s.workdir, 0o755)
    for name in os.listdir(s.workdir):
        os.chmod(s.path(name), 0o644)
    s.palette_on_display(1)


def scenario_where_nothing_takes_the_work_only_a_second_end_leaves(s):
    """Neither the directory nor the state folder can take the stroke: the
    close button asks again, another key goes back to the work, Esc twice
    leaves with status 1; SIGTERM leaves at once, also with status 1 and
    the reason on standard error."""
    for how in ("the close button", "SIGTERM"):
        read_only_workdir(s)
        # Inside the read-only directory: nobody cannot make it either.
        s.launch_as_nobody(s.moxedit, s.path("state"))
        s.pick_from_strip(COLOUR_A)
        s.paint_cell(5, 7, COLOUR_A)
        s.park_pointer()
        if how == "SIGTERM":
            s.process.send_signal(signal.SIGTERM)
        else:
            s.close_window()
            time.sleep(1.5)
            s.check("the close button: the editor asks instead of ending",
                    None if s.running() else "ended with status %s" % s.process.poll())
            s.key("x")
            s.expect_tile("another key: back to the work", SLOT_7, TILE_7)
            s.key("Escape")
            time.sleep(0.5)
            s.check("Esc: asked again", None if s.running() else "ended")
            s.key("Escape")
        ended = s.wait_for_end()
        s.check(how + ": ends with status 1",
                None if ended and s.status == 1 else "status %s" % s.status)
        said = [line for line in text_lines(s.path("stdout.txt")) if "not kept" in line]
        s.check(how + ": the reason on the text screen",
                None if said and said[0].startswith("Unsaved work was not kept: ")
                else "lines: %r" % text_lines(s.path("stdout.txt")))
        if how == "SIGTERM":
            # Nobody may be watching the window or the terminal.
            errors = [line for line in text_lines(s.path("stderr.txt")) if "not kept" in line]
            s.check("SIGTERM: the reason on standard error",
                    None if errors and errors[0].startswith("Unsaved work was not kept: ")
                    else "lines: %r" % text_lines(s.path("stderr.txt")))
        s.finish(s.failures)


def scenario_a_save_onto_a_full_file_system_fails_and_the_work_is_kept(s):
    """A working directory on a full 400 KB file system: S fails (the tile
    is not written, the dialog goes on), and Esc keeps the stroke in the
    state folder."""
    if os.geteuid() != 0:
        raise Skip("needs root to mount a small file system")
    s.new_workdir()
    library = s.path("palettes.dat")
    with open(library, "rb") as f:
        palettes = f.read()
    os.remove(library)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=400k", "tmpfs", s.workdir],
                      capture_output=True).returncode != 0:
        raise Skip("cannot mount a tmpfs")
    try:
        with open(library, "wb") as f:
            f.write(palettes)
        filler = os.open(s.path("filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, bytes(4096)) > 0:
                pass
        except OSError:
            pass
        os.close(filler)
        s.palette_on_display(1)
        s.launch(s.moxedit, ())
        s.pick_from_strip(COLOUR_A)
        s.paint_cell(5, 7, COLOUR_A)
        s.park_pointer()
        s.key("s")
        s.type("stone")
        s.key("Return")
        time.sleep(1)
        s.check("the full disk: no STONE.mox",
                None if not os.path.exists(s.path("STONE.mox")) else "written")
        # The key that takes the reason away, then Esc ends the dialog and
        # the editor.
        s.key("space")
        s.key("Escape")
        s.key("Escape")
        # The farewell cannot reach the full disk's stdout.txt: the status tells.
        ended = s.wait_for_end()
        s.check("Esc on a full disk: exit status 0",
                None if ended and s.status == 0 else "status %s" % s.status)
        kept = glob.glob(os.path.join(s.workdir + ".state", "mox", "recovery", "*"))
        s.check("the stroke is kept in the state folder", None if len(kept) == 1 else
                "kept: %r" % kept)
    finally:
        subprocess.run(["umount", "-l", s.workdir], capture_output=True)
