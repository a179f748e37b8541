#!/usr/bin/env bash
# The shop across a restart of the program: a scripted headless run buys stats and a pack and equips a
# card; a second run on the same data folder unequips that card, buys a stat level and one more card,
# which only come out as checked when the second run found everything the first one stored.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect FILE KEY VALUE
  local got
  got="$(sed -n "s/^store $2 = //p" "$1")"
  if [ "$got" != "$3" ]; then
    echo "FAIL $(basename "$1"): $2 is '$got', wanted '$3'"
    failures=$((failures + 1))
  else
    echo "ok   $(basename "$1"): $2 = $3"
  fi
}
card_total() {  # the duplicates held over all stored cards
  sed -n 's/^store CardsCardLevels = //p' "$1" | grep -o '"count":[0-9]*' | cut -d: -f2 | awk '{ s += $1 } END { print s + 0 }'
}

# Pixel positions on the 540x960 headless screen, from the bottom left.
cat >"$work/first.txt" <<'SCRIPT'
# 1000 coins twice and 1000 gems
5 tap 96 915
8 tap 96 915
11 tap 201 915
# the stats screen: two Attack levels (50 and 60 coins), close
20 tap 145 210
30 tap 445 705
40 tap 445 705
50 tap 488 840
# the cards: ten cards for 900 gems, collect, the first tile's panel, equip it into the first slot
60 tap 395 210
70 tap 395 730
150 tap 270 153
200 tap 85 448
220 tap 380 168
240 tap 160 615
SCRIPT
cat >"$work/second.txt" <<'SCRIPT'
# the first slot's card (only there when the collection was loaded): its panel, unequip, close
10 tap 395 210
20 tap 160 615
40 tap 380 168
60 tap 488 840
# a third Attack level: 75 coins when the stored level 2 was found (50 if not)
70 tap 145 210
80 tap 445 705
90 tap 488 840
# 1000 gems, one card for 100, collect
100 tap 201 915
110 tap 395 210
120 tap 145 730
180 tap 270 153
SCRIPT

"$bin" --headless --scene Shop --data-dir "$work/data" --script "$work/first.txt" --frames 300 --print-store \
  >"$work/first.out" 2>&1 || { echo "FAIL the first run"; cat "$work/first.out"; exit 1; }
expect "$work/first.out" Stat_Attack 2
expect "$work/first.out" Currency_Coins 1890
expect "$work/first.out" Currency_Gem 100
expect "$work/first.out" CardsBoughtCardscount 10
expect "$work/first.out" CardsEquippedCards '{"list":[0,-1,-1]}'
[ "$(card_total "$work/first.out")" = 10 ] || { echo "FAIL the first run holds $(card_total "$work/first.out") cards"; failures=$((failures + 1)); }

"$bin" --headless --scene Shop --data-dir "$work/data" --script "$work/second.txt" --frames 240 --print-store \
  >"$work/second.out" 2>&1 || { echo "FAIL the second run"; cat "$work/second.out"; exit 1; }
expect "$work/second.out" Stat_Attack 3
expect "$work/second.out" Currency_Coins 1815
expect "$work/second.out" Currency_Gem 1000
expect "$work/second.out" CardsBoughtCardscount 11
expect "$work/second.out" CardsEquippedCards '{"list":[-1,-1,-1]}'
[ "$(card_total "$work/second.out")" = 11 ] || { echo "FAIL the second run holds $(card_total "$work/second.out") cards"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "shop restart: all checks passed"
exit "$failures"
