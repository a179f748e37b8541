#!/usr/bin/env bash
# The game as a player installs it: `cmake --install` into a prefix of its own, and the Debian package
# unpacked into a root of its own. Each installed program, run from /, prints its version and plays a
# headless battle from its installed data (a data file broken in the install is named, so that data is
# the one it reads), and the desktop entry and metainfo pass their validators.
# package_test.sh BUILD_DIR DEB
set -u
build="$1"
deb="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
say() { if [ "$1" = ok ]; then echo "ok   $2"; passed=$((passed + 1)); else echo "FAIL $2"; failures=$((failures + 1)); fi; }

# check_installed NAME PREFIX: the program in PREFIX/bin, its data in PREFIX/share/trenchfront/data.
check_installed() {
  local name="$1" prefix="$2" bin="$2/bin/trenchfront" out
  for f in bin/trenchfront share/trenchfront/data/tuning/game.json \
           share/applications/org.trenchfront.Trenchfront.desktop \
           share/icons/hicolor/scalable/apps/org.trenchfront.Trenchfront.svg \
           share/metainfo/org.trenchfront.Trenchfront.metainfo.xml share/man/man6/trenchfront.6; do
    [ -e "$prefix/$f" ] || { say fail "$name: $f is not installed"; return; }
  done
  out="$(cd / && env -u TF_DATA_DIR "$bin" --version 2>&1)"
  case "$out" in "trenchfront "*" (build "*")") say ok "$name: --version" ;; *) say fail "$name: --version: $out" ;; esac
  out="$(cd / && env -u TF_DATA_DIR "$bin" --headless --seed 2 --max-seconds 240 2>&1 | tail -n 1)"
  case "$out" in '{"level":1,'*'"result":"'*) say ok "$name: a headless battle" ;; *) say fail "$name: battle: $out" ;; esac
  # The installed data is the one read: break it there and the program names it.
  local game="$prefix/share/trenchfront/data/tuning/game.json"
  cp "$game" "$work/game.json"
  sed -i 's/"tapBarAddValue": *[0-9.]*/"tapBarAddValue": 7/' "$game"
  out="$(cd / && env -u TF_DATA_DIR "$bin" --headless --frames 5 2>&1)"
  if [ $? -eq 1 ] && grep -qF "tuning/game.json: field 'tapBarAddValue'" <<<"$out"; then
    say ok "$name: reads its installed data"
  else
    say fail "$name: a broken installed data file was not named: $out"
  fi
  cp "$work/game.json" "$game"
}

DESTDIR= cmake --install "$build" --prefix "$work/prefix" >/dev/null || say fail "cmake --install"
check_installed "cmake --install" "$work/prefix"

mkdir -p "$work/root"
if dpkg-deb -x "$deb" "$work/root"; then
  check_installed "package" "$work/root/usr"
  depends="$(dpkg-deb -f "$deb" Depends)"
  missing=""
  for lib in libbullet libsqlite3 libSDL2 libepoxy libfontconfig fonts-dejavu-core; do
    grep -qi -- "$lib" <<<"$depends" || missing="$missing $lib"
  done
  [ -z "$missing" ] && say ok "package: depends on its libraries" || say fail "package: Depends lacks$missing: $depends"
else
  say fail "dpkg-deb -x $deb"
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
  out="$(desktop-file-validate "$work/prefix/share/applications/org.trenchfront.Trenchfront.desktop" 2>&1)"
  [ -z "$out" ] && say ok "desktop entry valid" || say fail "desktop entry: $out"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  out="$(appstreamcli validate --no-net --pedantic "$work/prefix/share/metainfo/org.trenchfront.Trenchfront.metainfo.xml" 2>&1)"
  [ $? -eq 0 ] && say ok "metainfo valid" || say fail "metainfo: $out"
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
