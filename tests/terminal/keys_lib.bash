# Every command key of the operating screen sent to the real logger in tmux as one terminal type sends
# it, and its effect read off the screen. The test scripts keys_<term>.sh set KEYS_TERM (the TERM the
# logger sees) and define send_key <name>, which puts the bytes of that key on the pane's input, then
# source this file and call keys_run.
#
# Key names: Enter Tab Esc Backspace BackTab CtrlEnter Up Down Left Right Home End Ins Del PgUp PgDn F1..F12
# AltF1 AltF2 AltF9 AltF10 CtrlF1 CtrlF2 CtrlIns AltIns Alt<letter or digit>; anything else is typed
# as it stands.
source "$(dirname "${BASH_SOURCE[0]}")/lib/smoke.bash"
export LC_ALL=C.UTF-8  # the pane's lines are cut by characters, not bytes

# The bytes of a key as hexadecimal for send-keys -H.
hex_of() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' '  '; }
send_bytes() { tmux -L "$SMOKE_SOCKET" send-keys -H $(hex_of "$1"); }

keys_start() {
  printf 'export TERM=%s LANG=C.UTF-8 LC_ALL=C.UTF-8\n%s\necho "EXIT:$?"\nsleep 600\n' "$KEYS_TERM" "$1" \
    >"$SMOKE_WORK/.run.sh"
  tmux -L "$SMOKE_SOCKET" -f "$SMOKE_WORK/.tmux.conf" new-session -d -x 80 -y 25 -c "$SMOKE_WORK" \
    "sh $SMOKE_WORK/.run.sh"
}

