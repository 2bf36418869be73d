#!/usr/bin/env bash
# `make run` as an operator types it, in tmux: it builds the four programs and starts the logger in
# the contest folder; a new folder gets the example Texts.lst (so the first start goes straight to
# the set-up, not to "File Texts.lst is not found"), a Texts.lst the operator has stays byte for byte,
# and a link of that name (even to nothing) is never written through.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
example="$source_dir/examples/Texts.lst"
[[ -f "$example" ]] || fail "no $example"
# The build folder's own setting, so that make run neither reconfigures nor rebuilds it.
werror=$(sed -n 's/^EUHFC_WERROR:BOOL=//p' "$SMOKE_BUILD/CMakeCache.txt")
[[ -n "$werror" ]] || fail "no EUHFC_WERROR in $SMOKE_BUILD/CMakeCache.txt"
make_run() {  # contest folder
  printf "make --no-print-directory -C '%s' run BUILD='%s' WERROR=%s JOBS=2 DIR='%s'" \
    "$source_dir" "$SMOKE_BUILD" "$werror" "$1"
}

# The build line names every program (make -n prints it without running anything).
plan=$(make --no-print-directory -n -C "$source_dir" run BUILD="$SMOKE_BUILD" WERROR="$werror" DIR="$SMOKE_WORK/plan")
build_line=$(grep -- '--target' <<<"$plan") || fail "make run builds nothing: $plan"
for program in euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo; do
  grep -qw -- "$program" <<<"$build_line" || fail "make run does not build $program: $build_line"
done

# A folder that does not exist yet: made, given the example, and the logger finds its messages.
smoke_start "$(make_run "$SMOKE_WORK/2026/contest")"
smoke_wait_text "free memory" 120
smoke_keys Enter
smoke_wait_text "Own CallSign :"
tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -q "Texts.lst" && fail "the first start asked for Texts.lst"
cmp -s "$example" "$SMOKE_WORK/2026/contest/Texts.lst" || fail "the new folder's Texts.lst is not the example"
for program in euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo; do
  [[ -x "$SMOKE_BUILD/$program" ]] || fail "no $SMOKE_BUILD/$program after make run"
done
smoke_stop

# The operator's own messages: the same bytes after make run, CR LF and all.
mkdir -p "$SMOKE_WORK/own"
printf 'CQ EU S57AW TEST\r\nTU 5NN 27\r\n' >"$SMOKE_WORK/own/Texts.lst"
cp "$SMOKE_WORK/own/Texts.lst" "$SMOKE_WORK/own.kept"
smoke_start "$(make_run "$SMOKE_WORK/own")"
smoke_wait_text "free memory" 120
cmp -s "$SMOKE_WORK/own.kept" "$SMOKE_WORK/own/Texts.lst" || fail "make run changed the operator's Texts.lst"
smoke_stop

# A link named Texts.lst that leads nowhere: left as it is, nothing written where it points.
mkdir -p "$SMOKE_WORK/linked"
ln -s "$SMOKE_WORK/nowhere/Texts.lst" "$SMOKE_WORK/linked/Texts.lst"
smoke_start "$(make_run "$SMOKE_WORK/linked")"
smoke_wait_text "free memory" 120
[[ -L "$SMOKE_WORK/linked/Texts.lst" ]] || fail "the link Texts.lst was replaced"
[[ ! -e "$SMOKE_WORK/nowhere" ]] || fail "make run wrote through the link"
smoke_stop
echo PASS
