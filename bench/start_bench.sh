#!/usr/bin/env bash
# A newcomer's first start: the seconds from `bash scripts/start.sh` in a
# fresh clone (packages already installed) until moxedit's window is on a
# private X server (Xvfb). The reference, in the same run, is start.sh again
# in the same clone, where everything is built already: what the start costs
# besides the build (the package check, the configure and build checks, the
# window).
#
#   xvfb-run -a bash bench/start_bench.sh [BUILD]   (BUILD is not used: the
#                                                    start builds its clone)
#
# The clone is of the repository's committed state. With MOX_BENCH_FIGURES
# set, the figures are added to that file as well (see bench/figures.h).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ -z "${DISPLAY:-}" ]]; then
  echo "start_bench: needs an X server: xvfb-run -a bash bench/start_bench.sh" >&2
  exit 1
fi
export SDL_AUDIODRIVER=dummy
export MOX_SCALE=1

work=$(mktemp -d "${TMPDIR:-/tmp}/mox-start-bench.XXXXXX")
editor=""
finish() {
  [[ -n "$editor" ]] && kill "$editor" 2>/dev/null && wait "$editor" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

now() { date +%s.%N; }

# wait_for_window START: the seconds since START once moxedit's window is
# shown, or "timeout" after two minutes.
wait_for_window() {
  if timeout 120 xdotool search --sync --onlyvisible --name moxedit >/dev/null 2>&1; then
    python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f}')" "$1" "$(now)"
  else
    echo timeout
  fi
}

stop_editor() {
  kill "$editor" 2>/dev/null
  wait "$editor" 2>/dev/null
  editor=""
}

# start.sh ends in the editor itself.
git clone -q "$root" "$work/clone"
# start_editor: start.sh in the clone, in the background.
start_editor() {
  begin=$(now)
  bash "$work/clone/scripts/start.sh" "$work/tiles" >>"$work/start.log" 2>&1 &
  editor=$!
}
start_editor
first_seconds=$(wait_for_window "$begin")
stop_editor
start_editor
again_seconds=$(wait_for_window "$begin")
stop_editor

echo "start_bench: fresh clone's scripts/start.sh to moxedit's window: $first_seconds s (target: under 10 s)"
echo "start_bench: start.sh again in the same clone, nothing to build: $again_seconds s"

if [[ -n "${MOX_BENCH_FIGURES:-}" ]]; then
  met=MISSED
  [[ "$first_seconds" != timeout ]] &&
    python3 -c "import sys; sys.exit(float(sys.argv[1]) >= 10)" "$first_seconds" && met=met
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "start.sh of a fresh clone to the window" "$first_seconds" s \
    "< 10" "$met" "start.sh again, nothing to build: $again_seconds s" >>"$MOX_BENCH_FIGURES"
fi
