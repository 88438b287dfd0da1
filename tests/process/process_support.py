"""Helpers for the tests that run the programs as real processes: working
directories, a private X server, strace, an unprivileged user, and the
reporting of checks. Each test script prints PASS or FAIL per check, exits 1
when a check failed and 77 (skipped, for CTest) when a tool it needs is
missing."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
UNPRIVILEGED = 65534

failures = 0


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIPPED)


def need_tools(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed")


def check(name, ok, detail=""):
    global failures
    if ok:
        print(f"PASS: {name}")
    else:
        failures += 1
        print(f"FAIL: {name}" + (f" -- {detail}" if detail else ""))
    return ok


def finish():
    sys.exit(1 if failures else 0)


def on_private_x_server():
    """Runs this script again on its own Xvfb unless it is already on one."""
    if os.environ.get("MOX_PROCESS_TESTS_ON_XVFB"):
        return
    need_tools("xvfb-run", "Xvfb", "xdotool")
    env = dict(os.environ, MOX_PROCESS_TESTS_ON_XVFB="1")
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp -noreset",
               sys.executable] + sys.argv
    sys.exit(subprocess.call(command, env=env))


def program_environment(**extra):
    """The environment the programs run in: no sound device, scale 1, and
    nothing of the caller's session bus or runtime directory."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("MOX_", "DBUS_", "XDG_RUNTIME_DIR", "SDL_"))}
    env.update(SDL_AUDIODRIVER="dummy", MOX_SCALE="1")
    env.update(extra)
    return env


def traced_environment(**extra):
    """program_environment() for a program run under strace. LeakSanitizer
    cannot work under ptrace: in a sanitizer build the traced program would
    end with its fatal error instead of in order, so it looks for no leaks."""
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return program_environment(ASAN_OPTIONS=asan, **extra)


def new_workdir(palettes, owner=None):
    """A fresh working directory with a copy of the palette library, owned
    by `owner` (a uid) when given."""
    workdir = tempfile.mkdtemp(prefix="mox-process-")
    shutil.copyfile(palettes, os.path.join(workdir, "palettes.dat"))
    if owner is not None:
        for path in (workdir, os.path.join(workdir, "palettes.dat")):
            os.chown(path, owner, owner)
    os.chmod(workdir, 0o755)
    return workdir


def as_unprivileged(command):
    """The command run as an unprivileged user when this runs as root, or
    as it stands otherwise; skips when that is impossible."""
    if os.geteuid() != 0:
        return command
    if shutil.which("setpriv") is None:
        skip("running as root and setpriv is not installed to drop to an unprivileged user")
    probe = subprocess.run(["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}",
                            "--clear-groups", "true"], capture_output=True)
    if probe.returncode != 0:
        skip("cannot drop to an unprivileged user: " + probe.stderr.decode().strip())
    return ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}",
            "--clear-groups"] + command


def unprivileged_uid():
    return UNPRIVILEGED if os.geteuid() == 0 else os.geteuid()


def family(pid):
    """The process and all its descendants (a program run under strace is
    the tracer's child)."""
    pids = [pid]
    for p in pids:
        try:
            with open(f"/proc/{p}/task/{p}/children") as f:
                pids.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return pids


def wait_for_window(process, seconds=20):
    """The window id of the program's visible window, or None when it ends
    or shows none in time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and process.poll() is None:
        for pid in family(process.pid):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                   capture_output=True, text=True)
            if found.stdout.split():
                # Keys typed before the program reads them are lost.
                time.sleep(1.0)
                return found.stdout.split()[0]
        time.sleep(0.1)
    return None


def keys(window, *names, pause=0.15):
    """Types the keys as a user does (XTEST), into the window, which gets
    the focus first."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True,
                   timeout=20)
    for name in names:
        subprocess.run(["xdotool", "key", name], capture_output=True)
        time.sleep(pause)


def type_text(window, text):
    for c in text:
        keys(window, c if c.isalnum() else {" ": "space", "-": "minus"}[c])


def wait_for(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def end(process, seconds=20):
    """Waits for the program to end; kills it when it does not. Returns its
    exit status, or None when it had to be killed."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def remove_workdir(workdir):
    if failures == 0:
        shutil.rmtree(workdir, ignore_errors=True)
    else:
        print(f"      kept {workdir}")
