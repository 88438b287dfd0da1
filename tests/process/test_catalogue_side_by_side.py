#!/usr/bin/env python3
"""Both programs on one directory lose no catalogue record.

A save in moxedit (a real window) while moxsolo starts on a catalogue of
50,000 records: moxsolo's rebuild is held at its rename for a moment by
strace, so that the save falls into it every time. Then many programs at
once, each starting up (which rebuilds and sorts the catalogue) and saving
a tile of its own.

  test_catalogue_side_by_side.py MOXEDIT MOXSOLO STORE_DRIVER PALETTES_DAT
"""

import os
import subprocess
import sys

import process_support as ps

RENAMES = "rename,renameat,renameat2"
TILE = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0]) + bytes([5] * 1600)


def record(name, palette):
    return name.encode().ljust(8) + bytes([palette & 0xFF, palette >> 8])


def catalogue_of(workdir, count):
    """`count` tiles (links to one file) listed in order."""
    tile = os.path.join(workdir, "T0000000.mox")
    with open(tile, "wb") as f:
        f.write(TILE)
    records = [record("T0000000", 1)]
    for k in range(1, count):
        name = f"T{k:07d}"
        os.link(tile, os.path.join(workdir, name + ".mox"))
        records.append(record(name, 1 + k % 100))
    with open(os.path.join(workdir, "moxidx.dat"), "wb") as f:
        f.write(b"".join(records))


def listed(workdir):
    data = open(os.path.join(workdir, "moxidx.dat"), "rb").read()
    return [data[k:k + 8].decode().rstrip() for k in range(0, len(data) - 9, 10)]


def save_during_start_up(moxedit, moxsolo, palettes, rounds=3):
    workdir = ps.new_workdir(palettes)
    catalogue_of(workdir, 50_000)
    editor = subprocess.Popen([moxedit], cwd=workdir, env=ps.program_environment(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = ps.wait_for_window(editor, 60)
    if not ps.check("moxedit opens its window on 50,000 records", window is not None):
        ps.end(editor, 0)
        return
    new_index = os.path.join(workdir, "newidx.dat")
    for k in range(rounds):
        name = f"NEW{k}"
        env = ps.traced_environment()
        env.pop("DISPLAY", None)
        solo = subprocess.Popen(["strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                 f"trace={RENAMES}", "-e",
                                 f"inject={RENAMES}:delay_enter=1500000", moxsolo],
                                cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        before = os.path.getsize(os.path.join(workdir, "moxidx.dat"))
        # The cleaned copy is complete: moxsolo is at its rename.
        at_rename = ps.wait_for(lambda: os.path.exists(new_index) and
                                os.path.getsize(new_index) >= before, 30)
        ps.check(f"round {k}: moxsolo's rebuild reaches its rename", at_rename)
        ps.keys(window, "s")
        ps.type_text(window, name)
        ps.keys(window, "Return")
        ps.end(solo, 60)
        saved = ps.wait_for(lambda: name in listed(workdir), 10)
        ps.check(f"round {k}: the record saved during moxsolo's start-up is kept", saved)
        names = listed(workdir)
        ps.check(f"round {k}: no record is lost", len(names) == 50_000 + k + 1 and
                 len(set(names)) == len(names), f"{len(names)} records")
    ps.keys(window, "Escape")
    ps.check("moxedit ends in order", ps.end(editor) == 0)
    ps.remove_workdir(workdir)


def many_at_once(driver, palettes, savers=40, starters=10):
    workdir = ps.new_workdir(palettes)
    catalogue_of(workdir, 1_000)
    processes = []
    for k in range(savers):
        processes.append(subprocess.Popen([driver, "moxedit" if k % 2 else "moxsolo", "save",
                                           f"S{k:03d}"], cwd=workdir,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
        if k < starters:
            processes.append(subprocess.Popen([driver, "moxsolo", "start"], cwd=workdir,
                                              stdout=subprocess.DEVNULL,
                                              stderr=subprocess.PIPE))
    statuses = [p.wait(timeout=120) for p in processes]
    ps.check(f"{len(processes)} programs at once end in order", statuses.count(0) == len(statuses),
             str(statuses))
    names = listed(workdir)
    missing = [f"S{k:03d}" for k in range(savers) if f"S{k:03d}" not in names]
    ps.check(f"{savers} saves at once: every one is listed", not missing, f"missing {missing}")
    ps.check(f"{savers} saves at once: each once, and the old records all kept",
             len(names) == 1_000 + savers and len(set(names)) == len(names),
             f"{len(names)} records")
    ps.remove_workdir(workdir)


def main():
    if len(sys.argv) != 5:
        sys.exit(f"usage: {sys.argv[0]} MOXEDIT MOXSOLO STORE_DRIVER PALETTES_DAT")
    if sys.argv[2] == "none":
        ps.skip("moxsolo was not built")
    ps.need_tools("strace")
    ps.on_private_x_server()
    moxedit, moxsolo, driver, palettes = (os.path.realpath(a) for a in sys.argv[1:])
    many_at_once(driver, palettes)
    save_during_start_up(moxedit, moxsolo, palettes)
    ps.finish()


if __name__ == "__main__":
    main()
