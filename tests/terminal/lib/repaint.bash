# Helpers for the smoke tests that compare what the pane shows with a full repaint of it (after
# lib/smoke.bash): what a program drew key by key on top of its last screen must be what it draws
# from a cleared terminal.
#
#   cells                    the pane as "row col look [char]" lines
#   settled_cells <file>     cells, once two captures a moment apart agree
#   same_as_repaint <what>   fails when the pane differs from its repaint (forced by a resize away from
#                            and back to $width columns at 25 rows)
#   line_drawing <what>      fails when the pane has no cell in the line-drawing set or shows a frame
#                            in letters

# The pane as "row col look char" lines: a blank's text colour and bold show nothing and are left out;
# the seconds clock of the entry line and the QSO rate are left out (they follow the clock and may
# change between two captures). capture-pane
# leaves out the cells an erase cleared at a row's end: they are "bg=erased [ ]" here.
cells() {
  tmux -L "$SMOKE_SOCKET" capture-pane -p -e -N | LC_ALL=C awk '
    function sgr(params,   n, p, i, v) {
      if (params == "") params = "0"
      n = split(params, p, ";")
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0) { fg = "d"; bg = "d"; bold = 0; rev = 0 }
        else if (v == 1) bold = 1
        else if (v == 22) bold = 0
        else if (v == 7) rev = 1
        else if (v == 27) rev = 0
        else if (v >= 30 && v <= 37) fg = v - 30
        else if (v == 38 && p[i + 1] == 5) { fg = p[i + 2] + 0; i += 2 }
        else if (v == 39) fg = "d"
        else if (v >= 40 && v <= 47) bg = v - 40
        else if (v == 48 && p[i + 1] == 5) { bg = p[i + 2] + 0; i += 2 }
        else if (v == 49) bg = "d"
        else if (v >= 90 && v <= 97) fg = v - 90 + 8
        else if (v >= 100 && v <= 107) bg = v - 100 + 8
      }
    }
    BEGIN { fg = "d"; bg = "d"; bold = 0; rev = 0; acs = 0 }
    {
      line = $0; col = 0
      while (length(line) > 0) {
        if (substr(line, 1, 2) == "\033[") {
          rest = substr(line, 3)
          if (match(rest, /^[0-9;]*m/)) { sgr(substr(rest, 1, RLENGTH - 1)); line = substr(rest, RLENGTH + 1); continue }
          line = substr(line, 2); continue
        }
        c = substr(line, 1, 1); line = substr(line, 2)
        # Shift-out and shift-in around cells of the line-drawing set.
        if (c == "\016") { acs = 1; continue }
        if (c == "\017") { acs = 0; continue }
        if (c < " ") continue
        if (c >= "\200" && c < "\300") { cells[col] = cells[col] c; continue }
        col++
        cells[col] = c
        look[col] = (c == " ") ? ("bg=" bg " rev=" rev) : ("fg=" fg " bg=" bg " bold=" bold " rev=" rev " acs=" acs)
      }
      for (i = col + 1; i <= 80; i++) { cells[i] = " "; look[i] = "bg=erased" }
      for (i = 1; i <= 80; i++)
        if (!(NR == 21 && i >= 11 && i <= 18) && !(NR == 2 && i >= 32 && i <= 35)) print NR, i, look[i], "[" cells[i] "]"
      delete cells; delete look
    }'
}

# The pane's cells once two captures a moment apart agree (the logger has drawn what it was sent).
settled_cells() {
  local out="$1" i
  cells >"$out"
  for ((i = 0; i < 25; i++)); do
    sleep 0.2
    cells >"$out.again"
    if cmp -s "$out" "$out.again"; then return 0; fi
    mv "$out.again" "$out"
  done
  fail "the pane never settled"
}

# Compares the pane with a full repaint of it.
same_as_repaint() {
  local what="$1"
  settled_cells "$SMOKE_WORK/drawn"
  tmux -L "$SMOKE_SOCKET" resize-window -x $((width + 1)) -y 25
  sleep 0.3
  tmux -L "$SMOKE_SOCKET" resize-window -x "$width" -y 25
  sleep 0.3
  settled_cells "$SMOKE_WORK/repainted"
  [[ -s "$SMOKE_WORK/drawn" ]] || fail "$what: nothing captured"
  # Cell by cell; an erased cell stands for a blank of any background.
  paste -d '|' "$SMOKE_WORK/drawn" "$SMOKE_WORK/repainted" | awk -F '|' '
    function blank(c) { return c ~ /\[ \]$/ }
    function erased(c) { return c ~ /bg=erased/ }
    $1 != $2 && !(erased($1) && blank($2)) && !(erased($2) && blank($1)) { print "drawn " $1 " / repainted " $2; bad++ }
    END { exit bad > 0 }' >"$SMOKE_WORK/diff" ||
    fail "$what: the drawn screen differs from its repaint: $(head -20 "$SMOKE_WORK/diff")"
}

# Without UTF-8 the frame's lines are drawn in the terminal's line-drawing set (capture-pane shows
# such cells after a shift-out), not as the letters l, q, k, x that select them.
line_drawing() {
  local what="$1"
  cells >"$SMOKE_WORK/acs-cells"
  grep -q ' acs=1 ' "$SMOKE_WORK/acs-cells" || fail "$what: no cell in the line-drawing set"
  # Each row's plain letters (the line-drawing cells as blanks): a corner and a line in letters.
  if awk '{ c = substr($NF, 2, 1); if ($0 ~ / acs=1 /) c = " "; row[$1] = row[$1] c }
      END { for (r in row) if (row[r] ~ /[lm]qqq|qqq[kj]/) bad = 1; exit !bad }' "$SMOKE_WORK/acs-cells"; then
    fail "$what: the frame is drawn in letters"
  fi
}
