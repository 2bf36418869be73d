#!/usr/bin/env bash
# Every command key under TERM=tmux-256color, sent as tmux sends its programs the keys it is given
# (tmux's own key names; extended keys on, so Ctrl+Enter arrives).
KEYS_TERM=tmux-256color
source "$(dirname "$0")/keys_lib.bash"

send_key() {
  local k
  case "$1" in
    Enter | Tab | Up | Down | Left | Right | Home | End | F[0-9] | F1[0-2]) k="$1" ;;
    Esc) k=Escape ;;
    Backspace) k=BSpace ;;
    BackTab) k=BTab ;;
    CtrlEnter) k=C-Enter ;;
    Ins) k=IC ;;
    Del) k=DC ;;
    PgUp) k=PPage ;;
    PgDn) k=NPage ;;
    AltF*) k="M-${1#Alt}" ;;
    CtrlF*) k="C-${1#Ctrl}" ;;
    CtrlIns) k=C-IC ;;
    AltIns) k=M-IC ;;
    Alt?) k="M-$(tr 'A-Z' 'a-z' <<<"${1#Alt}")" ;;
    *) tmux -L "$SMOKE_SOCKET" send-keys -l "$1"; return ;;
  esac
  tmux -L "$SMOKE_SOCKET" send-keys "$k"
}

keys_run "$1"
