#!/usr/bin/env bash
# A real xterm (default resources, under Xvfb) running tmux running the logger, Alt+H and Alt+Q
# typed by xdotool as an operator types them. The default xterm sends them as 8-bit meta letters,
# which tmux passes on: the operating screen reads them as Alt keys and names the setting on the
# country line. With tmux's allow-passthrough on, the logger's ask reaches xterm, which then sends
# Esc and the key: the same keys work and no note is shown, and after the end xterm sends 8-bit meta
# again. Skipped (status 77) where Xvfb, xterm
# or xdotool is missing or Xvfb cannot start.
source "$(dirname "$0")/lib/smoke.bash"
export LC_ALL=C.UTF-8
for tool in Xvfb xterm xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (packages xvfb, xterm, xdotool)"; exit 77; }
done
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

xvfb_pid=""
xterm_pid=""
stop_x() {
  [[ -n "$xterm_pid" ]] && kill "$xterm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  xterm_pid="" xvfb_pid=""
}
trap 'stop_x; smoke_cleanup' EXIT

exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$SMOKE_WORK/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for ((i = 0; i < 100; i++)); do
  read -r -t 0.1 -u 5 display && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
done
if [[ -z "$display" ]]; then echo "SKIP: Xvfb did not start: $(tail -2 "$SMOKE_WORK/xvfb.log")"; exit 77; fi
export DISPLAY=":$display"

cd "$SMOKE_WORK"
printf 'DL1TST\r\n4217\r\n05\r\n13\r\n' >KORLA.ini
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
  "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
  "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
printf '%s\r\n' "F1:  CQ TEST \$ TEST" "F2:  5NN#" "F3:  TU" "F4:  \$" "F5:  " "F6:  " "F7:  " "F8:  " \
  "F9:  " "F10: " " + : TU \$" " - : " " \\ : " "Ins = F5 + F2" >Texts.lst
cd - >/dev/null

# One run: xterm at 80 x 26 (tmux's status line takes a row) with tmux inside, the logger started in
# it a moment later, as from the pane's shell: tmux drops a passthrough written before its client is
# attached.
run_in_xterm() {
  local passthrough="$1"
  rm -f "$SMOKE_WORK/.euhfc.lock" "$SMOKE_WORK/DL1TST.log"
  printf 'set -g escape-time 10\nset -g allow-passthrough %s\n' "$passthrough" >"$SMOKE_WORK/.xterm-tmux.conf"
  printf 'cd %s\nexec tmux -L %s -f %s/.xterm-tmux.conf new-session "sleep 1; TERM=tmux-256color %s; echo EXIT:\\$?; stty raw -echo; head -c 2 | od -An -tx1; sleep 600"\n' \
    "'$SMOKE_WORK'" "$SMOKE_SOCKET" "$SMOKE_WORK" "'$logger'" >"$SMOKE_WORK/.xterm.sh"
  # Only -xrm for the geometry and the window's name: the meta handling stays xterm's default.
  env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -xrm 'XTerm*allowSendEvents: false' -geometry 80x26 \
    -title euhfc-xterm -e sh "$SMOKE_WORK/.xterm.sh" >/dev/null 2>&1 &
  xterm_pid=$!
  local window="" i
  for ((i = 0; i < 100; i++)); do
    window=$(xdotool search --name '^euhfc-xterm$' 2>/dev/null | head -1) && [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "no xterm window"
  XTERM_WINDOW="$window"
  for ((i = 0; i < 100; i++)); do tmux -L "$SMOKE_SOCKET" has-session 2>/dev/null && break; sleep 0.1; done
}
type_in() { xdotool windowfocus --sync "$XTERM_WINDOW" 2>/dev/null || true; xdotool key --window "$XTERM_WINDOW" --delay 80 "$@"; }
country_line() { local l; l=$(tmux -L "$SMOKE_SOCKET" capture-pane -p -S 21 -E 21); printf '%s' "${l:18:33}"; }

to_operating_screen() {
  smoke_wait_text "Any key to continue" 15
  type_in Return
  smoke_wait_text "CTRL+ENTER for previous setup"
  type_in ctrl+j
  smoke_wait_text "log is not found. OK?"
  type_in Return
  smoke_wait_text "Total score:"
}

alt_h_then_alt_q() {
  type_in alt+h
  smoke_wait_text "Help On/Off"
  NOTE=$(country_line)
  type_in alt+q
  smoke_wait_text "Do you really want to quit?"
  type_in y
  smoke_wait_text "EXIT:0" 10
}

run_in_xterm off
to_operating_screen
alt_h_then_alt_q
[[ "$NOTE" == "Alt: XTerm*metaSendsEscape: true"* ]] || fail "no note on the country line after Alt+H as 8-bit meta: '$NOTE'"
smoke_kill_server
kill "$xterm_pid" 2>/dev/null || true
wait "$xterm_pid" 2>/dev/null || true
smoke_stop

run_in_xterm on
to_operating_screen
alt_h_then_alt_q
[[ "$NOTE" != *metaSendsEscape* ]] || fail "the ask through tmux's passthrough did not reach xterm: '$NOTE'"
# At the end xterm's own setting is back: Alt+h is 8-bit meta again.
type_in alt+h
smoke_wait_text "c3 a8" 5
echo "PASS"
