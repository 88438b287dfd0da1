# Sourced by the build scripts: use_ninja DIR makes DIR ready for a Ninja
# configure. A folder configured for Make would keep its cache, and CMake
# refuses to change its generator, so that cache goes (the build files are
# then written anew).
use_ninja() {
  local cache=$1/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    rm -rf "$cache" "$1/CMakeFiles"
  fi
}
