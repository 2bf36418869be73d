#!/usr/bin/env bash
# Kills the real logger with SIGKILL at many instants while it restores a log of 4000 QSOs, logs QSOs
# and quits, restarting it each time on what the kill left. After every kill the log under its own
# name must hold every QSO that was in it before. The kills come from strace's fault injection
# (signal=KILL at the n-th call of a set of system calls), swept over every file-management call of
# the run and over its writes, and from plain kills at random moments of the restore.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"
command -v strace >/dev/null || fail "strace is not installed"
W="$SMOKE_WORK"

MANAGE="openat,close,rename,renameat,renameat2,link,linkat,unlink,unlinkat,fsync,fdatasync"
QSOS_PER_RUN=2

# --- what an earlier run left: configuration, summary header, messages and a log of 4000 QSOs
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
  for (i = 0; i < 4000; i++) {
    call = sprintf("DL%dA%c%c", i % 10, 65 + int(i / 10) % 26, 65 + int(i / 260) % 26)
    printf "AUG.08.2026  %s  CW  %02d:%02d  %-12s 599 05    599 %02d     %02d    1\r\n", band[i % 6 + 1],
      10 + int(i / 600), int(i / 10) % 60, call, i % 100, i % 100
  }
}' >"$W/DL1TST.log"

# The calls the log must hold: one per QSO line, taken from columns 30-41.
log_calls() { awk 'length($0) >= 56 && /:/ && !/SCORE/ { c = substr($0, 30, 12); gsub(/ /, "", c); print c }' "$1"; }
log_calls "$W/DL1TST.log" | sort >"$W/expected"
[[ $(wc -l <"$W/expected") == 4000 ]] || fail "the fixture log has $(wc -l <"$W/expected") QSOs"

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
wait_logged() {
  local call="$1" i
  for ((i = 0; i < 200; i++)); do
    grep -q "  $call " "$W/DL1TST.log" 2>/dev/null && return 0
    [[ "$(pane)" == *"EXIT:"* ]] && return 1
    sleep 0.025
  done
  fail "the QSO with $call never reached the log"
}

# A call no QSO had before, in CALL (not in a subshell: the counter must go on).
CALLS=0
LETTERS=ABCDEFGHIJKLMNOPQRSTUVWXYZ
next_call() {
  local c=$CALLS
  CALLS=$((CALLS + 1))
  CALL="S5$((c % 10))A${LETTERS:$((c / 10 % 26)):1}${LETTERS:$((c / 260 % 26)):1}${LETTERS:$((c / 6760 % 26)):1}"
}

# The operator's part of one run: the previous set-up, QSOS_PER_RUN QSOs, Alt+Q and Y. Stops as soon
# as the program has ended. A QSO seen in the log counts as logged from then on.
drive() {
  wait_for "free memory" || return 0
  smoke_keys Enter
  wait_for "CTRL+ENTER for previous setup" || return 0
  smoke_keys C-j
  wait_for "Total score:" || return 0
  local q call
  for ((q = 0; q < QSOS_PER_RUN; q++)); do
    next_call
    call=$CALL
    # shellcheck disable=SC2046
    smoke_keys $(echo "$call" | sed 's/./& /g') Tab 2 7 C-j
    wait_logged "$call" || return 0
    echo "$call" >>"$W/expected.new"
  done
  smoke_keys M-q
  wait_for "Do you really want to quit?" || return 0
  smoke_keys y
  wait_for "EXIT:" || return 0
}

KILLS=0 LOST=0 RUNS=0
# One run; $1 is the strace injection (empty: none), $2 a delay after which the logger is killed.
run_once() {
  local inject="$1" delay="${2:-}"
  smoke_stop
  : >"$W/expected.new"
  if [[ -n "$inject" ]]; then
    smoke_start "strace -f -qq -o /dev/null $inject '$logger'"
  else
    smoke_start "'$logger'"
  fi
  if [[ -n "$delay" ]]; then
    wait_for "free memory" || fail "the logger did not start"
    smoke_keys Enter
    wait_for "CTRL+ENTER for previous setup" || fail "the logger did not reach the set-up"
    local shell pid
    shell=$(tmux -L "$SMOKE_SOCKET" display -p '#{pane_pid}')
    smoke_keys C-j
    sleep "$delay"
    pid=$(pgrep -P "$shell" || true)
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
    wait_for "never" >/dev/null || true
  else
    drive
  fi
  wait_for "never" >/dev/null || true
  local status
  status=$(pane | sed -n 's/.*EXIT:\([0-9]*\).*/\1/p' | head -1)
  RUNS=$((RUNS + 1))
  [[ "$status" == 137 ]] && KILLS=$((KILLS + 1))
  sort -o "$W/expected" "$W/expected" "$W/expected.new"
  check_log "run $RUNS ($inject$delay), exit $status"
  LAST_STATUS="$status"
}

