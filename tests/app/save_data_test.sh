#!/usr/bin/env bash
# The save data against the command line: a replay runs only on the save data it recorded, a check changes
# nothing, an output file never lands on the save data, a screenshot replaces only a regular file.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"
same() {  # same NAME FILE SUM: the file still has the sum taken before
  if [ "$(sha256sum <"$2")" != "$3" ]; then fail "$1: $2 changed"; else passed=$((passed + 1)); fi
}

# Save data that is not empty: a first battle leaves coins, levels and the tutorial's state.
"$bin" --headless --seed 2 --data-dir "$work/played" >/dev/null 2>&1
"$bin" --headless --seed 3 --frames 300 --data-dir "$work/played" --record "$work/run.journal" --hash-every 30 \
  >"$work/recorded.out" 2>&1
grep -q '^store ' "$work/run.journal" || fail "record: the journal holds no save data"

# Without --data-dir the journal replays on the save data it recorded, hash for hash; on other save data it
# is refused, naming the first key that differs.
"$bin" --headless --script "$work/run.journal" --hash-every 30 >"$work/replayed.out" 2>&1
if ! diff <(grep '^hash ' "$work/recorded.out") <(grep '^hash ' "$work/replayed.out") >/dev/null ||
  [ "$(grep -c '^hash ' "$work/replayed.out")" != 10 ]; then
  fail "replay-recorded-data: the replay's hashes differ from the recording's"
  diff "$work/recorded.out" "$work/replayed.out" | sed 's/^/    /'
else
  echo "ok   replay-recorded-data"
  passed=$((passed + 1))
fi
check replay-other-data 2 "run.journal: recorded on other save data: key 'Currency_Coins' holds" -- \
  "$bin" --headless --data-dir "$work/fresh" --replay "$work/run.journal"
sed 's/^store int incremental1 .*/store int incremental1 x/' "$work/run.journal" >"$work/bad-store.journal"
check replay-bad-store-line 2 "bad-store.journal: save data line" -- "$bin" --headless \
  --replay "$work/bad-store.journal"

# Another program holding the store's write lock through a whole battle: the battle plays on (its commits
# wait between frames instead of freezing them), and its progress lands once the lock is given back.
"$bin" --headless --frames 5 --data-dir "$work/locked" >/dev/null 2>&1
python3 - "$work/locked/prefs.db" "$work/lock.ready" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
open(sys.argv[2], "w").close()
time.sleep(4)
db.execute("ROLLBACK")
PY
locker=$!
for _ in $(seq 100); do [ -e "$work/lock.ready" ] && break; sleep 0.05; done
check locked-battle 0 '"result":"win"' -- "$bin" --headless --bot general --seed 1 --data-dir "$work/locked"
wait "$locker"
coins="$("$bin" --headless --frames 1 --data-dir "$work/locked" --print-store 2>/dev/null |
  sed -n 's/^store Currency_Coins = //p')"
if [ -z "$coins" ] || [ "$coins" -le 0 ]; then fail "locked-battle: the battle's coins were not stored ($coins)"; fi

# A check of a folder that is not there says so and makes nothing.
check check-missing-folder 1 "the data folder '$work/none' does not exist; nothing was checked" -- \
  "$bin" --check-data --data-dir "$work/none"
[ -e "$work/none" ] && fail "check-missing-folder: the folder was made"
mkdir "$work/empty"
check check-missing-store 1 "there is no save store in '$work/empty'" -- "$bin" --check-data --data-dir "$work/empty"
[ -z "$(ls "$work/empty")" ] || fail "check-missing-store: files were made: $(ls "$work/empty")"

# Output files never land on the save data: refused before anything runs, the store untouched.
sum="$(sha256sum <"$work/played/prefs.db")"
check record-on-store 2 "--record: '$work/played/prefs.db' is in the save data folder" -- \
  "$bin" --headless --frames 5 --data-dir "$work/played" --record "$work/played/prefs.db"
check audio-on-store 2 "--audio-out: '$work/played/prefs.db' is in the save data folder" -- \
  "$bin" --headless --frames 5 --data-dir "$work/played" --audio-out "$work/played/prefs.db"
check screenshot-on-analytics 2 "--screenshot: '$work/played/analytics.jsonl' is in the save data folder" -- \
  "$bin" --headless --frames 5 --data-dir "$work/played" --screenshot "$work/played/analytics.jsonl"
ln "$work/played/prefs.db" "$work/linked.db"
check record-on-store-link 2 "is in the save data folder" -- \
  "$bin" --headless --frames 5 --data-dir "$work/played" --record "$work/linked.db"
check record-on-players-store 2 "is in the save data folder '$work/xdg/trenchfront'" -- \
  env XDG_DATA_HOME="$work/xdg" "$bin" --headless --frames 5 --record "$work/xdg/trenchfront/prefs.db"
same store-untouched "$work/played/prefs.db" "$sum"

# A screenshot replaces a regular file only.
mkfifo "$work/pipe.png"
check screenshot-fifo 2 "--screenshot: '$work/pipe.png' is not a regular file" -- \
  "$bin" --headless --frames 5 --screenshot "$work/pipe.png"

report
