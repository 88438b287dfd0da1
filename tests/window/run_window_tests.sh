#!/usr/bin/env bash
# Real-window tests of moxedit: the program runs on a private X server
# (Xvfb), xdotool moves the mouse and presses keys, and the window is read
# back pixel by pixel.
#
#   run_window_tests.sh MOXEDIT PALETTES_DAT [SCENARIO...]
#
# Each scenario is a function scenario_NAME below that starts a fresh editor
# in its own working directory, acts, checks and ends it. Without SCENARIO
# names every scenario runs. To add one, write another scenario_ function
# with the helpers of the middle section; it is found by its name.
#
# Prints PASS or FAIL per check; exits 1 when a check failed and 77 when the
# tools for a real window are missing (CTest counts that as skipped).

set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ $# -lt 2 ]]; then
  echo "usage: $0 MOXEDIT PALETTES_DAT [SCENARIO...]" >&2
  exit 2
fi
moxedit=$(realpath "$1")
palettes=$(realpath "$2")
shift 2

# Start again on a private X server, unless already on it.
if [[ -z "${MOX_WINDOW_TESTS_ON_XVFB:-}" ]]; then
  for tool in xvfb-run Xvfb xdotool import python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  export MOX_WINDOW_TESTS_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "${BASH_SOURCE[0]}" "$moxedit" "$palettes" "$@"
fi

# Job control: an editor started in the background then keeps SIGINT as a
# signal (a shell without it makes background jobs ignore Ctrl+C).
set -m

export SDL_AUDIODRIVER=dummy
export MOX_SCALE=1
# For builds with the address sanitizer.
export LSAN_OPTIONS="suppressions=$here/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset MOX_FULLSCREEN MOX_PASS_RATE MOX_PASS_COUNT_FILE

failures=0
editor_pid=""
window=""
workdir=""

# ---------------------------------------------------------------------------
# Reporting

pass() { echo "PASS: $1"; }

fail() {
  echo "FAIL: $1${2:+ -- $2}"
  failures=$((failures + 1))
  if [[ -n "$window" && -n "$workdir" ]] && editor_running; then
    timeout 10 import -window "$window" "$workdir/failure-$failures.png" 2>/dev/null &&
      echo "      screenshot: $workdir/failure-$failures.png"
  fi
}

# check NAME COMMAND...: the command's success is the check's.
check() {
  local name=$1 out
  shift
  if out=$("$@" 2>&1); then pass "$name"; else fail "$name" "$out"; fi
}

# check_screen NAME CHECK ARGS...: one of window_check.py's checks.
check_screen() {
  local name=$1
  shift
  check "$name" python3 "$here/window_check.py" "$window" "$@"
}

# ---------------------------------------------------------------------------
# The editor

# start_editor [ARG...]: a new editor in a new working directory holding a
# copy of the default palette library; waits for its window.
start_editor() {
  workdir=$(mktemp -d "${TMPDIR:-/tmp}/mox-window.XXXXXX")
  cp "$palettes" "$workdir/palettes.dat"
  (cd "$workdir" && exec "$moxedit" "$@" >"$workdir/stdout.txt" 2>"$workdir/stderr.txt") &
  editor_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    editor_running || break
    sleep 0.1
  done
  if [[ -z "$window" ]]; then
    fail "the editor opens a window" "$(cat "$workdir/stderr.txt")"
    stop_editor
    return 1
  fi
}

editor_running() {
  [[ -n "$editor_pid" && -r /proc/$editor_pid/status ]] &&
    ! grep -q '^State:[[:space:]]*Z' "/proc/$editor_pid/status"
}

# wait_for_end: waits up to 10 s for the editor to end; its exit status is
# left in editor_status ("running" when it did not end).
wait_for_end() {
  for _ in $(seq 100); do
    editor_running || break
    sleep 0.1
  done
  if editor_running; then
    editor_status=running
    stop_editor
    return 1
  fi
  wait "$editor_pid" 2>/dev/null
  editor_status=$?
  editor_pid=""
}

stop_editor() {
  if [[ -n "$editor_pid" ]]; then
    kill -KILL "$editor_pid" 2>/dev/null
    wait "$editor_pid" 2>/dev/null
  fi
  editor_pid=""
}

