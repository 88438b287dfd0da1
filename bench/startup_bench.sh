#!/usr/bin/env bash
# The real moxedit from its start to its first frame in a window on a
# private X server (Xvfb), its output on a pseudo-terminal as when a user
# starts it from one, over an empty start and with 100,000 and 1,000,000
# catalogued tiles. Each figure is the time over the empty start, the
# median of a few rounds; beside it the same with MOX_UNBUFFERED_TEXT=1,
# which sends each text to the terminal at once, unbuffered, and
# whether both printed the same bytes. Nothing is asserted.
#
#   startup_bench.sh BUILD        (BUILD/moxedit and BUILD/palettes.dat)
#
# The tile files are hard links to a few files, made in a temporary
# directory and removed at the end. With MOX_BENCH_FIGURES set, the figures
# are added to that file as well (see bench/figures.h).

set -u

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
build=$(realpath "$1")

source "$(dirname "${BASH_SOURCE[0]}")/on_xvfb.sh"
on_xvfb startup_bench "python3" "$build"

exec python3 - "$build/moxedit" "$build/palettes.dat" <<'PY'
import os
import pty
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

moxedit, palettes = sys.argv[1], sys.argv[2]
ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LINKS_PER_FILE = 60000  # below ext4's limit of links to one file


def tile_bytes():
    # A 40 by 40 tile file: mark, two address words, length 1604, 39, 39.
    return bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0]) + bytes(1600)


def name_of(k):
    digits = ""
    for _ in range(6):
        digits = ALPHABET[k % 36] + digits
        k //= 36
    return "T" + digits


def working_directory(root, count):
    """palettes.dat, `count` tile files and their catalogue, sorted as the
    editor leaves it."""
    d = os.path.join(root, f"tiles{count}")
    os.makedirs(d)
    shutil.copy(palettes, os.path.join(d, "palettes.dat"))
    records = bytearray()
    source = None
    for k in range(count):
        if k % LINKS_PER_FILE == 0:
            source = os.path.join(root, f"source{count}_{k}.mox")
            with open(source, "wb") as f:
                f.write(tile_bytes())
        name = name_of(k)
        os.link(source, os.path.join(d, name + ".mox"))
        records += name.encode().ljust(8, b" ") + bytes([1 + k % 100, 0])
    if count:
        with open(os.path.join(d, "moxidx.dat"), "wb") as f:
            f.write(records)
    return d


def one_start(d, unbuffered):
    """Milliseconds from the start to the first frame, and what the
    terminal received."""
    frame_file = os.path.join(d, "..", "first_frame.txt")
    if os.path.exists(frame_file):
        os.remove(frame_file)
    env = dict(os.environ, MOX_SCALE="1", SDL_AUDIODRIVER="dummy", MOX_FIRST_FRAME_FILE=frame_file)
    env.pop("MOX_UNBUFFERED_TEXT", None)
    if unbuffered:
        env["MOX_UNBUFFERED_TEXT"] = "1"
    master, slave = pty.openpty()
    received = bytearray()

    def read_terminal():
        # A terminal reads all the time; a full one would hold the program up.
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            received.extend(chunk)

    reader = threading.Thread(target=read_terminal)
    reader.start()
    start = time.monotonic_ns()
    p = subprocess.Popen([moxedit], cwd=d, env=env, stdin=slave, stdout=slave, stderr=slave,
                         start_new_session=True)
    os.close(slave)
    frame_ns = None
    deadline = time.monotonic() + 60
    while frame_ns is None and time.monotonic() < deadline and p.poll() is None:
        try:
            with open(frame_file) as f:
                text = f.read()
            if text.endswith("\n"):
                frame_ns = int(text)
                break
        except FileNotFoundError:
            pass
        time.sleep(0.001)
    os.killpg(p.pid, signal.SIGKILL)
    p.wait()
    reader.join(timeout=10)
    os.close(master)
    if frame_ns is None:
        sys.exit(f"startup_bench: moxedit in {d} showed no frame")
    return (frame_ns - start) / 1e6, bytes(received)


def median_start(d, unbuffered, rounds):
    times, outputs = [], set()
    for _ in range(rounds):
        ms, out = one_start(d, unbuffered)
        times.append(ms)
        outputs.add(out)
    return statistics.median(times), outputs


def record(name, value, unit, target, met, reference):
    path = os.environ.get("MOX_BENCH_FIGURES")
    if not path:
        return
    shown = f"{value:.0f}" if value >= 1000 else f"{value:.3g}"
    with open(path, "a") as f:
        f.write("\t".join([name, shown, unit, target, met, reference]) + "\n")


root = tempfile.mkdtemp(prefix="mox-startup-bench.")
try:
    empty = working_directory(root, 0)
    empty_ms, _ = median_start(empty, False, 5)
    empty_unbuffered_ms, _ = median_start(empty, True, 5)
    print(f"empty start to the first frame: {empty_ms:.1f} ms "
          f"(unbuffered text: {empty_unbuffered_ms:.1f} ms)")
    for count, target_ms, rounds in ((100_000, 120, 5), (1_000_000, 1200, 3)):
        d = working_directory(root, count)
        ms, printed = median_start(d, False, rounds)
        before_ms, printed_before = median_start(d, True, rounds)
        over = ms - empty_ms
        over_before = before_ms - empty_unbuffered_ms
        same = len(printed) == 1 and printed == printed_before
        met = "met" if over < target_ms and same else "MISSED"
        print(f"{count:,} tiles: {ms:.1f} ms, {over:.1f} ms over the empty start "
              f"(target under {target_ms} ms: {met}); unbuffered text as before: "
              f"{before_ms:.1f} ms, {over_before:.1f} ms over; printed bytes "
              f"{'the same' if same else 'DIFFER'} ({len(next(iter(printed)))} bytes)")
        record(f"start-up to first frame on a terminal, {count:,} tiles, over an empty start",
               over, "ms", f"< {target_ms}", met,
               f"unbuffered text (as before): {over_before:.0f} ms; empty start "
               f"{empty_ms:.0f} ms; printed bytes {'the same' if same else 'DIFFER'}")
        shutil.rmtree(d)
finally:
    shutil.rmtree(root, ignore_errors=True)
PY
