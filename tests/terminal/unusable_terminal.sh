#!/usr/bin/env bash
# Without a usable terminal the logger says why in one line on standard error and exits non-zero, without
# a crash: standard input not a terminal, TERM unset, TERM=dumb (no cursor addressing), TERM=vt52 (no
# highlight, and codes today's emulators print as text), an unknown TERM.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

# One run's standard error must be exactly one line naming the program, the status 1-127 (no signal).
check_refusal() {
  local what="$1" status="$2" errfile="$3"
  [[ "$status" -ne 0 ]] || fail "$what: exit status 0"
  [[ "$status" -lt 128 ]] || fail "$what: ended by a signal (status $status)"
  local lines
  lines=$(wc -l <"$errfile")
  [[ "$lines" -eq 1 ]] || fail "$what: $lines lines on standard error: $(cat "$errfile")"
  grep -q '^euhfc-logger: ' "$errfile" || fail "$what: message does not name the program: $(cat "$errfile")"
  echo "$what: $(cat "$errfile")"
}

# No terminal at all, as in CI.
set +e
(cd "$SMOKE_WORK" && "$logger" </dev/null >"$SMOKE_WORK/out" 2>"$SMOKE_WORK/err.none")
status=$?
set -e
check_refusal "no terminal" "$status" "$SMOKE_WORK/err.none"
grep -q 'terminal' "$SMOKE_WORK/err.none" || fail "no terminal: the message does not say so"
[[ ! -s "$SMOKE_WORK/out" ]] || fail "no terminal: something went to standard output"

# A terminal, but a TERM that cannot be used. Each run writes its status and standard error to files.
for term in dumb vt52 euhfc-no-such-terminal ""; do
  name=${term:-unset}
  if [[ -n "$term" ]]; then setterm="TERM=$term"; else setterm="-u TERM"; fi
  smoke_start "env $setterm '$logger' 2>err.$name; echo \$? >status.$name"
  for ((i = 0; i < 100; i++)); do
    [[ -s "$SMOKE_WORK/status.$name" ]] && break
    sleep 0.05
  done
  [[ -s "$SMOKE_WORK/status.$name" ]] || fail "TERM=$name: the logger did not end"
  check_refusal "TERM=$name" "$(cat "$SMOKE_WORK/status.$name")" "$SMOKE_WORK/err.$name"
  grep -q 'TERM' "$SMOKE_WORK/err.$name" || fail "TERM=$name: the message does not name TERM"
  smoke_stop
done
# A terminal that cannot draw the screen gets the same line whatever it lacks: the name and the need.
for term in dumb vt52; do
  grep -qx "euhfc-logger: terminal type '$term' cannot draw the screen: it needs cursor addressing and reverse video (TERM)" \
    "$SMOKE_WORK/err.$term" || fail "TERM=$term: not the line for a terminal that cannot draw the screen"
done
# The keyboard is a terminal but the screen is a file.
smoke_start "'$logger' >out.file 2>err.file; echo \$? >status.file"
for ((i = 0; i < 100; i++)); do
  [[ -s "$SMOKE_WORK/status.file" ]] && break
  sleep 0.05
done
check_refusal "output to a file" "$(cat "$SMOKE_WORK/status.file")" "$SMOKE_WORK/err.file"
grep -q 'output' "$SMOKE_WORK/err.file" || fail "output to a file: the message does not say so"
[[ ! -s "$SMOKE_WORK/out.file" ]] || fail "output to a file: screen bytes went to the file"
echo "PASS"
