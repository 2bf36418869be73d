# Helpers for the smoke tests of the real binaries in tmux. Each test starts its own tmux server on a
# private socket, runs the program in a temporary folder at 80 x 25 and kills only that server.
#
#   smoke_init <build dir>           sets SMOKE_BUILD, SMOKE_WORK (temporary folder), SMOKE_SOCKET
#   smoke_start <shell command>      starts the pane running the command in SMOKE_WORK; the pane stays
#                                    after it ends ("EXIT:<status>" is printed when it does)
#   smoke_stop                       kills the server; the next smoke_start gets a new one
#   smoke_keys <key>...              tmux send-keys
#   smoke_wait_text <text> [secs]    waits until the pane shows the text
#   smoke_capture [-N]               reads the pane into SMOKE_WORK/cells: "row col fg bg bold char"
#                                    (-N: the blanks at the ends of the rows too)
#   smoke_text <col> <row> <len>     text of the pane at a place (after smoke_capture)
#   smoke_fg <col> <row>             text colour there: 0-255, or "default"
#   fail <message>                   prints and exits 1

set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${SMOKE_SOCKET:-}" ]]; then
    echo "--- pane ---" >&2
    tmux -L "$SMOKE_SOCKET" capture-pane -p >&2 2>/dev/null || true
  fi
  exit 1
}

# Kills this test's server and removes its socket file, which tmux leaves behind.
smoke_kill_server() {
  [[ -n "${SMOKE_SOCKET:-}" ]] || return 0
  local path
  path=$(tmux -L "$SMOKE_SOCKET" display-message -p '#{socket_path}' 2>/dev/null || true)
  tmux -L "$SMOKE_SOCKET" kill-server 2>/dev/null || true
  if [[ -z "$path" ]]; then path="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SMOKE_SOCKET"; fi
  if [[ -S "$path" ]]; then rm -f "$path"; fi
}

smoke_cleanup() {
  smoke_kill_server
  if [[ -n "${SMOKE_WORK:-}" && -d "$SMOKE_WORK" ]]; then rm -rf "$SMOKE_WORK"; fi
}

smoke_init() {
  command -v tmux >/dev/null || fail "tmux is not installed"
  SMOKE_BUILD=$(cd "${1:?build folder}" && pwd)
  SMOKE_WORK=$(mktemp -d /tmp/euhfc-smoke-XXXXXX)
  SMOKE_SOCKET="euhfc-smoke-$$-$RANDOM"
  trap smoke_cleanup EXIT
  # No status line (it would take row 25); extended keys so that Ctrl+Enter can arrive.
  printf 'set -g status off\nset -g extended-keys on\nset -g escape-time 10\n' >"$SMOKE_WORK/.tmux.conf"
}

# The terminal description has no bce, so capture-pane reports the colours of every cell
# (cells cleared by an erase would otherwise lose theirs).
smoke_start() {
  printf 'export TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8\n%s\necho "EXIT:$?"\nsleep 600\n' "$1" \
    >"$SMOKE_WORK/.run.sh"
  tmux -L "$SMOKE_SOCKET" -f "$SMOKE_WORK/.tmux.conf" new-session -d -x 80 -y 25 -c "$SMOKE_WORK" \
    "sh $SMOKE_WORK/.run.sh"
}

# A server just killed may still hold its socket name for a moment: the next one gets a new name.
smoke_stop() {
  smoke_kill_server
  SMOKE_RUNS=$((${SMOKE_RUNS:-0} + 1))
  SMOKE_SOCKET="euhfc-smoke-$$-$RANDOM-$SMOKE_RUNS"
}

smoke_keys() { tmux -L "$SMOKE_SOCKET" send-keys "$@"; }

smoke_wait_text() {
  local text="$1" secs="${2:-10}" i
  for ((i = 0; i < secs * 20; i++)); do
    if tmux -L "$SMOKE_SOCKET" capture-pane -p | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  fail "the pane never showed '$text'"
}

smoke_capture() {
  tmux -L "$SMOKE_SOCKET" capture-pane -p -e "$@" >"$SMOKE_WORK/pane"
  # The colour state carries over from line to line, as capture-pane writes only changes.
  LC_ALL=C awk '
    function sgr(params,   n, p, i) {
      if (params == "") params = "0"
      n = split(params, p, ";")
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0) { fg = "default"; bg = "default"; bold = 0 }
        else if (v == 1) bold = 1
        else if (v == 22) bold = 0
        else if (v >= 30 && v <= 37) fg = v - 30
        else if (v == 38 && p[i + 1] == 5) { fg = p[i + 2] + 0; i += 2 }
        else if (v == 39) fg = "default"
        else if (v >= 40 && v <= 47) bg = v - 40
        else if (v == 48 && p[i + 1] == 5) { bg = p[i + 2] + 0; i += 2 }
        else if (v == 49) bg = "default"
        else if (v >= 90 && v <= 97) fg = v - 90 + 8
        else if (v >= 100 && v <= 107) bg = v - 100 + 8
      }
    }
    BEGIN { fg = "default"; bg = "default"; bold = 0 }
    {
      line = $0; col = 0; ch = ""
      while (length(line) > 0) {
        if (substr(line, 1, 2) == "\033[") {
          rest = substr(line, 3)
          if (match(rest, /^[0-9;]*m/)) { sgr(substr(rest, 1, RLENGTH - 1)); line = substr(rest, RLENGTH + 1); continue }
          line = substr(line, 2); continue
        }
        c = substr(line, 1, 1); line = substr(line, 2)
        if (c < " ") continue  # shift-out/in around line-drawing cells
        if (c >= "\200" && c < "\300") { ch = ch c; cells[col] = cells[col] c; continue }  # UTF-8 continuation
        col++
        cells[col] = c
        meta[col] = NR " " col " " fg " " bg " " bold
      }
      for (i = 1; i <= col; i++) print meta[i] " " cells[i]
      delete cells; delete meta
    }' "$SMOKE_WORK/pane" >"$SMOKE_WORK/cells"
}

smoke_text() {
  local col="$1" row="$2" len="$3"
  awk -v c="$col" -v r="$row" -v n="$len" '$1 == r && $2 >= c && $2 < c + n { s = s ($6 == "" ? " " : $6) }
    END { printf "%s", s }' "$SMOKE_WORK/cells"
}

smoke_fg() { awk -v c="$1" -v r="$2" '$1 == r && $2 == c { print $3 }' "$SMOKE_WORK/cells"; }
