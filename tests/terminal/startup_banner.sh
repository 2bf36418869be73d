#!/usr/bin/env bash
# The real logger at 80 x 25 in tmux: the title in yellow at row 1, column 28, the banner's box in light
# green, and Alt+X ends the program and gives the terminal back.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

smoke_start "'$logger'"
smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
sleep 0.2  # let the first frame settle
smoke_capture

title=$(smoke_text 28 1 24)
[[ "$title" == "EUROPEAN HF CHAMPIONSHIP" ]] || fail "row 1 from column 28 reads '$title'"
for col in 28 40 51; do
  fg=$(smoke_fg "$col" 1)
  [[ "$fg" == 11 ]] || fail "title at column $col has text colour '$fg', not yellow (11)"
done
before=$(smoke_text 1 1 27)
[[ "$before" =~ ^\ *$ ]] || fail "row 1 before the title reads '$before'"

# DrawBox from column 1 row 2 to column 79 row 25.
corners="┌┐└┘╔╗╚╝╒╕╘╛╓╖╙╜"
for place in "1 2" "79 2" "1 25" "79 25"; do
  read -r col row <<<"$place"
  ch=$(smoke_text "$col" "$row" 1)
  [[ -n "$ch" && "$corners" == *"$ch"* ]] || fail "no box corner at column $col row $row (found '$ch')"
  fg=$(smoke_fg "$col" "$row")
  [[ "$fg" == 10 ]] || fail "box corner at column $col row $row has colour '$fg', not light green (10)"
done

smoke_keys M-x
smoke_wait_text "EXIT:0" 5

# Outside a UTF-8 locale the lines come from the terminal's line-drawing set (tmux reports those cells
# by their letters, or as Unicode when it runs in UTF-8 itself), never as garbage bytes.
smoke_stop
smoke_start "env LC_ALL=C LANG=C '$logger'"
smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
sleep 0.2
smoke_capture
line=$(smoke_text 2 2 10)
[[ "$line" == "qqqqqqqqqq" || "$line" == "══════════" || "$line" == "──────────" ]] ||
  fail "the box's top line in the C locale reads '$line'"
smoke_keys M-x
smoke_wait_text "EXIT:0" 5
echo "PASS"
