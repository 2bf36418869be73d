#!/usr/bin/env bash
# The real converters at 80 x 25 in tmux: the frame and prompt, a name typed in lower case with "/",
# the output file beside the log, and the closing screens; the Cabrillo converter's note for a
# listener's class.
source "$(dirname "$0")/../terminal/lib/smoke.bash"
smoke_init "$1"

log_line() {  # date band mode time call number
  printf '%-11s  %-3s  %s  %s  %-12s %s85    %s%-2s     %-2s    1\r\n' "$1" "$2" "$3" "$4" "$5" \
    "$([[ $3 == CW ]] && echo '599 ' || echo '59  ')" "$([[ $3 == CW ]] && echo '599 ' || echo '59  ')" "$6" "$6"
}
{
  printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : OK1ABC/P\r\nLog for all the bands\r\n\r\n'
  for i in 1 2 3; do log_line AUG.08.2026 14 CW "12:3$i" "DL${i}ABC" "7$i"; done
  log_line AUG.08.2026 7 SB 13:00 G4ABC 05
} >"$SMOKE_WORK/OK1ABC-P.log"

printf 'Contest     : EUROPEAN HF CHAMPIONSHIP\r\nStation     : OK1ABC/P\r\nCountry team: Czechia\r\nClass       : SWL\r\nE-mail      : ok1abc@example.org\r\n' \
  >"$SMOKE_WORK/OK1ABC-P.sum"

for program in dat adif cabrillo; do
  bin="$SMOKE_BUILD/euhfc-export-$program"
  [[ -x "$bin" ]] || fail "no $bin"
  smoke_start "'$bin'"
  smoke_wait_text "FileName:"
  smoke_keys o k 1 a b c / p
  smoke_wait_text "OK1ABC/P"
  smoke_capture
  title=$(smoke_text 33 10 16)
  case $program in
    dat) want=" VARNEK to BELM " ;;
    adif) want=" VARNEK to ADIF " ;;
    cabrillo) want=" VARNEK to CABRILLO " title=$(smoke_text 33 10 20) ;;
  esac
  [[ "$title" == "$want" ]] || fail "title reads '$title'"
  [[ "$(smoke_text 28 12 18)" == "FileName: OK1ABC/P" ]] || fail "prompt reads '$(smoke_text 28 12 18)'"
  [[ "$(smoke_fg 28 12)" == 15 ]] || fail "prompt colour $(smoke_fg 28 12), not white"
  smoke_keys Enter
  ext=${program:0:3}
  [[ $program == cabrillo ]] && ext=cbr
  smoke_wait_text "Output file: 'OK1ABC-P.$ext'" 5
  [[ $program == cabrillo ]] && smoke_wait_text "SWL is no entry class: sent as CHECKLOG" 2
  smoke_wait_text "EXIT:0" 8
  if [[ $program == cabrillo ]]; then  # the notes stay on the terminal after the screen is gone
    pane=$(tmux -L "$SMOKE_SOCKET" capture-pane -p)
    grep -B6 'EXIT:0' <<<"$pane" | grep -q '^SWL is no entry class' || fail "the note is not left on the terminal"
    # The log check's lines come last, ending in the command that lists its findings.
    grep -B1 'EXIT:0' <<<"$pane" | grep -q '^The list: euhfc-check OK1ABC-P' ||
      fail "the check is not left on the terminal: $pane"
  fi
  smoke_stop
done

dat="$SMOKE_WORK/OK1ABC-P.dat"
adi="$SMOKE_WORK/OK1ABC-P.adi"
[[ -f "$dat" && -f "$adi" ]] || fail "outputs missing: $(ls "$SMOKE_WORK")"
[[ $(grep -c 'Aug-26' "$dat") == 4 ]] || fail "DAT has not 4 QSO lines"
grep -q '^ 40SSB 08-Aug-26 13:00  85   G4ABC          59   59    5 ' "$dat" || fail "G4ABC line wrong in DAT"
[[ $(grep -c '<EOR>' "$adi") == 4 ]] || fail "ADIF has not 4 records"
grep -q '<CALL:5>G4ABC <QSO_DATE:8>20260808 ' "$adi" || fail "G4ABC record wrong in ADIF"
cbr="$SMOKE_WORK/OK1ABC-P.cbr"
[[ $(grep -c '^QSO: ' "$cbr") == 4 ]] || fail "Cabrillo has not 4 QSO lines"
grep -q $'^QSO:  7000 PH 2026-08-08 1300 OK1ABC/P      59  85     G4ABC         59  05\r$' "$cbr" ||
  fail "G4ABC line wrong in Cabrillo"
