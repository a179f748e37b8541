#!/usr/bin/env bash
# The test tools as a developer meets them: the soak keeps a faulty battle's folder when asked, and the data
# mutations find no broken data file that passes the start and fails later, crashes or hangs.
set -u
root="$1"
bin="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
result() {  # result NAME OK DETAIL
  if [ "$2" = 1 ]; then
    echo "ok   $1"
    passed=$((passed + 1))
  else
    echo "FAIL $1: $3"
    failures=$((failures + 1))
  fi
}

# A program that fails every battle: the soak reports it and keeps its folder.
out="$(python3 "$root/scripts/soak" 1 --jobs 1 --bin /bin/false --keep "$work/kept" 2>&1)"
rc=$?
ok=0
[ "$rc" = 1 ] && [ -d "$work/kept/seed-1" ] && grep -qF "kept in $work/kept/seed-1" <<<"$out" && ok=1
result soak-keep "$ok" "exit $rc, output: $out"

out="$(python3 "$root/scripts/datamutate" --per-file 3 --jobs 2 --bin "$bin" --data "$root/data" 2>&1)"
rc=$?
ok=0
[ "$rc" = 0 ] && grep -q ' 0 faults$' <<<"$out" && ok=1
result data-mutations "$ok" "exit $rc, output: $(tail -n 20 <<<"$out")"

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
