#!/usr/bin/env bash
# A full disk met for real on a small memory file system: at start the game says the disk is full and
# leaves nothing new; a battle whose progress cannot be stored says so and fails; a screenshot that cannot
# be written keeps the older picture and fails. Mounting needs root: skipped otherwise (exit 77).
set -u
bin="$1"
if [ "$(id -u)" != 0 ]; then
  echo "skipped: needs root to mount a small file system to fill"
  exit 77
fi
work="$(mktemp -d)"
disk="$work/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=4m tmpfs "$disk" 2>"$work/mount.err"; then
  echo "skipped: cannot mount a small file system: $(cat "$work/mount.err")"
  rm -rf "$work"
  exit 77
fi
trap 'umount -l "$disk"; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"
listed() { (cd "$disk" && find . | sort); }
fill() { dd if=/dev/zero of="$disk/.filler" bs=4k 2>/dev/null; }
# Leaves this many KiB free.
leave() { fill; truncate -s "-$1K" "$disk/.filler"; }
room() { rm -f "$disk/.filler"; }

# At start: an existing store, and a new one.
"$bin" --headless --frames 5 --data-dir "$disk/data" >/dev/null 2>&1
fill
before="$(listed)"
check start-full 1 "the disk is full" -- "$bin" --headless --frames 5 --data-dir "$disk/data"
check create-full 1 "the disk is full" -- "$bin" --headless --frames 5 --data-dir "$disk/new"
if [ "$(listed)" != "$before" ]; then
  fail "start-full: files were left: $(diff <(echo "$before") <(listed))"
fi
room

# A battle: the store opens, then its commits no longer fit.
leave 48
check battle-full 1 "the progress of this run could not be stored in $disk/data/prefs.db (the disk is full)" -- \
  "$bin" --headless --bot general --seed 1 --data-dir "$disk/data"
room
check battle-room 0 '"result":"' -- "$bin" --headless --bot general --seed 1 --data-dir "$disk/data"

# A screenshot (drawn offscreen: needs a display).
if [ -n "${DISPLAY:-}" ]; then
  printf 'an older picture' >"$disk/shot.png"
  fill
  check screenshot-full 1 "cannot write the screenshot" -- env ASAN_OPTIONS=detect_leaks=0 \
    "$bin" --frames 5 --screenshot "$disk/shot.png"
  if [ "$(cat "$disk/shot.png")" != "an older picture" ] || [ "$(ls "$disk" | grep -c tmp)" != 0 ]; then
    fail "screenshot-full: the older picture was not kept as it was: $(ls -la "$disk")"
  fi
  room
else
  echo "skip screenshot-full: no display"
fi

report
