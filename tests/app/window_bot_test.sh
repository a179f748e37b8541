#!/usr/bin/env bash
# A bot plays in a window (in real time) with its run recorded; --replay plays it headless with the same
# state hash at every sample.
set -u
bin="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no display"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A window that loses the focus pauses its battle, as it should for a person: on a display shared with other
# tests' windows the bot's would lose it to them, so it gets a display of its own where one can be started.
own=()
command -v xvfb-run >/dev/null 2>&1 && own=(xvfb-run -a -s "-screen 0 1280x2048x24")
"${own[@]}" "$bin" --bot general --level 2 --frames 600 --data-dir "$work/data" --record "$work/bot.journal" \
  --hash-every 30 >"$work/window.out" 2>&1 || { echo "FAIL: the window run failed"; cat "$work/window.out"; exit 1; }
"$bin" --headless --replay "$work/bot.journal" --hash-every 30 >"$work/replay.out" 2>&1 || {
  echo "FAIL: the replay failed"; cat "$work/replay.out"; exit 1; }
# The general presses at most four times a second, its drags among them: about 30 times in these 10 s.
if [ "$(grep -c ' down ' "$work/bot.journal")" -lt 20 ]; then
  echo "FAIL: the bot pressed $(grep -c ' down ' "$work/bot.journal") times in 600 frames (wanted 20 or more);" \
    "the window's own events:"; grep -vE ' (delta|down|up|move) ' "$work/bot.journal" | sed 's/^/    /'
  tail -n 5 "$work/window.out" | sed 's/^/    /'; exit 1
fi
if [ "$(grep -c '^hash ' "$work/window.out")" != 20 ] ||
  ! diff <(grep '^hash ' "$work/window.out") <(grep '^hash ' "$work/replay.out"); then
  echo "FAIL: the replay's hashes differ from the window run's"; exit 1
fi
echo "ok: 20 hash samples equal"