# check_orderly_end WHAT: the editor ended with status 0 and said farewell.
check_orderly_end() {
  local what=$1
  if wait_for_end; then
    check "$what: exit status 0" test "$editor_status" -eq 0
  else
    fail "$what: the editor ends" "still running after 10 s"
  fi
  check "$what: farewell on standard output" \
    grep -q "^Thank You for using Mox by" "$workdir/stdout.txt"
}

# finish_scenario: removes the working directory unless a check failed in it.
finish_scenario() {
  stop_editor
  if [[ $failures -eq $failures_before ]]; then
    rm -rf "$workdir"
  else
    echo "      kept $workdir"
  fi
  window=""
  workdir=""
}

# ---------------------------------------------------------------------------
# Input and files

# move_mouse X Y: the system pointer onto screen pixel (X, Y).
move_mouse() {
  local point
  point=$(python3 "$here/window_check.py" "$window" to-window "$1" "$2")
  # shellcheck disable=SC2086  # the two numbers
  xdotool mousemove --window "$window" $point
}

# pointer_at X Y: whether the system pointer is on screen pixel (X, Y).
pointer_at() {
  local want got wx wy
  want=$(python3 "$here/window_check.py" "$window" to-window "$1" "$2")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  eval "$(xdotool getmouselocation --shell)"
  got="$((X - wx)) $((Y - wy))"
  [[ "$got" == "$want" ]] || {
    echo "the pointer is at window point $got, not $want"
    return 1
  }
}

# push_until_pointer_at X Y WANT_X WANT_Y: moves the mouse towards (X, Y)
# again and again, for up to 10 s, until the system pointer rests on
# (WANT_X, WANT_Y).
push_until_pointer_at() {
  local out
  for _ in $(seq 50); do
    move_mouse "$1" "$2"
    sleep 0.2
    out=$(pointer_at "$3" "$4") && return 0
  done
  echo "$out"
  return 1
}

# change_red_of_colour_1 RECORD: F2 (F1 when red is at 63) on the current
# colour 1, with palette RECORD on display; waits until the palette strip
# shows the change. Leaves the old and new red in red and want.
change_red_of_colour_1() {
  local key green blue
  red=$(palette_byte "$1" 3)
  green=$(palette_byte "$1" 4)
  blue=$(palette_byte "$1" 5)
  if [[ $red -lt 63 ]]; then key=F2 want=$((red + 1)); else key=F1 want=$((red - 1)); fi
  xdotool key "$key"
  check_screen "$key: colour 1 on the strip has red $want" rgb 7 465 "$want" "$green" "$blue"
}

# palette_byte RECORD OFFSET: one byte of a palette record in palettes.dat.
palette_byte() {
  od -An -tu1 -j $((($1 - 1) * 768 + $2)) -N1 "$workdir/palettes.dat" | tr -d ' '
}

# only_byte_changed FILE_BEFORE FILE_AFTER POSITION: the files differ in
# exactly the byte at POSITION (counted from 0), and have the same length.
only_byte_changed() {
  local diff
  diff=$(cmp -l "$1" "$2" 2>&1)
  if [[ "$(echo "$diff" | awk '{print $1 - 1}')" != "$3" ]]; then
    echo "bytes that differ (position from 1, octal values): ${diff:-none}"
    return 1
  fi
}

# ---------------------------------------------------------------------------
# Scenarios

# The start-up screen: the large cross at (200, 200), the strip of palette 1.
scenario_start_screen() {
  start_editor || return
  check_screen "start: large pointer centred at (200,200)" large-pointer 200 200 "$palettes" 1
  check_screen "start: palette strip shows record 1" strip "$palettes" 1
  xdotool key Escape
  check_orderly_end "Esc"
}

# A palette number on the command line: the editor starts on that palette,
# and Esc stores it there.
scenario_start_palette_argument() {
  start_editor 3 || return
  check_screen "argument 3: palette strip shows record 3" strip "$palettes" 3
  change_red_of_colour_1 3
  xdotool key Escape
  check_orderly_end "Esc"
  check "Esc: only colour 1 of record 3 changed ($red -> $want)" \
    only_byte_changed "$palettes" "$workdir/palettes.dat" $((2 * 768 + 3))
}

