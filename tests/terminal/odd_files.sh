#!/usr/bin/env bash
# The real logger in a contest folder where an input's name is a FIFO (Stns.lst, Texts.lst, KORLA.ini,
# the summary, the log): nothing waits for a writer. The optional files read as absent (Stns.lst and
# Texts.lst named as FIFOs) and the start goes on; the log's name is refused with a line that names it, and the FIFO is left as it was. The
# logger runs under a time limit, so a start that waits ends the test instead of holding it.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

# A complete previous run of DL1TST (port NONE), then one of its files made a FIFO.
contest_folder() {
  local victim="$1"
  rm -rf "$SMOKE_WORK/c" && mkdir "$SMOKE_WORK/c" && cd "$SMOKE_WORK/c"
  printf 'DL1TST\r\n1117\r\n05\r\n1\r\n' >KORLA.ini
  printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : DL1TST" "Country team: GERMANY" \
    "Class       : SO-MIX-HP" "E-mail      : dl1tst@example.org" "Address     : Hauptstrasse 1" \
    "              12345 Musterstadt" "              " "" "                SCORE TABLE" >DL1TST.sum
  printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : DL1TST" "Log for all the bands" "" \
    "$(printf -- '-%.0s' {1..72})" \
    "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" \
    "$(printf -- '-%.0s' {1..72})" "" >DL1TST.log
  printf '%s\r\n' "F1:  CQ TEST \$" "F2:  5NN #" "F3:  TU" >Texts.lst
  printf 'DL1ABC    85\r\n' >Stns.lst
  rm -f "$victim" && mkfifo "$victim"
  cd - >/dev/null
}

for victim in Stns.lst Texts.lst KORLA.ini DL1TST.sum DL1TST.log; do
  contest_folder "$victim"
  smoke_start "cd c && timeout --foreground 60 '$logger' 2>../err; echo \$? >../status"
  smoke_wait_text "Any key to continue"
  smoke_keys Enter
  if [[ "$victim" == Texts.lst ]]; then
    smoke_wait_text '"Texts.lst" is a FIFO'
    smoke_keys Enter
  fi
  smoke_wait_text "Own CallSign"
  # A side file left aside is named beside the set-up dialogs.
  [[ "$victim" != Stns.lst ]] || smoke_wait_text "Stns.lst is a FIFO: not read"
  case "$victim" in
    DL1TST.log)
      smoke_keys Enter
      smoke_wait_text "DL1TST.log is a FIFO"
      smoke_wait_text "EXIT:" 10
      [[ "$(cat "$SMOKE_WORK/status")" == 1 ]] || fail "$victim: exit status $(cat "$SMOKE_WORK/status")"
      grep -qx "DL1TST.log is a FIFO, not a log file: move it away and start again" "$SMOKE_WORK/err" ||
        fail "$victim: standard error: $(cat "$SMOKE_WORK/err")"
      [[ ! -e "$SMOKE_WORK/c/DL1TST.bak" ]] || fail "$victim: a backup was written"
      ;;
    DL1TST.sum)
      # The restore has read the summary (absent now) when the next question comes.
      smoke_keys Enter
      smoke_wait_text "Sent exchange"
      smoke_keys M-x
      smoke_wait_text "EXIT:" 10
      [[ "$(cat "$SMOKE_WORK/status")" == 0 ]] || fail "$victim: exit status $(cat "$SMOKE_WORK/status")"
      ;;
    *)
      smoke_keys M-x
      smoke_wait_text "EXIT:" 10
      [[ "$(cat "$SMOKE_WORK/status")" == 0 ]] || fail "$victim: exit status $(cat "$SMOKE_WORK/status")"
      ;;
  esac
  [[ -p "$SMOKE_WORK/c/$victim" ]] || fail "$victim: the FIFO was replaced"
  echo "$victim as a FIFO: nothing waited (status $(cat "$SMOKE_WORK/status"))"
  smoke_stop
done
echo "PASS"
