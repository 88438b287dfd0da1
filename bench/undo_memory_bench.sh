#!/usr/bin/env bash
# Undo's memory as the user sees it: the real moxedit in a window on a
# private X server (Xvfb), painted through xdotool with 10,000 strokes in
# each of its nine slots, and the growth of its resident memory (VmRSS)
# over them (target: under 4 MB, the histories' bound). Then 1,000 more
# strokes in each slot, when every history is at its bound: the memory
# grows no further (target: under 0.1 MB). The strokes are
# history_bench's: three cells along a row, a colour picked now and then.
# Beside the figures, measured in the same run: what the histories hold
# after the same strokes (history_bench, the editor on the scripted
# backend), and the ratio.
#
#   undo_memory_bench.sh BUILD   (BUILD/moxedit, BUILD/palettes.dat and
#                                 BUILD/bench/history_bench)
#
# The editor runs at MOX_PASS_RATE=100000, so that it keeps up with
# xdotool as it keeps up with a hand; after each slot's strokes the bench
# waits until it is idle. At the default 1000 passes a second xdotool
# outpaces it (a stroke takes it about four reads): tens of thousands of
# mouse places wait in its queue, and a measure taken before they are
# worked off grows slot after slot without any history growing. With MOX_BENCH_FIGURES set, the figures are added
# to that file as well (see bench/figures.h).

set -u

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
build=$(realpath "$1")

source "$(dirname "${BASH_SOURCE[0]}")/on_xvfb.sh"
on_xvfb undo_memory_bench "xdotool python3" "$build"

export SDL_AUDIODRIVER=dummy
export MOX_SCALE=1
export MOX_PASS_RATE=100000

exec python3 - "$build" <<'PY'
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
STROKES, MORE = 10000, 1000
BOUND_MB, MORE_MB = 4.0, 0.1


def record(name, value, unit, target, met, reference):
    path = os.environ.get("MOX_BENCH_FIGURES")
    if path:
        with open(path, "a") as f:
            f.write(f"{name}\t{value:.3g}\t{unit}\t{target}\t{'met' if met else 'MISSED'}\t"
                    f"{reference}\n")


# The reference: what the histories hold after the same strokes.
out = subprocess.run([f"{build}/bench/history_bench", str(STROKES)], capture_output=True,
                     text=True, env=dict(os.environ, MOX_BENCH_FIGURES="")).stdout
held = re.search(r"memory the histories hold\s+([\d.]+) MB", out)
held_mb = float(held.group(1)) if held else float("nan")

work = tempfile.mkdtemp(prefix="mox-undo-memory.")
shutil.copy(f"{build}/palettes.dat", f"{work}/palettes.dat")
editor = subprocess.Popen([f"{build}/moxedit"], cwd=work, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)


def resident_mb():
    with open(f"/proc/{editor.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def cpu_ticks():
    with open(f"/proc/{editor.pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


# The editor has taken all input once its processor time has stood still
# for longer than its passes stay timed after the last event (a second).
def wait_until_idle():
    last, still = cpu_ticks(), 0
    while still < 3:
        time.sleep(0.5)
        now = cpu_ticks()
        still = still + 1 if now == last else 0
        last = now


def finish(status):
    editor.kill()
    editor.wait()
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(status)


window = ""
for _ in range(200):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(editor.pid)],
                           capture_output=True, text=True).stdout.split()
    if found:
        window = found[0]
        break
    time.sleep(0.05)
if not window:
    print("undo_memory_bench: moxedit opened no window")
    finish(1)


# history_bench's stroke n, as xdotool commands.
def stroke(n):
    out = []
    if n % 50 == 0:
        out.append(f"mousemove --window {window} {5 * (1 + n // 50 % 100) + 2} 465 click 3")
    x, y = 5 + 10 * (n % 37), 5 + 10 * (n // 37 % 40)
    out.append(f"mousemove --window {window} {x} {y} mousedown 1 "
               f"mousemove --window {window} {x + 10} {y} "
               f"mousemove --window {window} {x + 20} {y} mouseup 1")
    return out


def paint(first, count):
    for slot in range(1, 10):
        commands = [f"key --window {window} {slot}"]
        for n in range(first, first + count):
            commands += stroke(n)
        subprocess.run(["xdotool", "-"], input="\n".join(commands) + "\n", text=True, check=True)
        wait_until_idle()


subprocess.run(["xdotool", "mousemove", "--window", window, "320", "240"], check=True)
wait_until_idle()
start_mb = resident_mb()
began = time.time()
paint(0, STROKES)
grown_mb = resident_mb() - start_mb
paint(STROKES, MORE)
more_mb = resident_mb() - start_mb - grown_mb
seconds = time.time() - began

print(f"moxedit in a window, {STROKES} strokes in each of 9 slots ({seconds:.0f} s in all):")
print(f"  resident memory at the start            {start_mb:7.2f} MB")
print(f"  grown over the strokes                  {grown_mb:7.2f} MB   target < {BOUND_MB:g}")
print(f"  grown over {MORE} more in each slot      {more_mb:7.2f} MB   target < {MORE_MB:g}")
print(f"  the histories hold (history_bench)      {held_mb:7.2f} MB   "
      f"(grown / held: {grown_mb / held_mb:.2f})")
reference = f"histories hold {held_mb:.2f} MB (history_bench); grown/held {grown_mb / held_mb:.2f}"
record("moxedit window: resident memory grown over 9 x 10,000 strokes", grown_mb, "MB",
       f"< {BOUND_MB:g}", grown_mb < BOUND_MB, reference)
record("moxedit window: grown over 9 x 1,000 strokes more", more_mb, "MB", f"< {MORE_MB:g}",
       more_mb < MORE_MB, f"grown over the first 90,000: {grown_mb:.2f} MB")
finish(0)
PY
