#!/usr/bin/env bash
# Kills the real logger with SIGKILL while Alt+Y rewrites a log of 4050 QSOs (4000 in the QSO list,
# 50 in the log file only), restarting it each time on what the kill left. After every kill the log
# must hold, whole and in order, the QSOs it held before the run less at most the ones Alt+Y took
# back: no other QSO is ever lost, none doubled, the header intact. The kills come from strace's
# fault injection (signal=KILL at the n-th call of a system call), swept over every file-management
# call after the operating screen is up, and from plain kills at random moments while several Alt+Y
# rewrites follow each other.
source "$(dirname "$0")/../terminal/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"
command -v strace >/dev/null || fail "strace is not installed"
W="$SMOKE_WORK"

MANAGE="openat,close,rename,fsync,fdatasync"
PRESSES=3  # Alt+Y per run

# --- what an earlier run left: configuration, summary header, messages and a log of 4050 QSOs
printf 'DL1TST\r\n1117\r\n05\r\n13\r\n' >"$W/KORLA.ini"
printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" "Country team: GERMANY" \
  "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" "              12345 Musterstadt" \
  "              " "" "                SCORE TABLE" >"$W/DL1TST.sum"
printf '%s\r\n' "F1:  CQ" >"$W/Texts.lst"
awk 'BEGIN {
  d = sprintf("%72s", ""); gsub(/ /, "-", d)
  printf "Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : DL1TST\r\nLog for all the bands\r\n\r\n%s\r\n", d
  printf "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT\r\n%s\r\n\r\n", d
  split("1.8,3.5,7  ,14 ,21 ,28 ", band, ",")
  for (i = 0; i < 4050; i++) {
    call = sprintf("DL%dA%c%c", i % 10, 65 + int(i / 10) % 26, 65 + int(i / 260) % 26)
    printf "AUG.08.2026  %s  CW  %02d:%02d  %-12s 599 05    599 %02d     %02d    1\r\n", band[i % 6 + 1],
      10 + int(i / 600), int(i / 10) % 60, call, i % 100, i % 100
  }
}' >"$W/DL1TST.log"

# The calls of the log in file order, from columns 30-41 of its QSO lines.
log_calls() { awk 'length($0) >= 56 && /:/ && !/SCORE/ { c = substr($0, 30, 12); gsub(/ /, "", c); print c }' "$1"; }
log_calls "$W/DL1TST.log" >"$W/expected"
[[ $(wc -l <"$W/expected") == 4050 ]] || fail "the fixture log has $(wc -l <"$W/expected") QSOs"

pane() { tmux -L "$SMOKE_SOCKET" capture-pane -p 2>/dev/null || true; }
# Waits for the text; false when the program ended first.
wait_for() {
  local text="$1" i p
  for ((i = 0; i < 400; i++)); do
    p=$(pane)
    [[ "$p" == *"$text"* ]] && return 0
    [[ "$p" == *"EXIT:"* ]] && return 1
    sleep 0.025
  done
  fail "neither '$text' nor the program's end"
}
# Waits until the log holds n QSOs; false when the program ended first.
wait_count() {
  local n="$1" i
  for ((i = 0; i < 400; i++)); do
    [[ $(log_calls "$W/DL1TST.log" | wc -l) == "$n" ]] && return 0
    [[ "$(pane)" == *"EXIT:"* ]] && return 1
    sleep 0.025
  done
  fail "the log never came to $n QSOs"
}

# The operator's part of one run: the previous set-up, Alt+Y PRESSES times, each waited for, then
# Alt+Q and Y. Stops as soon as the program has ended.
drive() {
  wait_for "free memory" || return 0
  smoke_keys Enter
  wait_for "CTRL+ENTER for previous setup" || return 0
  smoke_keys C-j
  wait_for "Total score:" || return 0
  local n p
  n=$(wc -l <"$W/expected")
  for ((p = 1; p <= PRESSES; p++)); do
    smoke_keys M-y Y
    wait_count $((n - p)) || return 0
  done
  smoke_keys M-q
  wait_for "Do you really want to quit?" || return 0
  smoke_keys y
  wait_for "EXIT:" || return 0
}

