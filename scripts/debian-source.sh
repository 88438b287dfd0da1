# Sourced by the scripts that build libraries from Debian's own source
# packages (the browser edition's libraries, the instrumented decoders).

# apt-get source needs a deb-src entry beside each deb entry; one is added
# where it can be (as root), and the lists are read again.
add_deb_src() {
  local changed=0 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    grep -q '^Types:.*deb-src' "$file" && continue
    grep -q '^Types: deb$' "$file" || continue
    if sed -i 's/^Types: deb$/Types: deb deb-src/' "$file" 2>/dev/null; then changed=1; fi
  done
  file=/etc/apt/sources.list
  if [ -f "$file" ] && grep -q '^deb ' "$file" && ! grep -q '^deb-src ' "$file"; then
    if sed -n 's/^deb /deb-src /p' "$file" >"$file.mox-src" 2>/dev/null &&
      cat "$file.mox-src" >>"$file" 2>/dev/null; then changed=1; fi
    rm -f "$file.mox-src"
  fi
  [ "$changed" -eq 0 ] || apt-get update -qq -o DPkg::Lock::Timeout=600 >/dev/null 2>&1 || true
}

# Unpacks source package $1 into the empty folder $2. The versions apt
# lists are tried in turn, as a mirror may lack the newest one. Fails when
# none can be had.
unpack_source() {
  local package=$1 dir=$2 version
  command -v apt-get >/dev/null && command -v dpkg-source >/dev/null || return 1
  rm -rf "$dir" && mkdir -p "$dir"
  apt-cache showsrc "$package" 2>/dev/null | grep -q '^Version:' || add_deb_src
  for version in "" $(apt-cache showsrc "$package" 2>/dev/null | awk '$1 == "Version:" {print $2}'); do
    rm -rf "${dir:?}"/*
    if (cd "$dir" && apt-get source -qq "$package${version:+=$version}" >/dev/null 2>&1); then
      return 0
    fi
  done
  return 1
}
