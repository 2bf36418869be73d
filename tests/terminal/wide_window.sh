#!/usr/bin/env bash
# In a window larger than 80 x 25 the logger draws nothing beyond column 80 and row 25: the blue of
# the body and the black of the bottom rows stop at column 80. The logger runs as xterm-256color
# (whose erases fill with the pen's colour) in a tmux of 100 x 30, itself a client inside an outer
# tmux whose description has no bce: the inner tmux then writes every coloured cell, so the outer
# pane's capture shows the colour of each cell, those beyond column 80 too.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"
[[ -z "$(infocmp -1 tmux-256color 2>/dev/null | grep -x $'\tbce,')" ]] || fail "tmux-256color has bce here: no outer pane to read from"

inner="$SMOKE_SOCKET-inner"
trap 'tmux -L "$inner" kill-server 2>/dev/null || true; smoke_cleanup' EXIT
cd "$SMOKE_WORK"
printf 'DL1TST\r\n4217\r\n05\r\n13\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "F1:  CQ TEST \$ TEST" "F2:  5NN#" "F3:  TU" "F4:  \$" "F5:  " "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU \$" " - : " " \\ : " "Ins = F5 + F2" >Texts.lst
printf 'set -g status off\nset -g escape-time 10\n' >.inner.conf
printf 'export TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8\nexec tmux -L %s -f %s/.inner.conf new-session -x 100 -y 30 "TERM=xterm-256color %s; sleep 600"\n' \
  "$inner" "$SMOKE_WORK" "'$logger'" >.outer.sh
cd - >/dev/null
tmux -L "$SMOKE_SOCKET" -f "$SMOKE_WORK/.tmux.conf" new-session -d -x 100 -y 30 -c "$SMOKE_WORK" "sh $SMOKE_WORK/.outer.sh"

smoke_wait_text "Any key to continue"
smoke_keys Enter
smoke_wait_text "CTRL+ENTER for previous setup"
smoke_keys C-j
smoke_wait_text "log is not found. OK?"
smoke_keys Enter
smoke_wait_text "Total score:"
smoke_keys o k 1
smoke_wait_text "OK1"
sleep 0.5
smoke_capture -N
bg_at() { awk -v c="$1" -v r="$2" '$1 == r && $2 == c { print $4 }' "$SMOKE_WORK/cells"; }
[[ "$(bg_at 40 5)" == 4 ]] || fail "the body is not blue at column 40 of row 5 ('$(bg_at 40 5)'): the colours cannot be read"
[[ "$(bg_at 80 5)" == 4 ]] || fail "the panel is not blue at column 80 of row 5 ('$(bg_at 80 5)')"
for row in 1 2 5 10 15 20 21 22 23 24 25; do
  for col in 81 90 100; do
    bg=$(bg_at "$col" "$row")
    [[ -z "$bg" || "$bg" == default ]] || fail "row $row column $col is painted (background $bg)"
  done
done
for col in 1 40 80; do
  bg=$(bg_at "$col" 27)
  [[ -z "$bg" || "$bg" == default ]] || fail "row 27 column $col is painted (background $bg)"
done
echo "PASS"
