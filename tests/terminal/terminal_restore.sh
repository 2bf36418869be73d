#!/usr/bin/env bash
# Every way out gives the terminal back as it was: Alt+X and every signal that ends a process by default
# (SIGTERM, SIGHUP, SIGINT, and those another program or a stray timer sends: SIGPIPE, SIGUSR1, SIGUSR2,
# SIGALRM, ...). The tty modes after the run equal those before it, the logger's screen is gone, and a
# signal leaves a one-line note that names its number.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

for way in alt-x TERM HUP INT PIPE USR1 USR2 ALRM VTALRM PROF XCPU; do
  rm -f "$SMOKE_WORK"/status "$SMOKE_WORK"/before "$SMOKE_WORK"/after "$SMOKE_WORK"/pid
  # The logger runs as a background job so that its process id is known; its input is still the terminal.
  smoke_start "stty -a >before; '$logger' </dev/tty 2>err & echo \$! >pid; wait \$!; echo \$? >status; stty -a >after"
  smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
  if [[ "$way" == alt-x ]]; then
    smoke_keys M-x
  else
    kill -s "$way" "$(cat "$SMOKE_WORK/pid")"
  fi
  for ((i = 0; i < 100; i++)); do
    [[ -s "$SMOKE_WORK/after" ]] && break
    sleep 0.05
  done
  [[ -s "$SMOKE_WORK/after" ]] || fail "$way: the logger did not end"
  diff "$SMOKE_WORK/before" "$SMOKE_WORK/after" >&2 || fail "$way: the terminal modes were not restored"
  sleep 0.1
  if tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF "EUROPEAN HF CHAMPIONSHIP"; then
    fail "$way: the logger's screen is still shown"
  fi
  status=$(cat "$SMOKE_WORK/status")
  if [[ "$way" == alt-x ]]; then
    [[ "$status" == 0 ]] || fail "alt-x: exit status $status"
  else
    [[ "$status" -ne 0 ]] || fail "$way: exit status 0"
    grep -qx "euhfc-logger: ended by signal $(kill -l "$way")" "$SMOKE_WORK/err" ||
      fail "$way: no note on standard error: $(cat "$SMOKE_WORK/err")"
  fi
  echo "$way: restored (status $status)"
  smoke_stop
done

# A converter ended by a signal names itself in the note, not the logger.
converter="$SMOKE_BUILD/euhfc-export-dat"
[[ -x "$converter" ]] || fail "no $converter"
rm -f "$SMOKE_WORK"/status "$SMOKE_WORK"/after "$SMOKE_WORK"/pid
smoke_start "'$converter' </dev/tty 2>err & echo \$! >pid; wait \$!; echo \$? >status; stty -a >after"
smoke_wait_text "FileName:"
kill -s TERM "$(cat "$SMOKE_WORK/pid")"
for ((i = 0; i < 100; i++)); do
  [[ -s "$SMOKE_WORK/after" ]] && break
  sleep 0.05
done
grep -qx "euhfc-export-dat: ended by signal $(kill -l TERM)" "$SMOKE_WORK/err" ||
  fail "converter: the note does not name it: $(cat "$SMOKE_WORK/err")"
echo "converter: the note names euhfc-export-dat"
smoke_stop

# A terminal without an alternate screen (vt100) keeps the last screen: the one the logger cleared
# before Alt+X ended it, not a stale frame.
smoke_start "env TERM=vt100 '$logger'"
smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
smoke_keys M-x
smoke_wait_text "EXIT:0" 5
if tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qE 'CHAMPIONSHIP|Alt\+X|║'; then
  fail "vt100: the banner is still on the terminal after the end"
fi
echo "vt100: the cleared last screen stays"
echo "PASS"
