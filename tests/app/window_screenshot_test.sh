#!/usr/bin/env bash
# With a display, a screenshot run keeps its save data in memory like any run without a person.
set -u
bin="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no display"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! env XDG_DATA_HOME="$work/xdg" HOME="$work/home" "$bin" --frames 5 --screenshot "$work/shot.png" \
  >"$work/out" 2>&1; then
  echo "FAIL: the screenshot run failed"; cat "$work/out"; exit 1
fi
if [ -e "$work/xdg/trenchfront" ] || [ -e "$work/home/.local/share/trenchfront" ]; then
  echo "FAIL: the screenshot run used the player's data folder: $(find "$work/xdg" "$work/home")"; exit 1
fi
[ -s "$work/shot.png" ] || { echo "FAIL: no picture"; exit 1; }
echo "ok"
