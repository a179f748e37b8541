#!/usr/bin/env bash
# A run played in a window (real, uneven frame times; the window's size) and recorded replays headless
# with the same state hash at every frame.
set -u
bin="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no display"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '10 tap 50%% 50%%\n40 move 100 200\n60 tap 30%% 70%%\n' >"$work/input.script"
"$bin" --frames 120 --window 600x900 --data-dir "$work/data" --script "$work/input.script" \
  --record "$work/window.journal" --hash-every 1 >"$work/window.out" 2>&1 || {
  echo "FAIL: the window run failed"; cat "$work/window.out"; exit 1; }
# The replay starts from an empty data folder too: what the window run stored is not where it began.
"$bin" --headless --data-dir "$work/replay-data" --script "$work/window.journal" --hash-every 1 \
  >"$work/replay.out" 2>&1 || { echo "FAIL: the replay failed"; cat "$work/replay.out"; exit 1; }
if ! grep -q '^0 resize 600 900$' "$work/window.journal"; then
  echo "FAIL: the window's size is not in the journal"; exit 1
fi
if ! grep ' delta ' "$work/window.journal" | grep -vq ' delta 0.016666666666666666$'; then
  echo "FAIL: every frame took exactly 1/60 s, so this run shows nothing"; exit 1
fi
if [ "$(grep -c '^hash ' "$work/window.out")" != 120 ] ||
  ! diff <(grep '^hash ' "$work/window.out") <(grep '^hash ' "$work/replay.out"); then
  echo "FAIL: the replay's hashes differ from the window run's"; exit 1
fi
echo "ok: 120 frames of equal hashes"
