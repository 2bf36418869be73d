#!/usr/bin/env bash
# Two loggers in one contest folder: the second one says which process holds the folder and ends with
# status 3 touching no file; the first goes on logging. A converter run meanwhile says the log may not
# be complete. A logger killed with SIGKILL leaves no lock: the next start takes the folder.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
converter="$SMOKE_BUILD/euhfc-export-dat"
[[ -x "$logger" && -x "$converter" ]] || fail "no $logger or $converter"

cd "$SMOKE_WORK"
printf 'DL1TST\r\n1117\r\n05\r\n1\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" "Country team: GERMANY" \
  "Class       : SO-MIX-HP" "E-mail      : dl1tst@example.org" "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "F1:  CQ TEST \$" "F2:  5NN #" "F3:  TU" >Texts.lst
cd - >/dev/null

# The contest's files (the test's own status files beside them aside), with sizes, times and the log.
folder_state() {
  (cd "$SMOKE_WORK" && find . -maxdepth 1 \( -name 'DL1TST.*' -o -name KORLA.ini -o -name Texts.lst -o -name '*.tmp' \) \
    -printf '%f %s %T@\n' | sort && cat DL1TST.log)
}
wait_for_line() {
  local text="$1" i
  for ((i = 0; i < 100; i++)); do
    grep -q "$text" "$SMOKE_WORK/DL1TST.log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the log never held $text"
}

# The first logger, on its operating screen, logs a QSO.
smoke_start "'$logger' </dev/tty 2>err.first & echo \$! >pid.first; wait \$!"
smoke_wait_text "Any key to continue"
smoke_keys Enter
smoke_wait_text "Own CallSign"
smoke_keys Enter
smoke_wait_text "log is not found"
smoke_keys y
smoke_wait_text "Sent exchange"
smoke_keys C-j
smoke_wait_text "Total score:"
smoke_keys d l 1 a b c Tab 2 7 Enter Enter
wait_for_line DL1ABC
first=$(cat "$SMOKE_WORK/pid.first")
before=$(folder_state)

# The second logger in the same folder, in a terminal of its own.
second_socket="$SMOKE_SOCKET-second"
tmux -L "$second_socket" -f "$SMOKE_WORK/.tmux.conf" new-session -d -x 80 -y 25 -c "$SMOKE_WORK" \
  "sh -c 'export TERM=tmux-256color; stty -a >before.second; \"$logger\" 2>err.second; echo \$? >status.second; stty -a >after.second'; sleep 600"
for ((i = 0; i < 100; i++)); do
  [[ -s "$SMOKE_WORK/after.second" ]] && break
  sleep 0.05
done
SMOKE_SOCKET="$second_socket" smoke_kill_server
[[ -s "$SMOKE_WORK/status.second" ]] || fail "the second logger did not end"
[[ "$(cat "$SMOKE_WORK/status.second")" == 3 ]] || fail "second logger: exit status $(cat "$SMOKE_WORK/status.second")"
expected="euhfc-logger: another logger is running in this contest folder (process $first): end it first, or start in another folder"
[[ "$(cat "$SMOKE_WORK/err.second")" == "$expected" ]] || fail "second logger said: $(cat "$SMOKE_WORK/err.second")"
diff "$SMOKE_WORK/before.second" "$SMOKE_WORK/after.second" >&2 || fail "second logger: the terminal modes were not restored"
[[ "$(folder_state)" == "$before" ]] || fail "the second logger touched a file"
echo "second logger: $(cat "$SMOKE_WORK/err.second") (status 3, no file touched)"

# A converter while the first logger runs: it converts and says the log may still grow.
conv_socket="$SMOKE_SOCKET-conv"
tmux -L "$conv_socket" -f "$SMOKE_WORK/.tmux.conf" new-session -d -x 80 -y 25 -c "$SMOKE_WORK" \
  "sh -c 'export TERM=tmux-256color; \"$converter\" 2>err.conv; echo \$? >status.conv'; sleep 600"
sleep 0.3
tmux -L "$conv_socket" send-keys D L 1 T S T Enter
for ((i = 0; i < 100; i++)); do
  tmux -L "$conv_socket" capture-pane -p | grep -qF "may not be complete" && break
  sleep 0.05
done
tmux -L "$conv_socket" capture-pane -p | grep -qF "The logger is still running here (process $first):" ||
  { SMOKE_SOCKET="$conv_socket" smoke_kill_server; fail "the converter did not name the running logger"; }
for ((i = 0; i < 100; i++)); do
  [[ -s "$SMOKE_WORK/status.conv" ]] && break
  sleep 0.05
done
SMOKE_SOCKET="$conv_socket" smoke_kill_server
[[ "$(cat "$SMOKE_WORK/status.conv")" == 0 ]] || fail "converter: exit status $(cat "$SMOKE_WORK/status.conv")"
grep -q "DL1ABC" "$SMOKE_WORK/DL1TST.dat" || fail "the converter did not convert the QSO"
echo "converter: $(head -1 "$SMOKE_WORK/err.conv")"

# The first logger goes on: a second QSO, then a kill that gives no chance to tidy up.
smoke_keys o k 1 x y z Tab 3 1 Enter Enter
wait_for_line OK1XYZ
kill -KILL "$first"
smoke_stop
sleep 0.2

# The next start takes the folder: no stale lock.
smoke_start "'$logger'"
smoke_wait_text "Any key to continue"
smoke_keys M-x
smoke_wait_text "EXIT:0" 10
echo "after SIGKILL: the next logger starts"
echo "PASS"
