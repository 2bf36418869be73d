#!/usr/bin/env bash
# The real logger in tmux with its log folder on a disk that fills up while QSOs are logged: the
# append that finds no room ends the program with an I/O error report naming the error, every QSO
# logged before it is in the log, and once space is freed the next start restores all of them.
#
# As root the folder is a small tmpfs that a filler file fills to the last page; otherwise the shell
# gets a file size limit (ulimit -f) just above the log, and the error is "File too large". Either way
# the write of the failing QSO is cut short after a chosen number of bytes.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

disk="$SMOKE_WORK/disk"
mkdir -p "$disk"
mounted=0
# EUHFC_DISK_FULL_ULIMIT=1 takes the size limit even as root.
if [[ $(id -u) == 0 && -z "${EUHFC_DISK_FULL_ULIMIT:-}" ]] &&
  mount -t tmpfs -o size=512k,mode=0755 euhfc-disk-full "$disk" 2>/dev/null; then
  mounted=1
fi
cleanup() {
  smoke_stop
  if [[ $mounted == 1 ]]; then umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true; fi
  smoke_cleanup
}
trap cleanup EXIT

call=DL1TST
dashes=$(printf '%72s' '' | tr ' ' '-')

# QSO lines as the restore tells them: 56 characters or more, with ":" and without "SCORE".
qso_lines() { awk 'length($0) >= 56 && /:/ && !/SCORE/' "$disk/$call.log"; }
qso_count() { qso_lines | wc -l; }

qso_line() {  # n: the n-th QSO of the old log, a LogLine in the logger's own columns
  local n=$1
  printf '%-11s  %-3s  %-2s  %-5s  %-12s %-4s%-2s    %-4s%-2s     %-2s    %-1s' "MAY.09.2026" "14" "CW" \
    "$(printf '10:%02d' $((n % 60)))" "DL$((n / 26))$(printf "\\x$(printf %x $((65 + n % 26)))")AA" \
    "599" "05" "599" "$((10 + n % 90))" "" "1"
}

# What an earlier run left: configuration, a complete summary header, the messages and a log of n QSOs.
put_old_run() {
  local n
  rm -rf "${disk:?}"/*
  printf '%s\r\n1117\r\n05\r\n13\r\n' "$call" >"$disk/KORLA.ini"
  printf '%s\r\n' "Contest     : EUROPEAN HF CHAMPIONSHIP" "Station     : $call" "Country team: GERMANY" \
    "Class       : SO-MIX-HP" "E-mail      : " "Address     : Hauptstrasse 1" "              12345 Musterstadt" \
    "              " "" "                SCORE TABLE" >"$disk/$call.sum"
  printf 'F1:  CQ TEST $ $ TEST\r\nF2:  5NN#\r\nF3:  TU\r\n' >"$disk/Texts.lst"
  {
    printf '%s\r\n' "Contest : EUROPEAN HF CHAMPIONSHIP" "Station : $call" "Log for all the bands" "" \
      "$dashes" "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT" "$dashes" ""
    for ((n = 0; n < $1; n++)); do printf '%s\r\n' "$(qso_line $n)"; done
  } >"$disk/$call.log"
}

start_logger() {  # [size limit in 512-byte blocks]
  if [[ -n "${1:-}" ]]; then
    # Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
    smoke_start "cd '$disk' && trap '' XFSZ && ulimit -f $1 && '$logger'"
  else
    smoke_start "cd '$disk' && '$logger'"
  fi
  smoke_wait_text "free memory"
  smoke_keys Enter
  smoke_wait_text "CTRL+ENTER for previous setup"
  smoke_keys C-j
  smoke_wait_text "Total score:"
  sleep 0.3
}

log_qso() {  # keys of the call and of the number; Ctrl+Enter logs without sending
  # shellcheck disable=SC2086
  smoke_keys $1 Tab $2 C-j
  sleep 0.3
}

# One run over an old log of old QSOs: the QSOs that fit, then the one whose write is cut after cut
# bytes (the 303-byte header and 72-byte lines put the cut there), then the next start.
disk_full_case() {
  local old=$1 cut=$2 limit="" size logged=0 i restored error pane line
  put_old_run "$old"
  if [[ $mounted == 0 ]]; then
    size=$(stat -c %s "$disk/$call.log")
    limit=$(((size + 72 + 512 - 1) / 512))
    ((limit * 512 - size - 72 == cut)) || fail "the size limit leaves $((limit * 512 - size - 72)) bytes, not $cut"
  fi
  start_logger "$limit"
  [[ $(qso_count) == "$old" ]] || fail "the restore holds $(qso_count) QSOs, not $old"
  size=$(stat -c %s "$disk/$call.log")
  if [[ $mounted == 1 ]]; then
    # QSOs that still fit into the log's last page before the one that fills it.
    while ((4096 - size % 4096 >= 144)); do
      log_qso "o k 1 a a $((logged % 10))" "3 3"
      logged=$((logged + 1))
      size=$((size + 72))
    done
    ((4096 - size % 4096 - 72 == cut)) || fail "the page leaves $((4096 - size % 4096 - 72)) bytes, not $cut"
  fi
  log_qso "o e 3 x y z" "3 1"
  logged=$((logged + 1))
  for ((i = 0; i < 40 && $(qso_count) < old + logged; i++)); do sleep 0.05; done
  [[ $(qso_count) == $((old + logged)) ]] || fail "the log holds $(qso_count) QSOs before the disk is full"
  if [[ $mounted == 1 ]]; then
    dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null || true
    [[ $(df -k --output=avail "$disk" | tail -1 | tr -d ' ') == 0 ]] || fail "the filler left room on the disk"
  fi

  # The QSO that finds no room.
  log_qso "h a 8 q q" "2 7"
  smoke_wait_text "EXIT:2" 10
  if [[ $mounted == 1 ]]; then error="No space left on device"; else error="File too large"; fi
  pane=$(tmux -L "$SMOKE_SOCKET" capture-pane -p -S -50)
  grep -qF "$error" <<<"$pane" || fail "the report does not name the error: $pane"
  grep -qF "$call.log" <<<"$pane" || fail "the report does not name the log: $pane"
  grep -q " OE3XYZ  " "$disk/$call.log" || fail "the last QSO before the disk filled is gone"
  [[ $(qso_count) -ge $((old + logged)) ]] || fail "QSOs logged before the error are gone"

  # Space freed: the next start restores every QSO logged before; the one that failed is absent or
  # whole, never restored cut short.
  rm -f "$disk/filler"
  smoke_stop
  start_logger
  restored=$(qso_count)
  [[ $restored -ge $((old + logged)) ]] || fail "the next start restored $restored of $((old + logged)) QSOs"
  while IFS= read -r line; do
    [[ ${#line} == 71 ]] || fail "a restored LogLine of ${#line} characters: '$line'"
  done < <(qso_lines)
  if grep -q "HA8QQ" "$disk/$call.log"; then
    grep -q "HA8QQ        599 05    599 27" "$disk/$call.log" || fail "the failed QSO came back changed"
  fi
  smoke_keys M-q
  smoke_wait_text "Do you really want to quit?"
  smoke_keys y
  smoke_wait_text "EXIT:0" 10
  grep -q "^TOTAL SCORE:" "$disk/$call.log" || fail "no trailer after the quit"
  smoke_stop
  echo "disk full, write cut after $cut bytes: $restored QSOs restored ($old old, $logged logged before)"
}

# The cut part of the failed QSO is too short for a QSO line (49 bytes), or long enough for one but
# with its received number cut in two (57 bytes).
disk_full_case 51 49
disk_full_case 506 57
