#!/usr/bin/env bash
# What keeping unsaved work for recovery costs moxedit in a real window on a
# private X server (Xvfb): painting strokes at a real mouse's rate (a move
# every 8 ms, 125 a second) with the recovery file written a few seconds
# after each change, against the same strokes with MOX_AUTOSAVE=0 (written
# only on the way out). Rounds of each alternate and the medians are
# compared. Then both editors, and moxsolo with and without a palette
# number, sit idle after their work was written: their wake-ups a second.
#
#   autosave_bench.sh BUILD   (BUILD holds moxedit, moxsolo and palettes.dat)
#
# With MOX_BENCH_FIGURES set, the figures are added to that file (see
# bench/figures.h).

set -u
build=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/on_xvfb.sh"
on_xvfb autosave_bench "xdotool python3" "$build"
export SDL_AUDIODRIVER=dummy
export MOX_SCALE=1
rounds=${MOX_AUTOSAVE_ROUNDS:-7}
strokes=${MOX_AUTOSAVE_STROKES:-20}

workdir=$(mktemp -d "${TMPDIR:-/tmp}/mox-autosave-bench.XXXXXX")
declare -A pid window
trap 'for p in "${pid[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$workdir"' EXIT

# start NAME PROGRAM [ARG] [VAR=VALUE...]: an editor in a directory of its own.
start() {
  local name=$1 program=$2 arg=$3
  shift 3
  mkdir -p "$workdir/$name"
  cp "$build/palettes.dat" "$workdir/$name/palettes.dat"
  (cd "$workdir/$name" && exec env "$@" "$build/$program" $arg >"$workdir/$name/stdout.txt" \
    2>"$workdir/$name/stderr.txt") &
  pid[$name]=$!
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --pid "${pid[$name]}" 2>/dev/null | head -n 1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  [[ -n "$w" ]] || {
    echo "autosave_bench: $program ($name) opened no window"
    exit 1
  }
  window[$name]=$w
}

# All threads, the recovery file's writer too.
cpu_ns() { cat /proc/"${pid[$1]}"/task/*/schedstat | awk '{n += $1} END {print n}'; }
switches() {
  cat /proc/"${pid[$1]}"/task/*/status |
    awk '$1 == "voluntary_ctxt_switches:" || $1 == "nonvoluntary_ctxt_switches:" {n += $2} END {print n}'
}
calc() { python3 -c "print('%.${2:-2}f' % ($1))"; }
figures=${MOX_BENCH_FIGURES:-/dev/null}
figure() { printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$figures"; }
met() { python3 -c "print('met' if $1 else 'MISSED')"; }

# One xdotool run: STROKES strokes over the grid, each a press, 40 moves
# 8 ms apart and a release.
stroke_args() {
  python3 - "$1" "$strokes" <<'PY'
import sys
window, strokes = sys.argv[1], int(sys.argv[2])
out = []
for s in range(strokes):
    y = 20 + (s * 17) % 360
    out += ["mousemove", "--window", window, "20", str(y), "mousedown", "1"]
    for i in range(40):
        out += ["mousemove", "--window", window, str(20 + 9 * i), str(y + (i % 3)), "sleep", "0.008"]
    out += ["mouseup", "1"]
print("\n".join(out))
PY
}

# paint NAME: the strokes; prints the processor time they took, in ns.
paint() {
  local name=$1 c0 c1
  mapfile -t args < <(stroke_args "${window[$name]}")
  c0=$(cpu_ns "$name")
  xdotool "${args[@]}"
  c1=$(cpu_ns "$name")
  echo $((c1 - c0))
}

start on moxedit ""
start off moxedit "" MOX_AUTOSAVE=0
xdotool windowmove "${window[on]}" 0 0 windowmove "${window[off]}" 640 520
sleep 2
on_ns=() off_ns=()
for r in $(seq "$rounds"); do
  on_ns+=("$(paint on)")
  off_ns+=("$(paint off)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
on_med=$(median "${on_ns[@]}")
off_med=$(median "${off_ns[@]}")
extra=$(calc "($on_med - $off_med) / $off_med * 100" 1)

start solo moxsolo ""
start solo3 moxsolo 3
xdotool windowmove "${window[solo]}" 0 0 windowmove "${window[solo3]}" 640 520
for name in solo solo3; do paint "$name" >/dev/null; done
# Every editor's recovery file is written meanwhile; then all sit idle.
sleep 5
idle=10
declare -A s0
for name in on off solo solo3; do s0[$name]=$(switches "$name"); done
sleep "$idle"
declare -A wake
for name in on off solo solo3; do
  wake[$name]=$(calc "($(switches "$name") - ${s0[$name]}) / $idle" 1)
done
written=$(ls "$workdir/on/.mox-recovery" 2>/dev/null | wc -l)

echo "autosave: $rounds rounds of $strokes strokes at 125 moves a second"
printf '  %-44s %s ms  (autosave off: %s ms; target at most 5%% more)\n' \
  "processor time of the strokes, autosave on" "$(calc "$on_med / 1e6" 1)" "$(calc "$off_med / 1e6" 1)"
printf '  %-44s %s %%\n' "more processor time with autosave" "$extra"
printf '  %-44s %s\n' "rounds with autosave, ms" "$(for n in "${on_ns[@]}"; do calc "$n / 1e6" 1; done | xargs)"
printf '  %-44s %s\n' "rounds without, ms" "$(for n in "${off_ns[@]}"; do calc "$n / 1e6" 1; done | xargs)"
printf '  %-44s %s  (autosave off: %s)\n' "recovery files while running" "$written" \
  "$(ls "$workdir/off/.mox-recovery" 2>/dev/null | wc -l)"
for name in on off solo solo3; do
  printf '  %-44s %s /s\n' "idle wake-ups after the work, $name" "${wake[$name]}"
done

figure "autosave: stroke processor time, more than without" "$extra" "%" "<= 5" \
  "$(met "$extra <= 5")" "off $(calc "$off_med / 1e6" 1) ms, on $(calc "$on_med / 1e6" 1) ms"
figure "autosave: idle wake-ups, moxedit" "${wake[on]}" "/s" "0" "$(met "${wake[on]} < 0.5")" \
  "autosave off ${wake[off]}"
figure "autosave: idle wake-ups, moxsolo" "${wake[solo]}" "/s" "0" "$(met "${wake[solo]} < 0.5")" \
  "with palette number 3: ${wake[solo3]}"
for name in on off solo solo3; do
  xdotool key --window "${window[$name]}" Escape 2>/dev/null
done
for name in on off solo solo3; do
  wait "${pid[$name]}" 2>/dev/null
  unset "pid[$name]"
done
