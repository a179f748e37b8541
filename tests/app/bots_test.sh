#!/usr/bin/env bash
# Bots, --level, --speed, --replay and --check-data as a user meets them: a recorded bot battle replays
# with the same state hash at every sample, and replays that cannot be played faithfully are refused.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

check unknown-bot 2 "--bot: no bot 'chess' (bots: idle, tapper, builder, general)" -- "$bin" --bot chess
check bad-level 2 "--level: '0' is not a level number from 1 to 1000" -- "$bin" --level 0
check bad-speed 2 "--speed: '5' is not a number from 0.25 to 3" -- "$bin" --speed 5
check check-needs-folder 2 "--check-data needs --data-dir" -- "$bin" --check-data

# A level past the level scenes plays its scene again under the higher displayed number.
check level-past-the-scenes 3 '"level":12,"scene":2,' -- "$bin" --headless --bot idle --level 12 --max-seconds 5 \
  --data-dir "$work/past"
check level-only-grows 2 "--level 3: the stored displayed level is already 12" -- "$bin" --headless --bot idle \
  --level 3 --frames 5 --data-dir "$work/past"
check data-consistent 0 "consistent" -- "$bin" --check-data --data-dir "$work/past"

# A bot rests while the game is paused: the resume tap lands and the battle goes on to its result (a bot
# that dragged a gate meanwhile held the pointer, the tap was lost and the game stayed paused for good).
printf '21.66s tap 90.7%% 94.3%%\n25.38s tap 50%% 28.1%%\n' >"$work/pause.script"
check bot-rests-while-paused 0 '"result":"win"' -- timeout 120 "$bin" --headless --bot general --seed 160 \
  --level 4 --max-seconds 120 --script "$work/pause.script" --data-dir "$work/paused"

# A tapper's battle at three times speed on level 2, recorded, replays hash for hash to the same result.
"$bin" --headless --bot tapper --level 2 --speed 3 --seed 4 --data-dir "$work/rec" --record "$work/bot.journal" \
  --hash-every 120 >"$work/recorded.out" 2>&1
"$bin" --headless --replay "$work/bot.journal" --hash-every 120 >"$work/replayed.out" 2>&1
recorded="$(grep -c '^hash ' "$work/recorded.out")"
if [ "$recorded" -lt 10 ] || ! grep -q '^[0-9]* down ' "$work/bot.journal" ||
  ! grep -qx 'run --level 2 --speed 3 --bot tapper' "$work/bot.journal" ||
  ! diff <(grep '^hash ' "$work/recorded.out") <(grep '^hash ' "$work/replayed.out") >/dev/null ||
  ! diff <(tail -n 1 "$work/recorded.out" | sed 's/"wall_seconds":.*//') \
    <(tail -n 1 "$work/replayed.out" | sed 's/"wall_seconds":.*//') >/dev/null; then
  fail "bot-replay: the replay's hashes or result differ from the recording ($recorded samples)"
  diff "$work/recorded.out" "$work/replayed.out" | head -n 20 | sed 's/^/    /'
else
  pass "bot-replay ($recorded hash samples)"
fi
grep -q '"level":2,"scene":2,' "$work/replayed.out" || fail bot-replay-level

# A general's whole battle whose replay once parted from its recording at frame 4200, when the bot's
# physics query (made in the recording only) changed the later physics steps.
"$bin" --headless --bot general --level 7 --seed 460 --record "$work/general.journal" --hash-every 150 \
  >"$work/general-recorded.out" 2>&1
"$bin" --headless --replay "$work/general.journal" --hash-every 150 >"$work/general-replayed.out" 2>&1
if [ "$(grep -c '^hash ' "$work/general-recorded.out")" -lt 20 ] ||
  ! diff <(grep '^hash ' "$work/general-recorded.out") <(grep '^hash ' "$work/general-replayed.out") >/dev/null; then
  fail "general-replay: the replay's hashes differ from the recording"
  diff <(grep '^hash ' "$work/general-recorded.out") <(grep '^hash ' "$work/general-replayed.out") | head -n 6 |
    sed 's/^/    /'
else
  pass general-replay
fi

check replay-level-conflict 2 "--level 3 differs from the journal's --level 2" -- "$bin" --headless \
  --replay "$work/bot.journal" --level 3
check replay-other-bot 2 "--bot idle differs from the journal's --bot tapper" -- "$bin" --headless \
  --replay "$work/bot.journal" --bot idle
sed 's/^build .*/build someone-elses/' "$work/bot.journal" >"$work/other.journal"
check replay-other-build 2 "other.journal: recorded by build 'someone-elses', this is build '" -- "$bin" --headless \
  --replay "$work/other.journal"
sed 's/^run .*/run --level 2 --bogus 1/' "$work/bot.journal" >"$work/odd.journal"
check replay-odd-settings 2 "'--bogus' is no run setting" -- "$bin" --headless --replay "$work/odd.journal"
sed '/^2 delta/d' "$work/bot.journal" >"$work/gap.journal"
check replay-damaged 2 "gap.journal:" -- "$bin" --headless --replay "$work/gap.journal"
head -n 200 "$work/bot.journal" >"$work/cut.journal"
check replay-cut-off 2 "cut.journal: the journal ends after frame" -- "$bin" --headless --replay "$work/cut.journal"
printf '5 tap 50%% 50%%\n' >"$work/plain.script"
check replay-not-a-journal 2 "an input script, not a recorded journal" -- "$bin" --headless --replay "$work/plain.script"

report
