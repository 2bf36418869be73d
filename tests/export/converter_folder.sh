#!/usr/bin/env bash
# The converters' -C DIR, as the logger's: each converter run from elsewhere works in DIR (the NAMEs
# and -o FILE are taken from there, the output goes there); a missing DIR, a file given as DIR and an
# empty DIR end with status 2 and a line that names the folder, with nothing made; --help lists it.
# The screen form with -C in tmux finds the log of DIR at its prompt.
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/euhfc-convdir-XXXXXX)
socket="euhfc-convdir-$$-$RANDOM"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

run() {  # program args... ; runs in $work/elsewhere, sets rc and err
  local program=$1
  shift
  rc=0
  (cd "$work/elsewhere" && setsid -w "$build/$program" "$@" </dev/null >"$work/out" 2>"$work/err") || rc=$?
  err=$(cat "$work/err")
}

mkdir -p "$work/elsewhere" "$work/2026 contest"
contest="$work/2026 contest"
printf 'Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : S57AW\r\nLog for all the bands\r\n\r\n' >"$contest/S57AW.log"
printf 'AUG.08.2026  14   CW  12:31  DL1ABC       599 85    599 71     71    1\r\n' >>"$contest/S57AW.log"
: >"$work/plainfile"

# converter | extension
converters=("euhfc-export-dat|dat" "euhfc-export-adif|adi" "euhfc-export-cabrillo|cbr")
for c in "${converters[@]}"; do
  IFS='|' read -r program ext <<<"$c"
  run "$program" --help
  grep -qE -- '^  -C, --directory DIR  +work in the contest folder DIR' "$work/out" || fail "$program --help lacks -C"

  run "$program" -C "$contest" S57AW
  [[ $rc == 0 ]] || fail "$program -C DIR S57AW: status $rc: $err"
  [[ -f "$contest/S57AW.$ext" ]] || fail "$program -C DIR: no S57AW.$ext in DIR"
  [[ -z "$(ls "$work/elsewhere")" ]] || fail "$program -C DIR wrote where it was started: $(ls "$work/elsewhere")"
  grep -q "^$program: S57AW: 1 QSO written to S57AW\.$ext$" <<<"$err" || fail "$program -C DIR says '$err'"

  # -o FILE relative to DIR, the long form with "=".
  run "$program" --directory="$contest" -o mine.out S57AW
  [[ $rc == 0 && -s "$contest/mine.out" ]] || fail "$program -C DIR -o mine.out: status $rc, $(ls "$contest")"
  rm -f "$contest/mine.out"

  # folder given | why in the line
  refusals=("$work/no/such/folder|$work/no/such/folder: No such file or directory"
            "$work/plainfile|$work/plainfile: Not a directory"
            "|empty folder name")
  for r in "${refusals[@]}"; do
    IFS='|' read -r dir why <<<"$r"
    run "$program" -C "$dir" S57AW
    [[ $rc == 2 ]] || fail "$program -C '$dir': status $rc, not 2"
    [[ $err == "$program: cannot use the contest folder $why" ]] || fail "$program -C '$dir' says '$err'"
  done
  [[ ! -e "$work/no" ]] || fail "$program -C made the missing folder"
  # The screen form refuses the folder before it asks for a terminal.
  run "$program" -C "$work/no/such/folder"
  [[ $rc == 2 ]] || fail "$program -C missing (screen form): status $rc, not 2"
done

# The screen form in DIR: the prompt finds the log there.
printf 'set -g status off\n' >"$work/.tmux.conf"
printf 'export TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8\n"%s" -C "%s"\necho "EXIT:$?"\nsleep 600\n' \
  "$build/euhfc-export-adif" "$contest" >"$work/run.sh"
rm -f "$contest/S57AW.adi"
tmux -L "$socket" -f "$work/.tmux.conf" new-session -d -x 80 -y 25 -c "$work/elsewhere" "sh '$work/run.sh'"
wait_text() {
  local i
  for ((i = 0; i < 200; i++)); do
    tmux -L "$socket" capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the pane never showed '$1': $(tmux -L "$socket" capture-pane -p)"
  return 1
}
if wait_text "FileName:"; then
  tmux -L "$socket" send-keys s 5 7 a w Enter
  wait_text "EXIT:0"
  [[ -f "$contest/S57AW.adi" ]] || fail "the screen form with -C wrote no S57AW.adi in DIR"
fi

[[ $failures == 0 ]] || exit 1
echo PASS