# Every QSO ever seen in the log is still in it, once, under the log's own name.
check_log() {
  [[ -f "$W/DL1TST.log" ]] || fail "$1: the log is gone"
  head -c 34 "$W/DL1TST.log" | grep -q "^Contest : EUROPEAN HF CHAMPIONSHIP" || fail "$1: the log lost its header"
  local missing dups
  missing=$(comm -23 "$W/expected" <(log_calls "$W/DL1TST.log" | sort -u) | wc -l)
  dups=$(log_calls "$W/DL1TST.log" | sort | uniq -d | wc -l)
  LOST=$((LOST + missing))
  [[ $missing == 0 ]] || echo "$1: $missing QSOs missing from the log" >&2
  [[ $dups == 0 ]] || fail "$1: $dups QSOs twice in the log"
}

# How many calls of each system call come before the set-up begins (the configuration is read
# first): "name count" lines. strace counts the calls of each system call of a set apart.
calls_before_setup() {
  smoke_stop
  smoke_start "strace -f -qq -o '$W/census' -e trace=$1 '$logger'"
  wait_for "free memory" || fail "the census run ended early"
  smoke_keys Enter
  wait_for "CTRL+ENTER for previous setup" || fail "the census run ended early"
  smoke_keys M-x
  wait_for "EXIT:" || true
  local setup
  setup=$(grep -n 'KORLA.ini' "$W/census" | head -1 | cut -d: -f1)
  head -n $((setup - 1)) "$W/census" | sed -n 's/^[0-9]* \([a-z0-9_]*\)(.*/\1/p' | sort | uniq -c |
    awk '{ print $2, $1 }'
  for name in ${1//,/ }; do echo "$name 0"; done
  smoke_stop
}

# Fills the array "before" from the census of the set.
declare -A before=()
count_before_setup() {
  local census name count
  census=$(calls_before_setup "$1")
  before=()
  while read -r name count; do
    [[ -n "${before[$name]:-}" ]] || before[$name]=$count
  done <<<"$census"
}

# Kills at the calls of one system call from the n-th after the set-up began: every one of the
# first dense calls, then every step-th, until a run ends on its own.
sweep() {
  local name="$1" first="$2" dense="$3" step="$4" n
  for ((n = first + 1; ; n += (n - first > dense ? step : 1))); do
    run_once "-e trace=$name -e inject=$name:signal=KILL:when=$n"
    [[ "$LAST_STATUS" == 137 ]] || break
    ((n < 20000)) || fail "the sweep of $name did not come to an end"
  done
}

# 1. Every file-management call of the restore, the QSOs and the quit, in turn.
count_before_setup "$MANAGE"
for name in openat close link rename unlink fsync fdatasync; do sweep "$name" "${before[$name]:-0}" 1000 1; done
sweep_manage=$KILLS

# 2. Writes: each of the first 40 from the set-up on (the dialogs, the new log, the summary header),
#    then every 250th (the screen, the QSO appends, the trailer and the summary).
count_before_setup openat,write
sweep write "${before[write]}" 40 250
sweep_write=$((KILLS - sweep_manage))

# 3. Plain kills at random moments after CTRL+ENTER, while the 4000 QSOs are replayed, until at
#    least 200 kills in all.
while ((KILLS < 200 || RUNS - KILLS < 3)); do
  run_once "" "0.$(printf '%03d' $((RANDOM % 250)))"
done

# A last orderly run: the files are the ones the logger keeps, nothing is left over.
run_once ""
[[ "$LAST_STATUS" == 0 ]] || fail "the last run ended with $LAST_STATUS"
for leftover in DL1TST.log.tmp DL1TST.bak.tmp DL1TST.sum.tmp KORLA.ini.tmp; do
  [[ ! -e "$W/$leftover" ]] || fail "$leftover left over"
done
grep -q "^TOTAL SCORE:" "$W/DL1TST.log" || fail "the last quit wrote no trailer"
grep -q "^FINAL SCORE:" "$W/DL1TST.sum" || fail "the last quit wrote no ScoreBlock"

echo "kills: $KILLS in $RUNS runs ($sweep_manage file-management calls, $sweep_write writes," \
  "$((KILLS - sweep_manage - sweep_write)) at random moments); QSOs in the log: $(wc -l <"$W/expected");" \
  "QSOs lost: $LOST"
((LOST == 0)) || fail "$LOST QSOs lost"
echo "PASS"
