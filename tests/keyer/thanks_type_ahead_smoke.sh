#!/usr/bin/env bash
# An operator at speed: the real logger keying through Debian's cwdaemon (null device, no sound) on a
# free loopback port, the next caller's call typed while the thanks of the QSO before is keyed. The
# QSO is in the log as its logging key is pressed, the call typed during the thanks is the next
# QSO's, and a second logging key sends no second thanks. cwdaemon's own record of the texts it was
# given says what went on the air.
source "$(dirname "$0")/../terminal/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"
daemon=/usr/sbin/cwdaemon
if [[ ! -x "$daemon" ]]; then
  echo "skip: cwdaemon is not installed"
  exit 0
fi

# A UDP port nobody holds on the loopback interface.
free_udp_port() {
  local port
  for ((port = 20000 + RANDOM % 20000; ; port++)); do
    if ! ss -Hlun "sport = :$port" 2>/dev/null | grep -q .; then
      echo "$port"
      return
    fi
  done
}
port=$(free_udp_port)
daemon_log="$SMOKE_WORK/cwdaemon.txt"
"$daemon" -n -d null -x n -p "$port" -iiii -f "$daemon_log" >/dev/null 2>&1 &
daemon_pid=$!
stop_daemon() {
  kill "$daemon_pid" 2>/dev/null || true
  wait "$daemon_pid" 2>/dev/null || true
  smoke_cleanup
}
trap stop_daemon EXIT

cd "$SMOKE_WORK"
# 1.8 MHz, CW, class 1, port COM1 (cwdaemon); exchange 09; speed step 1 ("48", 60 WpM on the keyer).
printf 'DL1TST\r\n1111\r\n09\r\n1\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : DL1TST" "Log for all the bands" "" \
  "$(printf -- '-%.0s' {1..72})" \
  "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" \
  "$(printf -- '-%.0s' {1..72})" "" >DL1TST.log
printf '%s\r\n' "F1:  CQ TEST \$" "F2:  5NN #" "F3:  TU" "F4:  DE \$" "F5:  @" "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU \$" " - : TU 5NN #" " \\ : " "Ins = F5 + F2" >Texts.lst
printf '%s\r\n' "9A2ABC    93" "G4ABC     62" >Stns.lst
echo "COM1 = cwdaemon:127.0.0.1:$port" >Keylines.ini
cd - >/dev/null

smoke_start "'$logger'"
smoke_wait_text "Any key to continue"
smoke_keys Enter
smoke_wait_text "CTRL+ENTER for previous setup"
smoke_keys C-j
smoke_wait_text "Total score:"
smoke_wait_text "FuncKeys sender:"

# The texts cwdaemon was given, one a line, in order.
keyed() {
  grep -v 'escaped request' "$daemon_log" 2>/dev/null | grep -o 'request: "[^"]*"' |
    sed 's/^request: "//; s/"$//; s/^ *//; s/ *$//' | grep -vx 'h[0-9]*' || true
}
logged() { grep -c "^[A-Z][A-Z][A-Z]\.[0-9][0-9]\.20" "$SMOKE_WORK/DL1TST.log" || true; }
wait_logged() {
  local n="$1" i
  for ((i = 0; i < 250; i++)); do
    [[ "$(logged)" -ge "$n" ]] && return 0
    sleep 0.02
  done
  fail "QSO $n was not logged at its key; log: $(cat "$SMOKE_WORK/DL1TST.log")"
}
# A logging key typed while another message is keyed takes the QSO when that message ends.
# Waits until cwdaemon has been given the text (the thanks has started on the air).
wait_keyed() {
  local text="$1" count="${2:-1}" i
  for ((i = 0; i < 200; i++)); do
    [[ "$(keyed | grep -cxF -- "$text")" -ge "$count" ]] && return 0
    sleep 0.02
  done
  fail "cwdaemon never got '$text' ($count); it got: $(keyed | tr '\n' '|')"
}
qso_line() { grep "$1" "$SMOKE_WORK/DL1TST.log" || fail "no QSO with $1 in the log"; }

# DOVA: 9A2ABC, Ins (93 offered), "+", S5 typed during the thanks.
smoke_keys 9 a 2 a b c IC
wait_keyed "9A2ABC 5NN T9"
sleep 3.5
smoke_keys +
wait_keyed "TU DL1TST"
smoke_keys s 5
wait_logged 1
qso_line 9A2ABC | grep -q "9A2ABC       599 09    599 93" || fail "9A2ABC not logged with 93: $(qso_line 9A2ABC)"
smoke_wait_text "S5" 5
# A second "+" during the next thanks, before any key of the next QSO: no second thanks.
smoke_keys 3 x Tab 1 1 +
wait_keyed "TU DL1TST" 2
smoke_keys +
wait_logged 2
sleep 3
[[ "$(keyed | grep -cxF "TU DL1TST")" -eq 2 ]] || fail "a second thanks went out: $(keyed | tr '\n' '|')"
qso_line S53X | grep -q "S53X         599 09    599 11" || fail "S53X 11: $(qso_line S53X)"

# ENTER style, running: G4ABC Enter, a second Enter queued during the exchange (62 offered), then
# G4 and Enter during the thanks: the next caller gets his call and the exchange after it.
smoke_keys C-IC M-c g 4 a b c Enter
wait_keyed "G4ABC 5NN T9"
smoke_keys Enter
wait_keyed "TU DL1TST" 3
smoke_keys g 4 Enter
wait_logged 3
wait_keyed "G4 5NN T9"
sleep 1
smoke_keys a b c
sleep 2
qso_line G4ABC | grep -q "G4ABC        599 09    599 62" || fail "G4ABC 62: $(qso_line G4ABC)"
[[ "$(keyed | grep -cxF "TU DL1TST")" -eq 3 ]] || fail "the thanks went out twice: $(keyed | tr '\n' '|')"

# Back to DOVA: E77DX Tab 42 "+", then G3SZF Tab 16 during the thanks.
# (Esc and the next key apart: the logger's escape wait would read them as one Alt key.)
smoke_keys Escape
sleep 0.3
smoke_keys C-IC C-w
sleep 0.5
smoke_keys e 7 7 d x Tab 4 2 +
wait_keyed "TU DL1TST" 4
smoke_keys g 3 s z f Tab 1 6
wait_logged 4
sleep 3
qso_line E77DX | grep -q "E77DX        599 09    599 42" || fail "E77DX 42: $(qso_line E77DX)"
smoke_capture
[[ "$(smoke_text 20 21 12)" == "G3SZF       " ]] || fail "next call: '$(smoke_text 20 21 12)'"
[[ "$(smoke_text 38 21 2)" == "16" ]] || fail "next number: '$(smoke_text 38 21 2)'"
[[ "$(logged)" -eq 4 ]] || fail "$(logged) QSOs logged"

smoke_keys C-w
sleep 0.3
smoke_keys M-q
smoke_wait_text "Do you really want to quit?"
smoke_keys y
smoke_wait_text "EXIT:0" 10
echo "ok"
