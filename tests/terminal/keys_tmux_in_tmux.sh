#!/usr/bin/env bash
# Keys through a real tmux client: an outer tmux server whose pane runs `tmux attach` to an inner
# server that runs the logger, so that both servers' own key handling lies between the keys sent and
# the logger. With the README's settings in the inner server (extended-keys on, a terminal-features
# extkeys pattern matching the outer TERM, a short escape-time), Ctrl+Enter arrives as Ctrl+Enter and
# Esc then a letter as two keys; without the pattern Ctrl+Enter never arrives (Ctrl+J does), and
# without the escape-time Esc then a letter arrives as Alt+letter. Private sockets only; both servers are this test's own.
KEYS_TERM=tmux-256color
source "$(dirname "$0")/keys_lib.bash"
smoke_init "$1"
unset TMUX  # a client started here must not take itself for nested in someone else's tmux

BASE=$SMOKE_WORK
OUTER="euhfc-outer-$$-$RANDOM"
kill_outer() {
  local path
  path=$(tmux -L "$OUTER" display-message -p '#{socket_path}' 2>/dev/null || true)
  tmux -L "$OUTER" kill-server 2>/dev/null || true
  if [[ -n "$path" && -S "$path" ]]; then rm -f "$path"; fi
}
cleanup_both() {
  kill_outer
  smoke_kill_server
  rm -rf "$BASE"
}
trap cleanup_both EXIT

# Sends keys as typed at the outer terminal: into the outer pane, where the inner client reads them.
outer_keys() { tmux -L "$OUTER" send-keys "$@"; }

# Starts the logger in a fresh inner server with the given settings (after "set -g status off") and an
# outer server (the README's outer side: extended keys on, a short escape-time) whose pane attaches to
# it; waits for the logger's own-call dialog.
start_nested() {
  local settings="$1" n="$2" i
  kill_outer
  smoke_stop
  OUTER="euhfc-outer-$$-$RANDOM-$n"
  SMOKE_WORK="$BASE/run$n"
  mkdir -p "$SMOKE_WORK"
  printf 'set -g status off\n%s\n' "$settings" >"$SMOKE_WORK/.tmux.conf"
  printf '%s\n' 'set -g status off' 'set -g extended-keys on' 'set -sg escape-time 10' \
    'set -g default-terminal tmux-256color' >"$SMOKE_WORK/.outer.conf"
  keys_folder
  keys_start "'$SMOKE_BUILD/euhfc-logger'"
  smoke_wait_text "Any key to continue"
  tmux -L "$OUTER" -f "$SMOKE_WORK/.outer.conf" new-session -d -x 80 -y 25 -c "$SMOKE_WORK" \
    "env -u TMUX tmux -L '$SMOKE_SOCKET' attach"
  for ((i = 0; i < 100; i++)); do
    [[ -n "$(tmux -L "$SMOKE_SOCKET" list-clients 2>/dev/null)" ]] && break
    sleep 0.05
  done
  [[ -n "$(tmux -L "$SMOKE_SOCKET" list-clients 2>/dev/null)" ]] || fail "the inner tmux got no client"
  sleep 0.3  # the inner server's requests to the outer terminal are answered
  outer_keys Enter
  smoke_wait_text "CTRL+ENTER for previous setup"
}

# Esc, a pause longer than the logger's own escape timeout (100 ms) but within tmux's default
# escape-time (500 ms), then h: two keys (Esc, then H in the call field) or Alt+H (the help page).
esc_then_h() {
  outer_keys Escape
  sleep 0.3
  outer_keys h
  sleep 0.5
}

# 1. The README's settings: Ctrl+Enter takes the previous set-up at once; Esc and h are two keys.
start_nested "$(printf '%s\n' 'set -g extended-keys on' "set -as terminal-features 'tmux*:extkeys'" \
  'set -sg escape-time 10')" 1
outer_keys C-Enter
smoke_wait_text "Total score:"
want_at 4 21 "1.8 CW" "Ctrl+Enter through both servers"
esc_then_h
want_at 20 21 "H " "Esc, then h"
want_at 68 1 "Alt+H = HELP" "Esc, then h: no help page"
outer_keys M-h  # Alt+H itself still arrives
want_at 55 1 "PgUp" "Alt+H through both servers"

# Ctrl+Enter did not arrive as Ctrl+Enter: the own-call dialog is still up, or the exchange dialog.
not_ctrl_enter() {
  sleep 0.5
  smoke_capture
  [[ "$(smoke_text 47 8 29)" == "CTRL+ENTER for previous setup" || "$(smoke_text 16 9 15)" == "Sent exchange :" ]] ||
    fail "$1: Ctrl+Enter arrived"
}

# 2. extended-keys on without the extkeys pattern and the escape-time: Ctrl+Enter never arrives, Ctrl+J
# does, and Esc and h arrive as Alt+H.
start_nested "set -g extended-keys on" 2
outer_keys C-Enter
not_ctrl_enter "without the extkeys pattern"
outer_keys C-j  # Ctrl+J is Ctrl+Enter's code, whatever the settings
smoke_wait_text "Total score:"
esc_then_h
want_at 55 1 "PgUp" "Esc, then h without escape-time"
echo "ok"
