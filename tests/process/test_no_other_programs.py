#!/usr/bin/env python3
"""Neither program starts another program: a normal run (start, the save
dialog with a beep, Esc) under strace shows no execve but the program's own,
on a desktop without a session bus, where SDL's D-Bus support would
otherwise have libdbus run dbus-launch.

  test_no_other_programs.py MOXEDIT PALETTES_DAT MOXSOLO|none
"""

import os
import re
import subprocess
import sys

import process_support as ps


def normal_run(program, palettes):
    workdir = ps.new_workdir(palettes)
    trace = os.path.join(workdir, "trace.txt")
    command = ["strace", "-f", "-qq", "-e", "trace=execve,execveat", "-o", trace, program]
    with open(os.path.join(workdir, "stdout.txt"), "w") as out:
        process = subprocess.Popen(command, cwd=workdir, env=ps.traced_environment(),
                                   stdout=out, stderr=subprocess.STDOUT)
    name = os.path.basename(program)
    window = ps.wait_for_window(process)
    if not ps.check(f"{name} opens its window", window is not None):
        ps.end(process, 0)
        ps.remove_workdir(workdir)
        return
    # The save dialog, a character it refuses (a beep), out of it, and out.
    ps.keys(window, "s", "period", "Escape", "Escape")
    status = ps.end(process)
    ps.check(f"{name} ends in order", status == 0, f"exit status {status}")
    with open(trace) as f:
        lines = [line for line in f if re.search(r"\bexecve(at)?\(", line)]
    ps.check(f"{name} runs no program but itself", len(lines) == 1 and program in lines[0],
             "".join(lines))
    ps.remove_workdir(workdir)


def main():
    if len(sys.argv) != 4:
        sys.exit(f"usage: {sys.argv[0]} MOXEDIT PALETTES_DAT MOXSOLO|none")
    ps.need_tools("strace")
    if subprocess.run(["sh", "-c", "command -v dbus-launch"], capture_output=True).returncode:
        ps.skip("dbus-launch (Debian's dbus-x11) is not installed: without it there is "
                "nothing to start and the check would prove nothing")
    ps.on_private_x_server()
    programs = [sys.argv[1]] + ([sys.argv[3]] if sys.argv[3] != "none" else [])
    for program in programs:
        normal_run(os.path.realpath(program), os.path.realpath(sys.argv[2]))
    ps.finish()


if __name__ == "__main__":
    main()
