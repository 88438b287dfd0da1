#!/usr/bin/env python3
"""The installation as a user gets it: `cmake --install` into a temporary
prefix puts every file in its place, and the launcher of the desktop entries
starts an editor in the user's tile directory, making it with the default
palette library on first use.

  test_installation.py CMAKE BUILD_DIR

Prints PASS or FAIL per check and exits 1 when a check failed. The cases
that need an unprivileged user (this machine runs as root) drop to one with
setpriv; they are skipped when that is not possible.
"""

import filecmp
import os
import shutil
import stat
import subprocess
import sys
import tempfile

NOBODY = 65534
failures = 0


def check(name, ok, detail=""):
    global failures
    if ok:
        print("PASS: " + name)
    else:
        failures += 1
        print("FAIL: %s%s" % (name, " -- " + detail if detail else ""))
    return ok


def install(cmake, build, prefix):
    done = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True,
                          text=True)
    if done.returncode != 0:
        print(done.stdout + done.stderr)
        sys.exit("cmake --install failed")


def check_tree(prefix):
    expected = ["bin/moxedit", "bin/moxsolo", "bin/moxtool", "bin/mox-launch",
                "share/mox/palettes.dat", "share/man/man1/moxedit.1", "share/man/man1/moxsolo.1",
                "share/man/man1/moxtool.1", "share/man/man1/mox-launch.1"]
    for editor in ("moxedit", "moxsolo"):
        expected += ["share/applications/%s.desktop" % editor,
                     "share/icons/hicolor/scalable/apps/%s.svg" % editor,
                     "share/icons/hicolor/48x48/apps/%s.png" % editor]
    for path in expected:
        check("installed: " + path, os.path.isfile(os.path.join(prefix, path)))
    for program in ("moxedit", "moxsolo", "moxtool", "mox-launch"):
        mode = os.stat(os.path.join(prefix, "bin", program)).st_mode
        check("installed: bin/%s can be run by everyone" % program, mode & 0o111 == 0o111)
    if shutil.which("identify"):
        for editor in ("moxedit", "moxsolo"):
            png = os.path.join(prefix, "share/icons/hicolor/48x48/apps/%s.png" % editor)
            size = subprocess.run(["identify", "-format", "%m %wx%h", png], capture_output=True,
                                  text=True).stdout
            check("the %s icon is a 48x48 PNG" % editor, size == "PNG 48x48", size)


# The stand-in for moxedit: tells where it was started and with what.
STAND_IN = """#!/bin/sh
echo "cwd=$(pwd)"
for a in "$@"; do echo "arg=$a"; done
"""


def launch(prefix, env, *args, user=None):
    command = [os.path.join(prefix, "bin", "mox-launch"), *args]
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    base = {"PATH": "/usr/bin:/bin"}
    return subprocess.run(command, env=dict(base, **env), capture_output=True, text=True,
                          cwd="/", timeout=60)


def private_dir(parent, name, owner=None):
    path = os.path.join(parent, name)
    os.makedirs(path)
    if owner is not None:
        os.chown(path, owner, owner)
    return path


def check_first_use(name, prefix, env, want_dir, library):
    """The launcher makes WANT_DIR with the library and starts moxedit there."""
    out = launch(prefix, env, "moxedit", "3", "two words")
    check(name + ": exit status 0", out.returncode == 0, out.stderr)
    check(name + ": moxedit starts in " + want_dir, out.stdout.splitlines() ==
          ["cwd=" + want_dir, "arg=3", "arg=two words"], out.stdout)
    copied = os.path.join(want_dir, "palettes.dat")
    check(name + ": the directory holds the default library",
          os.path.isfile(copied) and filecmp.cmp(copied, library, shallow=False))
    check(name + ": nothing else is left there", os.listdir(want_dir) == ["palettes.dat"],
          str(os.listdir(want_dir)))


