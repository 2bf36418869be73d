#!/usr/bin/env bash
# The converter's screen after "log is not found", in tmux: the prompt comes back, so the name the
# operator types again, during the message's two seconds or after them, goes into the field and
# converts; no key reaches the shell behind the converter ("bash: l7trl: command not found"). The
# typed name is shown as typed, its "/" kept. The shell after the converter reads whatever it is
# given for two seconds and shows it.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : DL7TRL\r\nLog for all the bands\r\n\r\n' >"$SMOKE_WORK/DL7TRL.log"
printf 'AUG.08.2026  14   CW  12:31  S57AW        599 85    599 71     71    1\r\n' >>"$SMOKE_WORK/DL7TRL.log"
# program | output | seconds between the message and the name typed again
cases=("euhfc-export-dat|DL7TRL.dat|0" "euhfc-export-adif|DL7TRL.adi|3" "euhfc-export-cabrillo|DL7TRL.cbr|0"
       "euhfc-export-cabrillo|DL7TRL.cbr|3")
for c in "${cases[@]}"; do
  IFS='|' read -r program output pause <<<"$c"
  converter="$SMOKE_BUILD/$program"
  [[ -x "$converter" ]] || fail "no $converter"
  rm -f "$SMOKE_WORK/$output"
  smoke_start "'$converter'; echo \"CONVERTER:\$?\"; bash -c 'read -t 2 -r left; echo \"LEFT:[\$left]\"'"
  smoke_wait_text "FileName:"
  smoke_keys d l 7 t r l / p Enter
  smoke_wait_text "DL7TRL/P log is not found"
  sleep "$pause"
  smoke_keys d l 7 t r l Enter
  smoke_wait_text "CONVERTER:" 15
  tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -q "^CONVERTER:0$" || fail "$program (after ${pause}s): not status 0"
  [[ -s "$SMOKE_WORK/$output" ]] || fail "$program (after ${pause}s): the name typed again wrote no $output"
  smoke_wait_text "LEFT:[" 10
  tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF "LEFT:[]" || fail "$program (after ${pause}s): keys reached the shell"
  smoke_stop
done
echo PASS
