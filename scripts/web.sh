#!/usr/bin/env bash
# Builds the browser edition: both editors and the default palette library
# as a folder of static files (build/web/site), and with --serve serves it on
# 127.0.0.1 and prints the address.
#
#   scripts/web.sh [--serve [PORT]] [--tests]
#
# Installs what it needs (emscripten, chromium, the Debian source packages of
# SDL2, giflib, libpng and zlib). The libraries are built once into a cache
# outside the clone ($MOX_WEB_CACHE, default $XDG_CACHE_HOME/mox-web or
# ~/.cache/mox-web), kept between runs and between clones. --tests also
# builds the unit tests for node and puppeteer-core for the page tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

serve=no port=8022 tests=no
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=yes
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --tests) tests=yes ;;
    -h | --help)
      sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *) echo "web: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
packages=(build-essential cmake pkg-config ninja-build emscripten chromium node-jszip dpkg-dev
  python3 libgtest-dev)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  $sudo apt-get update -qq -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# Debian's emscripten runs its JS tools with the node on the PATH, which
# finds Debian's JS modules only when told where they are.
export NODE_PATH=/usr/share/nodejs

# The web preset finds the libraries through MOX_WEB_CACHE.
export MOX_WEB_CACHE=${MOX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mox-web}
cache=$MOX_WEB_CACHE
mkdir -p "$cache"
prefix=$cache/prefix
# One build of the prefix at a time: another run waits for it and uses it.
(
  flock 9
  if [ "$(id -u)" -ne 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    echo "web: the source packages need a deb-src entry; run this once as root" >&2
  fi
  $sudo env NODE_PATH="$NODE_PATH" PATH="$PATH" bash "$root/scripts/web-deps.sh" "$prefix"
  [ -z "$sudo" ] || $sudo chown -R "$(id -u):$(id -g)" "$cache"
) 9>"$cache/.lock"

build=$root/build/web
testing=OFF
[ "$tests" = no ] || testing=ON
cmake --preset web -DBUILD_TESTING=$testing >/dev/null
cmake --build --preset web -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

if [ "$tests" = yes ]; then
  # puppeteer-core drives Debian's chromium; it never downloads a browser.
  (cd "$root/tests/web" && [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --silent)
fi

echo "web: the site is in $build/site"
if [ "$serve" = yes ]; then
  echo "web: serving at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$build/site" "$port"
fi
