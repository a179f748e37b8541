#!/usr/bin/env bash
# --fullscreen fills the display also where no window manager runs (a bare X server): the window itself
# covers the screen, not only the size the game draws at.
set -u
bin="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no display"
  exit 77
fi
if ! command -v xwininfo >/dev/null 2>&1; then
  echo "FAIL: xwininfo (x11-utils) is missing; scripts/deps installs it"; exit 1
fi
work="$(mktemp -d)"
"$bin" --fullscreen --frames 100000 --data-dir "$work/data" >"$work/out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
root="$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
# Other tests' windows may share the display: one of the game's windows must be the display's size.
for _ in $(seq 1 100); do
  if xwininfo -root -tree | grep '"Trenchfront"' | grep -q " ${root}+0+0 "; then
    echo "ok: the window covers the ${root} display"
    exit 0
  fi
  kill -0 $pid 2>/dev/null || { echo "FAIL: the game ended"; cat "$work/out"; exit 1; }
  sleep 0.1
done
echo "FAIL: no game window of the display's size ${root}:"
xwininfo -root -tree | grep '"Trenchfront"'
exit 1
