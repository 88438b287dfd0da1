#!/usr/bin/env bash
# Builds in Release and runs every benchmark of bench/, then prints all
# their figures in one table, each beside its target and the reference
# measured in the same run, and ends with a line per target not met.
#
#   bench/run.sh                 # build in build/bench, run everything
#   MOX_BENCH_BUILD=DIR bench/run.sh
#
# Each bench/*.cpp is a program (built into BUILD/bench/); each other
# bench/*.sh is run as `bash SCRIPT BUILD` (window_bench.sh with its own
# arguments). Programs add their figures to $MOX_BENCH_FIGURES (see
# bench/figures.h); the full output of each is kept in the log directory
# printed at the end. The exit status is 1 when a target is not met.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MOX_BENCH_BUILD:-$root/build/bench}
jobs=${MOX_BENCH_JOBS:-8}

echo "bench: building in Release in $build"
source "$root/scripts/ninja-dir.sh"
use_ninja "$build"
(cd "$root" && cmake --preset bench -B "$build" >/dev/null) || exit 1
# What the benchmarks run: the programs, the palette library, each bench.
targets=(moxedit moxsolo default_palettes)
[ -d "$root/moxtool" ] && targets+=(moxtool)
for src in "$root"/bench/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j"$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1 || {
  tail -n 30 "$build/build.log"
  exit 1
}

logs=$(mktemp -d "${TMPDIR:-/tmp}/mox-bench-logs.XXXXXX")
export MOX_BENCH_FIGURES=$logs/figures.tsv
: >"$MOX_BENCH_FIGURES"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset")
export SDL_AUDIODRIVER=dummy

# run NAME COMMAND...: one benchmark, its output kept; a benchmark that
# records no figure of its own has its last lines shown in the table's place.
run() {
  local name=$1 before
  shift
  before=$(wc -l <"$MOX_BENCH_FIGURES")
  echo "bench: $name"
  "$@" >"$logs/$name.log" 2>&1
  if [ "$(wc -l <"$MOX_BENCH_FIGURES")" -eq "$before" ]; then
    printf '%s\t%s\t\t-\t-\t%s\n' "$name (no figures recorded)" "see log" "$logs/$name.log" \
      >>"$MOX_BENCH_FIGURES"
  fi
}

for src in "$root"/bench/*.cpp; do
  name=$(basename "$src" .cpp)
  case "$name" in
    cycling_bench | map_view_bench) run "$name" "${xvfb[@]}" "$build/bench/$name" ;;
    *) run "$name" "$build/bench/$name" ;;
  esac
done
for script in "$root"/bench/*.sh; do
  name=$(basename "$script" .sh)
  case "$name" in
    run) ;;
    window_bench) run "$name" bash "$script" "$build/moxedit" "$build/palettes.dat" 20 ;;
    sheet_bench) run "$name" bash "$script" "$build/moxtool" "$build/palettes.dat" ;;
    start_bench) run "$name" "${xvfb[@]}" bash "$script" "$build" ;;
    *) run "$name" bash "$script" "$build" ;;
  esac
done

echo
python3 - "$MOX_BENCH_FIGURES" <<'PY'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
rows = [r + [""] * (6 - len(r)) for r in rows]
head = ["figure", "value", "unit", "target", "", "same-run reference"]
width = [max(len(r[i]) for r in rows + [head]) for i in range(6)]
def show(r):
    print("  ".join(r[i].ljust(width[i]) if i != 1 else r[i].rjust(width[i]) for i in range(6)).rstrip())
show(head)
print("  ".join("-" * w for w in width))
for r in rows:
    show(r)
missed = [r for r in rows if r[4] == "MISSED"]
print()
for r in missed:
    print("NOT MET: %s is %s %s, target %s (reference: %s)" % (r[0], r[1], r[2], r[3], r[5]))
if not missed:
    print("every target met")
sys.exit(1 if missed else 0)
PY
status=$?
echo "bench: logs in $logs"
exit "$status"