def check_launcher(prefix, work):
    library = os.path.join(prefix, "share/mox/palettes.dat")
    with open(os.path.join(prefix, "bin/moxedit"), "w") as f:
        f.write(STAND_IN)

    home = private_dir(work, "home")
    check_first_use("first use", prefix, {"HOME": home},
                    os.path.join(home, ".local/share/mox-tiles"), library)
    data = private_dir(work, "data")
    check_first_use("XDG_DATA_HOME set", prefix, {"HOME": home, "XDG_DATA_HOME": data},
                    os.path.join(data, "mox-tiles"), library)
    home2 = private_dir(work, "home2")
    check_first_use("a relative XDG_DATA_HOME is ignored", prefix,
                    {"HOME": home2, "XDG_DATA_HOME": "data"},
                    os.path.join(home2, ".local/share/mox-tiles"), library)
    mine = os.path.join(work, "my tiles")
    check_first_use("MOX_TILES set", prefix,
                    {"HOME": home, "XDG_DATA_HOME": data, "MOX_TILES": mine}, mine, library)

    # A second start keeps the user's own library and tiles.
    own = os.path.join(home, ".local/share/mox-tiles/palettes.dat")
    with open(own, "wb") as f:
        f.write(b"\x01" * 768)
    out = launch(prefix, {"HOME": home}, "moxedit")
    check("second use: exit status 0", out.returncode == 0, out.stderr)
    with open(own, "rb") as f:
        check("second use: the user's library is kept", f.read() == b"\x01" * 768)

    # A directory that exists without a library gets one.
    bare = private_dir(work, "bare")
    with open(os.path.join(bare, "BRICK.mox"), "wb") as f:
        f.write(b"\0" * 1611)
    out = launch(prefix, {"MOX_TILES": bare}, "moxedit")
    check("existing directory without a library: exit status 0", out.returncode == 0, out.stderr)
    check("existing directory without a library: it gets the default one",
          filecmp.cmp(os.path.join(bare, "palettes.dat"), library, shallow=False))
    check("existing directory without a library: its tiles stay",
          sorted(os.listdir(bare)) == ["BRICK.mox", "palettes.dat"], str(os.listdir(bare)))

    out = launch(prefix, {"HOME": home}, "moxtile")
    check("an unknown program: exit status 2", out.returncode == 2, out.stderr)
    check("an unknown program: the usage on standard error", "Usage: mox-launch" in out.stderr,
          out.stderr)


def check_unprivileged(prefix, work):
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        print("SKIP: the unprivileged cases need root and setpriv")
        return
    # The user must reach the installation and the homes.
    for path in (work, prefix):
        os.chmod(path, 0o755)
    library = os.path.join(prefix, "share/mox/palettes.dat")
    # Some packagers install data read-only; the user's copy must not be.
    os.chmod(library, 0o444)

    home = private_dir(work, "nobody-home", owner=NOBODY)
    tiles = os.path.join(home, ".local/share/mox-tiles")
    out = launch(prefix, {"HOME": home}, "moxedit", user=NOBODY)
    check("as an ordinary user: exit status 0", out.returncode == 0, out.stderr)
    check("as an ordinary user: moxedit starts in the new directory",
          out.stdout.splitlines()[:1] == ["cwd=" + tiles], out.stdout)
    copied = os.path.join(tiles, "palettes.dat")
    info = os.stat(copied) if os.path.exists(copied) else None
    check("as an ordinary user: the library copy is the user's",
          info is not None and info.st_uid == NOBODY)
    check("as an ordinary user: the copy of a read-only library can be written",
          info is not None and info.st_mode & stat.S_IWUSR)

    # A home the user may not write in: a clear failure, nothing made.
    locked = private_dir(work, "locked-home")
    os.chmod(locked, 0o755)
    out = launch(prefix, {"HOME": locked}, "moxedit", user=NOBODY)
    check("a home the user cannot write: exit status 1", out.returncode == 1, out.stderr)
    check("a home the user cannot write: it says so", "cannot make the tile directory" in out.stderr,
          out.stderr)
    check("a home the user cannot write: moxedit does not start", "cwd=" not in out.stdout,
          out.stdout)


def check_real_program(prefix, work):
    """The installed moxtool, and moxsolo started through the launcher."""
    out = subprocess.run([os.path.join(prefix, "bin/moxtool"), "--version"], capture_output=True,
                         text=True, timeout=60)
    check("installed moxtool --version: the version",
          out.returncode == 0 and out.stdout.startswith("moxtool "), out.stdout + out.stderr)
    home = private_dir(work, "solo-home")
    out = launch(prefix, {"HOME": home}, "moxsolo", "--version")
    check("mox-launch moxsolo --version: exit status 0", out.returncode == 0, out.stderr)
    check("mox-launch moxsolo --version: the version", out.stdout.startswith("moxsolo "),
          out.stdout)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: test_installation.py CMAKE BUILD_DIR")
    cmake, build = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="mox-install.")
    try:
        prefix = os.path.join(work, "prefix")
        install(cmake, build, prefix)
        check_tree(prefix)
        check_real_program(prefix, work)
        check_launcher(prefix, work)
        check_unprivileged(prefix, work)
    finally:
        if failures:
            print("      kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
