# Sourced by the command-line tests: `check` runs a command and wants its exit code and a text in its
# output; `pass` and `fail` count a check made otherwise; `report` prints the counts and is the script's
# result.
failures=0
passed=0
check() {  # check NAME EXPECTED_CODE EXPECTED_TEXT -- command...
  local name="$1" code="$2" text="$3"
  shift 4
  local out rc
  out="$("$@" 2>&1)"
  rc=$?
  if [ "$rc" != "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: exit $rc (wanted $code, with '$text'), output:"
    echo "$out" | tail -n 20 | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
    passed=$((passed + 1))
  fi
}
pass() {
  echo "ok   $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
report() {
  echo "$passed passed, $failures failed"
  [ "$failures" -eq 0 ]
}
