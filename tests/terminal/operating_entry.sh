#!/usr/bin/env bash
# The real logger's operating screen at 80 x 25 in tmux: reached through the start-up with the
# previous set-up (Ctrl+J is the Ctrl+Enter code), a call typed and logged with real keys, the line
# in the log file, and the recent-QSO list and score table updated on screen.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

# What an earlier run leaves: configuration (14 MHz, SSB, class 1, port NONE), summary header, an
# empty log and the message file.
cd "$SMOKE_WORK"
printf 'DL1TST\r\n4217\r\n05\r\n13\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : DL1TST" "Log for all the bands" "" \
  "$(printf -- '-%.0s' {1..72})" \
  "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" \
  "$(printf -- '-%.0s' {1..72})" "" >DL1TST.log
printf '%s\r\n' "F1:  CQ TEST \$ TEST" "F2:  5NN#" "F3:  TU" "F4:  \$" "F5:  " "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU \$" " - : " " \\ : " "Ins = F5 + F2" >Texts.lst
cd - >/dev/null

smoke_start "'$logger'"
smoke_wait_text "Any key to continue"
smoke_keys Enter
smoke_wait_text "CTRL+ENTER for previous setup"
smoke_keys C-j
smoke_wait_text "Total score:"
sleep 0.3
smoke_capture
[[ "$(smoke_text 3 1 24)" == "EUROPEAN HF CHAMPIONSHIP" ]] || fail "no title bar"
[[ "$(smoke_text 68 1 12)" == "Alt+H = HELP" ]] || fail "no help hint"
[[ "$(smoke_text 3 2 8)" == "DL1TST: " ]] || fail "own call not in the score box"
[[ "$(smoke_text 4 13 20)" == "Mc  Md  UT      Stat" ]] || fail "no log box header"
[[ "$(smoke_text 4 21 7)" == "14  SB " ]] || fail "entry line reads '$(smoke_text 3 21 41)'"

smoke_keys d l 1 a b c
smoke_wait_text "DL1ABC"
smoke_keys Tab 2 7 Enter
for ((i = 0; i < 100; i++)); do
  grep -q "DL1ABC" "$SMOKE_WORK/DL1TST.log" 2>/dev/null && break
  sleep 0.05
done
line=$(grep "DL1ABC" "$SMOKE_WORK/DL1TST.log" | tr -d '\r') || fail "no QSO line in the log"
[[ ${#line} == 70 ]] || fail "the QSO line has ${#line} characters: '$line'"
[[ "${line:13:3}" == "14 " && "${line:18:2}" == "SB" ]] || fail "band and mode in '$line'"
[[ "${line:29:12}" == "DL1ABC      " ]] || fail "call in '$line'"
[[ "${line:42:4}" == "59  " && "${line:46:2}" == "05" && "${line:56:2}" == "27" ]] ||
  fail "report, sent or received in '$line'"
[[ "${line:63:2}" == "27" && "${line:69:1}" == "1" ]] || fail "multiplier and point in '$line'"

smoke_wait_text "DL1ABC       05   27"
sleep 0.2
smoke_capture
recent=$(smoke_text 4 20 46)
[[ "$recent" == "14  SB ${line:22:5}    DL1ABC       05   27    1   27" ]] || fail "recent list row 20 reads '$recent'"
score=$(smoke_text 7 8 20)
[[ "$score" == "    0   1    1   1  " ]] || fail "14 MHz score row reads '$score'"
total=$(smoke_text 28 11 21)
[[ "$total" == " Total score:       1" ]] || fail "total score reads '$total'"
[[ "$(smoke_text 20 21 6)" == "      " ]] || fail "the call field was not emptied"
[[ "$(smoke_text 1 12 3)" == "╔══" && "$(smoke_text 1 20 1)" == "║" && "$(smoke_text 52 20 1)" == "│" ]] ||
  fail "the log box is not drawn"

smoke_keys M-x
smoke_wait_text "really want to quit"
smoke_keys y
smoke_wait_text "EXIT:0" 10
echo "PASS"
