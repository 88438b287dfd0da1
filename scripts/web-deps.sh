#!/usr/bin/env bash
# Builds SDL2, giflib, libpng and zlib for the browser, from Debian's own
# source packages, into PREFIX (include/, lib/, lib/cmake). Built once:
# a prefix whose stamp matches this recipe and the compiler is left alone.
#
#   scripts/web-deps.sh PREFIX
#
# Emscripten's own downloadable libraries ("ports") need the network; the
# source packages come from the Debian mirror like every other package.
set -euo pipefail
prefix=${1:?usage: web-deps.sh PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/debian-source.sh"
export NODE_PATH=/usr/share/nodejs

stamp="$(sha256sum "$0" | cut -c1-16) $(emcc --version | head -n 1)"
if [ "$(cat "$prefix/stamp" 2>/dev/null)" = "$stamp" ]; then exit 0; fi
rm -rf "$prefix"
mkdir -p "$prefix/src" "$prefix/include" "$prefix/lib" "$prefix/obj"
work=$prefix/src
jobs=$(nproc)

note() { echo "web deps: $*" >&2; }

# Unpacks source package $1 into $work/$1 and prints the tree's path.
fetch() {
  local package=$1 dir="$work/$1"
  if ! unpack_source "$package" "$dir"; then
    note "cannot get the source package $package (is a Debian mirror reachable?)"
    exit 1
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Compiles the C files $3... of tree $2 into archive $1.
archive() {
  local lib=$1 tree=$2 out="$prefix/obj/$1"
  shift 2
  export MOX_CFLAGS=${MOX_CFLAGS:-}
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'emcc -O2 $MOX_CFLAGS -I"$1" -I"$3/include" -c "$1/{}" -o "$2/$(basename {} .c).o"' sh "$tree" "$out" "$prefix"
  emar rcs "$prefix/lib/$lib" "$out"/*.o
}

tree=$(fetch zlib)
MOX_CFLAGS=-DZ_HAVE_UNISTD_H archive libz.a "$tree" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
  gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$tree/zlib.h" "$tree/zconf.h" "$prefix/include/"

tree=$(fetch giflib)
archive libgif.a "$tree" dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c openbsd-reallocarray.c
cp "$tree/gif_lib.h" "$prefix/include/"

tree=$(fetch libpng1.6)
cp "$tree/scripts/pnglibconf.h.prebuilt" "$tree/pnglibconf.h"
archive libpng16.a "$tree" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
  pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
cp "$tree/png.h" "$tree/pngconf.h" "$tree/pnglibconf.h" "$prefix/include/"

# SDL: video, events, audio and timers only; no threads, so the pages need
# no special headers from the web host.
tree=$(fetch libsdl2)
emcmake cmake -S "$tree" -B "$prefix/obj/sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF >"$prefix/obj/sdl-configure.log" 2>&1 || {
  tail -n 30 "$prefix/obj/sdl-configure.log" >&2
  exit 1
}
cmake --build "$prefix/obj/sdl" -j"$jobs" >/dev/null
cmake --install "$prefix/obj/sdl" >/dev/null

# GoogleTest from Debian's packaged sources, for the unit tests under node.
if [ -d /usr/src/googletest ]; then
  emcmake cmake -S /usr/src/googletest -B "$prefix/obj/gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON >/dev/null
  cmake --build "$prefix/obj/gtest" -j"$jobs" >/dev/null
  cmake --install "$prefix/obj/gtest" >/dev/null
fi

rm -rf "$prefix/obj" "$prefix/src"
echo "$stamp" >"$prefix/stamp"
note "built in $prefix"