# The text of the pane at a place (columns and rows from 1), right now.
pane_text() {
  local col="$1" row="$2" len="$3" line
  line=$(tmux -L "$SMOKE_SOCKET" capture-pane -p -S "$((row - 1))" -E "$((row - 1))")
  while ((${#line} < 80)); do line+="          "; done
  printf '%s' "${line:col-1:len}"
}

# Waits until the pane shows the text at the place; fails naming the key that should have put it there.
want_at() {
  local col="$1" row="$2" text="$3" why="$4" i got
  for ((i = 0; i < 200; i++)); do
    got=$(pane_text "$col" "$row" "${#text}")
    [[ "$got" == "$text" ]] && return 0
    sleep 0.05
  done
  fail "$why: row $row column $col shows '$got', not '$text'"
}

# The cursor column and row (from 1).
cursor_at() { tmux -L "$SMOKE_SOCKET" display -p '#{e|+:#{cursor_x},1} #{e|+:#{cursor_y},1}'; }
want_cursor() {
  local col="$1" row="$2" why="$3" i got
  for ((i = 0; i < 100; i++)); do
    got=$(cursor_at)
    [[ "$got" == "$col $row" ]] && return 0
    sleep 0.05
  done
  fail "$why: the cursor is at column/row $got, not $col $row"
}

# The text colour of a cell, as the terminal shows it.
colour_at() { smoke_capture; smoke_fg "$1" "$2"; }

press() { local k; for k in "$@"; do send_key "$k"; done; }

# What an earlier run leaves (1.8 MHz CW, port NONE, speed step 1 = 48 WpM) and messages that each
# switch between CQ and Search, so that every function key shows what it did; known stations.
keys_folder() {
  cd "$SMOKE_WORK"
  printf 'DL1TST\r\n1117\r\n05\r\n1\r\n' >KORLA.ini
  printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" \
    "Country team: GERMANY" "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" \
    "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
  printf '%s\r\n' "F1:  TEST" "F2:  DE" "F3:  TEST" "F4:  DE" "F5:  TEST" "F6:  DE" "F7:  TEST" "F8:  DE" \
    "F9:  TEST" "F10: TEST" " + : E" " - : E" " \\ : E" "Ins = F5 + F2" >Texts.lst
  printf '%s\r\n' "OK1ABC    42" "DL2XYZ    17" >Stns.lst
  printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : DL1TST" "Log for all the bands" "" \
    "$(printf -- '-%.0s' {1..72})" \
    "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" \
    "$(printf -- '-%.0s' {1..72})" "" >DL1TST.log
  cd - >/dev/null
}

log_has() { grep -q "$1" "$SMOKE_WORK/DL1TST.log" 2>/dev/null; }
want_log() {
  local i
  for ((i = 0; i < 100; i++)); do log_has "$1" && return 0; sleep 0.05; done
  fail "$2: no '$1' in the log"
}

keys_operating() {
  keys_start "'$SMOKE_BUILD/euhfc-logger'"
  smoke_wait_text "Any key to continue"
  press Enter
  smoke_wait_text "CTRL+ENTER for previous setup"
  press CtrlEnter
  smoke_wait_text "Total score:"
  want_at 4 21 "1.8 CW" "start"
  want_at 71 22 "60 WpM" "start"

  # Help page, its pages, and closing it.
  press AltH
  want_at 55 1 "PgUp" "Alt+H"
  want_at 55 2 "Alt+A   Set AUTO-CQ delay" "Alt+H"
  press PgDn
  want_at 55 2 "Alt+Y   Delete last QSO" "PgDn"
  press PgUp
  want_at 55 2 "Alt+A   Set AUTO-CQ delay" "PgUp"
  press AltH
  want_at 68 1 "Alt+H = HELP" "Alt+H again"

  # Band and mode.
  press AltV
  want_at 4 21 "28 " "Alt+V"
  press AltB
  want_at 4 21 "1.8" "Alt+B"
  press AltF1
  want_at 4 21 "28 " "Alt+F1"
  press AltF2
  want_at 4 21 "1.8" "Alt+F2"
  press AltM
  want_at 8 21 "SB" "Alt+M"
  press CtrlF1
  want_at 8 21 "CW" "Ctrl+F1"
  press CtrlF2
  want_at 8 21 "SB" "Ctrl+F2"
  press AltM
  want_at 8 21 "CW" "Alt+M back"

  # Speed: slower first, as step 1 (20 ms, 60 WpM PARIS) is the top.
  press Down
  want_at 71 22 "57 WpM" "Down"
  press AltF9
  want_at 71 22 "55 WpM" "Alt+F9"
  press Up
  want_at 71 22 "57 WpM" "Up"
  press AltF10
  want_at 71 22 "60 WpM" "Alt+F10"

  # CQ and Search, the sending style, then every message (each switches CQ/Search).
  # Both styles show the CQ/Search indicator.
  want_at 70 25 "DOVA" "start"
  want_at 67 24 "Search" "DOVA at the start"
  press CtrlIns
  want_at 70 25 "BELM" "Ctrl+Ins"
  want_at 66 23 "ENTER" "Ctrl+Ins"
  want_at 67 24 "Search" "CW after the mode switch"
  press F11
  want_at 67 24 "  CQ  " "F11"
  press AltC
  want_at 67 24 "Search" "Alt+C"
  local k state
  for k in 1 2 3 4 5 6 7 8 9; do
    if ((k % 2)); then state="  CQ  "; else state="Search"; fi
    press "F$k"
    want_at 67 24 "$state" "F$k"
  done
  # F10: the auto-CQ label lights while it runs; Esc stops it. The indicator changes as a message
  # starts, and Alt+C is not taken while F9's is keyed: it is pressed again until it acts.
  for ((k = 0; k < 50; k++)); do
    press AltC
    sleep 0.2
    [[ "$(pane_text 67 24 6)" == "Search" ]] && break
  done
  want_at 67 24 "Search" "Alt+C before F10"
  local auto
  auto=$(colour_at 59 24)
  press F10
  want_at 67 24 "  CQ  " "F10"
  [[ "$(colour_at 59 24)" != "$auto" ]] || fail "F10: the AUTO label is not lit while the auto-CQ runs"
  press Esc
  for ((k = 0; k < 100; k++)); do [[ "$(colour_at 59 24)" == "$auto" ]] && break; sleep 0.05; done
  [[ "$(colour_at 59 24)" == "$auto" ]] || fail "Esc: the auto-CQ did not stop"

  # The keyer's prompts: each shows its line; Enter leaves it.
  press AltA
  want_at 54 21 "AUTO-CQ pause =" "Alt+A"
  press Enter
  want_at 54 21 "               " "Enter after Alt+A"
  press AltL
  want_at 54 21 "   PTT delay =" "Alt+L"
  press Enter
  want_at 54 21 "              " "Enter after Alt+L"
  press Alt0
  want_at 54 21 ' Send "0" as "T"' "Alt+0"
  press O Enter
  want_at 54 21 "                " "Enter after Alt+0"
  press Alt0
  want_at 54 21 ' Send "0" as "O"' "Alt+0 after O"
  press T Enter
  want_at 54 21 "                " "Enter after Alt+0"
  press AltS End Backspace Backspace 4 0 Enter
  want_at 71 22 "40 WpM" "Alt+S 40"
  press AltS End Backspace Backspace 6 0 Enter
  want_at 71 22 "60 WpM" "Alt+S 60"
  press AltK
  want_at 54 22 "KeyBoard sender:" "Alt+K"
  press Esc
  want_at 54 22 "FuncKeys sender:" "Esc in the keyboard sender"
  press AltT
  want_at 57 2 "SENDING TEXTs EDITION:" "Alt+T"
  press Esc
  want_at 57 2 "                      " "Esc in the message editor"
  press "*"
  want_at 54 21 "Half-baud sending" "*"
  press "*"
  want_at 54 21 "                 " "* again"

  # The entry fields: the cursor keys, Del, Alt+I, Alt+W.
  press D L 1 A B C
  want_at 20 21 "DL1ABC" "typing a call"
  want_cursor 26 21 "typing a call"
  press Home
  want_cursor 20 21 "Home"
  press Del
  want_at 20 21 "L1ABC " "Del"
  press Right
  want_cursor 21 21 "Right"
  press End
  want_cursor 25 21 "End"
  press Left
  want_cursor 24 21 "Left"
  press AltW
  want_at 20 21 "      " "Alt+W"
  press D L 3 A B C Tab 0 9
  want_at 38 21 "09" "Tab and the number"
  press AltI
  want_at 38 21 "10" "Alt+I"

  # F12 logs without sending; Alt+D lists the call's QSOs; Alt+E edits them; Alt+Y deletes the last.
  press F12
  want_log "DL3ABC" "F12"
  want_at 4 20 "1.8 CW" "F12: the recent list"
  want_at 20 20 "DL3ABC" "F12: the recent list"
  press D L 3 A B C AltD
  want_at 54 3 "Mc  MD  UT   Sent Rcvd" "Alt+D"
  press AltW
  want_at 20 21 "      " "Alt+W after Alt+D"
  local row20
  row20=$(colour_at 20 20)
  press AltE
  for ((k = 0; k < 100; k++)); do [[ "$(colour_at 20 20)" != "$row20" ]] && break; sleep 0.05; done
  [[ "$(colour_at 20 20)" != "$row20" ]] || fail "Alt+E: the newest QSO is not highlighted for editing"
  press Esc
  for ((k = 0; k < 100; k++)); do [[ "$(colour_at 20 20)" == "$row20" ]] && break; sleep 0.05; done
  [[ "$(colour_at 20 20)" == "$row20" ]] || fail "Esc: the log editor did not close"
  press AltY Y
  want_at 20 20 "      " "Alt+Y"
  for ((k = 0; k < 100; k++)); do log_has DL3ABC || break; sleep 0.05; done
  ! log_has DL3ABC || fail "Alt+Y: the QSO is still in the log"

  # Ins offers the known number as it is pressed, then sends; Alt+Ins edits the sent exchange. Alt+Ins
  # is not taken while the call and exchange are keyed: it is pressed again until it acts.
  press O K 1 A B C Ins
  want_at 38 21 "42" "Ins: the number of Stns.lst"
  want_cursor 40 21 "Ins: the cursor in the number field"
  press AltW
  local sent
  sent=$(colour_at 33 21)
  for ((k = 0; k < 50; k++)); do
    press AltIns
    sleep 0.3
    [[ "$(colour_at 33 21)" != "$sent" ]] && break
  done
  [[ "$(colour_at 33 21)" != "$sent" ]] || fail "Alt+Ins: the sent exchange is not opened for editing"
  want_at 33 21 "05" "Alt+Ins"
  press Backspace Backspace 7 Enter
  want_at 33 21 "07" "Alt+Ins, 7, Enter"

  # Shift+Tab belongs to WriteLog mode: nothing here.
  press D L 2 BackTab
  want_cursor 23 21 "Shift+Tab in operating mode"
  press AltW

  # The quit dialog: Alt+Q and N go back, Alt+X and Y end.
  press AltQ
  smoke_wait_text "really want to quit"
  press N
  for ((k = 0; k < 100; k++)); do
    tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -q "really want to quit" || break
    sleep 0.05
  done
  want_at 1 22 "╙────────" "N in the quit dialog"
  press AltX
  smoke_wait_text "really want to quit"
  press Y
  smoke_wait_text "EXIT:0" 10
  log_has "TOTAL SCORE" || fail "Alt+X, Y: no TOTAL SCORE line in the log"
  smoke_stop
}

# WriteLog mode, for the one key that only it has: Shift+Tab opens the time entry.
keys_writelog() {
  keys_start "'$SMOKE_BUILD/euhfc-logger'"
  smoke_wait_text "Any key to continue"
  press Enter
  smoke_wait_text "CTRL+ENTER for previous setup"
  press Enter  # the own call; the log restore drops the keys sent while it runs
  smoke_wait_text "Sent exchange"
  press Enter
  sleep 0.3
  press Enter
  smoke_wait_text "Logging style"
  press Down Enter
  smoke_wait_text "Date :"
  press Enter
  want_at 54 21 " Time entry: HOUR " "the WriteLog screen"
  want_cursor 11 21 "the time entry at the start: a log without a QSO asks the hour"
  press 0 8
  want_cursor 14 21 "the hour typed"
  press 1 2
  want_cursor 20 21 "the minute typed"
  press D L
  want_at 20 21 "DL" "the call"
  press BackTab
  local i at
  for ((i = 0; i < 100; i++)); do
    at=$(cursor_at)
    [[ ${at#* } == 21 && ${at% *} -ge 11 && ${at% *} -le 18 ]] && break
    sleep 0.05
  done
  [[ ${at#* } == 21 && ${at% *} -ge 11 && ${at% *} -le 18 ]] || fail "Shift+Tab: the cursor is at $at, not in the time"
  press AltX
  smoke_wait_text "really want to quit"
  press Y
  smoke_wait_text "EXIT:0" 10
  smoke_stop
}

keys_run() {
  smoke_init "${1:?build folder}"
  [[ -x "$SMOKE_BUILD/euhfc-logger" ]] || fail "no $SMOKE_BUILD/euhfc-logger"
  keys_folder
  keys_operating
  keys_writelog
  echo "PASS"
}
