"""Hostile files around the editors and moxtool, as real processes: links to
a device and to a FIFO are never written through, a recovery folder that
is a file or a loop of links sends the unsaved work to the state folder, a
full 400 KB file system loses no work, and a 3 GB catalogue of zeros is
rebuilt in bounded memory and reported damaged in one line.

    test_hostile_files.py STORE_DRIVER MOXTOOL PALETTES
"""

import os
import resource
import shutil
import stat
import subprocess
import sys
import tempfile

from process_support import check, finish, new_workdir, program_environment, skip

driver, moxtool, palettes = sys.argv[1:4]


def run(command, workdir, state):
    env = program_environment(XDG_STATE_HOME=state, HOME=state)
    return subprocess.run(command, cwd=workdir, env=env, capture_output=True, text=True,
                          timeout=240)


def state_files(state):
    folder = os.path.join(state, "mox", "recovery")
    return os.listdir(folder) if os.path.isdir(folder) else []


def fresh():
    workdir = new_workdir(palettes)
    state = tempfile.mkdtemp(prefix="mox-state-")
    return workdir, state


def device_node(workdir):
    """A character device of the test's own (a null device) where root may
    make one; the system's /dev/null otherwise, which no other user can
    replace."""
    path = os.path.join(workdir, "device")
    if os.geteuid() == 0:
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        return path
    return "/dev/null"


def fifo(workdir):
    path = os.path.join(workdir, "fifo")
    os.mkfifo(path)
    return path


def same_kind(path, mode):
    return stat.S_IFMT(os.stat(path).st_mode) == stat.S_IFMT(mode)


# Links to a device or a FIFO: Ctrl+Ins, S and moxtool import --force.
for what, make in (("a device", device_node), ("a FIFO", fifo)):
    for name, action in ((".moxclip", ["copy"]), ("STONE.mox", ["save", "STONE"])):
        workdir, state = fresh()
        target = make(workdir)
        mode = os.stat(target).st_mode
        os.symlink(target, os.path.join(workdir, name))
        done = run([driver, "moxedit", *action], workdir, state)
        check(f"{name} -> {what}, moxedit {' '.join(action)}: ends as always",
              done.returncode == 0, done.stdout + done.stderr)
        check(f"{name} -> {what}: left as it was", same_kind(target, mode)
              and os.path.islink(os.path.join(workdir, name)))
        shutil.rmtree(workdir, ignore_errors=True)
    workdir, state = fresh()
    target = make(workdir)
    mode = os.stat(target).st_mode
    os.symlink(target, os.path.join(workdir, "BRICK.mox"))
    picture = os.path.join(workdir, "brick.png")
    # A 40 by 40 picture from a tile of the tool's own.
    with open(os.path.join(workdir, "PLAIN.mox"), "wb") as f:
        f.write(bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0]) + bytes(1600))
    run([moxtool, "add", "PLAIN", "--palette", "1"], workdir, state)
    run([moxtool, "export", "PLAIN", "-o", picture], workdir, state)
    imported = run([moxtool, "import", picture, "BRICK", "--force"], workdir, state)
    check(f"moxtool import --force onto a link to {what}: a failure",
          imported.returncode == 1 and what.split()[-1] in imported.stderr,
          imported.stdout + imported.stderr)
    check(f"moxtool import --force onto a link to {what}: left as it was",
          same_kind(target, mode))
    shutil.rmtree(workdir, ignore_errors=True)

# The recovery folder a file, or a loop of links: the work goes to the state
# folder, and the next start offers it.
for what, spoil in (("a file", lambda d: open(os.path.join(d, ".mox-recovery"), "w").close()),
                    ("a loop of links",
                     lambda d: (os.symlink(".mox-loop", os.path.join(d, ".mox-recovery")),
                                os.symlink(".mox-recovery", os.path.join(d, ".mox-loop"))))):
    workdir, state = fresh()
    spoil(workdir)
    painted = run([driver, "moxedit", "paint"], workdir, state)
    check(f"recovery folder {what}: Esc ends as always", painted.returncode == 0,
          painted.stdout + painted.stderr)
    check(f"recovery folder {what}: the work is in the state folder",
          len(state_files(state)) == 1, repr(state_files(state)))
    again = run([driver, "moxsolo", "recover"], workdir, state)
    check(f"recovery folder {what}: the next start names it",
          "1 unsaved tile from" in again.stdout, again.stdout)
    shutil.rmtree(workdir, ignore_errors=True)
    shutil.rmtree(state, ignore_errors=True)


def mounted_tmpfs(path, size):
    return subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path],
                          capture_output=True).returncode == 0


# A full 400 KB file system: the save fails and says so, the stroke is kept
# in the state folder.
if os.geteuid() == 0 and shutil.which("mount"):
    workdir, state = fresh()
    if mounted_tmpfs(workdir, "400k"):
        try:
            shutil.copyfile(palettes, os.path.join(workdir, "palettes.dat"))
            filler = os.open(os.path.join(workdir, "filler"), os.O_WRONLY | os.O_CREAT)
            try:
                while os.write(filler, bytes(4096)) > 0:
                    pass
            except OSError:
                pass
            os.close(filler)
            saved = run([driver, "moxedit", "save", "STONE"], workdir, state)
            check("a full file system: the save fails and the run ends",
                  saved.returncode == 0 and not os.path.exists(os.path.join(workdir, "STONE.mox")),
                  saved.stdout + saved.stderr)
            painted = run([driver, "moxedit", "paint"], workdir, state)
            check("a full file system: the stroke is kept in the state folder",
                  painted.returncode == 0 and len(state_files(state)) == 1,
                  painted.stdout + repr(state_files(state)))
        finally:
            subprocess.run(["umount", workdir])
    else:
        print("SKIP: a full file system: cannot mount a tmpfs")
else:
    print("SKIP: a full file system: needs root to mount a small tmpfs")

# A 3 GB catalogue of zeros: rebuilt in bounded memory, one line for it.
workdir, state = fresh()
with open(os.path.join(workdir, "moxidx.dat"), "wb") as f:
    f.truncate(3 << 30)
before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
started = run([driver, "moxedit", "start"], workdir, state)
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
check("a 3 GB catalogue of zeros: the start ends as always", started.returncode == 0,
      started.stderr[-500:])
check("a 3 GB catalogue of zeros: said damaged in one line",
      "moxidx.dat was damaged: " in started.stdout and started.stdout.count("Deleted!!!") <= 100,
      started.stdout[-500:])
check("a 3 GB catalogue of zeros: the rebuilt catalogue is empty",
      os.path.getsize(os.path.join(workdir, "moxidx.dat")) == 0)
# A fault, not a target: the file was once read whole (15.8 GB).
check("a 3 GB catalogue of zeros: memory stays bounded (%d MB at most)" % (peak_kb >> 10),
      peak_kb < 256 << 10)
shutil.rmtree(workdir, ignore_errors=True)
finish()
