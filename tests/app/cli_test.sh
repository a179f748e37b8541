#!/usr/bin/env bash
# The trenchfront program's command line as a user meets it: exit codes, messages, and a damaged store
# left exactly as it was.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

check help 0 "--seed S" -- "$bin" --help
check version 0 "trenchfront 1.0.0 (build " -- "$bin" --version
check missing-data 1 "the game's data folder is missing: looked in TF_DATA_DIR $work/no-data" -- \
  env TF_DATA_DIR="$work/no-data" "$bin" --headless --frames 5
check unknown-option 2 "unknown option '--bogus'" -- "$bin" --bogus
check bad-frames 2 "--frames: 'ten' is not a whole number" -- "$bin" --frames ten
check missing-value 2 "--seed needs a number" -- "$bin" --seed
check huge-seconds 2 "--seconds: '1e300' is not a number of seconds from 0 to 1e14" -- "$bin" --seconds 1e300
check bad-render-scale 2 "--render-scale: '3'" -- "$bin" --render-scale 3
check bad-window 2 "--window: '12by5'" -- "$bin" --window 12by5
check headless-run 0 "headless: 90 frames" -- "$bin" --headless --frames 90 --data-dir "$work/ok"

# A headless run plays the stored level to its result; the JSON line comes last.
check battle-result 0 '"result":"' -- "$bin" --headless --data-dir "$work/battle"
last="$("$bin" --headless --data-dir "$work/battle" 2>/dev/null | tail -n 1)"
case "$last" in
  '{"level":1,"scene":1,"result":'*'"wall_seconds":'*'}') pass battle-json-last ;;
  *) fail "battle-json-last: last line is: $last" ;;
esac
check battle-timeout 3 '"result":"timeout"' -- "$bin" --headless --max-seconds 5 --data-dir "$work/battle"
check bad-max-seconds 2 "--max-seconds: 'soon'" -- "$bin" --headless --max-seconds soon
check unknown-scene 2 "--scene: no scene 'moon'" -- "$bin" --headless --frames 5 --scene moon --data-dir "$work/ok"
check showroom-scene 0 "scene 'Showroom'" -- "$bin" --headless --frames 5 --scene showroom --data-dir "$work/ok"

# A faulty data file stops the program, naming the file and the field.
cp -r "$(dirname "$0")/../../data" "$work/data"
sed -i 's/"attackDelays":  \[0.8,/"attackDelays":  [-1,/' "$work/data/tuning/soldier_combat.json"
check bad-data 1 "tuning/soldier_combat.json: field 'attackDelays[0]'" -- env TF_DATA_DIR="$work/data" "$bin" \
  --headless --frames 5 --data-dir "$work/ok"

# The upgrades' price list must reach the gate's last level.
cp -r "$(dirname "$0")/../../data" "$work/data-prices"
sed -i 's/"incrementalPrices": \[[^]]*\]/"incrementalPrices": [10, 20]/' "$work/data-prices/tuning/game.json"
check short-prices 1 "tuning/game.json: field 'incrementalPrices': expected an array of at least 9 prices" -- \
  env TF_DATA_DIR="$work/data-prices" "$bin" --headless --frames 5 --data-dir "$work/ok"

# Files the scenes read late are checked at the start too, and a pipe is named instead of waited on (in a
# data file's place, or the analytics file's). Each run is held to a minute: a hang fails the check.
cp -r "$(dirname "$0")/../../data" "$work/data-late"
echo '{"states": [{"name": "Rest", "clip": {"length": "long"}}]}' >"$work/data-late/anim/gate.json"
check late-data 1 "data/anim/gate.json: field 'states[0].clip.length'" -- env TF_DATA_DIR="$work/data-late" \
  timeout 60 "$bin" --headless --frames 5 --data-dir "$work/ok"
cp -r "$(dirname "$0")/../../data" "$work/data-pipe"
rm "$work/data-pipe/cards.json" && mkfifo "$work/data-pipe/cards.json"
check pipe-data 1 "data/cards.json: is not a regular file" -- env TF_DATA_DIR="$work/data-pipe" \
  timeout 60 "$bin" --headless --frames 5 --data-dir "$work/ok"
mkdir -p "$work/pipe-analytics" && mkfifo "$work/pipe-analytics/analytics.jsonl"
check pipe-analytics 0 "headless: 30 frames" -- timeout 60 "$bin" --headless --frames 30 \
  --data-dir "$work/pipe-analytics"

# A script that never taps the start panel: the wait for the battle is held to --max-seconds too.
printf '1 move 50%% 50%%\n' >"$work/never.script"
check never-started 3 "the level waited 5 s for the tap that starts the battle" -- timeout 60 "$bin" \
  --headless --max-seconds 5 --script "$work/never.script" --data-dir "$work/never"

printf '10 tap 50%% 50%%\n20 jump\n' >"$work/bad.script"
check bad-script 2 "bad.script:2: unknown event 'jump'" -- "$bin" --headless --frames 5 --data-dir "$work/ok" \
  --script "$work/bad.script"
check missing-script 2 "cannot open the input script" -- "$bin" --headless --frames 5 --data-dir "$work/ok" \
  --script "$work/none.script"

check bad-hash-every 2 "--hash-every: '0' is not a whole number of frames >= 1" -- "$bin" --hash-every 0

# --audio-out writes what the mixer plays, headless too: one second of 48 kHz 16-bit stereo after a header.
check audio-out-needs-file 2 "--audio-out needs a WAV file" -- "$bin" --audio-out
check audio-out-bad-path 1 "--audio-out: /nonexistent-dir/a.wav: cannot create the file" -- "$bin" --headless \
  --frames 5 --data-dir "$work/ok" --audio-out /nonexistent-dir/a.wav