KILLS=0 RUNS=0 TAKEN=0
# The log after a run: the QSOs of the log before it, in order, less at most PRESSES of the newest.
check_log() {
  [[ -f "$W/DL1TST.log" ]] || fail "$1: the log is gone"
  head -c 34 "$W/DL1TST.log" | grep -q "^Contest : EUROPEAN HF CHAMPIONSHIP" || fail "$1: the log lost its header"
  log_calls "$W/DL1TST.log" >"$W/actual"
  local before after
  before=$(wc -l <"$W/expected")
  after=$(wc -l <"$W/actual")
  ((after <= before && after >= before - PRESSES)) || fail "$1: $before QSOs before the run, $after after it"
  cmp -s "$W/actual" <(head -n "$after" "$W/expected") || fail "$1: the log is not the QSOs it held before"
  [[ $(sort "$W/actual" | uniq -d | wc -l) == 0 ]] || fail "$1: QSOs twice in the log"
  TAKEN=$((TAKEN + before - after))
  cp "$W/actual" "$W/expected"
}

# One run; $1 is the strace injection (empty: none), $2 a delay after the Alt+Y presses after which
# the logger is killed (empty: none).
run_once() {
  local inject="$1" delay="${2:-}"
  smoke_stop
  if [[ -n "$inject" ]]; then
    smoke_start "strace -f -qq -o /dev/null $inject '$logger'"
  else
    smoke_start "'$logger'"
  fi
  if [[ -n "$delay" ]]; then
    wait_for "free memory" || fail "the logger did not start"
    smoke_keys Enter
    wait_for "CTRL+ENTER for previous setup" || fail "the logger did not reach the set-up"
    smoke_keys C-j
    wait_for "Total score:" || fail "the logger did not reach the operating screen"
    local shell pid p
    shell=$(tmux -L "$SMOKE_SOCKET" display -p '#{pane_pid}')
    for ((p = 0; p < PRESSES; p++)); do smoke_keys M-y Y; done
    sleep "$delay"
    pid=$(pgrep -P "$shell" || true)
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
  else
    drive
  fi
  wait_for "never" >/dev/null || true
  local status
  status=$(pane | sed -n 's/.*EXIT:\([0-9]*\).*/\1/p' | head -1)
  RUNS=$((RUNS + 1))
  [[ "$status" == 137 ]] && KILLS=$((KILLS + 1))
  check_log "run $RUNS ($inject$delay), exit $status"
  LAST_STATUS="$status"
}

# How many calls of one system call the logger makes until the operating screen is up, into COUNT
# (strace writes its trace as the calls come).
count_before_editing() {
  local name="$1"
  smoke_stop
  smoke_start "strace -f -qq -o '$W/census' -e trace=$name '$logger'"
  wait_for "free memory" || fail "the census run ended early"
  smoke_keys Enter
  wait_for "CTRL+ENTER for previous setup" || fail "the census run ended early"
  smoke_keys C-j
  wait_for "Total score:" || fail "the census run ended early"
  sleep 0.5
  COUNT=$(grep -cE "^[0-9]+ +$name\(" "$W/census" || true)
  smoke_keys M-q
  wait_for "Do you really want to quit?" || fail "the census run ended early"
  smoke_keys y
  wait_for "EXIT:" || true
  check_log "census of $name"
}

# Kills at every step-th call of one system call from the operating screen on, until a run ends
# on its own.
sweep() {
  local name="$1" first="$2" step="$3" n
  for ((n = first + 1; ; n += step)); do
    run_once "-e trace=$name -e inject=$name:signal=KILL:when=$n"
    [[ "$LAST_STATUS" == 137 ]] || break
    ((n < first + 400)) || fail "the sweep of $name did not come to an end"
  done
}

# 1. Every file-management call of the Alt+Y rewrites and the quit, in turn. The restore at each
#    start moves the counts, so they are taken afresh before each system call's sweep.
for name in ${MANAGE//,/ }; do
  count_before_editing "$name"
  sweep "$name" "$COUNT" 1
done
sweep_manage=$KILLS

# 2. The writes, every second one (the new log goes out in few large writes; the screen in many).
#    The screen's clock writes every second, so the census runs ahead of a quick run: the sweep
#    starts some writes earlier.
count_before_editing write
sweep write $((COUNT > 30 ? COUNT - 30 : 0)) 2
sweep_write=$((KILLS - sweep_manage))

# 3. Plain kills at random moments while the rewrites of three Alt+Y presses follow each other.
while ((KILLS < sweep_manage + sweep_write + 40)); do
  run_once "" "0.$(printf '%03d' $((RANDOM % 60)))"
done

# A last orderly run on what the kills left.
run_once ""
[[ "$LAST_STATUS" == 0 ]] || fail "the last run ended with $LAST_STATUS"

echo "kills: $KILLS in $RUNS runs ($sweep_manage file-management calls, $sweep_write writes," \
  "$((KILLS - sweep_manage - sweep_write)) at random moments); QSOs taken back by Alt+Y: $TAKEN;" \
  "QSOs left: $(wc -l <"$W/expected"); QSOs lost otherwise: 0"
echo "PASS"
