#!/usr/bin/env python3
"""A palette library the user made read-only, as that user: a changed
palette that cannot be stored neither ends the program at once nor is
written, and Esc says so and ends with status 1; an unchanged one is not
written at all, so Esc ends in order.

  test_read_only_palettes.py STORE_DRIVER PALETTES_DAT
"""

import os
import stat
import subprocess
import sys

import process_support as ps


def run(driver, workdir, action):
    return subprocess.run(ps.as_unprivileged([driver, "moxedit", action]), cwd=workdir,
                          capture_output=True, text=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} STORE_DRIVER PALETTES_DAT")
    driver, palettes = (os.path.realpath(a) for a in sys.argv[1:])
    uid = ps.unprivileged_uid()
    for action, status, line in (("step-palette", 1, "Palette 1 was not stored: "),
                                 ("start", 0, "Thank You for using Mox")):
        workdir = ps.new_workdir(palettes, owner=uid)
        library = os.path.join(workdir, "palettes.dat")
        os.chmod(library, 0o444)
        before = open(library, "rb").read()
        done = run(driver, workdir, action)
        what = f"{action} with a read-only palettes.dat"
        ps.check(f"{what}: exit status {status}", done.returncode == status,
                 f"{done.returncode}: {done.stdout}{done.stderr}")
        lines = done.stdout.splitlines()
        ps.check(f"{what}: the text screen says {line!r}",
                 any(text.startswith(line) for text in lines), done.stdout)
        ps.check(f"{what}: no unexpected error",
                 not any("unexpected error" in text for text in lines), done.stdout)
        ps.check(f"{what}: the library unchanged", open(library, "rb").read() == before)
        ps.check(f"{what}: the library keeps mode 444",
                 stat.S_IMODE(os.stat(library).st_mode) == 0o444)
        ps.remove_workdir(workdir)
    ps.finish()


if __name__ == "__main__":
    main()