# The pointer image follows the mouse and changes shape off the grid.
scenario_pointer_follows_mouse() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  move_mouse 300 100
  check_screen "over the grid: large pointer at (300,100)" large-pointer 300 100 "$palettes" 1
  move_mouse 500 300
  check_screen "off the grid: small pointer at (500,300)" small-pointer 500 300 "$palettes" 1
  move_mouse 20 30
  check_screen "back on the grid: large pointer at (20,30)" large-pointer 20 30 "$palettes" 1
  xdotool key Escape
  check_orderly_end "Esc"
}

# Dragging with the left button cannot leave the grid: the system pointer is
# put back at x = 398; after the release it moves freely again.
scenario_drag_stays_in_grid() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  move_mouse 380 200
  check_screen "pointer at (380,200)" large-pointer 380 200 "$palettes" 1
  xdotool mousedown 1
  local x
  for x in 385 390 395 400 405 410 420 430; do
    move_mouse "$x" 200
    sleep 0.05
  done
  # The editor lets the pointer go 10 pixels a pass at most, so moves that
  # arrive together can leave it short of the edge: push on until it is
  # there, which also shows that it stays there.
  check "drag: the system pointer is held at (398,200)" push_until_pointer_at 430 200 398 200
  xdotool mouseup 1
  sleep 0.1
  move_mouse 500 300
  check_screen "after the release: small pointer at (500,300)" small-pointer 500 300 "$palettes" 1
  xdotool key Escape
  check_orderly_end "Esc"
}

# F2 or F1 changes the red of colour 1; Esc stores palette 1 with it.
scenario_escape_stores_palette() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  change_red_of_colour_1 1
  xdotool key Escape
  check_orderly_end "Esc"
  check "Esc: red of colour 1 stored in record 1 ($red -> $want)" \
    only_byte_changed "$palettes" "$workdir/palettes.dat" 3
  check "Esc: stored value is $want" test "$(palette_byte 1 3)" -eq "$want"
}

# "+" (a shifted key, so typed text) moves to palette 2; Ctrl+C ends the
# editor in order and palette 2 is stored.
scenario_plus_then_interrupt() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  xdotool key plus
  check_screen "+: palette strip shows record 2" strip "$palettes" 2
  change_red_of_colour_1 2
  kill -INT "$editor_pid"
  check_orderly_end "SIGINT"
  check "SIGINT: only colour 1 of record 2 changed ($red -> $want)" \
    only_byte_changed "$palettes" "$workdir/palettes.dat" $((768 + 3))
}

# Closing the window ends the editor as Esc does.
scenario_close_window() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  python3 "$here/close_window.py" "$window"
  check_orderly_end "window closed"
}

# A larger window shows the screen at the largest whole scale that fits,
# centred, and the mouse is mapped through the same letterbox.
scenario_resized_window() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  # The whole window must lie on the X screen to be read back.
  xdotool windowmove "$window" 0 0
  xdotool windowsize "$window" 1000 700
  check_screen "1000x700 window: strip at scale 1, offset (180,110)" strip "$palettes" 1
  move_mouse 300 100
  check_screen "1000x700 window: large pointer at (300,100)" large-pointer 300 100 "$palettes" 1
  xdotool windowsize "$window" 1280 1000
  check_screen "1280x1000 window: strip at scale 2, offset (0,20)" strip "$palettes" 1
  move_mouse 600 250
  check_screen "1280x1000 window: small pointer at (600,250)" small-pointer 600 250 "$palettes" 1
  move_mouse 100 350
  check_screen "1280x1000 window: large pointer at (100,350)" large-pointer 100 350 "$palettes" 1
  xdotool key Escape
  check_orderly_end "Esc"
}

# ---------------------------------------------------------------------------

trap stop_editor EXIT

if [[ $# -eq 0 ]]; then
  # In the order they are written.
  mapfile -t scenarios < <(sed -n 's/^scenario_\([a-z_0-9]*\)() {$/\1/p' "${BASH_SOURCE[0]}")
else
  scenarios=("$@")
fi

for name in "${scenarios[@]}"; do
  if ! declare -F "scenario_$name" >/dev/null; then
    fail "scenario $name exists"
    continue
  fi
  echo "== $name"
  failures_before=$failures
  "scenario_$name"
  finish_scenario
done

if [[ $failures -gt 0 ]]; then
  echo "$failures window check(s) FAILED"
  exit 1
fi
echo "all window checks passed"
