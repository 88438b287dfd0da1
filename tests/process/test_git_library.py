#!/usr/bin/env python3
"""A tile library shared through git: two clones of one bare repository,
set up with `moxtool git setup`, edited on both sides and merged by real
git through moxtool's drivers. Then the drivers alone on hostile files.
Usage: test_git_library.py MOXTOOL PALETTES.DAT [MOXEDIT]"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Debian's Python has Pillow; a python3 found first on PATH may not.
try:
    from PIL import Image
except ImportError:
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    Image = None

from process_support import check, finish, need_tools, skip  # noqa: E402

TILE_HEAD = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0])


def tile_bytes(pixels):
    return TILE_HEAD + bytes(pixels)


def pixels_of(path):
    data = open(path, "rb").read()
    return list(data[11:1611]) if len(data) == 1611 and data[:11] == TILE_HEAD else None


def record(name, palette):
    return name.encode().ljust(8) + palette.to_bytes(2, "little")


def records_of(path):
    data = open(path, "rb").read()
    return [(data[k:k + 8].decode().rstrip(), int.from_bytes(data[k + 8:k + 10], "little"))
            for k in range(0, len(data) - len(data) % 10, 10)]


MOXEDIT = None


def editor_start(tiles):
    """An editor's start in the directory: the real moxedit without a
    display, which rebuilds and sorts the catalogue before it finds no
    window to open; without moxedit, what that start does to the catalogue
    (records whose tile is there, sorted by the name field's bytes)."""
    if MOXEDIT:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["SDL_AUDIODRIVER"] = "dummy"
        r = subprocess.run([MOXEDIT], cwd=tiles, env=env, capture_output=True, text=True,
                           timeout=60)
        check("moxedit's start rebuilds the catalogue", "Sorting Index" in r.stdout,
              r.stdout + r.stderr)
        return
    path = os.path.join(tiles, "moxidx.dat")
    data = open(path, "rb").read()
    kept = [data[k:k + 10] for k in range(0, len(data) - len(data) % 10, 10)
            if os.path.exists(os.path.join(tiles, data[k:k + 8].decode().rstrip() + ".mox"))]
    open(path, "wb").write(b"".join(sorted(kept, key=lambda r: r[:8])))


class Library:
    def __init__(self, root, moxtool, palettes):
        self.root = root
        self.moxtool = moxtool
        self.env = dict(os.environ, HOME=root, GIT_CONFIG_NOSYSTEM="1",
                        GIT_AUTHOR_NAME="A", GIT_AUTHOR_EMAIL="a@example.org",
                        GIT_COMMITTER_NAME="A", GIT_COMMITTER_EMAIL="a@example.org")
        self.bare = os.path.join(root, "library.git")
        self.git(root, "init", "-q", "--bare", "-b", "main", self.bare)
        first = os.path.join(root, "first")
        self.git(root, "clone", "-q", self.bare, first)
        tiles = os.path.join(first, "tiles")
        os.mkdir(tiles)
        shutil.copyfile(palettes, os.path.join(tiles, "palettes.dat"))
        for name, colour in (("GRASS", 3), ("STONE", 9)):
            open(os.path.join(tiles, name + ".mox"), "wb").write(tile_bytes([colour] * 1600))
        open(os.path.join(tiles, "moxidx.dat"), "wb").write(record("GRASS", 2) + record("STONE", 2))
        self.tool(first, "git", "setup")
        self.git(first, "add", "-A")
        self.git(first, "commit", "-q", "-m", "the library")
        self.git(first, "push", "-q", "origin", "main")
        self.clones = {}

    def git(self, where, *args, check_status=True):
        r = subprocess.run(["git"] + list(args), cwd=where, env=self.env, capture_output=True,
                           text=True)
        if check_status and r.returncode != 0:
            raise RuntimeError(f"git {' '.join(args)}: {r.stdout}{r.stderr}")
        return r

    def tool(self, clone, *args):
        return subprocess.run([self.moxtool, "-C", os.path.join(clone, "tiles")] + list(args),
                              env=self.env, capture_output=True, text=True)

    def clone(self, name):
        """A fresh clone of the library's newest state, set up."""
        where = os.path.join(self.root, name)
        self.git(self.root, "clone", "-q", self.bare, where)
        self.tool(where, "git", "setup")
        return where

    def commit(self, clone, message):
        self.git(clone, "add", "-A")
        self.git(clone, "commit", "-q", "-m", message)

    def pull(self, clone):
        return self.git(clone, "pull", "-q", "--no-rebase", "--no-edit", "origin", "main",
                        check_status=False)


def set_pixel(tiles, name, x, y, colour):
    path = os.path.join(tiles, name + ".mox")
    px = pixels_of(path)
    px[y * 40 + x] = colour
    open(path, "wb").write(tile_bytes(px))


def set_colour(tiles, palette, colour, rgb):
    path = os.path.join(tiles, "palettes.dat")
    data = bytearray(open(path, "rb").read())
    at = (palette - 1) * 768 + colour * 3
    data[at:at + 3] = bytes(rgb)
    open(path, "wb").write(bytes(data))


def two_sides(lib, case):
    """Two clones of the same state, each to change and commit; the second
    pulls the first's change."""
    a, b = lib.clone(case + "-a"), lib.clone(case + "-b")
    return a, b, os.path.join(a, "tiles"), os.path.join(b, "tiles")


def push(lib, clone, message):
    lib.commit(clone, message)
    lib.git(clone, "push", "-q", "origin", "HEAD:main")


def check_setup(lib):
    first = os.path.join(lib.root, "first")
    files = [os.path.join(first, "tiles", n) for n in (".gitattributes", ".gitignore")]
    files.append(os.path.join(first, ".git", "config"))
    before = [open(f, "rb").read() for f in files]
    again = lib.tool(first, "git", "setup")
    check("git setup run twice gives the same files",
          again.returncode == 0 and [open(f, "rb").read() for f in files] == before,
          again.stdout + again.stderr)
    checked = lib.tool(first, "git", "setup", "--check")
    check("git setup --check finds nothing missing", checked.returncode == 0, checked.stdout)
    attributes = open(files[0]).read()
    check(".gitattributes names the drivers for the three files",
          all(f"{p} diff=mox merge=mox" in attributes
              for p in ("*.mox", "moxidx.dat", "palettes.dat")), attributes)
    ignored = lib.git(first, "check-ignore", "tiles/.mox-versions/GRASS.mox/x",
                      "tiles/.moxidx.lock", "tiles/.moxclip", "tiles/.mox-recovery/y",
                      check_status=False)
    check("the programs' own files are ignored", len(ignored.stdout.split()) == 4, ignored.stdout)
    driver = lib.git(first, "config", "--local", "merge.mox.driver").stdout
    check("the merge driver names this moxtool by its full path",
          os.path.realpath(lib.moxtool) in driver, driver)
    fresh = lib.clone("unset")
    lib.git(fresh, "config", "--local", "--unset", "diff.mox.textconv")
    missing = lib.tool(fresh, "git", "setup", "--check")
    check("git setup --check says what is missing", missing.returncode == 1 and
          "diff.mox.textconv" in missing.stdout, missing.stdout + missing.stderr)
    outside = os.path.join(lib.root, "outside")
    os.makedirs(os.path.join(outside, "tiles"))
    r = subprocess.run([lib.moxtool, "-C", os.path.join(outside, "tiles"), "git", "setup"],
                       env=dict(lib.env, GIT_CEILING_DIRECTORIES=lib.root),
                       capture_output=True, text=True)
    check("git setup outside a work tree fails in moxtool's one line, git's own words kept back",
          r.returncode == 1 and r.stderr.count("\n") == 1 and
          "not in a git work tree" in r.stderr, r.stderr)


def check_different_pixels(lib):
    a, b, ta, tb = two_sides(lib, "pixels")
    set_pixel(ta, "GRASS", 1, 1, 40)
    push(lib, a, "a pixel at the top")
    set_pixel(tb, "GRASS", 30, 35, 50)
    lib.commit(b, "a pixel at the bottom")
    pulled = lib.pull(b)
    px = pixels_of(os.path.join(tb, "GRASS.mox"))
    check("different pixels of one tile merge without a conflict", pulled.returncode == 0,
          pulled.stdout + pulled.stderr)
    check("both edits are kept", px is not None and px[1 * 40 + 1] == 40 and
          px[35 * 40 + 30] == 50 and px.count(3) == 1598)
    lib.git(b, "push", "-q", "origin", "HEAD:main")


def check_same_pixel(lib):
    a, b, ta, tb = two_sides(lib, "conflict")
    set_pixel(ta, "STONE", 5, 6, 10)
    set_pixel(ta, "STONE", 0, 0, 11)
    push(lib, a, "ten")
    set_pixel(tb, "STONE", 5, 6, 20)
    lib.commit(b, "twenty")
    pulled = lib.pull(b)
    px = pixels_of(os.path.join(tb, "STONE.mox"))
    check("the same pixel to two colours is a conflict", pulled.returncode != 0,
          pulled.stdout + pulled.stderr)
    check("the conflicted tile is whole, ours at the conflict, theirs elsewhere",
          px is not None and px[6 * 40 + 5] == 20 and px[0] == 11)
    picture = os.path.join(tb, "STONE.conflict.png")
    check("the conflict picture is written", os.path.exists(picture))
    status = lib.git(b, "status", "--porcelain").stdout
    check("git lists the tile as unmerged", "UU tiles/STONE.mox" in status, status)
    if Image is not None and os.path.exists(picture):
        with Image.open(picture) as im:
            im.load()
            check("Pillow reads the conflict picture", im.size[0] > 5 * 160 and im.size[1] > 160,
                  str(im.size))
    identify = shutil.which("identify")
    if identify and os.path.exists(picture):
        r = subprocess.run([identify, picture], capture_output=True, text=True)
        check("ImageMagick reads the conflict picture", r.returncode == 0, r.stderr)
    lib.git(b, "merge", "--abort")


def check_added_tiles(lib):
    a, b, ta, tb = two_sides(lib, "added")
    # A tile copied in and catalogued, then an editor started.
    open(os.path.join(ta, "ROCK.mox"), "wb").write(tile_bytes([7] * 1600))
    open(os.path.join(tb, "MOSS.mox"), "wb").write(tile_bytes([8] * 1600))
    lib.tool(a, "add", "ROCK", "--palette", "3")
    editor_start(ta)
    push(lib, a, "rock")
    lib.tool(b, "add", "MOSS", "--palette", "4")
    editor_start(tb)
    lib.commit(b, "moss")
    pulled = lib.pull(b)
    records = records_of(os.path.join(tb, "moxidx.dat"))
    check("a tile added in each clone merges", pulled.returncode == 0,
          pulled.stdout + pulled.stderr)
    check("the catalogue holds both records, sorted as the start sorts",
          records == [("GRASS", 2), ("MOSS", 4), ("ROCK", 3), ("STONE", 2)], str(records))
    lib.git(b, "push", "-q", "origin", "HEAD:main")


def check_palettes(lib):
    a, b, ta, tb = two_sides(lib, "colours")
    set_colour(ta, 2, 5, (12, 40, 63))
    push(lib, a, "colour 5")
    set_colour(tb, 2, 6, (1, 2, 3))
    set_colour(tb, 7, 200, (4, 5, 6))
    lib.commit(b, "colours 6 and 200")
    pulled = lib.pull(b)
    data = open(os.path.join(tb, "palettes.dat"), "rb").read()
    check("palette colours changed on different entries merge", pulled.returncode == 0,
          pulled.stdout + pulled.stderr)
    check("the library holds every change",
          data[768 + 15:768 + 18] == bytes((12, 40, 63)) and
          data[768 + 18:768 + 21] == bytes((1, 2, 3)) and
          data[6 * 768 + 600:6 * 768 + 603] == bytes((4, 5, 6)))
    lib.git(b, "push", "-q", "origin", "HEAD:main")


def check_diff(lib):
    a = lib.clone("diff")
    ta = os.path.join(a, "tiles")
    open(os.path.join(ta, "PLAIN.mox"), "wb").write(tile_bytes([3] * 1600))
    lib.commit(a, "a plain tile")
    shutil.copyfile(os.path.join(ta, "PLAIN.mox"), os.path.join(lib.root, "PLAIN.mox"))
    set_pixel(ta, "PLAIN", 4, 7, 200)
    set_pixel(ta, "PLAIN", 39, 12, 201)
    diff = lib.git(a, "diff", "--", "tiles/PLAIN.mox").stdout
    changed = [line for line in diff.splitlines()
               if line[:1] in "+-" and not line.startswith(("+++", "---"))]
    def row(y, *changes):
        values = [3] * 40
        for x, v in changes:
            values[x] = v
        return f"{y:2d}:" + "".join(f"{v:4d}" for v in values)

    row7 = row(7, (4, 200))
    check("git diff of a changed tile shows exactly the changed rows",
          changed == ["-" + row(7), "+" + row7, "-" + row(12), "+" + row(12, (39, 201))], diff)
    said = lib.tool(a, "diff", os.path.join(lib.root, "PLAIN.mox"), "PLAIN")
    check("moxtool diff tells the change and its box, status 1",
          said.returncode == 1 and said.stdout == "PLAIN: 2 pixels changed in (4,7)-(39,12)\n",
          said.stdout + said.stderr)
    lib.commit(a, "two pixels")
    log = lib.git(a, "log", "-p", "-1").stdout
    check("git log -p shows the rows too", "+" + row7 in log)


def check_add_add(lib):
    a, b, ta, tb = two_sides(lib, "addadd")
    open(os.path.join(ta, "NEWT.mox"), "wb").write(tile_bytes([1] * 1600))
    push(lib, a, "a newt")
    px = [1] * 1600
    px[0] = 2
    open(os.path.join(tb, "NEWT.mox"), "wb").write(tile_bytes(px))
    lib.commit(b, "another newt")
    pulled = lib.pull(b)
    mine = pixels_of(os.path.join(tb, "NEWT.mox"))
    check("a tile added on both sides without a base is a clean conflict",
          pulled.returncode != 0 and mine == px, pulled.stdout + pulled.stderr)
    lib.git(b, "merge", "--abort")


def driver(lib, work, base, ours, theirs, name):
    r = subprocess.run([lib.moxtool, "merge", base, ours, theirs, "--path", name], cwd=work,
                       env=lib.env, capture_output=True, text=True)
    return r


def check_hostile(lib):
    work = tempfile.mkdtemp(dir=lib.root)
    good = tile_bytes([3] * 1600)
    other = tile_bytes([4] * 1600)
    cases = {
        "short": good[:700],
        "long": good + bytes(5000),
        "empty": b"",
        "damaged header": TILE_HEAD[:7] + bytes([38, 0, 39, 0]) + bytes(1600),
        "oversized length": bytes([0xFD, 0, 0, 0, 0, 0xFF, 0xFF]) + good[7:],
    }
    os.mkdir(os.path.join(work, "adir"))
    for label, data in cases.items():
        for side in ("ours", "theirs"):
            files = {"base": good, "ours": good, "theirs": other}
            files[side] = data
            for k, v in files.items():
                open(os.path.join(work, k), "wb").write(v)
            r = driver(lib, work, "base", "ours", "theirs", "T.mox")
            result = open(os.path.join(work, "ours"), "rb").read()
            fine = r.returncode in (0, 1, 2)
            if r.returncode == 2:
                fine = fine and result == files["ours"]
            else:
                fine = fine and len(result) == 1611
            check(f"merge with {label} {side}: status 2 or a whole tile", fine,
                  f"status {r.returncode}: {r.stderr}")
    for k, v in {"base": good, "ours": good}.items():
        open(os.path.join(work, k), "wb").write(v)
    r = driver(lib, work, "base", "ours", "adir", "T.mox")
    check("merge with a directory for a side: status 2, ours as it was",
          r.returncode == 2 and open(os.path.join(work, "ours"), "rb").read() == good, r.stderr)
    r = driver(lib, work, "missing", "ours", "base", "T.mox")
    check("merge with a base that is not there: status 2", r.returncode == 2, r.stderr)
    open(os.path.join(work, "empty"), "wb").write(b"")
    open(os.path.join(work, "theirs"), "wb").write(other)
    r = driver(lib, work, "empty", "ours", "theirs", "T.mox")
    check("merge with an empty base (add/add): a clean conflict, the tile whole",
          r.returncode == 1 and open(os.path.join(work, "ours"), "rb").read() == good and
          os.path.exists(os.path.join(work, "T.conflict.png")), r.stdout + r.stderr)
    for k, v in {"base": bytes(25), "ours": record("A", 1) + b"xy",
                 "theirs": record("B", 2)}.items():
        open(os.path.join(work, k), "wb").write(v)
    r = driver(lib, work, "base", "ours", "theirs", "moxidx.dat")
    check("a catalogue with a piece of a record merges its whole records",
          r.returncode == 0 and open(os.path.join(work, "ours"), "rb").read() ==
          record("A", 1) + record("B", 2), r.stderr)
    for label, args in {"a directory": ["adir", "T.mox"], "a short tile": ["short", "T.mox"],
                        "a missing file": ["nothing.mox", "T.mox"]}.items():
        open(os.path.join(work, "short"), "wb").write(good[:100])
        open(os.path.join(work, "T.mox"), "wb").write(good)
        r = subprocess.run([lib.moxtool, "diff"] + args, cwd=work, env=lib.env,
                           capture_output=True, text=True)
        check(f"diff with {label}: status 2", r.returncode == 2, r.stderr)


def main():
    global MOXEDIT
    if len(sys.argv) not in (3, 4):
        skip("usage: test_git_library.py MOXTOOL PALETTES.DAT [MOXEDIT]")
    need_tools("git")
    moxtool, palettes = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if len(sys.argv) == 4:
        MOXEDIT = os.path.abspath(sys.argv[3])
    root = tempfile.mkdtemp(prefix="mox-git-")
    try:
        lib = Library(root, moxtool, palettes)
        check_setup(lib)
        check_different_pixels(lib)
        check_same_pixel(lib)
        check_added_tiles(lib)
        check_palettes(lib)
        check_diff(lib)
        check_add_add(lib)
        check_hostile(lib)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    finish()


if __name__ == "__main__":
    main()
