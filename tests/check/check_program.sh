#!/usr/bin/env bash
# euhfc-check as a program: the log a NAME means (the call with "/", a file name in any case, a path
# to another folder, none: KORLA.ini's call), -C, the findings on standard output in FILE:LINE form,
# the exit statuses 0 (no finding), 1 (findings) and 2 (no log, not a log, a folder, a wrong option).
set -u
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d /tmp/euhfc-check-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

run() {  # folder args... ; sets rc, out, err
  local folder=$1
  shift
  rc=0
  (cd "$folder" && setsid -w "$build/euhfc-check" "$@" </dev/null >"$work/out" 2>"$work/err") || rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
expect() {  # what status out-pattern err-pattern
  [[ $rc == "$2" ]] || fail "$1: status $rc, not $2 (err: $err)"
  [[ -z "$3" ]] || grep -qE -- "$3" <<<"$out" || fail "$1: standard output lacks /$3/: $out"
  if [[ -z "$4" ]]; then [[ -z "$err" ]] || fail "$1: standard error '$err'"; else
    grep -qE -- "$4" <<<"$err" || fail "$1: standard error lacks /$4/: $err"; fi
}

line() {  # date band mode time call sent rcvd
  printf '%-11s  %-3s  %-2s  %-5s  %-12s %-4s%-2s    %-4s%-2s            1\r\n' "$@"
}
log() {  # file call lines...
  local file=$1 call=$2
  shift 2
  { printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : %s\r\nLog for all the bands\r\n\r\n' "$call"
    printf -- '-%.0s' {1..72}; printf '\r\nDATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT\r\n'
    printf -- '-%.0s' {1..72}; printf '\r\n\r\n'
    printf '%s' "$@"; } >"$file"
}

contest=$work/contest
mkdir -p "$contest" "$work/2025"
cp /usr/share/hamradio-files/MASTER.SCP "$contest/"
clean=$(line AUG.01.2026 14 CW 12:00 OK1RR '599' 85 '599' 61; line AUG.01.2026 14 CW 12:01 HA8TKS '599' 85 '599' 72)
log "$contest/S57AW.log" S57AW "$clean"
printf 'S57AW\r\n4111\r\n85\r\n13\r\n' >"$contest/KORLA.ini"

run "$contest" S57AW
expect "clean log" 0 '^S57AW.log: claimed: 2 QSOs, 2 points, 2 multipliers, score 4$' ""
grep -qx 'S57AW.log: no findings' <<<"$out" || fail "clean log: no 'no findings' line: $out"
run "$contest"
expect "no NAME: KORLA.ini's call" 0 '^S57AW.log: no findings$' ""
run "$work" -C "$contest" s57aw.LOG
expect "-C and a file name in another case" 0 '^S57AW.log: no findings$' ""

log "$contest/S57AW-P.log" S57AW/P "$clean$(line AUG.01.2026 14 CW 12:02 OK1RR '599' 85 '599' 61)"
run "$contest" S57AW/P
expect "a dupe" 1 '^S57AW-P.log:11: dupe: OK1RR on 14 CW again, first in line 9$' ""
[[ $(head -1 <<<"$out") == "S57AW-P.log:11: dupe: OK1RR on 14 CW again, first in line 9" ]] ||
  fail "the finding is not the first line: $out"
grep -qx 'S57AW-P.log: after the robot.s removals: 2 QSOs, 2 points, 2 multipliers, score 4 (removed: 1 dupe)' <<<"$out" ||
  fail "a dupe: no summary after removals: $out"

log "$work/2025/S57AW.log" S57AW "$(line AUG.02.2025 14 CW 12:00 W1AW '599' 85 '599' 61)"
run "$contest" ../2025/S57AW.log
expect "a log in another folder" 1 '^\.\./2025/S57AW\.log:9: not-europe: W1AW is in ' ""
run "$contest" S57AW ../2025/S57AW.log NOCALL
expect "several names: the worst status" 2 '^S57AW.log: no findings$' '^euhfc-check: NOCALL: no log of that name$'

run "$contest" NOCALL
expect "no log of that name" 2 "" '^euhfc-check: NOCALL: no log of that name$'
cp "$contest/KORLA.ini" "$contest/OK1ABC.log"
run "$contest" OK1ABC
expect "not a log of the logger" 2 "" '^euhfc-check: OK1ABC.log is not a log of the logger: nothing checked$'
mkdir "$contest/DL1ABC.log"
run "$contest" DL1ABC
expect "a folder under the log's name" 2 "" '^euhfc-check: DL1ABC.log is a folder: no log to check$'
mkfifo "$contest/OK2ABC.log"
run "$contest" OK2ABC
expect "a FIFO under the log's name is not waited on" 2 "" '^euhfc-check: OK2ABC.log is a FIFO: no log to check$'
run "$work"
expect "no NAME and no KORLA.ini" 2 "" '^euhfc-check: no NAME given and no call in KORLA.ini$'
run "$work" -C "$work/none"
expect "-C to no folder" 2 "" '^euhfc-check: cannot use the contest folder .*/none: No such file or directory$'

version=$(sed -n 's/^project(euhfc VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
run "$work" --version
expect "--version" 0 "^euhfc-check $version$" ""
run "$work" --help
expect "--help" 0 '^Usage: euhfc-check \[OPTION\]\.\.\. \[NAME\.\.\.\]$' ""
grep -qE -- '^  -C, --directory DIR  +check the logs of the contest folder DIR' <<<"$out" || fail "--help lacks -C"
run "$work" --bogus
expect "a wrong option" 2 "" '^euhfc-check: unknown option --bogus$'

# A folder without MASTER.SCP: the system's list decides what is unknown, as in the logger.
bare=$work/bare
mkdir -p "$bare"
log "$bare/S57AW.log" S57AW "$clean$(line AUG.01.2026 14 CW 12:02 HA8TKZ '599' 85 '599' 72)"
run "$bare" S57AW
expect "unknown-call without the folder's MASTER.SCP" 1 \
  '^S57AW.log:11: unknown-call: HA8TKZ is in no MASTER.SCP, call history or other QSO of the log \(maybe HA8TKS\)$' ""
grep -q 'not checked' <<<"$out" && fail "without the folder's MASTER.SCP: $out"

# The man page names every kind and every exit status.
page=$(dirname "$0")/../../man/euhfc-check.1
for kind in dupe not-europe band-changes outside-period unknown-call year-differs bad-exchange time frequency category; do
  grep -qE "^\.B $kind\$" "$page" || fail "the man page does not list $kind"
done
statuses=$(sed -n '/^\.SH "EXIT STATUS"/,/^\.SH "SEE ALSO"/p' "$page")
for status in 0 1 2; do grep -qx "\.B $status" <<<"$statuses" || fail "the man page lacks exit status $status"; done

((failures == 0)) && echo PASS
exit $((failures > 0))
