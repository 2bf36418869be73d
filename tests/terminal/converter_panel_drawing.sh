#!/usr/bin/env bash
# The converters' panel, drawn key by key on top of its last screen, must be what a full repaint of
# it shows, and without UTF-8 its frame must be in the terminal's line-drawing set: 256 colours in
# UTF-8, and the terminals that shift the set in with SO (screen, xterm-mono, whose pen reset leaves
# it shifted in).
source "$(dirname "$0")/lib/smoke.bash"
source "$(dirname "$0")/lib/repaint.bash"
smoke_init "$1"

{
  printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : DL1TST\r\nLog for all the bands\r\n\r\n'
  for i in 1 2 3 4 5; do
    printf 'AUG.08.2026   14  CW  12:3%s  DL%sABC       599 85    599 7%s     7%s    1\r\n' "$i" "$i" "$i" "$i"
  done
} >"$SMOKE_WORK/DL1TST.log"
printf 'Contest     : EUROPEAN HF CHAMPIONSHIP\r\nStation     : DL1TST\r\nCountry team: GERMANY\r\nClass       : SO-CW-HP\r\n' \
  >"$SMOKE_WORK/DL1TST.sum"

width=80
for setting in "xterm-256color C.UTF-8 dat" "screen C dat" "screen C adif" "xterm-mono C cabrillo"; do
  read -r term locale program <<<"$setting"
  bin="$SMOKE_BUILD/euhfc-export-$program"
  [[ -x "$bin" ]] || fail "no $bin"
  rm -f "$SMOKE_WORK"/DL1TST.{dat,adi,cbr}
  smoke_start "env TERM=$term LANG=$locale LC_ALL=$locale '$bin'; s=\$?; printf 'TAB\\tSTOP\\n'; (exit \$s)"
  smoke_wait_text "FileName:"
  if [[ "$locale" != *UTF-8 ]]; then line_drawing "$program, TERM=$term $locale"; fi
  same_as_repaint "$program, TERM=$term $locale, the prompt"
  # A name typed, rubbed out and typed again.
  smoke_keys -l "dl1ts"
  smoke_keys BSpace BSpace BSpace
  smoke_keys -l "1tst"
  smoke_wait_text "DL1TST"
  same_as_repaint "$program, TERM=$term $locale, the name typed"
  # The converter ends by itself a moment after it has shown the output file.
  smoke_keys Enter
  smoke_wait_text "EXIT:0" 10
  tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -q "^TAB     STOP" ||
    fail "$program, TERM=$term: the tab stops are not every eight columns after the end"
  if tmux -L "$SMOKE_SOCKET" capture-pane -p -e | grep 'STOP' | grep -q $'\016'; then
    fail "$program, TERM=$term: the shell is left in the line-drawing set"
  fi
  [[ -s "$SMOKE_WORK/DL1TST.${program:0:3}" || -s "$SMOKE_WORK/DL1TST.cbr" ]] || fail "$program: no output file"
  echo "$program TERM=$term $locale: drawn as repainted"
  smoke_stop
done
echo "PASS"
