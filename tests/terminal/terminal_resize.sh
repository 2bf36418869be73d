#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a short message; once large enough again the screen is redrawn.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

smoke_start "'$logger'"
smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
tmux -L "$SMOKE_SOCKET" resize-window -x 70 -y 25
smoke_wait_text "80 x 25" 5
if tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF "CHAMPIONSHIP"; then fail "the screen is still drawn in 70 x 25"; fi
tmux -L "$SMOKE_SOCKET" resize-window -x 80 -y 24
sleep 0.2
smoke_wait_text "80 x 25" 5
tmux -L "$SMOKE_SOCKET" resize-window -x 80 -y 25
smoke_wait_text "EUROPEAN HF CHAMPIONSHIP" 5
sleep 0.2
smoke_capture
[[ "$(smoke_text 28 1 24)" == "EUROPEAN HF CHAMPIONSHIP" ]] || fail "title not redrawn at row 1, column 28"
[[ "$(smoke_fg 28 1)" == 11 ]] || fail "title redrawn in colour '$(smoke_fg 28 1)'"
if tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF "80 x 25"; then fail "the message stays after the redraw"; fi
smoke_keys M-x
smoke_wait_text "EXIT:0" 5
echo "PASS"
