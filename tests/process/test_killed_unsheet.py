#!/usr/bin/env python3
"""moxtool unsheet of 10,000 tiles killed with SIGKILL at random moments,
again and again, over the tiles of the run before: every tile file is
always whole and either the old tile or the new one, the catalogue is
always whole records naming each tile once, and a run that is not killed
clears whatever new file a killed one left with a name.

  test_killed_unsheet.py MOXTOOL PALETTES_DAT [KILLS]
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

moxtool, palettes = sys.argv[1], sys.argv[2]
kills_wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 50
COUNT, COLUMNS = 10_000, 100
HEADER = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def tile(k, version):
    return bytes((x * (k % 7 + 1) + y + k + 37 * version) % 256 for y in range(40) for x in range(40))


def make_sheet(work, version):
    """A sheet of every tile in its `version`, made with moxtool itself."""
    wd = os.path.join(work, "make%d" % version)
    os.makedirs(wd)
    shutil.copy(palettes, os.path.join(wd, "palettes.dat"))
    with open(os.path.join(wd, "moxidx.dat"), "wb") as cat:
        for k in range(COUNT):
            name = "T%05d" % k
            with open(os.path.join(wd, name + ".mox"), "wb") as f:
                f.write(HEADER + tile(k, version))
            cat.write(name.encode().ljust(8) + (1).to_bytes(2, "little"))
    sheet = os.path.join(work, "v%d.png" % version)
    subprocess.run([moxtool, "-C", wd, "sheet", "-o", sheet, "--columns", str(COLUMNS), "--tsx",
                    os.path.join(work, "v%d.tsx" % version), "-q"], check=True)
    return sheet


def check_directory(wd, expected, when):
    names = os.listdir(wd)
    bad = 0
    for k in range(COUNT):
        path = os.path.join(wd, "T%05d.mox" % k)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if data[11:] not in expected[k] or data[:11] != HEADER:
            bad += 1
    check(bad == 0, "%s: %d tile files neither the old tile nor the new one" % (when, bad))
    with open(os.path.join(wd, "moxidx.dat"), "rb") as f:
        cat = f.read()
    check(len(cat) % 10 == 0, "%s: the catalogue is %d bytes, no whole records" % (when, len(cat)))
    listed = [cat[i:i + 8] for i in range(0, len(cat) - len(cat) % 10, 10)]
    check(len(listed) == len(set(listed)), "%s: a tile catalogued twice" % when)
    return [n for n in names if n.startswith(".T")]


def main():
    work = tempfile.mkdtemp()
    try:
        sheets = [make_sheet(work, 0), make_sheet(work, 1)]
        expected = [{tile(k, 0), tile(k, 1)} for k in range(COUNT)]
        wd = os.path.join(work, "tiles")
        os.makedirs(wd)
        shutil.copy(palettes, os.path.join(wd, "palettes.dat"))
        # One whole run first, for the catalogue and a time to kill within.
        start = time.monotonic()
        subprocess.run([moxtool, "-C", wd, "unsheet", sheets[0], "--tsx", sheets[0][:-4] + ".tsx",
                        "--force", "--cycling"], check=True, stdout=subprocess.DEVNULL)
        whole = time.monotonic() - start
        rng = random.Random(20)
        kills = 0
        version = 1
        leftovers = 0
        while kills < kills_wanted:
            sheet = sheets[version]
            p = subprocess.Popen([moxtool, "-C", wd, "unsheet", sheet, "--tsx", sheet[:-4] + ".tsx",
                                  "--force", "--cycling"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, whole * 1.2))
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                kills += 1
            p.wait()
            leftovers += len(check_directory(wd, expected, "after kill %d" % kills))
            version = 1 - version
        print("%d kills, %d new files left with a name at some point" % (kills, leftovers))
        subprocess.run([moxtool, "-C", wd, "unsheet", sheets[0], "--tsx", sheets[0][:-4] + ".tsx",
                        "--force", "--cycling"], check=True, stdout=subprocess.DEVNULL)
        left = check_directory(wd, [{tile(k, 0)} for k in range(COUNT)], "after a whole run")
        check(left == [], "a whole run clears the new files of killed ones: %s" % left[:5])
        # The versions folder is there when some run replaced a tile.
        others = sorted(n for n in os.listdir(wd) if not n.endswith(".mox") and n != ".mox-versions")
        check(others == [".moxidx.lock", "moxidx.dat", "palettes.dat"],
              "only the tiles, the catalogue, the library, its lock and the versions: %s" % others)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit("%d checks failed" % len(failures))
    print("all checks passed")


main()
