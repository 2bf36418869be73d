#!/usr/bin/env bash
# The real logger keying through the Linux key lines without touching a device of this machine:
# "Keylines.ini" names devices that do not exist for every port, the stored port is COM1, and the
# messages, the keyboard sender and the speed keys run on the real clock with sidetone only.
source "$(dirname "$0")/../terminal/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

cd "$SMOKE_WORK"
# 1.8 MHz, CW, class 1, port COM1; exchange 05; speed step 1 (48 WpM) so the messages are short.
printf 'DL1TST\r\n1111\r\n05\r\n1\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : DL1TST" "Log for all the bands" "" \
  "$(printf -- '-%.0s' {1..72})" \
  "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" \
  "$(printf -- '-%.0s' {1..72})" "" >DL1TST.log
printf '%s\r\n' "F1:  CQ TEST \$" "F2:  5NN #" "F3:  TU" "F4:  DE \$" "F5:  @" "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU" " - : " " \\ : " "Ins = F5 + F2" >Texts.lst
{
  for port in COM1 COM2 COM3 COM4 LPT1 LPT2; do echo "$port = $SMOKE_WORK/no-such-$port"; done
} >Keylines.ini
cd - >/dev/null

smoke_start "'$logger'"
smoke_wait_text "Any key to continue"
smoke_keys Enter
smoke_wait_text "CTRL+ENTER for previous setup"
smoke_keys C-j
smoke_wait_text "Total score:"
smoke_wait_text "FuncKeys sender:"
smoke_wait_text " 60 WpM"

# F1 keys "CQ TEST DL1TST" (about 3 s at 60 WpM) on no line; the logger stays responsive after it.
smoke_keys F1
sleep 0.5
smoke_keys Down
smoke_wait_text " 57 WpM" 10
# The keyboard sender and back, once the message has ended (keys during it other than the watched
# ones are ignored).
sleep 4
smoke_keys M-k
smoke_wait_text "KeyBoard sender:"
smoke_keys e Escape
smoke_wait_text "FuncKeys sender:"
# A QSO logged with "+", message 11 keyed after it.
smoke_keys d l 1 a b c Tab 2 7 +
for ((i = 0; i < 100; i++)); do
  grep -q "DL1ABC" "$SMOKE_WORK/DL1TST.log" 2>/dev/null && break
  sleep 0.05
done
grep -q "DL1ABC" "$SMOKE_WORK/DL1TST.log" || fail "the QSO was not logged after '+'"
# The QSO is logged as "+" is pressed, before its thanks; Alt+Q while it is keyed would be dropped.
sleep 1

smoke_keys M-q
smoke_wait_text "Do you really want to quit?"
smoke_keys y
smoke_wait_text "EXIT:0" 10
[[ ! -e "$SMOKE_WORK/no-such-COM1" ]] || fail "a device file was created"
echo "ok"
