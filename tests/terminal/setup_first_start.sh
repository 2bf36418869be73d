#!/usr/bin/env bash
# The real logger in tmux from a first start in an empty folder: the set-up dialogs typed with real
# keys (COM1, named /dev/null in Keylines.ini, refused on the CW port screen with its reason; then
# NONE), three QSOs, Alt+Q and Y; then a second start that takes the previous
# set-up with CTRL+ENTER (Ctrl+J, the same code) and shows the restored score.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

echo "COM1 = /dev/null" >"$SMOKE_WORK/Keylines.ini"
smoke_start "'$logger'"
smoke_wait_text "free memory"
smoke_keys Enter
smoke_wait_text "Texts.lst"
smoke_keys Enter
smoke_wait_text "Own CallSign :"
smoke_capture
[[ "$(smoke_text 47 8 29)" == "$(printf '%29s' '')" ]] || fail "an offer of a previous set-up on a first start"
smoke_keys s 5 7 t s t Enter
smoke_wait_text "S57TST log is not found. OK?"
smoke_keys y
smoke_wait_text "Sent exchange :"
smoke_keys BSpace BSpace 4 2 Enter
smoke_wait_text "Country for NATIONAL entry :"
smoke_keys s l o v e n i a Enter
smoke_wait_text "CHECK-LOG"
smoke_keys Down Down Down Enter
smoke_wait_text "E-mail:"
smoke_keys o p @ s 5 . e x a m p l e Enter
smoke_wait_text "Address:"
smoke_keys M a i n Space 1 Enter Enter
smoke_wait_text "Logging style"
smoke_keys Enter
smoke_wait_text "NONE"
smoke_keys Home Enter
smoke_wait_text "/dev/null is not a serial line"
smoke_capture
[[ "$(smoke_text 32 18 5)" == " NONE" ]] || fail "the CW port screen was left for a port that cannot key"
smoke_keys End Enter
smoke_wait_text "Total score:"

# Three QSOs logged without sending (Ctrl+Enter): two multipliers, three points.
for qso in "d l 1 a b c Tab 2 7" "o e 3 x y z Tab 3 1" "h a 8 q q Tab 2 7"; do
  # shellcheck disable=SC2086
  smoke_keys $qso C-j
  sleep 0.3
done
for ((i = 0; i < 100; i++)); do
  [[ $(grep -c "  1$(printf '\r')$" "$SMOKE_WORK/S57TST.log" 2>/dev/null || true) == 3 ]] && break
  sleep 0.05
done
[[ $(grep -c "599 42" "$SMOKE_WORK/S57TST.log") == 3 ]] || fail "the log holds $(grep -c '599 42' "$SMOKE_WORK/S57TST.log") QSOs"

smoke_keys M-q
smoke_wait_text "Do you really want to quit?"
smoke_keys y
smoke_wait_text "EXIT:0" 10
tr -d '\r' <"$SMOKE_WORK/KORLA.ini" | paste -sd' ' | grep -qx "S57TST 1147 42 13" ||
  fail "KORLA.ini reads '$(tr -d '\r' <"$SMOKE_WORK/KORLA.ini" | paste -sd' ')'"
grep -q "^TOTAL SCORE: *3 *2" "$SMOKE_WORK/S57TST.log" || fail "no trailer in the log"
grep -q "^FINAL SCORE:     3 \* 2 = 6" "$SMOKE_WORK/S57TST.sum" || fail "no ScoreBlock in the summary"
grep -q "^Class       : SO-CW-LP" "$SMOKE_WORK/S57TST.sum" || fail "the class is not in the summary"
grep -q "^E-mail      : op@s5.example" "$SMOKE_WORK/S57TST.sum" || fail "the e-mail is not in the summary"

# The second start: CTRL+ENTER takes the previous set-up, the restore brings the score back.
smoke_stop
smoke_start "'$logger'"
smoke_wait_text "free memory"
smoke_keys Enter
smoke_wait_text "Texts.lst"
smoke_keys Enter
smoke_wait_text "CTRL+ENTER for previous setup"
smoke_keys C-j
smoke_wait_text "Total score:"
sleep 0.3
smoke_capture
[[ "$(smoke_text 28 11 21)" == " Total score:       6" ]] || fail "total score reads '$(smoke_text 28 11 21)'"
[[ "$(smoke_text 2 11 24)" == "Total    3   0    3   2 " ]] || fail "totals row reads '$(smoke_text 2 11 24)'"
[[ "$(smoke_text 4 20 20)" == "1.8 CW "* ]] || fail "recent list row 20 reads '$(smoke_text 4 20 46)'"
[[ "$(smoke_text 20 20 5)" == "HA8QQ" ]] || fail "the last QSO is not in the recent list: '$(smoke_text 4 20 46)'"
grep -q "TOTAL SCORE" "$SMOKE_WORK/S57TST.bak" || fail "the backup lost the trailer of the first run"
[[ $(grep -c "599 42" "$SMOKE_WORK/S57TST.log") == 3 ]] || fail "the restored log does not hold the three QSOs"
smoke_keys M-x
smoke_wait_text "Do you really want to quit?"
smoke_keys n
sleep 0.2
smoke_keys M-x
smoke_wait_text "Do you really want to quit?"
smoke_keys y
smoke_wait_text "EXIT:0" 10
echo "PASS"
