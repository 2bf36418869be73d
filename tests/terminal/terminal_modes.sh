#!/usr/bin/env bash
# The logger asks xterm-compatible terminals (and tmux) for modifyOtherKeys mode 1 at start, so that
# Ctrl+Enter arrives, and resets it at the end; the terminal is also asked to send ESC for Alt (its own
# setting saved and restored), here inside tmux through tmux's passthrough to the terminal outside,
# whatever TERM says. The Linux console is asked for neither. Read from the bytes the pane received.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

# Counts the occurrences of a byte string in a file.
count() { { LC_ALL=C grep -aoF -- "$1" "$2" || true; } | wc -l; }

for term in tmux-256color xterm-256color screen linux; do
  out="$SMOKE_WORK/bytes.$term"
  : >"$out"
  # The pane waits for its output pipe before the logger starts.
  smoke_start "while [ ! -e piped ]; do sleep 0.05; done; env TERM=$term '$logger'"
  tmux -L "$SMOKE_SOCKET" pipe-pane -o "cat >>'$out'"
  touch "$SMOKE_WORK/piped"
  smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
  smoke_keys M-x
  smoke_wait_text "EXIT:0" 5
  sleep 0.2
  on=$(count $'\e[>4;1m' "$out")
  reset=$(count $'\e[>4m' "$out")
  meta=$(count $'\ePtmux;\e\e[?1036s\e\e[?1036h\e\\' "$out")
  metaBack=$(count $'\ePtmux;\e\e[?1036r\e\\' "$out")
  case "$term" in
    linux) want="0 0 0 0" ;;
    *) want="1 1 1 1" ;;
  esac
  [[ "$on $reset $meta $metaBack" == "$want" ]] ||
    fail "TERM=$term: modifyOtherKeys on/reset, metaSendsEscape on/restore sent $on $reset $meta $metaBack times, want $want"
  # The request comes before the title is drawn and the reset after it.
  first=$(LC_ALL=C grep -abo "EUROPEAN" "$out" | head -1 | cut -d: -f1)
  if [[ "$on" == 1 ]]; then
    at=$(LC_ALL=C grep -aboF $'\e[>4;1m' "$out" | cut -d: -f1)
    back=$(LC_ALL=C grep -aboF $'\e[>4m' "$out" | cut -d: -f1)
    [[ "$at" -lt "$first" && "$back" -gt "$first" ]] || fail "TERM=$term: request at $at, reset at $back, title at $first"
  fi
  echo "TERM=$term: $on $reset $meta $metaBack"
  rm -f "$SMOKE_WORK/piped"
  smoke_stop
done
echo "PASS"
