#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Packages already present are left alone, so this is quick the second time.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgif-dev libpng-dev libgtest-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick python3
  strace dbus-x11 util-linux
  tiled python3-pil
  mandoc desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
