#!/usr/bin/env bash
# Figures of moxedit in a real window on a private X server (Xvfb):
# processor use while idle and while the mouse moves, the editor's passes a
# second against the configured rate, and resident memory. Targets are
# printed beside the figures; nothing is asserted.
#
#   window_bench.sh MOXEDIT PALETTES_DAT [IDLE_SECONDS]
#
# MOX_SCALE (default 1 here) and MOX_PASS_RATE are passed on to the editor.

set -u

if [[ $# -lt 2 ]]; then
  echo "usage: $0 MOXEDIT PALETTES_DAT [IDLE_SECONDS]" >&2
  exit 2
fi
moxedit=$(realpath "$1")
palettes=$(realpath "$2")
idle_seconds=${3:-10}

if [[ -z "${MOX_WINDOW_BENCH_ON_XVFB:-}" ]]; then
  for tool in xvfb-run xdotool python3; do
    command -v "$tool" >/dev/null || {
      echo "window_bench: $tool is not installed"
      exit 1
    }
  done
  export MOX_WINDOW_BENCH_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    bash "${BASH_SOURCE[0]}" "$moxedit" "$palettes" "$idle_seconds"
fi

export SDL_AUDIODRIVER=dummy
export MOX_SCALE=${MOX_SCALE:-1}
rate=${MOX_PASS_RATE:-1000}

workdir=$(mktemp -d "${TMPDIR:-/tmp}/mox-bench.XXXXXX")
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$workdir"' EXIT
cp "$palettes" "$workdir/palettes.dat"
export MOX_PASS_COUNT_FILE="$workdir/passes.txt"

start_ns=$(date +%s%N)
(cd "$workdir" && exec "$moxedit" >"$workdir/stdout.txt" 2>"$workdir/stderr.txt") &
pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  sleep 0.05
done
if [[ -z "$window" ]]; then
  echo "window_bench: moxedit opened no window"
  cat "$workdir/stderr.txt"
  exit 1
fi
window_ms=$((($(date +%s%N) - start_ns) / 1000000))

# Processor time of the editor so far, in nanoseconds.
cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }
status_kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$pid/status"; }
percent() { python3 -c "print('%.2f' % ($1 / ($2 * 1e9) * 100))"; }
mb() { python3 -c "print('%.1f' % ($1 / 1024))"; }

# Let start-up finish before measuring.
sleep 2
c0=$(cpu_ns)
# Meanwhile, what 100 wake-ups a second that do nothing cost on this machine
# now: the floor under the idle figure, which moves with the machine's load.
floor=$(python3 -c "
import time
end = time.monotonic() + $idle_seconds
c = time.process_time()
while time.monotonic() < end:
    time.sleep(0.01)
print('%.2f' % ((time.process_time() - c) / $idle_seconds * 100))")
c1=$(cpu_ns)
idle_rss=$(status_kb VmRSS)

# The mouse moving in circles over the grid and off it: the pointer is
# redrawn and the window updated on every pass that sees a move.
moves=300
c2=$(cpu_ns)
t2=$(date +%s%N)
# One xdotool run for all the moves, 10 ms apart.
mapfile -t path < <(python3 - "$window" "$moves" <<'EOF'
import math, sys
window, moves = sys.argv[1], int(sys.argv[2])
for i in range(moves):
    a = 2 * math.pi * i / 100
    x, y = int(320 + 250 * math.cos(a)), int(240 + 180 * math.sin(a))
    print("mousemove\n--window\n%s\n%d\n%d\nsleep\n0.01" % (window, x, y))
EOF
)
xdotool "${path[@]}"
c3=$(cpu_ns)
t3=$(date +%s%N)
busy_seconds=$(python3 -c "print(($t3 - $t2) / 1e9)")

rss=$(status_kb VmRSS)
hwm=$(status_kb VmHWM)

xdotool key Escape
for _ in $(seq 100); do
  [[ -s "$workdir/passes.txt" ]] && break
  sleep 0.05
done
wait "$pid"
exit_status=$?
pid=""

passes=$(awk '$1 == "passes" {print $2}' "$workdir/passes.txt" 2>/dev/null)
seconds=$(awk '$1 == "seconds" {print $2}' "$workdir/passes.txt" 2>/dev/null)

echo "moxedit in a real window (Xvfb, MOX_SCALE=$MOX_SCALE, MOX_PASS_RATE=$rate)"
printf '  %-34s %8s ms\n' "time to the window" "$window_ms"
printf '  %-34s %8s %%   (target at most 0.5%% of one core)\n' \
  "idle processor use over ${idle_seconds} s" "$(percent $((c1 - c0)) "$idle_seconds")"
printf '  %-34s %8s %%   (no target; a loop sleeping 10 ms)\n' \
  "same time, 100 empty wake-ups/s" "$floor"
printf '  %-34s %8s %%   (no target; %d moves in %.1f s)\n' \
  "processor use, mouse moving" "$(percent $((c3 - c2)) "$busy_seconds")" "$moves" "$busy_seconds"
if [[ -n "$passes" && -n "$seconds" ]]; then
  printf '  %-34s %8s /s  (configured %d /s)\n' "passes a second" \
    "$(python3 -c "print('%.0f' % ($passes / $seconds))")" "$rate"
else
  echo "  passes a second: no pass count written"
fi
printf '  %-34s %8s MB  (target at most 24 MB)\n' "resident memory idle (VmRSS)" "$(mb "$idle_rss")"
printf '  %-34s %8s MB  (target at most 24 MB)\n' "resident memory after moves" "$(mb "$rss")"
printf '  %-34s %8s MB  (target at most 24 MB)\n' "peak resident memory (VmHWM)" "$(mb "$hwm")"
printf '  %-34s %8s\n' "exit status after Esc" "$exit_status"
