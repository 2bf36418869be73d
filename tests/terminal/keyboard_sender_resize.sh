#!/usr/bin/env bash
# A resize while the keyboard sender keys a typed text (it reads no keys then, so no resize either):
# the screen must be redrawn at its place at once, not stay shifted and cut until the text is keyed.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

# The previous set-up: 14 MHz CW, class 1, port NONE, 6 WpM (step 22), so the text keys for seconds.
cd "$SMOKE_WORK"
printf 'DL1TST\r\n4117\r\n05\r\n22\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "F1:  CQ TEST \$ TEST" "F2:  5NN#" "F3:  TU" "F4:  \$" "F5:  " "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU \$" " - : " " \\ : " "Ins = F5 + F2" >Texts.lst
cd - >/dev/null

smoke_start "'$logger'"
smoke_wait_text "Any key to continue"
smoke_keys Enter
smoke_wait_text "CTRL+ENTER for previous setup"
smoke_keys C-j
smoke_wait_text "log is not found"
smoke_keys y
smoke_wait_text "Total score:"
smoke_keys M-k
smoke_wait_text "KeyBoard sender:"
smoke_keys -l "TEST TEST TEST"
sleep 0.5
tmux -L "$SMOKE_SOCKET" resize-window -x 70 -y 20
sleep 0.5
tmux -L "$SMOKE_SOCKET" resize-window -x 80 -y 25
sleep 1
smoke_capture
# The text takes about 15 s at 6 WpM: the sender is still keying it.
[[ "$(smoke_text 3 1 24)" == "EUROPEAN HF CHAMPIONSHIP" ]] || fail "title not at row 1: '$(smoke_text 1 1 40)'"
[[ "$(smoke_text 4 21 7)" == "14  CW " ]] || fail "entry line not at row 21: '$(smoke_text 1 21 40)'"
[[ "$(smoke_text 54 22 16)" == "KeyBoard sender:" ]] || fail "sender label gone: '$(smoke_text 50 22 30)'"
[[ "$(smoke_text 3 24 4)" == "STOP" ]] || fail "function key bar gone: '$(smoke_text 1 24 20)'"
smoke_keys Escape
smoke_wait_text "FuncKeys sender:" 30
smoke_keys M-x
smoke_wait_text "Do you really want to quit?"
smoke_keys y
smoke_wait_text "EXIT:0" 10
echo "PASS"
