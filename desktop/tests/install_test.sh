#!/usr/bin/env bash
# Installs a build into a scratch prefix and packs it as a .deb, then checks both as a user
# would meet them: the programs start from there and find their libraries, the menu entries
# validate, the icons have their sizes, the man pages render, and the package installs and
# removes cleanly in a scratch root of its own.
# Usage: install_test.sh BUILD_FOLDER PROGRAM...
set -euo pipefail
build=$1
shift
programs=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The package's scripts run ldconfig (its private libraries lie under /usr/lib); in the
# scratch root they run outside a chroot, so a stand-in keeps them off this machine's cache.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/ldconfig"
chmod +x "$scratch/bin/ldconfig"
export PATH="$scratch/bin:$PATH:/usr/sbin:/sbin"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }

# Checks a tree that has the suite under prefix $1 (files under $2/$1 when $2 is a root).
check_tree() {
  local prefix=$1 root=${2:-}
  local at=$root$prefix
  for p in "${programs[@]}"; do
    [ -x "$at/bin/$p" ] || fail "$at/bin/$p is missing"
    [ -f "$at/share/applications/$p.desktop" ] || fail "no menu entry for $p"
    for size in 16 32 48 64; do
      local icon="$at/share/icons/hicolor/${size}x${size}/apps/$p.png"
      if [ -f "$icon" ]; then
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
      else
        fail "no ${size}x${size} icon for $p"
      fi
    done
    [ -f "$at/share/man/man1/$p.1.gz" ] || fail "no man page for $p"
    # The installed program runs and finds the suite's libraries where it was installed.
    "$at/bin/$p" --version >/dev/null || fail "$p --version failed from $at"
    if ldd "$at/bin/$p" | grep -q "not found"; then fail "$p misses a library: $(ldd "$at/bin/$p")"; fi
    if ldd "$at/bin/$p" | grep -F "$build" >/dev/null; then fail "$p takes a library from the build folder"; fi
  done
  [ -f "$at/share/doc/tavix/examples/demo.cfg" ] || fail "no demo configuration"
  [ -f "$at/share/doc/tavix/examples/autostart/tvx_pipe.desktop" ] || fail "no autostart example"
}

# ---- cmake --install into a prefix --------------------------------------------------------------
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "$prefix"

if command -v desktop-file-validate >/dev/null; then
  for f in "$prefix"/share/applications/*.desktop "$prefix"/share/doc/tavix/examples/autostart/*.desktop; do
    out=$(desktop-file-validate "$f" 2>&1) || fail "$f: $out"
    [ -z "$out" ] || fail "$f: $out"
  done
else
  fail "desktop-file-validate is not installed"
fi

for p in "${programs[@]}"; do
  page=$(MANWIDTH=100 man -l "$prefix/share/man/man1/$p.1.gz" 2>&1) || fail "man -l $p: $page"
  for heading in NAME SYNOPSIS OPTIONS FILES; do
    grep -q "^$heading" <<<"$page" || fail "the man page of $p has no $heading"
  done
  grep -q -- "--exit-after" <<<"$page" || fail "the man page of $p does not show its options"
done
man_pipe=$(MANWIDTH=100 man -l "$prefix/share/man/man1/tvx_pipe.1.gz" 2>/dev/null)
grep -q "FEEDING PIPE CELLS" <<<"$man_pipe" || fail "tvx_pipe's man page does not say how pipe cells are fed"

# The installed bar runs the demo headless and prints its cells.
cp "$prefix/share/doc/tavix/examples/demo.cfg" "$scratch/demo.cfg"
printed=$(XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run \
  "$prefix/bin/tvx_pipe" --headless --print --exit-after 1.5 "$scratch/demo.cfg") || fail "the installed tvx_pipe failed"
[ -n "$printed" ] || fail "the installed tvx_pipe printed no cells"

# ---- cpack -G DEB, installed and removed in a scratch root ---------------------------------------
(cd "$build" && cpack -G DEB -B "$scratch/pkg" >/dev/null) || fail "cpack -G DEB failed"
deb=$(find "$scratch/pkg" -maxdepth 1 -name 'tavix_*.deb' | head -1)
if [ -z "$deb" ]; then
  fail "no .deb was made"
else
  dpkg-deb -f "$deb" Package Version Architecture Depends >"$scratch/fields"
  grep -q "^Depends:.*libx11" "$scratch/fields" || fail "the package does not depend on the X library: $(cat "$scratch/fields")"
  # The libraries loaded at their first call, which no linker records.
  for lib in libssl3 libfreetype6 libfontconfig1 libpng16-16 libasound2 libxrandr2 libxres1; do
    grep -q "^Depends:.*$lib" "$scratch/fields" || fail "the package does not depend on $lib: $(cat "$scratch/fields")"
  done
  root=$scratch/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  # (--path-include: a machine that leaves out documentation must still unpack all of it here.)
  dpkg=(dpkg --root="$root" --log="$scratch/dpkg.log" --force-not-root --force-depends --force-script-chrootless
    --path-include="*")
  # The scratch root has none of the libraries the package depends on: dpkg is told so.
  "${dpkg[@]}" -i "$deb" >"$scratch/dpkg.out" 2>&1 || fail "dpkg -i failed: $(cat "$scratch/dpkg.out")"
  check_tree /usr "$root"
  "${dpkg[@]}" -r tavix >"$scratch/dpkg.out" 2>&1 || fail "dpkg -r failed: $(cat "$scratch/dpkg.out")"
  left=$(find "$root/usr" -type f 2>/dev/null | head -5 || true)
  [ -z "$left" ] || fail "dpkg -r left files behind: $left"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed, run, validated, packed, installed and removed cleanly"
