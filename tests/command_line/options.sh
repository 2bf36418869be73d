#!/usr/bin/env bash
# The four programs' options as a Unix tool's: --help and --version on standard output with status 0,
# a wrong option or a missing value with the usage on standard error and status 2, the logger's -C,
# and the converters' command-line form without a terminal (statuses 0, 1 and 2 as the man pages say).
set -u
build=$1
work=$(mktemp -d /tmp/euhfc-options-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs a program with no terminal at all: own session, no standard input.
run() {  # program args... ; sets rc, out, err
  local program=$1
  shift
  rc=0
  (cd "$work" && setsid -w "$build/$program" "$@" </dev/null >"$work/out" 2>"$work/err") || rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

version=$(sed -n 's/^project(euhfc VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[[ -n "$version" ]] || fail "no version in CMakeLists.txt"

# program | option | status | standard output pattern | standard error pattern ("" : empty)
cases=(
  "euhfc-logger|--help|0|^Usage: euhfc-logger \[OPTION\]\.\.\.$|"
  "euhfc-logger|-h|0|^Usage: euhfc-logger|"
  "euhfc-logger|--version|0|^euhfc-logger $version$|"
  "euhfc-logger|-V|0|^euhfc-logger $version$|"
  "euhfc-logger|--bogus|2||^euhfc-logger: unknown option --bogus$"
  "euhfc-logger|-x|2||^Usage: euhfc-logger"
  "euhfc-logger|-C|2||^euhfc-logger: option -C needs DIR$"
  "euhfc-logger|S57AW|2||^euhfc-logger: unexpected argument S57AW$"
  "euhfc-logger|--rig=localhost|2||^euhfc-logger: --rig needs HOST:PORT"
  "euhfc-logger|--rig|2||^euhfc-logger: option --rig needs HOST:PORT$"
  "euhfc-export-dat|--help|0|^Usage: euhfc-export-dat \[OPTION\]\.\.\. \[NAME\.\.\.\]$|"
  "euhfc-export-dat|--version|0|^euhfc-export-dat $version$|"
  "euhfc-export-dat|--output|2||^euhfc-export-dat: option --output needs FILE$"
  "euhfc-export-dat|-q|2||^Try 'euhfc-export-dat --help'"
  "euhfc-export-adif|--help|0|^  -o, --output FILE  |"
  "euhfc-export-adif|--version|0|^euhfc-export-adif $version$|"
  "euhfc-export-adif|--bogus|2||^euhfc-export-adif: unknown option --bogus$"
  "euhfc-export-cabrillo|--help|0|^Usage: euhfc-export-cabrillo|"
  "euhfc-export-cabrillo|--version|0|^euhfc-export-cabrillo $version$|"
  "euhfc-export-cabrillo|-o|2||^euhfc-export-cabrillo: option -o needs FILE$"
  "euhfc-check|--help|0|^Usage: euhfc-check \[OPTION\]\.\.\. \[NAME\.\.\.\]$|"
  "euhfc-check|--version|0|^euhfc-check $version$|"
  "euhfc-check|--bogus|2||^euhfc-check: unknown option --bogus$"
  # A wrong option is never hidden by --help or --version beside it, before or after.
  "euhfc-logger|-V --bogus|2||^euhfc-logger: unknown option --bogus$"
  "euhfc-logger|--bogus -V|2||^euhfc-logger: unknown option --bogus$"
  "euhfc-logger|-h -x|2||^euhfc-logger: unknown option -x$"
  "euhfc-logger|-hx|2||^euhfc-logger: unknown option -x$"
  "euhfc-logger|--help -C|2||^euhfc-logger: option -C needs DIR$"
  "euhfc-export-dat|--version -q|2||^euhfc-export-dat: unknown option -q$"
  "euhfc-export-adif|-h --bogus|2||^euhfc-export-adif: unknown option --bogus$"
  "euhfc-export-cabrillo|--version --output|2||^euhfc-export-cabrillo: option --output needs FILE$"
)
for c in "${cases[@]}"; do
  IFS='|' read -r program option status outPattern errPattern <<<"$c"
  read -ra words <<<"$option"
  run "$program" "${words[@]}"
  [[ $rc == "$status" ]] || fail "$program $option: status $rc, not $status"
  for stream in out err; do
    if [[ $stream == out ]]; then pattern=$outPattern text=$out; else pattern=$errPattern text=$err; fi
    if [[ -z "$pattern" ]]; then
      [[ -z "$text" ]] || fail "$program $option: standard $stream '$text' is not empty"
    else
      grep -qE -- "$pattern" <<<"$text" || fail "$program $option: standard $stream '$text' lacks /$pattern/"
    fi
  done
done

# The help of each program lists every option with a line of its own.
for program in euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo euhfc-check; do
  run "$program" --help
  for option in --help --version; do
    grep -qE -- "^  -[hV], $option  +[a-z]" <<<"$out" || fail "$program --help has no line for $option"
  done
done
run euhfc-logger --help
grep -qE -- '^  -C, --directory DIR  +work in the contest folder' <<<"$out" || fail "logger --help lacks -C"
grep -qE -- '^      --rig HOST:PORT  +follow the radio' <<<"$out" || fail "logger --help lacks --rig"

# -C makes the folder (and those above it) before anything else; without a terminal the logger then
# ends with status 1 and says why.
run euhfc-logger -C "$work/2026/contest"
[[ -d "$work/2026/contest" ]] || fail "-C did not make the folder"
[[ $rc == 1 ]] || fail "logger without a terminal: status $rc, not 1"
grep -q 'not a terminal' <<<"$err" || fail "logger without a terminal says '$err'"
: >"$work/plainfile"
run euhfc-logger --directory="$work/plainfile/sub"
[[ $rc == 1 ]] || fail "-C under a file: status $rc, not 1"
grep -q '^euhfc-logger: cannot use the contest folder' <<<"$err" || fail "-C under a file says '$err'"

# Converters: a log with QSOs (0), one without (1), a FIFO named as the log (1), a wildcard (1);
# one line each on standard error, nothing on standard output.
printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : S57AW\r\nLog for all the bands\r\n\r\n' >"$work/S57AW.log"
printf 'AUG.08.2026  14   CW  12:31  DL1ABC       599 85    599 71     71    1\r\n' >>"$work/S57AW.log"
printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : S50A\r\nLog for all the bands\r\n\r\n' >"$work/S50A.log"
mkfifo "$work/S51B.log"
for program in euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo; do
  run "$program" s57aw
  [[ $rc == 0 ]] || fail "$program s57aw: status $rc: $err"
  grep -qE "^$program: s57aw: 1 QSO written to S57AW\.(dat|adi|cbr)$" <<<"$err" || fail "$program s57aw says '$err'"
  [[ -z "$out" ]] || fail "$program wrote '$out' on standard output"
  run "$program" S50A
  [[ $rc == 1 ]] || fail "$program S50A (no QSO): status $rc"
  grep -q "^$program: S50A: no QSO lines in S50A.log: nothing converted$" <<<"$err" || fail "$program S50A says '$err'"
  run "$program" S51B.log
  [[ $rc == 1 ]] || fail "$program S51B.log (FIFO): status $rc"
  grep -q "^$program: S51B.log: S51B.log is a FIFO" <<<"$err" || fail "$program FIFO says '$err'"
  run "$program" 'S5*'
  [[ $rc == 1 ]] || fail "$program 'S5*': status $rc"
  run "$program" S57AW S50A
  [[ $rc == 1 ]] && grep -q ": S57AW: 1 QSO written" <<<"$err" && grep -q ": S50A: no QSO lines" <<<"$err" ||
    fail "$program with two names: status $rc, '$err'"
done
# An output that cannot be written is an I/O error: status 2, the report names the file.
run euhfc-export-cabrillo -o "$work/no/such/folder/x.cbr" S57AW
[[ $rc == 2 ]] || fail "unwritable output: status $rc, not 2"
grep -q 'x.cbr' <<<"$err" || fail "unwritable output says '$err'"

# Targets and inputs through the real programs: a file that is no log (1), a link named as the output,
# the summary, two names for one output and an empty -o (2, nothing written), a FIFO with a reader (0,
# it stays a FIFO).
mkdir "$work/outside"
echo 'not yours' >"$work/outside/victim.txt"
ln -s "$work/outside/victim.txt" "$work/link.cbr"
printf '<ADIF_VER:5>3.1.4 <EOH>\r\n<CALL:6>DL1ABC <QSO_DATE:8>20260808 <TIME_ON:4>1231 <BAND:3>20m <EOR>\r\n' >"$work/S57AW.adi"
cp "$work/S57AW.log" "$work/S57AW.bak"
printf 'Station     : S57AW\r\n' >"$work/S57AW.sum"
before=$(cd "$work" && ls -l --time-style=+%s.%N S57AW.* link.cbr outside)
refusals=(
  "1|S57AW.adi|S57AW.adi: S57AW.adi is not a log of the logger: nothing converted"
  "2|-o link.cbr S57AW|S57AW: the output $work/link.cbr is a link: nothing converted"
  "2|-o S57AW.sum S57AW|S57AW: the output $work/S57AW.sum is the summary of the log: nothing converted"
  "2|S57AW S57AW.bak|S57AW.bak: gives S57AW.cbr as S57AW does: nothing converted"
  "2|-o  S57AW|-o needs a FILE name"
)
for c in "${refusals[@]}"; do
  IFS='|' read -r status args said <<<"$c"
  read -ra argv <<<"$args"
  [[ $args == "-o  S57AW" ]] && argv=(-o "" S57AW)
  run euhfc-export-cabrillo "${argv[@]}"
  [[ $rc == "$status" ]] || fail "cabrillo $args: status $rc, not $status: $err"
  grep -qF -- "$said" <<<"$err" || fail "cabrillo $args says '$err'"
done
[[ $before == "$(cd "$work" && ls -l --time-style=+%s.%N S57AW.* link.cbr outside)" ]] || fail "a refusal changed a file"
[[ $(cat "$work/outside/victim.txt") == 'not yours' ]] || fail "the file behind the link was written"
mkfifo "$work/out.fifo"
timeout 20 cat "$work/out.fifo" >"$work/from-fifo" &
reader=$!
run euhfc-export-cabrillo -o out.fifo S57AW
wait "$reader"
[[ $rc == 0 ]] || fail "-o FIFO: status $rc: $err"
[[ -p "$work/out.fifo" ]] || fail "-o FIFO: the FIFO is no longer a FIFO"
grep -q '^QSO: ' "$work/from-fifo" || fail "-o FIFO: the reader got '$(cat "$work/from-fifo")'"

[[ $failures == 0 ]] || exit 1
echo PASS
