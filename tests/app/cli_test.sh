#!/usr/bin/env bash
# The trenchfront program's command line as a user meets it: exit codes, messages, and a damaged store
# left exactly as it was.
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
check() {  # check NAME EXPECTED_CODE EXPECTED_TEXT -- command...
  local name="$1" code="$2" text="$3"
  shift 4
  local out rc
  out="$("$@" 2>&1)"
  rc=$?
  if [ "$rc" != "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: exit $rc (wanted $code), output:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
    passed=$((passed + 1))
  fi
}

check help 0 "--seed S" -- "$bin" --help
check unknown-option 2 "unknown option '--bogus'" -- "$bin" --bogus
check bad-frames 2 "--frames: 'ten' is not a whole number" -- "$bin" --frames ten
check missing-value 2 "--seed needs a number" -- "$bin" --seed
check bad-render-scale 2 "--render-scale: '3'" -- "$bin" --render-scale 3
check bad-window 2 "--window: '12by5'" -- "$bin" --window 12by5
check headless-run 0 "headless: 90 frames" -- "$bin" --headless --frames 90 --data-dir "$work/ok"

printf '10 tap 50%% 50%%\n20 jump\n' >"$work/bad.script"
check bad-script 2 "bad.script:2: unknown event 'jump'" -- "$bin" --headless --frames 5 --data-dir "$work/ok" \
  --script "$work/bad.script"
check missing-script 2 "cannot open the input script" -- "$bin" --headless --frames 5 --data-dir "$work/ok" \
  --script "$work/none.script"

mkdir -p "$work/garbage"
head -c 4096 /dev/urandom >"$work/garbage/prefs.db"
before="$(sha256sum "$work/garbage/prefs.db")"
check garbage-store 1 "$work/garbage/prefs.db" -- "$bin" --headless --frames 5 --data-dir "$work/garbage"
after="$(sha256sum "$work/garbage/prefs.db")"
if [ "$before" != "$after" ]; then echo "FAIL garbage-store: the file changed"; failures=$((failures + 1)); fi
extra="$(ls "$work/garbage")"
if [ "$extra" != "prefs.db" ]; then echo "FAIL garbage-store: files left beside it: $extra"; failures=$((failures + 1)); fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