"$bin" --headless --frames 60 --data-dir "$work/ok" --audio-out "$work/run.wav" >/dev/null 2>&1
if [ "$(stat -c %s "$work/run.wav" 2>/dev/null)" = $((44 + 60 * 800 * 4)) ] &&
  [ "$(head -c 4 "$work/run.wav")" = RIFF ]; then
  pass audio-out-file
else
  fail "audio-out-file: $(stat -c %s "$work/run.wav" 2>&1) bytes"
fi

# A recorded run replays with the same state hash at every sample, and with the recorded number of frames.
# Both start from an empty data folder: what the recording stored (its balances) is not the replay's start.
printf '5 tap 50%% 50%%\n30 key Space\n40 resize 800 1200\n' >"$work/input.script"
"$bin" --headless --frames 120 --seed 9 --data-dir "$work/recorded" --script "$work/input.script" \
  --record "$work/run.journal" --hash-every 10 >"$work/recorded.out" 2>&1
"$bin" --headless --data-dir "$work/replayed" --script "$work/run.journal" --hash-every 10 >"$work/replayed.out" 2>&1
if [ "$(grep -c '^hash ' "$work/recorded.out")" != 12 ] ||
  ! diff <(grep '^hash ' "$work/recorded.out") <(grep '^hash ' "$work/replayed.out") >/dev/null ||
  ! grep -qF "headless: 120 frames" "$work/replayed.out"; then
  fail "record-replay: the replay's hashes or length differ"
  diff "$work/recorded.out" "$work/replayed.out" | sed 's/^/    /'
else
  pass record-replay
fi
check replay-seed-conflict 2 "--seed 3 differs from the journal's seed 9" -- "$bin" --headless --data-dir "$work/ok" \
  --script "$work/run.journal" --seed 3
sed 's/^build .*/build someone-elses/' "$work/run.journal" >"$work/other.journal"
check replay-other-build 2 "other.journal: recorded by build 'someone-elses', this is build '" -- "$bin" --headless \
  --data-dir "$work/ok" --script "$work/other.journal"
sed '10d' "$work/run.journal" >"$work/gap.journal"
check replay-damaged 2 "gap.journal:10: a delta of frame 5 where frame 4's was due" -- "$bin" --headless \
  --data-dir "$work/ok" --script "$work/gap.journal"
printf '10 quit\n1e300 quit\n' >"$work/huge-frame.script"
check huge-frame 2 "huge-frame.script:2: '1e300' is not a frame number" -- "$bin" --headless --frames 5 \
  --data-dir "$work/ok" --script "$work/huge-frame.script"
check script-folder 2 "is a folder, not an input script" -- "$bin" --headless --frames 5 --data-dir "$work/ok" \
  --script "$work"
check script-device 2 "/dev/zero: the input script is larger than 64 MB" -- "$bin" --headless --frames 5 \
  --data-dir "$work/ok" --script /dev/zero
head -c 5000000 /dev/zero | tr '\0' '7' >"$work/long-line.script"
out="$("$bin" --headless --frames 5 --data-dir "$work/ok" --script "$work/long-line.script" 2>&1)"
if [ "${#out}" -gt 300 ]; then
  fail "long-line: a message of ${#out} characters"
else
  check long-line 2 "long-line.script:1: the line is longer than 4096 characters" -- "$bin" --headless \
    --frames 5 --data-dir "$work/ok" --script "$work/long-line.script"
fi
check record-full 2 "/dev/full: cannot write the input journal" -- "$bin" --headless --frames 5 \
  --data-dir "$work/ok" --record /dev/full

mkdir -p "$work/garbage"
head -c 4096 /dev/urandom >"$work/garbage/prefs.db"
before="$(sha256sum "$work/garbage/prefs.db")"
check garbage-store 1 "$work/garbage/prefs.db" -- "$bin" --headless --frames 5 --data-dir "$work/garbage"
after="$(sha256sum "$work/garbage/prefs.db")"
if [ "$before" != "$after" ]; then fail "garbage-store: the file changed"; fi
extra="$(ls "$work/garbage")"
if [ "$extra" != "prefs.db" ]; then fail "garbage-store: files left beside it: $extra"; fi

# A run without a window and without --data-dir leaves the player's own data folder alone.
check headless-keeps-away 0 "headless: 5 frames" -- env XDG_DATA_HOME="$work/xdg" HOME="$work/home" \
  "$bin" --headless --frames 5
if [ -e "$work/xdg/trenchfront" ] || [ -e "$work/home/.local/share/trenchfront" ]; then
  fail "headless-keeps-away: a data folder was made: $(find "$work/xdg" "$work/home" 2>/dev/null)"
fi

# Several games started at once on one data folder all run and leave one whole store.
pids=()
for i in 1 2 3 4 5 6; do
  "$bin" --headless --frames 30 --seed "$i" --data-dir "$work/shared" >"$work/shared-$i.out" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    pass "shared-folder-$((i + 1))"
  else
    fail "shared-folder-$((i + 1)): exit $?, output:"
    sed 's/^/    /' "$work/shared-$((i + 1)).out"
  fi
done
check shared-folder-after 0 "headless: 5 frames" -- "$bin" --headless --frames 5 --data-dir "$work/shared"
left="$(ls "$work/shared")"
if [ "$left" != "prefs.db" ] && [ "$left" != "$(printf 'analytics.jsonl\nprefs.db')" ]; then
  fail "shared-folder: files left in the data folder: $left"
fi

report
