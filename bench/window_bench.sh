#!/usr/bin/env bash
# Figures of moxedit in a real window on a private X server (Xvfb). Two
# editors run side by side over the same seconds: one as built, one with
# MOX_TIMED_WAITS=1, which never waits for input without a time bound (it
# wakes at every pass). Printed: processor use and wake-ups a second
# (context switches of all the process's threads) while idle, processor use
# while the mouse moves, the passes a second against the configured rate,
# and resident memory. Targets are printed beside the figures; nothing is
# asserted.
#
#   window_bench.sh MOXEDIT PALETTES_DAT [IDLE_SECONDS]   (default 20)
#
# MOX_SCALE (default 1 here) and MOX_PASS_RATE are passed on to the editor.
# With MOX_BENCH_FIGURES set, the figures are added to that file as well
# (see bench/figures.h).

set -u

if [[ $# -lt 2 ]]; then
  echo "usage: $0 MOXEDIT PALETTES_DAT [IDLE_SECONDS]" >&2
  exit 2
fi
moxedit=$(realpath "$1")
palettes=$(realpath "$2")
idle_seconds=${3:-20}

source "$(dirname "${BASH_SOURCE[0]}")/on_xvfb.sh"
on_xvfb window_bench "xdotool python3" "$moxedit" "$palettes" "$idle_seconds"

export SDL_AUDIODRIVER=dummy
export MOX_SCALE=${MOX_SCALE:-1}
rate=${MOX_PASS_RATE:-1000}

workdir=$(mktemp -d "${TMPDIR:-/tmp}/mox-bench.XXXXXX")
declare -A pid window
trap 'for p in "${pid[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$workdir"' EXIT

# start NAME [VAR=VALUE...]: an editor in a working directory of its own.
start() {
  local name=$1
  shift
  mkdir -p "$workdir/$name"
  cp "$palettes" "$workdir/$name/palettes.dat"
  (cd "$workdir/$name" && exec env MOX_PASS_COUNT_FILE="$workdir/$name/passes.txt" "$@" \
    "$moxedit" >"$workdir/$name/stdout.txt" 2>"$workdir/$name/stderr.txt") &
  pid[$name]=$!
}

find_window() {
  local name=$1 w=""
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --pid "${pid[$name]}" 2>/dev/null | head -n 1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  if [[ -z "$w" ]]; then
    echo "window_bench: moxedit ($name) opened no window"
    cat "$workdir/$name/stderr.txt"
    exit 1
  fi
  window[$name]=$w
}

start_ns=$(date +%s%N)
start now
find_window now
window_ms=$((($(date +%s%N) - start_ns) / 1000000))
start timed MOX_TIMED_WAITS=1
find_window timed
# Side by side, so that each gets its own pointer events.
xdotool windowmove "${window[now]}" 0 0 windowmove "${window[timed]}" 640 520

# Processor time of an editor so far (all threads), in nanoseconds, and its
# context switches, voluntary and not, over all its threads.
cpu_ns() { awk '{print $1}' "/proc/${pid[$1]}/schedstat"; }
switches() {
  cat /proc/"${pid[$1]}"/task/*/status |
    awk '$1 == "voluntary_ctxt_switches:" || $1 == "nonvoluntary_ctxt_switches:" {n += $2} END {print n}'
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/${pid[$1]}/status"; }
calc() { python3 -c "print('%.${2:-2}f' % ($1))"; }
mb() { calc "$1 / 1024" 1; }

figures=${MOX_BENCH_FIGURES:-/dev/null}
# figure NAME VALUE UNIT TARGET MET REFERENCE
figure() { printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$figures"; }
met() { python3 -c "print('met' if $1 else 'MISSED')"; }

# Let start-up finish before measuring.
sleep 2
c0_now=$(cpu_ns now) c0_timed=$(cpu_ns timed)
s0_now=$(switches now) s0_timed=$(switches timed)
t0=$(date +%s%N)
sleep "$idle_seconds"
c1_now=$(cpu_ns now) c1_timed=$(cpu_ns timed)
s1_now=$(switches now) s1_timed=$(switches timed)
t1=$(date +%s%N)
idle_s=$(calc "($t1 - $t0) / 1e9" 3)
idle_rss=$(status_kb now VmRSS)

cpu_now=$(calc "($c1_now - $c0_now) / ($idle_s * 1e9) * 100" 3)
cpu_timed=$(calc "($c1_timed - $c0_timed) / ($idle_s * 1e9) * 100" 3)
wake_now=$(calc "($s1_now - $s0_now) / $idle_s" 1)
wake_timed=$(calc "($s1_timed - $s0_timed) / $idle_s" 1)

# The mouse moving in circles over the grid and off it: the pointer is
# redrawn and the window updated on every pass that sees a move.
moves=300
c2=$(cpu_ns now)
t2=$(date +%s%N)
# One xdotool run for all the moves, 10 ms apart.
mapfile -t path < <(python3 - "${window[now]}" "$moves" <<'PY'
import math, sys
window, moves = sys.argv[1], int(sys.argv[2])
for i in range(moves):
    a = 2 * math.pi * i / 100
    x, y = int(320 + 250 * math.cos(a)), int(240 + 180 * math.sin(a))
    print("mousemove\n--window\n%s\n%d\n%d\nsleep\n0.01" % (window, x, y))
PY
)
xdotool "${path[@]}"
c3=$(cpu_ns now)
t3=$(date +%s%N)
busy_seconds=$(calc "($t3 - $t2) / 1e9" 1)

rss=$(status_kb now VmRSS)
hwm=$(status_kb now VmHWM)

declare -A exit_status
for name in now timed; do
  # The window closes on the key's press; its release then finds no window.
  xdotool key --window "${window[$name]}" Escape 2>/dev/null
  for _ in $(seq 100); do
    [[ -s "$workdir/$name/passes.txt" ]] && break
    sleep 0.05
  done
  wait "${pid[$name]}"
  exit_status[$name]=$?
  unset "pid[$name]"
done

passes=$(awk '$1 == "passes" {print $2}' "$workdir/timed/passes.txt" 2>/dev/null)
seconds=$(awk '$1 == "seconds" {print $2}' "$workdir/timed/passes.txt" 2>/dev/null)
idle_passes=$(awk '$1 == "passes" {print $2}' "$workdir/now/passes.txt" 2>/dev/null)

echo "moxedit in a real window (Xvfb, MOX_SCALE=$MOX_SCALE, MOX_PASS_RATE=$rate)"
printf '  %-40s %8s ms\n' "time to the window" "$window_ms"
printf '  %-40s %8s %%   (target under 0.1%% of one core; timed pacing: %s %%)\n' \
  "idle processor use over ${idle_s} s" "$cpu_now" "$cpu_timed"
printf '  %-40s %8s /s  (target 0 a second; timed pacing: %s /s)\n' \
  "idle wake-ups (context switches)" "$wake_now" "$wake_timed"
printf '  %-40s %8s %%   (no target; %d moves in %s s)\n' \
  "processor use, mouse moving" "$(calc "($c3 - $c2) / ($busy_seconds * 1e9) * 100")" "$moves" \
  "$busy_seconds"
if [[ -n "$passes" && -n "$seconds" ]]; then
  printf '  %-40s %8s /s  (configured %d /s)\n' "passes a second, timed pacing" \
    "$(calc "$passes / $seconds" 0)" "$rate"
  printf '  %-40s %8s     (one a wake-up: the mouse moves, the keys)\n' \
    "passes of the editor as built" "${idle_passes:-?}"
else
  echo "  passes a second: no pass count written"
fi
printf '  %-40s %8s MB  (target at most 24 MB)\n' "resident memory idle (VmRSS)" "$(mb "$idle_rss")"
printf '  %-40s %8s MB  (target at most 24 MB)\n' "resident memory after moves" "$(mb "$rss")"
printf '  %-40s %8s MB  (target at most 24 MB)\n' "peak resident memory (VmHWM)" "$(mb "$hwm")"
printf '  %-40s %8s (timed pacing: %s)\n' "exit status after Esc" "${exit_status[now]}" \
  "${exit_status[timed]}"

figure "idle processor use, $idle_s s" "$cpu_now" "% of a core" "< 0.1" \
  "$(met "$cpu_now < 0.1")" "timed pacing $cpu_timed"
figure "idle wake-ups" "$wake_now" "/s" "0" "$(met "$wake_now < 0.5")" "timed pacing $wake_timed"
figure "peak resident memory, window" "$(mb "$hwm")" "MB" "<= 24" "$(met "$hwm <= 24 * 1024")" "-"
