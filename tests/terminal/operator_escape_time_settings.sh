#!/usr/bin/env bash
# The operator at speed in the real logger under tmux, keying through cwdaemon (-d null): Esc and a
# letter typed 60 ms later are two keys (tmux sends them as two writes), Alt+M as one write is the
# mode switch; Ctrl+T's time goes with one QSO only; a speed, PTT delay and sending style changed
# in the contest are in KORLA.ini while the logger runs and after its terminal is closed, and the
# next start takes them back.
source "$(dirname "$0")/keys_lib.bash"
KEYS_TERM=tmux-256color

send_key() {
  case "$1" in
    Enter | Tab | Up | Down | F[0-9]) tmux -L "$SMOKE_SOCKET" send-keys "$1" ;;
    # A person's next key comes tens of milliseconds after Esc; tmux's own commands a few apart.
    Esc) tmux -L "$SMOKE_SOCKET" send-keys Escape; sleep 0.04 ;;
    CtrlEnter) tmux -L "$SMOKE_SOCKET" send-keys C-Enter ;;
    CtrlIns) tmux -L "$SMOKE_SOCKET" send-keys C-IC ;;
    CtrlT) tmux -L "$SMOKE_SOCKET" send-keys C-t ;;
    Alt?) tmux -L "$SMOKE_SOCKET" send-keys "M-$(tr 'A-Z' 'a-z' <<<"${1#Alt}")" ;;
    *) tmux -L "$SMOKE_SOCKET" send-keys -l "$1" ;;
  esac
}

# Esc, then the letter as a person types it: a separate key 60 ms later.
esc_then() {
  tmux -L "$SMOKE_SOCKET" send-keys Escape
  sleep 0.06
  send_key "$1"
}

config_line() { tr -d '\r' <"$SMOKE_WORK/KORLA.ini" | sed -n "${1}p"; }
want_config() {
  local line="$1" text="$2" why="$3" i
  for ((i = 0; i < 100; i++)); do [[ "$(config_line "$line")" == "$text" ]] && return 0; sleep 0.05; done
  fail "$why: KORLA.ini line $line is '$(config_line "$line")', not '$text'"
}

smoke_init "${1:?build folder}"
command -v /usr/sbin/cwdaemon >/dev/null || fail "cwdaemon is not installed"
keys_folder
# COM1 keys through cwdaemon on a free loopback port; step 13, 30 WpM.
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/sbin/cwdaemon -n -d null -x n -p "$port" -f "$SMOKE_WORK/cwdaemon.txt" -iiii >/dev/null 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; smoke_cleanup' EXIT
printf 'COM1 = cwdaemon:127.0.0.1:%s\r\n' "$port" >"$SMOKE_WORK/Keylines.ini"
printf 'DL1TST\r\n1111\r\n05\r\n13\r\n' >"$SMOKE_WORK/KORLA.ini"

keys_start "'$SMOKE_BUILD/euhfc-logger'"
smoke_wait_text "Any key to continue"
press Enter
smoke_wait_text "CTRL+ENTER for previous setup"
press CtrlEnter
smoke_wait_text "Total score:"
want_at 4 21 "1.8 CW" "start"
want_at 71 22 "30 WpM" "start"

# Esc, M / Esc, B at a person's pace: the call is cleared and the letter starts the next one.
press "DL1"
want_at 20 21 "DL1 " "DL1"
esc_then m
want_at 20 21 "M   " "Esc, M 60 ms later"
want_at 8 21 "CW" "Esc, M 60 ms later: no mode switch"
esc_then b
want_at 20 21 "B   " "Esc, B 60 ms later"
want_at 4 21 "1.8" "Esc, B 60 ms later: no band change"
# Alt+M from tmux is one write: the mode switch, and back.
press AltM
want_at 8 21 "SB" "Alt+M"
press AltM
want_at 8 21 "CW" "Alt+M back"

# A QSO logged under a typed time; the next one takes the clock's time.
press Esc "S53XX"
press CtrlT "0730"
press Tab "11" Enter
want_log "07:30  S53XX" "Ctrl+T 0730"
clock=$(date -u +%H:%M)
want_at 11 21 "${clock:0:2}:" "the clock's hour after the typed QSO"
# Esc, Y at a person's pace after the QSO: no question, Y starts the call.
press "OK1"
esc_then y
want_at 20 21 "Y   " "Esc, Y 60 ms later"
[[ "$(pane_text 3 21 40)" != *Delete* ]] || fail "Esc, Y 60 ms later asked to delete the QSO"
press Esc "S51ABC" Tab "22" Enter
want_log "S51ABC" "the QSO after the typed one"
grep -q "07:30  S51ABC" "$SMOKE_WORK/DL1TST.log" && fail "the typed time stood for the next QSO too"

# F1 keyed through cwdaemon, Esc stops it and M 60 ms later starts a call: still CW.
press F1
sleep 0.05
esc_then m
want_at 20 21 "M   " "Esc during F1, M 60 ms later"
want_at 8 21 "CW" "Esc during F1, M 60 ms later: no mode switch"
press Esc

# Settings changed in the contest are in the file at once.
press Up
want_at 71 22 "32 WpM" "Up"
want_config 4 12 "Up"
press CtrlIns
want_at 70 25 "BELM" "Ctrl+Ins"
want_config 6 "BELM 20" "Ctrl+Ins"
press AltL
want_at 57 21 "PTT delay" "Alt+L"
press "35" Enter
want_config 6 "BELM 35" "Alt+L 35"
# The terminal closed under the logger: nothing more is written, the settings stay.
smoke_kill_server
[[ "$(config_line 4)" == 12 && "$(config_line 6)" == "BELM 35" ]] || fail "KORLA.ini lost the settings"
[[ ! -e "$SMOKE_WORK/KORLA.ini.tmp" ]] || fail "a temporary KORLA.ini was left"

# The next start takes them back.
SMOKE_SOCKET="euhfc-smoke-$$-$RANDOM"
keys_start "'$SMOKE_BUILD/euhfc-logger'"
smoke_wait_text "Any key to continue"
press Enter
smoke_wait_text "CTRL+ENTER for previous setup"
press CtrlEnter
smoke_wait_text "Total score:"
want_at 71 22 "32 WpM" "restart"
want_at 70 25 "BELM" "restart"
press AltL
want_at 54 21 "   PTT delay = 35 Ms" "restart"
press Enter
grep -q "TEST" "$SMOKE_WORK/cwdaemon.txt" || fail "cwdaemon keyed no F1 ($(head -c 300 "$SMOKE_WORK/cwdaemon.txt"))"
echo "PASS"
