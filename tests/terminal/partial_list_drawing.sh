#!/usr/bin/env bash
# Calls typed letter by letter on a log the partial-call list finds them in: the list grows, shrinks
# and changes colour as the call grows, and every key's update is drawn on top of the last one. What
# the pane then shows must be what a full repaint of the same screen shows (a resize forces one),
# cell by cell with its colours, for each kind of terminal the logger draws on: 256 colours with and
# without background-colour erase, the Linux console, 8 colours and monochrome with the line-drawing
# set (no UTF-8, shifted in by escape or by SO).
source "$(dirname "$0")/lib/smoke.bash"
source "$(dirname "$0")/lib/repaint.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

cd "$SMOKE_WORK"
printf 'DL1TST\r\n4217\r\n05\r\n13\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
{
  printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : DL1TST" "Log for all the bands" "" \
    "$(printf -- '-%.0s' {1..72})" \
    "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" \
    "$(printf -- '-%.0s' {1..72})" ""
  # Calls sharing their first letters, on 14 MHz (dupes, drawn in their own colour) and on 7 MHz.
  n=0
  for call in DL1ABC DL1ABD DL1AX DL1BB DL1BCA DL2AA DL2ABC DL3XY DK1ABC DK2ZZ DF1AB DJ9ZZ OK1ABC OK1AX OK2BB \
    OK1FZ OM3AB OM3ABC S51AB S52ABC 9A1AB 9A2ABC SP1AB SP2ABD SQ9AB HA1ABC HA5AX YU1AB LZ1AB LZ2ABC G3ABC \
    G4AB M0ABC F5AB F6ABC I2AB IK2ABC EA1AB EA3ABC ON4AB PA3ABC OH1AB SM5ABC OE1AB HB9ABC; do
    n=$((n + 1))
    band=" 14 "
    if ((n % 3 == 0)); then band=" 7  "; fi
    printf 'AUG.08.2026 %s  SB  12:%02d  %-12s 59  05    59  %02d     %02d    1\r\n' \
      "$band" $((n % 60)) "$call" $((n % 60 + 1)) $((n % 60 + 1))
  done
} >DL1TST.log
printf '%s\r\n' "F1:  CQ TEST \$ TEST" "F2:  5NN#" "F3:  TU" "F4:  \$" "F5:  " "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU \$" " - : " " \\ : " "Ins = F5 + F2" >Texts.lst
cd - >/dev/null

type_slowly() {
  local text="$1" i
  for ((i = 0; i < ${#text}; i++)); do
    smoke_keys -l "${text:i:1}"
    sleep 0.08
  done
}

# The last one on a terminal wider than the screen: the cursor must not follow the terminal's edge.
# screen, vt100 and xterm-mono shift their line-drawing set in with SO; xterm-mono's pen reset does
# not shift it out again. ansi's tab is an escape sequence (CHT) that not every terminal knows.
for setting in "tmux-256color C.UTF-8 80" "xterm-256color C.UTF-8 80" "linux C.UTF-8 80" "xterm C 80" "vt100 C 80" \
  "screen C 80" "xterm-mono C 80" "ansi C.UTF-8 80" "xterm-256color C.UTF-8 92"; do
  read -r term locale width <<<"$setting"
  # After the logger a tab shows where the terminal's tab stops are.
  smoke_start "env TERM=$term LANG=$locale LC_ALL=$locale '$logger'; s=\$?; printf 'TAB\\tSTOP\\n'; (exit \$s)"
  smoke_wait_text "continue"
  if [[ "$locale" != *UTF-8 ]]; then
    # The start screen ends on its frame's last corner, in the line-drawing set: a terminal made too
    # small then shows its message in letters.
    line_drawing "TERM=$term $locale, start screen"
    tmux -L "$SMOKE_SOCKET" resize-window -x 70 -y 25
    smoke_wait_text "Please enlarge"
    if tmux -L "$SMOKE_SOCKET" capture-pane -p -e | head -1 | grep -q $'\016'; then
      fail "TERM=$term: the message of a too small terminal is drawn in the line-drawing set"
    fi
    tmux -L "$SMOKE_SOCKET" resize-window -x 80 -y 25
    smoke_wait_text "continue"
  fi
  smoke_keys Enter
  smoke_wait_text "previous setup"
  smoke_keys C-j
  smoke_wait_text "score"
  if [[ "$locale" != *UTF-8 ]]; then line_drawing "TERM=$term $locale"; fi
  if [[ "$width" != 80 ]]; then
    tmux -L "$SMOKE_SOCKET" resize-window -x "$width" -y 25
    sleep 0.3
  fi
  sleep 0.3
  # A call the list narrows down to, logged; a second one typed, rubbed out in part, typed on.
  type_slowly "dl1ab"
  smoke_wait_text "DL1ABD"
  same_as_repaint "TERM=$term $locale, dl1ab typed"
  type_slowly "c"
  smoke_keys Tab
  type_slowly "27"
  smoke_keys Enter
  sleep 0.3
  type_slowly "ok1"
  smoke_keys BSpace BSpace
  sleep 0.1
  type_slowly "m3a"
  sleep 0.2
  same_as_repaint "TERM=$term $locale, ok1 rubbed out to o, om3a typed"
  type_slowly "x"
  sleep 0.2
  same_as_repaint "TERM=$term $locale, no call in the list"
  smoke_keys M-x
  smoke_wait_text "really want to quit"
  smoke_keys y
  smoke_wait_text "EXIT:0" 10
  tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -q "^TAB     STOP" ||
    fail "TERM=$term: the tab stops are not every eight columns after the end"
  if tmux -L "$SMOKE_SOCKET" capture-pane -p -e | grep 'STOP' | grep -q $'\016'; then
    fail "TERM=$term: the shell is left in the line-drawing set"
  fi
  echo "TERM=$term $locale $width columns: drawn as repainted"
  smoke_stop
done
echo "PASS"
