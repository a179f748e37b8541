#!/usr/bin/env bash
# scripts/play on a stand-in build: the first build says so and shows its progress, a build with nothing
# to do stays quiet, a failed one shows its errors and stops.
set -u
play="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$play" "$work/scripts/play"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/scripts/deps"
cat >"$work/scripts/build" <<'BUILD'
#!/usr/bin/env bash
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/release/app/trenchfront"
if [ -f "$root/fail" ]; then echo "error: something broke"; exit 1; fi
if [ -x "$bin" ]; then echo "ninja: no work to do."; exit 0; fi
for i in 1 2 3; do echo "[$i/3] Building step $i"; done
mkdir -p "$(dirname "$bin")"
printf '#!/usr/bin/env bash\necho "played $*"\n' >"$bin"
chmod +x "$bin"
BUILD
chmod +x "$work/scripts/"*
fail() { echo "FAIL: $1"; cat "$work/err"; exit 1; }

env -u DISPLAY "$work/scripts/play" --seed 3 >"$work/out" 2>"$work/err" || fail "the first run failed"
grep -q "played --seed 3" "$work/out" || fail "the game did not run with its options"
grep -q "first time" "$work/err" || fail "the first build is not announced"
grep -q "\[2/3\] Building step 2" "$work/err" || fail "the first build's progress is not shown"

env -u DISPLAY "$work/scripts/play" >"$work/out" 2>"$work/err" || fail "the second run failed"
[ ! -s "$work/err" ] || fail "a build with nothing to do is not quiet"

touch "$work/fail"
if env -u DISPLAY "$work/scripts/play" >"$work/out" 2>"$work/err"; then fail "a failed build played"; fi
grep -q "error: something broke" "$work/err" || fail "the build's error is not shown"
grep -q "played" "$work/out" && fail "a failed build played"
echo "ok: progress on the first build, quiet when up to date, errors on a failure"
