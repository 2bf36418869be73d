#!/usr/bin/env bash
# Alt keys as a default xterm sends them through tmux, screen or mosh (8-bit meta: Alt+h as è, in
# UTF-8 C3 A8): the set-up's address keeps the accented letters typed into it (José, Peña), the
# operating screen takes the same letters as Alt keys (Alt+H help, Alt+Q quit) and says once, where
# the call's country is shown, which setting makes the terminal send Esc and the key instead.
source "$(dirname "$0")/lib/smoke.bash"
export LC_ALL=C.UTF-8  # the pane's lines are cut by characters, not bytes
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"
bytes() { tmux -L "$SMOKE_SOCKET" send-keys -H "$@"; }

smoke_start "'$logger'"
smoke_wait_text "free memory"
smoke_keys Enter
smoke_wait_text "Texts.lst"
smoke_keys Enter
smoke_wait_text "Own CallSign :"
smoke_keys s 5 7 t s t Enter
smoke_wait_text "S57TST log is not found. OK?"
smoke_keys y
smoke_wait_text "Sent exchange :"
smoke_keys Enter
smoke_wait_text "Country for NATIONAL entry :"
smoke_keys s l o v e n i a Enter
smoke_wait_text "CHECK-LOG"
smoke_keys Enter
smoke_wait_text "E-mail:"
smoke_keys Enter
smoke_wait_text "Address:"
smoke_keys J o s
bytes c3 a9                  # é, Alt+i in 8-bit meta
smoke_keys Space P e
bytes c3 b1                  # ñ, Alt+q
smoke_keys a Enter Enter
smoke_wait_text "Logging style"
smoke_keys Enter
smoke_wait_text "NONE"
smoke_keys End Enter
smoke_wait_text "Total score:"
sleep 0.3
row22() { local l; l=$(tmux -L "$SMOKE_SOCKET" capture-pane -p -S 21 -E 21); printf '%s' "${l:18:33}"; }
[[ "$(row22)" != *Alt* ]] || fail "row 22 holds '$(row22)' before any Alt key came as a letter"

bytes c3 a8                  # è: Alt+h
smoke_wait_text "XTerm*metaSendsEscape: true"
smoke_wait_text "Help On/Off"
[[ "$(row22)" == "Alt: XTerm*metaSendsEscape: true─" ]] || fail "row 22 reads '$(row22)'"
bytes c3 a8
for ((i = 0; i < 100; i++)); do
  tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF "Help On/Off" || break
  sleep 0.05
done
tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF "Help On/Off" && fail "the second Alt+h left the help page up"
# Typed call letters stay letters.
smoke_keys d l 1 a b c
smoke_wait_text "DL1ABC"
bytes c3 b1                  # ñ: Alt+q
smoke_wait_text "Do you really want to quit?"
smoke_keys y
smoke_wait_text "EXIT:0" 10
grep -a "Address" "$SMOKE_WORK/S57TST.sum" | grep -q $'Jos\x82 Pe\xa4a' ||
  fail "the summary's address reads '$(grep -a Address "$SMOKE_WORK/S57TST.sum" | od -c | head -3)'"
echo "PASS"
