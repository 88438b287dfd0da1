#!/usr/bin/env python3
"""A save killed between writing its new tile file and renaming it into
place leaves that file behind; the next start of the other program removes
it, but never the new file of a save that is still going on.

The kill is a real SIGKILL of moxedit in a real window, delivered by strace
at the rename; the slow save is the same rename held back by strace for a
few seconds. The other program starts without a display: it does its
start-up work and ends, as it cannot open a window.

  test_killed_save.py MOXEDIT MOXSOLO PALETTES_DAT
"""

import glob
import os
import subprocess
import sys
import time

import process_support as ps

RENAMES = "rename,renameat,renameat2"


def new_files(workdir, name):
    return glob.glob(os.path.join(workdir, f".{name}.mox.??????"))


def save_in_moxedit(moxedit, workdir, name, inject):
    command = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={RENAMES}", "-e",
               f"inject={RENAMES}:{inject}", moxedit]
    process = subprocess.Popen(command, cwd=workdir, env=ps.traced_environment(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = ps.wait_for_window(process)
    if window is None:
        ps.check("moxedit opens its window", False)
        ps.end(process, 0)
        return None, None
    ps.keys(window, "s")
    ps.type_text(window, name)
    ps.keys(window, "Return")
    return process, window


def start_moxsolo(moxsolo, workdir):
    env = ps.program_environment()
    env.pop("DISPLAY", None)
    return subprocess.run([moxsolo], cwd=workdir, env=env, capture_output=True, text=True,
                          timeout=60)


def main():
    if len(sys.argv) != 4:
        sys.exit(f"usage: {sys.argv[0]} MOXEDIT MOXSOLO PALETTES_DAT")
    if sys.argv[2] == "none":
        ps.skip("moxsolo was not built")
    ps.need_tools("strace")
    ps.on_private_x_server()
    moxedit, moxsolo, palettes = (os.path.realpath(a) for a in sys.argv[1:])

    # Killed at the rename: the complete new file stays under its own name.
    workdir = ps.new_workdir(palettes)
    process, _ = save_in_moxedit(moxedit, workdir, "STONE", "signal=KILL:error=EIO")
    if process is not None:
        ps.end(process)
        left = new_files(workdir, "STONE")
        ps.check("a save killed at its rename leaves its new file", len(left) == 1, str(left))
        ps.check("a save killed at its rename leaves no tile", not os.path.exists(
            os.path.join(workdir, "STONE.mox")))
        run = start_moxsolo(moxsolo, workdir)
        ps.check("moxsolo starts after the kill", "Rebuilding Index" in run.stdout, run.stderr)
        ps.check("moxsolo's start removes what the killed save left",
                 new_files(workdir, "STONE") == [], str(new_files(workdir, "STONE")))
    ps.remove_workdir(workdir)

    # Held at the rename for eight seconds: the other program's start keeps
    # the new file, and the save then completes.
    workdir = ps.new_workdir(palettes)
    process, window = save_in_moxedit(moxedit, workdir, "SLOW", "delay_enter=8000000")
    if process is not None:
        ok = ps.wait_for(lambda: new_files(workdir, "SLOW"), 30)
        ps.check("a slow save has its new file in the directory", ok)
        run = start_moxsolo(moxsolo, workdir)
        ps.check("moxsolo starts during the save", "Rebuilding Index" in run.stdout, run.stderr)
        ps.check("moxsolo's start leaves the new file of a save going on",
                 len(new_files(workdir, "SLOW")) == 1, str(new_files(workdir, "SLOW")))
        done = ps.wait_for(lambda: os.path.exists(os.path.join(workdir, "SLOW.mox")), 30)
        ps.check("the slow save completes", done and new_files(workdir, "SLOW") == [])
        if done:
            ps.check("the slow save's tile is whole",
                     os.path.getsize(os.path.join(workdir, "SLOW.mox")) == 1611)
        time.sleep(0.5)
        ps.keys(window, "Escape")
        ps.check("moxedit ends in order", ps.end(process) == 0)
    ps.remove_workdir(workdir)
    ps.finish()


if __name__ == "__main__":
    main()
