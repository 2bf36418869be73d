#!/usr/bin/env bash
# Every command key under TERM=xterm-256color, as the bytes xterm sends them: normal cursor mode, ESC
# before the key for Alt (metaSendsEscape, which the logger asks for), ";m" modifiers on the function
# and editing keys, and Ctrl+Enter in modifyOtherKeys form.
KEYS_TERM=xterm-256color
source "$(dirname "$0")/keys_lib.bash"

declare -A XTERM=(
  [Enter]=$'\r' [Tab]=$'\t' [Esc]=$'\e' [Backspace]=$'\x7f' [BackTab]=$'\e[Z' [CtrlEnter]=$'\e[27;5;13~'
  [Up]=$'\e[A' [Down]=$'\e[B' [Right]=$'\e[C' [Left]=$'\e[D' [Home]=$'\e[H' [End]=$'\e[F'
  [Ins]=$'\e[2~' [Del]=$'\e[3~' [PgUp]=$'\e[5~' [PgDn]=$'\e[6~'
  [F1]=$'\eOP' [F2]=$'\eOQ' [F3]=$'\eOR' [F4]=$'\eOS' [F5]=$'\e[15~' [F6]=$'\e[17~' [F7]=$'\e[18~'
  [F8]=$'\e[19~' [F9]=$'\e[20~' [F10]=$'\e[21~' [F11]=$'\e[23~' [F12]=$'\e[24~'
  [AltF1]=$'\e[1;3P' [AltF2]=$'\e[1;3Q' [AltF9]=$'\e[20;3~' [AltF10]=$'\e[21;3~'
  [CtrlF1]=$'\e[1;5P' [CtrlF2]=$'\e[1;5Q' [CtrlIns]=$'\e[2;5~' [AltIns]=$'\e[2;3~'
)

send_key() {
  if [[ -n "${XTERM[$1]:-}" ]]; then
    send_bytes "${XTERM[$1]}"
  elif [[ "$1" == Alt? ]]; then
    send_bytes $'\e'"$(tr 'A-Z' 'a-z' <<<"${1#Alt}")"
  else
    send_bytes "$1"
  fi
}

keys_run "$1"
