#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang in build/fuzz (or $MOX_FUZZ_BUILD)
# and runs each one for SECONDS (default 20) on a copy of its seed corpus.
# Exits non-zero when a harness finds a crash, a leak or a hang; the input
# that did it is left in the work directory it prints.
#
#   fuzz/run_fuzzers.sh            # the short run the test command makes
#   fuzz/run_fuzzers.sh 600        # the long run: ten minutes each, side by side
#   MOX_FUZZ_ONLY="gif" fuzz/run_fuzzers.sh 60
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${MOX_FUZZ_BUILD:-$root/build/fuzz}
fuzzers=${MOX_FUZZ_ONLY:-gif tile_reader catalogue palette_library gif_bytes tile_bytes catalogue_bytes
  palette_bytes png_bytes palette_text_bytes tsx_bytes}

# giflib and libpng instrumented like the editor, where their sources can be
# had; otherwise the system's (build_decoders.sh says which).
mapfile -t decoders < <("$root/fuzz/build_decoders.sh" "$build/decoders")
chosen="${decoders[*]}"
[[ "$chosen" == *-DGIF_LIBRARY=* ]] || decoders+=(-UGIF_LIBRARY -UGIF_INCLUDE_DIR)
[[ "$chosen" == *-DPNG_LIBRARY=* ]] || decoders+=(-UPNG_LIBRARY -UPNG_LIBRARY_RELEASE -UPNG_PNG_INCLUDE_DIR)
source "$root/scripts/ninja-dir.sh"
use_ninja "$build"
(cd "$root" && cmake --preset fuzz -B "$build" "${decoders[@]}" >/dev/null)
cmake --build "$build" -j"${MOX_FUZZ_JOBS:-8}" --target fuzz_all >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/mox-fuzz-run.XXXXXX")
echo "fuzz: $seconds s each, work directory $work"
pids=()
for name in $fuzzers; do
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  # A byte-level harness starts from the seeds of the end-to-end harness of
  # the same reader unless it has seeds of its own.
  seeds=$root/fuzz/corpus/$name
  case "$name" in
    tile_bytes) reader=tile_reader ;;
    palette_bytes) reader=palette_library ;;
    *) reader=${name%_bytes} ;;
  esac
  [ -d "$seeds" ] || seeds=$root/fuzz/corpus/$reader
  # Inputs of a kilobyte hold GIF pictures and catalogues of every shape the
  # readers know, and keep each run short; tile files and palette libraries
  # need more room.
  case "$name" in
    gif_bytes | catalogue_bytes) limit=(-max_len=1024) ;;
    *) limit=() ;;
  esac
  cp "$seeds/"* "$work/$name/corpus/"
  # Seeds first, then the harness's own finds; a run over 10 s is a hang.
  ( cd "$work/$name" &&
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "${limit[@]}" \
      -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" corpus >"$work/$name/log" 2>&1 ) &
  pids+=($!)
done

status=0
i=0
for name in $fuzzers; do
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  stat() { grep -o "stat::$1: *[0-9]*" "$work/$name/log" | grep -o '[0-9]*$' || echo '?'; }
  # The last status line has the edges covered and the corpus size.
  last=$(grep -E '^#[0-9]+' "$work/$name/log" | tail -n 1)
  edges=$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || echo '?')
  corpus=$(echo "$last" | grep -o 'corp: [0-9]*' | grep -o '[0-9]*' || echo '?')
  echo "fuzz: $name $result, $(stat number_of_executed_units) executions," \
    "$(stat average_exec_per_sec) exec/s, $edges edges, corpus $corpus"
  if [ "$result" = FAILED ]; then
    tail -n 40 "$work/$name/log"
    ls "$work/$name/artifacts"
  fi
  i=$((i + 1))
done
if [ "$status" -eq 0 ]; then rm -rf "$work"; fi
exit "$status"
