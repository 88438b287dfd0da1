#!/usr/bin/env bash
# A newcomer's first start: the seconds from `bash scripts/start.sh` in a
# fresh clone (packages already installed) until moxedit's window is on a
# private X server (Xvfb). The reference, in the same run and on another
# fresh clone, is the same start with the build the scripts made before they
# took Ninja: the same configure, and the same targets built with Make.
#
#   xvfb-run -a bash bench/start_bench.sh [BUILD]   (BUILD is not used: each
#                                                    start builds its clone)
#
# The clones are of the repository's committed state. With MOX_BENCH_FIGURES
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

# As the scripts are: start.sh ends in the editor itself.
git clone -q "$root" "$work/ninja"
begin=$(now)
bash "$work/ninja/scripts/start.sh" "$work/tiles-ninja" >"$work/ninja.log" 2>&1 &
editor=$!
ninja_seconds=$(wait_for_window "$begin")
stop_editor

# As the scripts were: the same configure and targets with Make.
git clone -q "$root" "$work/make"
begin=$(now)
(
  cd "$work/make"
  bash scripts/install-deps.sh
  cmake -S . -B build/release -G "Unix Makefiles" -DMOX_WERROR=ON -DBUILD_TESTING=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/release -j"$(nproc)" --target moxedit moxsolo default_palettes
  mkdir -p "$work/tiles-make"
  cp build/release/palettes.dat "$work/tiles-make/"
) >"$work/make.log" 2>&1
(cd "$work/tiles-make" && exec "$work/make/build/release/moxedit") >>"$work/make.log" 2>&1 &
editor=$!
make_seconds=$(wait_for_window "$begin")
stop_editor

echo "start_bench: fresh clone's scripts/start.sh to moxedit's window: $ninja_seconds s (target: under 10 s)"
echo "start_bench: the same with the Make build of before: $make_seconds s"

if [[ -n "${MOX_BENCH_FIGURES:-}" ]]; then
  met=MISSED
  [[ "$ninja_seconds" != timeout ]] &&
    python3 -c "import sys; sys.exit(float(sys.argv[1]) >= 10)" "$ninja_seconds" && met=met
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "start.sh of a fresh clone to the window" "$ninja_seconds" s \
    "< 10" "$met" "Make build as before: $make_seconds s" >>"$MOX_BENCH_FIGURES"
fi
