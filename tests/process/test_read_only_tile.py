#!/usr/bin/env python3
"""Saving as an ordinary user: a tile the user made read-only is a failed
save and stays as it was; a replaced tile keeps its permission bits; a new
one gets what the user's mask allows.

  test_read_only_tile.py STORE_DRIVER PALETTES_DAT
"""

import glob
import os
import stat
import subprocess
import sys

import process_support as ps

OLD = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0]) + bytes([9] * 1600)


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def save(driver, workdir, name, mask=0o022):
    command = ps.as_unprivileged(["sh", "-c", f"umask {mask:03o}; exec \"$0\" moxedit save {name}",
                                  driver])
    return subprocess.run(command, cwd=workdir, capture_output=True, text=True)


def catalogue_names(workdir):
    path = os.path.join(workdir, "moxidx.dat")
    if not os.path.exists(path):
        return []
    data = open(path, "rb").read()
    return [data[k:k + 8].decode().rstrip() for k in range(0, len(data) - 9, 10)]


def leftovers(workdir):
    return glob.glob(os.path.join(workdir, ".*.mox.*"))


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} STORE_DRIVER PALETTES_DAT")
    driver, palettes = (os.path.realpath(a) for a in sys.argv[1:])
    uid = ps.unprivileged_uid()

    for tile_mode, replaced in ((0o444, False), (0o640, True), (0o604, True)):
        workdir = ps.new_workdir(palettes, owner=uid)
        tile = os.path.join(workdir, "STONE.mox")
        with open(tile, "wb") as f:
            f.write(OLD)
        os.chown(tile, uid, uid)
        os.chmod(tile, tile_mode)
        run = save(driver, workdir, "STONE")
        what = f"a save over a tile of mode {tile_mode:o}"
        ps.check(f"{what}: the program ends in order", run.returncode == 0, run.stderr)
        content = open(tile, "rb").read()
        if replaced:
            ps.check(f"{what}: replaces it", content != OLD and len(content) == 1611)
            ps.check(f"{what}: is listed", catalogue_names(workdir) == ["STONE"])
        else:
            ps.check(f"{what}: leaves it as it was", content == OLD)
            ps.check(f"{what}: lists nothing", catalogue_names(workdir) == [])
        ps.check(f"{what}: keeps the mode", mode(tile) == tile_mode, f"{mode(tile):o}")
        ps.check(f"{what}: leaves no new file behind", leftovers(workdir) == [],
                 str(leftovers(workdir)))
        ps.remove_workdir(workdir)

    for mask in (0o022, 0o027, 0o077):
        workdir = ps.new_workdir(palettes, owner=uid)
        run = save(driver, workdir, "NEW", mask)
        tile = os.path.join(workdir, "NEW.mox")
        ok = run.returncode == 0 and os.path.exists(tile)
        ps.check(f"a new tile under the mask {mask:03o} is saved", ok, run.stderr)
        if ok:
            ps.check(f"a new tile under the mask {mask:03o} has mode {0o666 & ~mask:o}",
                     mode(tile) == 0o666 & ~mask, f"{mode(tile):o}")
        ps.remove_workdir(workdir)
    ps.finish()


if __name__ == "__main__":
    main()
