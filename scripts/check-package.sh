#!/usr/bin/env bash
# Makes the Debian package from a build directory, installs it, runs every
# program it holds with --version from the installed path, and removes it.
# Usage: scripts/check-package.sh BUILD_DIRECTORY
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIRECTORY}" && pwd)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Waits for another installation on the machine instead of failing at once.
apt=($sudo apt-get -y -qq -o DPkg::Lock::Timeout=600)

out=$(mktemp -d "${TMPDIR:-/tmp}/mox-package.XXXXXX")
installed=no
cleanup() {
  [ "$installed" = no ] || "${apt[@]}" remove mox >/dev/null
  rm -rf "$out"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(echo "$out"/*.deb)
echo "package: $(basename "$deb")"

DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >/dev/null
installed=yes
programs=$(dpkg-query -L mox | grep '^/usr/bin/' | grep -v '/mox-launch$')
for program in $programs; do
  echo "$program --version: $("$program" --version)"
done
/usr/bin/mox-launch --help >/dev/null
echo "/usr/bin/mox-launch --help: ok"

"${apt[@]}" remove mox >/dev/null
installed=no
for program in $programs /usr/bin/mox-launch; do
  if [ -e "$program" ]; then
    echo "check-package: $program is still there after the removal" >&2
    exit 1
  fi
done
echo "package: installed, run and removed"
