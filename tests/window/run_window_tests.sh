#!/usr/bin/env bash
# Real-window tests of moxedit and moxsolo: the program runs on a private X
# server (Xvfb), xdotool moves the mouse and presses keys, and the window is
# read back pixel by pixel.
#
#   run_window_tests.sh MOXEDIT PALETTES_DAT MOXSOLO MAKE_TEST_GIF [SCENARIO...]
#
# MOXSOLO may be "none": its scenarios are then skipped. MAKE_TEST_GIF writes
# the picture of the GIF import.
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

if [[ $# -lt 4 ]]; then
  echo "usage: $0 MOXEDIT PALETTES_DAT MOXSOLO MAKE_TEST_GIF [SCENARIO...]" >&2
  exit 2
fi
moxedit=$(realpath "$1")
palettes=$(realpath "$2")
moxsolo=none
[[ "$3" != none ]] && moxsolo=$(realpath "$3")
make_test_gif=$(realpath "$4")
shift 4

# Start again on a private X server, unless already on it.
if [[ -z "${MOX_WINDOW_TESTS_ON_XVFB:-}" ]]; then
  for tool in xvfb-run Xvfb xdotool import python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  export MOX_WINDOW_TESTS_ON_XVFB=1
  # -noreset: the server would otherwise reset whenever its last client
  # leaves, between two scenarios, and refuse the next editor meanwhile.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    bash "${BASH_SOURCE[0]}" "$moxedit" "$palettes" "$moxsolo" "$make_test_gif" "$@"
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

# start_editor [ARG...]: a new moxedit in a new working directory holding a
# copy of the default palette library; waits for its window.
start_editor() {
  new_workdir
  launch "$moxedit" "$@"
}

# start_solo: the same with moxsolo.
start_solo() {
  new_workdir
  launch "$moxsolo"
}

# restart_editor: moxedit again in the working directory of the editor that
# has just ended, with the files it left.
restart_editor() {
  launch "$moxedit"
}

new_workdir() {
  workdir=$(mktemp -d "${TMPDIR:-/tmp}/mox-window.XXXXXX")
  cp "$palettes" "$workdir/palettes.dat"
}

# launch PROGRAM [ARG...]: runs the program in the working directory, its
# standard output (the text screen) into stdout.txt; waits for its window.
launch() {
  local program=$1
  shift
  (cd "$workdir" && exec "$program" "$@" >"$workdir/stdout.txt" 2>"$workdir/stderr.txt") &
  editor_pid=$!
  window=""
  for _ in $(seq 200); do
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

# push_until_pointer_at X Y WANT_X WANT_Y: moves the mouse towards (X, Y)
# again and again, for up to 20 s, until the system pointer rests on
# (WANT_X, WANT_Y). While the left button is held the editor lets the
# pointer go 10 pixels a pass and puts the system pointer back there, so a
# long way takes a push for every 10 pixels.
push_until_pointer_at() {
  local target want got wx wy deadline=$((SECONDS + 20))
  # Set by xdotool's --shell output.
  # shellcheck disable=SC2034
  local X Y WIDTH HEIGHT SCREEN WINDOW
  target=$(python3 "$here/window_check.py" "$window" to-window "$1" "$2")
  want=$(python3 "$here/window_check.py" "$window" to-window "$3" "$4")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  while :; do
    # shellcheck disable=SC2086  # the two numbers
    xdotool mousemove --window "$window" $target
    sleep 0.02
    eval "$(xdotool getmouselocation --shell)"
    got="$((X - wx)) $((Y - wy))"
    [[ "$got" == "$want" ]] && return 0
    [[ $SECONDS -lt $deadline ]] || break
  done
  echo "the pointer is at window point $got, not $want"
  return 1
}

# wait_until SECONDS COMMAND...: runs the command every 0.1 s until it
# succeeds; after SECONDS it fails with the command's last output.
wait_until() {
  local out deadline=$((SECONDS + $1))
  shift
  while :; do
    out=$("$@" 2>&1) && return 0
    [[ $SECONDS -lt $deadline ]] || break
    sleep 0.1
  done
  echo "$out"
  return 1
}

# strip_box INDEX: "X1 Y1 X2 Y2" of a colour's box on the palette strip.
strip_box() {
  local x=$((5 * ($1 % 128))) y=$((460 + 10 * ($1 / 128)))
  echo "$x $y $((x + 4)) $((y + 9))"
}

# pick_from_strip INDEX PALETTES RECORD: a right click on the colour's box on
# the palette strip, palette RECORD of the file PALETTES on display. The
# button is let go only when the swatch shows the colour: a click shorter
# than a pass would go unseen.
pick_from_strip() {
  local box
  read -ra box <<<"$(strip_box "$1")"
  move_mouse $((box[0] + 2)) $((box[1] + 5))
  xdotool mousedown 3
  check_screen "right click on the strip box of colour $1: the swatch shows it" \
    area-colour 1 420 60 440 "$2" "$3" "$1"
  xdotool mouseup 3
}

# paint_cell COLUMN ROW INDEX PALETTES RECORD [BACKGROUND]: a left click on
# a cell of the grid, whose neighbourhood shows colour BACKGROUND (0 when not
# given). The button goes down once the editor has the pointer over the cell
# (else the drag limit would hold it back on its way there) and is let go
# when the pixel under the hot spot, which the pointer image never covers,
# shows colour INDEX.
paint_cell() {
  local x=$((10 * $1 + 5)) y=$((10 * $2 + 5))
  point_on_grid "$x" "$y" "$4" "$5" "${6:-0}"
  xdotool mousedown 1
  check_screen "left click on cell ($1,$2) paints it" colour "$x" "$y" "$4" "$5" "$3"
  xdotool mouseup 1
}

# park_pointer PALETTES RECORD: the pointer to (620, 300), where it is the
# small cross over black, away from everything a check looks at; waits until
# the editor has drawn it there. Right after a left button is let go the
# editor may not yet have freed the mouse from the grid, so the move is made
# again until it takes.
park_pointer() {
  local out deadline=$((SECONDS + 20))
  while :; do
    move_mouse 620 300
    out=$(python3 "$here/window_check.py" "$window" --within 1 small-pointer 620 300 "$1" "$2") &&
      return 0
    [[ $SECONDS -lt $deadline ]] || break
  done
  fail "the pointer moves to (620,300)" "$out"
}

# point_on_grid X Y PALETTES RECORD [BACKGROUND]: the pointer to (X, Y) over
# the grid where it shows colour BACKGROUND (0 when not given); waits until
# the editor has drawn it there, so that a key or a button that works on the
# cell under the pointer finds the new cell.
point_on_grid() {
  move_mouse "$1" "$2"
  check_screen "pointer at ($1,$2)" large-pointer "$1" "$2" "$3" "$4" "${5:-0}"
}

# change_red INDEX RECORD: F2 (F1 when red is at 63) on the current colour
# INDEX, with palette RECORD of the working directory's library on display
# as it was loaded; waits until the colour's box on the strip and the swatch
# show the change. Leaves the old and new red in red and want.
change_red() {
  local key green blue box
  red=$(palette_byte "$2" $((3 * $1)))
  green=$(palette_byte "$2" $((3 * $1 + 1)))
  blue=$(palette_byte "$2" $((3 * $1 + 2)))
  if [[ $red -lt 63 ]]; then key=F2 want=$((red + 1)); else key=F1 want=$((red - 1)); fi
  xdotool key "$key"
  read -ra box <<<"$(strip_box "$1")"
  check_screen "$key: colour $1 on the strip has red $want" \
    area-rgb "${box[@]}" "$want" "$green" "$blue"
  check_screen "$key: the swatch has red $want" area-rgb 1 420 60 440 "$want" "$green" "$blue"
}

# palette_byte RECORD OFFSET: one byte of a palette record in palettes.dat.
palette_byte() {
  od -An -tu1 -j $((($1 - 1) * 768 + $2)) -N1 "$workdir/palettes.dat" | tr -d ' '
}

# byte_is RECORD OFFSET VALUE: that byte of palettes.dat in the working
# directory holds VALUE.
byte_is() {
  local got
  got=$(palette_byte "$1" "$2")
  [[ "$got" == "$3" ]] || {
    echo "byte $2 of record $1 is $got, not $3"
    return 1
  }
}

# only_byte_changed FILE_BEFORE FILE_AFTER POSITION...: the files differ in
# exactly the bytes at the POSITIONs (counted from 0, in rising order), and
# have the same length.
only_byte_changed() {
  local diff before=$1 after=$2
  shift 2
  diff=$(cmp -l "$before" "$after" 2>&1)
  if [[ "$(echo "$diff" | awk '{print $1 - 1}' | tr '\n' ' ')" != "$* " ]]; then
    echo "bytes that differ (position from 1, octal values): ${diff:-none}"
    return 1
  fi
}

# lines_are FILE FIRST_LINE...: the file begins with exactly these lines.
lines_are() {
  local file=$1 want got
  shift
  want=$(printf '%s\n' "$@")
  got=$(head -n $# "$file")
  [[ "$got" == "$want" ]] || {
    echo "the file begins with:"
    head -n $# "$file" | sed 's/.*/      [&]/'
    return 1
  }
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
  change_red 1 3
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
  change_red 1 1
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
  change_red 1 2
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

# A right click on the palette strip picks the colour under the pointer; F2
# changes that colour on the screen at once; "+" stores the palette being
# left and Esc the one on display, each with its own edit only.
scenario_colour_pick_and_edit() {
  local index=40 offset=$((3 * 40)) first_red first_want
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  pick_from_strip $index "$palettes" 1
  park_pointer "$palettes" 1
  change_red $index 1
  first_red=$red first_want=$want
  xdotool key plus
  check_screen "+: palette strip shows record 2" strip "$palettes" 2
  check_screen "+: the swatch shows colour $index of palette 2" \
    area-colour 1 420 60 440 "$palettes" 2 $index
  check "+: record 1 holds the new red of colour $index ($first_red -> $first_want)" \
    wait_until 10 byte_is 1 $offset "$first_want"
  change_red $index 2
  xdotool key Escape
  check_orderly_end "Esc"
  check "Esc: record 2 holds its new red of colour $index ($red -> $want), nothing else changed" \
    only_byte_changed "$palettes" "$workdir/palettes.dat" $offset $((768 + offset))
}

# Clicks as quick as a touchpad tap (press and release sent together) still
# count: the right button picks a colour, the left one paints a cell.
scenario_quick_clicks() {
  local index=70 box
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  read -ra box <<<"$(strip_box $index)"
  move_mouse $((box[0] + 2)) $((box[1] + 5))
  xdotool click 3
  check_screen "a quick right click on the strip box of colour $index picks it" \
    area-colour 1 420 60 440 "$palettes" 1 $index
  point_on_grid 105 105 "$palettes" 1
  xdotool click 1
  check_screen "a quick left click on cell (10,10) paints it" colour 105 105 "$palettes" 1 $index
  xdotool key Escape
  check_orderly_end "Esc"
}

# A quick stroke paints every cell it passes: the mouse jumps far across the
# grid, but the editor lets the pointer go one cell a pass, and while the
# left button is held the pointer cannot leave the grid. F then fills the
# blank area on one side of the stroke. Slot 7, the current slot, shows the
# picture at real size all along.
scenario_stroke_and_fill() {
  local stroke=100 fill=200 painted
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  pick_from_strip $stroke "$palettes" 1
  point_on_grid 5 205 "$palettes" 1
  xdotool mousedown 1
  check_screen "left button down on cell (0,20) paints it" colour 5 205 "$palettes" 1 $stroke
  # The first push is one jump of 445 pixels.
  check "stroke to (450,205): the pointer is held at (398,205)" \
    push_until_pointer_at 450 205 398 205
  check_screen "stroke: cell (39,20) is painted" colour 398 205 "$palettes" 1 $stroke
  check "stroke on to (450,450): the pointer is held at (398,398)" \
    push_until_pointer_at 450 450 398 398
  check_screen "stroke: cell (39,39) is painted" colour 398 398 "$palettes" 1 $stroke
  xdotool mouseup 1
  park_pointer "$palettes" 1
  painted=("$stroke" 0 20 39 20 "$stroke" 39 20 39 39)
  check_screen "stroke: row 20 and then column 39 painted without a gap, nothing else" \
    grid "$palettes" 1 0 "${painted[@]}"
  check_screen "stroke: slot 7 shows the same at real size" \
    tile 411 151 "$palettes" 1 0 "${painted[@]}"
  pick_from_strip $fill "$palettes" 1
  point_on_grid 200 100 "$palettes" 1
  xdotool key f
  park_pointer "$palettes" 1
  check_screen "F above the stroke: rows 0 to 19 filled, the rest unchanged" \
    grid "$palettes" 1 0 $fill 0 0 39 19 "${painted[@]}"
  check_screen "F: slot 7 shows the same at real size" \
    tile 411 151 "$palettes" 1 0 $fill 0 0 39 19 "${painted[@]}"
  xdotool key Escape
  check_orderly_end "Esc"
}

# S saves the current slot under a typed name: the tile file and its record
# in the catalogue. The next start rebuilds the catalogue on the text screen;
# L, N and the name load the tile into the slot and the grid, and L, N, Down
# browse the catalogue, which brings the tile with its palette.
scenario_save_restart_load() {
  local ground=100 spot=40 tile
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  xdotool key plus
  check_screen "+: palette strip shows record 2" strip "$palettes" 2
  pick_from_strip $ground "$palettes" 2
  point_on_grid 200 200 "$palettes" 2
  xdotool key f
  pick_from_strip $spot "$palettes" 2
  paint_cell 5 7 $spot "$palettes" 2 $ground
  park_pointer "$palettes" 2
  tile=("$ground" "$spot" 5 7 5 7)
  check_screen "the grid shows the picture" grid "$palettes" 2 "${tile[@]}"
  check_screen "slot 7 shows it at real size" tile 411 151 "$palettes" 2 "${tile[@]}"
  xdotool key s
  xdotool type brick
  xdotool key Return
  check "S, brick, Enter: BRICK.mox is the tile file of the picture" \
    python3 "$here/window_check.py" "$window" tile-file "$workdir/BRICK.mox" "${tile[@]}"
  check "S, brick, Enter: moxidx.dat holds BRICK with palette 2" \
    python3 "$here/window_check.py" "$window" catalogue "$workdir/moxidx.dat" BRICK 2
  xdotool key Escape
  check_orderly_end "Esc"
  check "first start: no catalogue, so only the rebuild's first line" \
    lines_are "$workdir/stdout.txt" "Rebuilding Index....." \
    "$(grep -m1 '^Thank You for using Mox by' "$workdir/stdout.txt")"

  restart_editor || return
  check "restart: the text screen shows the rebuild" \
    lines_are "$workdir/stdout.txt" "Rebuilding Index....." "BRICK    = found     " \
    "Sorting Index....."
  check_screen "restart: palette strip shows record 1" strip "$workdir/palettes.dat" 1
  park_pointer "$workdir/palettes.dat" 1
  xdotool key l
  xdotool key n
  xdotool type brick
  xdotool key Return
  check_screen "L, N, brick, Enter: slot 7 shows the tile" \
    tile 411 151 "$workdir/palettes.dat" 1 "${tile[@]}"
  check_screen "L, N, brick, Enter: the grid shows it" grid "$workdir/palettes.dat" 1 "${tile[@]}"
  check_screen "L, N, brick, Enter: the palette stays record 1" strip "$workdir/palettes.dat" 1
  xdotool key 8
  check_screen "8: the grid shows slot 8, blank" grid "$workdir/palettes.dat" 1 0
  xdotool key l
  xdotool key n
  xdotool key Down
  check_screen "L, N, Down: slot 8 shows the tile in palette 2" \
    tile 451 151 "$workdir/palettes.dat" 2 "${tile[@]}"
  check_screen "L, N, Down: palette strip shows record 2" strip "$workdir/palettes.dat" 2
  check_screen "L, N, Down: the grid stays blank while browsing" grid "$workdir/palettes.dat" 2 0
  xdotool key Return
  check_screen "Enter: the grid shows the tile" grid "$workdir/palettes.dat" 2 "${tile[@]}"
  xdotool key Escape
  check_orderly_end "Esc"
}

# L, Y and the name of a picture: it is drawn over the nine slots, clipped to
# them, and cut into nine tiles in the colours of the palette on display;
# slot 7 becomes current and the grid shows it.
scenario_gif_import() {
  start_editor || return
  check_screen "start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  # 160x130: more than the slots hold, so the clipping shows.
  check "a 160x130 picture tiles.gif is written" \
    "$make_test_gif" "$workdir/tiles.gif" "$workdir/tiles.raw" 160 130
  park_pointer "$palettes" 1
  xdotool key 5
  check_screen "5: the highlight frame goes round slot 5" area-colour 450 190 491 190 "$palettes" 1 24
  xdotool key l
  xdotool key y
  xdotool type tiles
  xdotool key Return
  check_screen "L, Y, tiles, Enter: the slots show the picture's top-left 120x120, slot 7 framed" \
    picture 411 151 120 120 "$palettes" 1 "$workdir/tiles.raw" 160 410 150 451 191
  check_screen "L, Y, tiles, Enter: nothing drawn right of the slots" \
    area-colour 532 150 639 279 "$palettes" 1 0
  check_screen "L, Y, tiles, Enter: nothing drawn below the slots" \
    area-colour 410 272 531 279 "$palettes" 1 0
  check_screen "L, Y, tiles, Enter: the grid shows slot 7" tile-matches-grid 411 151
  check_screen "L, Y, tiles, Enter: the palette stays record 1" strip "$palettes" 1
  xdotool key 9
  check_screen "9: the slots keep their tiles, slot 9 framed" \
    picture 411 151 120 120 "$palettes" 1 "$workdir/tiles.raw" 160 490 150 531 191
  check_screen "9: the grid shows slot 9" tile-matches-grid 491 151
  xdotool key Escape
  check_orderly_end "Esc"
}

# moxsolo shows its one tile nine times, three across and three down:
# painting a cell shows it in every copy at once.
scenario_solo_tiled_preview() {
  local c r
  if [[ "$moxsolo" == none ]]; then
    echo "SKIP: moxsolo was not built"
    return
  fi
  start_solo || return
  check_screen "moxsolo start: large pointer at (200,200)" large-pointer 200 200 "$palettes" 1
  check_screen "moxsolo start: palette strip shows record 1" strip "$palettes" 1
  pick_from_strip 100 "$palettes" 1
  paint_cell 39 0 100 "$palettes" 1
  park_pointer "$palettes" 1
  check_screen "the grid shows cell (39,0) painted" grid "$palettes" 1 0 100 39 0 39 0
  for r in 0 1 2; do
    for c in 0 1 2; do
      check_screen "copy ($c,$r) of the tile at ($((411 + 40 * c)),$((151 + 40 * r))) shows it" \
        tile $((411 + 40 * c)) $((151 + 40 * r)) "$palettes" 1 0 100 39 0 39 0
    done
  done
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
