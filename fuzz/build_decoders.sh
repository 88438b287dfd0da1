#!/usr/bin/env bash
# Builds giflib and libpng from Debian's own source packages with the fuzz
# flags (coverage callbacks and the sanitizers), so that the fuzzers see the
# branches inside the decoders and not only the editor's own.
#
#   fuzz/build_decoders.sh PREFIX
#
# Leaves PREFIX/include and PREFIX/lib/libgif.a (and libpng16.a) and prints
# the CMake arguments that select them, one a line. When a source package
# cannot be had (no network, no deb-src entry that can be added), it says so
# on standard error and prints nothing for that library: the fuzz build then
# links the system library, uninstrumented.
set -uo pipefail
prefix=${1:?usage: build_decoders.sh PREFIX}
source "$(cd "$(dirname "$0")/.." && pwd)/scripts/debian-source.sh"
# Edge coverage and the sanitizers as for the editor's own code; comparison
# tracing is left out, as in the decoders' per-pixel loops it took most of
# each run's time (a fifth of the runs a second with it).
flags=(-O2 -g -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-coverage=trace-cmp
  -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
mkdir -p "$prefix/src" "$prefix/include" "$prefix/lib"
# Libraries built with other flags are built again.
if [ "$(cat "$prefix/flags" 2>/dev/null)" != "${flags[*]}" ]; then
  rm -f "$prefix/lib/libgif.a" "$prefix/lib/libpng16.a"
  echo "${flags[*]}" >"$prefix/flags"
fi

note() { echo "fuzz decoders: $*" >&2; }

# Unpacks source package $1 into $prefix/src/$1 once.
fetch() {
  local dir="$prefix/src/$1"
  [ -f "$dir/.unpacked" ] && return 0
  unpack_source "$1" "$dir" && touch "$dir/.unpacked"
}

# Compiles the C files $3... found in source tree $2 into archive $1, a few
# compilers at a time (the machine is shared).
archive() {
  local lib=$1 tree=$2 objects=() file
  shift 2
  mkdir -p "$prefix/obj/$lib"
  for file in "$@"; do objects+=("$prefix/obj/$lib/${file%.c}.o"); done
  printf '%s\n' "$@" | xargs -P 4 -I{} \
    sh -c 'tree=$1 out=$2; shift 2; clang "$@" -I"$tree" -c "$tree/{}" -o "$out/$(basename {} .c).o"' \
    sh "$tree" "$prefix/obj/$lib" "${flags[@]}" || return 1
  rm -f "$prefix/lib/$lib" && ar rcs "$prefix/lib/$lib" "${objects[@]}"
}

if [ -f "$prefix/lib/libgif.a" ] ||
  { fetch giflib && tree=$(dirname "$(ls "$prefix"/src/giflib/*/dgif_lib.c | head -n 1)") &&
    archive libgif.a "$tree" dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c \
      openbsd-reallocarray.c && cp "$tree/gif_lib.h" "$prefix/include/"; }; then
  echo "-DGIF_INCLUDE_DIR=$prefix/include"
  echo "-DGIF_LIBRARY=$prefix/lib/libgif.a"
  note "giflib instrumented"
else
  note "cannot get giflib's source package; fuzzing with the system giflib, uninstrumented"
fi

if [ -f "$prefix/lib/libpng16.a" ] ||
  { fetch libpng1.6 && tree=$(dirname "$(ls "$prefix"/src/libpng1.6/*/pngread.c | head -n 1)") &&
    cp "$tree/scripts/pnglibconf.h.prebuilt" "$tree/pnglibconf.h" &&
    flags+=(-DPNG_INTEL_SSE_OPT=0 -DPNG_ARM_NEON_OPT=0 -DPNG_MIPS_MSA_OPT=0
      -DPNG_POWERPC_VSX_OPT=0) &&
    archive libpng16.a "$tree" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
      pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c &&
    cp "$tree/png.h" "$tree/pngconf.h" "$tree/pnglibconf.h" "$prefix/include/"; }; then
  echo "-DPNG_PNG_INCLUDE_DIR=$prefix/include"
  echo "-DPNG_LIBRARY=$prefix/lib/libpng16.a"
  echo "-DPNG_LIBRARY_RELEASE=$prefix/lib/libpng16.a"
  note "libpng instrumented"
else
  note "cannot get libpng's source package; fuzzing with the system libpng, uninstrumented"
fi
exit 0