grep -q $'^CATEGORY-OPERATOR: CHECKLOG\r$' "$cbr" || fail "SWL not sent as CHECKLOG"
grep -q $'^CLAIMED-SCORE: 16\r$' "$cbr" || fail "claimed score is not 4 x 4"
[[ ! -e "$dat.tmp" && ! -e "$adi.tmp" && ! -e "$cbr.tmp" ]] || fail "a temporary file was left"

# The command-line form with no terminal at all (own session, no controlling terminal, no standard
# input): the same bytes as the screen form wrote, to a file, to standard output and from another folder.
# A header line that stamps the time of the conversion is left out of the comparison.
unstamped() { grep -av 'CREATED_TIMESTAMP' "$1"; }
mkdir -p "$SMOKE_WORK/elsewhere"
for program in dat adif cabrillo; do
  ext=${program:0:3}
  [[ $program == cabrillo ]] && ext=cbr
  bin="$SMOKE_BUILD/euhfc-export-$program"
  screen="$SMOKE_WORK/screen.$ext"
  cp "$SMOKE_WORK/OK1ABC-P.$ext" "$screen"
  rm "$SMOKE_WORK/OK1ABC-P.$ext"
  rc=0
  (cd "$SMOKE_WORK" && setsid -w "$bin" -o "batch.$ext" ok1abc/p </dev/null >out.txt 2>err.txt) || rc=$?
  [[ $rc == 0 ]] || fail "$program: command-line form exited $rc: $(cat "$SMOKE_WORK/err.txt")"
  [[ ! -s "$SMOKE_WORK/out.txt" ]] || fail "$program: wrote to standard output without -o -"
  grep -qx "euhfc-export-$program: ok1abc/p: 4 QSOs written to .*/batch.$ext" "$SMOKE_WORK/err.txt" ||
    fail "$program: message reads '$(cat "$SMOKE_WORK/err.txt")'"
  cmp -s <(unstamped "$screen") <(unstamped "$SMOKE_WORK/batch.$ext") || fail "$program: command-line output differs"
  (cd "$SMOKE_WORK" && setsid -w "$bin" -o - OK1ABC-P.log </dev/null >stdout.$ext 2>err.txt) ||
    fail "$program: -o - failed: $(cat "$SMOKE_WORK/err.txt")"
  cmp -s <(unstamped "$screen") <(unstamped "$SMOKE_WORK/stdout.$ext") || fail "$program: -o - output differs"
  (cd "$SMOKE_WORK/elsewhere" && setsid -w "$bin" ../OK1ABC-P.log </dev/null 2>err.txt) ||
    fail "$program: a path to another folder failed: $(cat "$SMOKE_WORK/elsewhere/err.txt")"
  [[ ! -e "$SMOKE_WORK/elsewhere/OK1ABC-P.$ext" && -f "$SMOKE_WORK/OK1ABC-P.$ext" ]] ||
    fail "$program: output not beside the log"
  cmp -s <(unstamped "$screen") <(unstamped "$SMOKE_WORK/OK1ABC-P.$ext") || fail "$program: output beside the log differs"
  # Exit statuses: nothing converted (1), a wrong option (2).
  rc=0
  (cd "$SMOKE_WORK" && setsid -w "$bin" NOSUCH </dev/null 2>err.txt) || rc=$?
  [[ $rc == 1 ]] || fail "$program: a missing log exited $rc"
  grep -qx "euhfc-export-$program: NOSUCH: NOSUCH log is not found" "$SMOKE_WORK/err.txt" ||
    fail "$program: not-found message reads '$(cat "$SMOKE_WORK/err.txt")'"
  rc=0
  (cd "$SMOKE_WORK" && setsid -w "$bin" -o a.out A B </dev/null 2>/dev/null) || rc=$?
  [[ $rc == 2 ]] || fail "$program: -o with two names exited $rc"
done
rm -f "$SMOKE_WORK"/batch.* "$SMOKE_WORK"/stdout.* "$SMOKE_WORK"/screen.*
echo "PASS"
