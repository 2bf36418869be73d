#!/usr/bin/env bash
# Every command key under TERM=linux, as the Linux console sends them with the keymap addition of
# contrib/ loaded: its own sequences for the plain keys (F1-F5 as ESC [[A..E, Home and End as
# ESC [1~ and ESC [4~, ESC before the key for Alt) and the keymap's strings for the modified keys,
# read from the keymap file itself.
KEYS_TERM=linux
source "$(dirname "$0")/keys_lib.bash"
keymap="$(cd "$(dirname "$0")/../.." && pwd)/contrib/linux-console.keymap"

# The string the keymap binds to a key: "<modifier> keycode <n> = F<m>" and "string F<m> = "...".
keymap_string() {
  local modifier="$1" code="$2" fkey text
  fkey=$(awk -v m="$modifier" -v c="$code" '$1 == m && $2 == "keycode" && $3 == c && $4 == "=" { print $5 }' "$keymap")
  [[ -n "$fkey" ]] || fail "the keymap binds nothing to $modifier keycode $code"
  text=$(awk -v f="$fkey" '$1 == "string" && $2 == f && $3 == "=" { sub(/^[^"]*"/, ""); sub(/"[^"]*$/, ""); print }' "$keymap")
  [[ -n "$text" ]] || fail "the keymap has no string for $fkey"
  printf '%b' "${text//\\033/\\x1b}"
}

declare -A LINUX=(
  [Enter]=$'\r' [Tab]=$'\t' [Esc]=$'\e' [Backspace]=$'\x7f'
  [Up]=$'\e[A' [Down]=$'\e[B' [Right]=$'\e[C' [Left]=$'\e[D' [Home]=$'\e[1~' [End]=$'\e[4~'
  [Ins]=$'\e[2~' [Del]=$'\e[3~' [PgUp]=$'\e[5~' [PgDn]=$'\e[6~'
  [F1]=$'\e[[A' [F2]=$'\e[[B' [F3]=$'\e[[C' [F4]=$'\e[[D' [F5]=$'\e[[E' [F6]=$'\e[17~' [F7]=$'\e[18~'
  [F8]=$'\e[19~' [F9]=$'\e[20~' [F10]=$'\e[21~' [F11]=$'\e[23~' [F12]=$'\e[24~'
)
# Kernel key codes: F1 59, F2 60, F9 67, F10 68, Insert 110, Enter 28, Tab 15.
LINUX[AltF1]=$(keymap_string alt 59)
LINUX[AltF2]=$(keymap_string alt 60)
LINUX[AltF9]=$(keymap_string alt 67)
LINUX[AltF10]=$(keymap_string alt 68)
LINUX[CtrlF1]=$(keymap_string control 59)
LINUX[CtrlF2]=$(keymap_string control 60)
LINUX[CtrlIns]=$(keymap_string control 110)
LINUX[AltIns]=$(keymap_string alt 110)
LINUX[CtrlEnter]=$(keymap_string control 28)
LINUX[BackTab]=$(keymap_string shift 15)

send_key() {
  if [[ -n "${LINUX[$1]:-}" ]]; then
    send_bytes "${LINUX[$1]}"
  elif [[ "$1" == Alt? ]]; then
    send_bytes $'\e'"$(tr 'A-Z' 'a-z' <<<"${1#Alt}")"
  else
    send_bytes "$1"
  fi
}

keys_run "$1"
