#!/usr/bin/env bash
# The Debian package as an operator gets it: `make deb` builds it in a copy of the tree, lintian finds
# no error and no warning, it holds exactly what cmake --install installs (programs, man pages) plus
# the README, examples/, the copyright file and the console keymap, its Depends name the libraries the
# programs load, the programs are built hardened, and the programs unpacked from it (dpkg -x) answer
# --version with the changelog's version, --help, and the logger starts in tmux reading the system's
# cty.dat and MASTER.SCP as the checkout build does.
# Skipped (77) only where dpkg-buildpackage cannot run: not a Debian system.
set -euo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
build=$(cd "${1:?build folder}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
source "$src/tests/terminal/lib/smoke.bash"

if ! command -v dpkg-buildpackage >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-buildpackage is not installed (not a Debian system): the package is not built"
  exit 77
fi
for tool in dh:debhelper lintian:lintian hardening-check:devscripts tmux:tmux; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} (package ${tool#*:}) is not installed: make deps installs it"
done
cty=/usr/share/hamradio-files/cty.dat
scp=/usr/share/hamradio-files/MASTER.SCP
[[ -f "$cty" && -f "$scp" ]] || fail "$cty or $scp is missing (package hamradio-files): make deps installs it"

smoke_init "$build"
work="$SMOKE_WORK/package"
mkdir -p "$work/out" "$work/root" "$work/cmake"

# The short way an operator takes; the outer make's job server stays outside.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$src" deb DEB_DIR="$work/out" \
  DEB_JOBS="${EUHFC_DEB_JOBS:-4}" >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail "make deb failed"; }
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
deb="$work/out/euhfc_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "make deb left no $deb: $(ls "$work/out")"
[[ -f "${deb%.deb}.build" ]] || fail "make deb left no build log beside the package"
for left in "$src"/obj-* "$src"/debian/{.debhelper,euhfc,tmp,files,debhelper-build-stamp} "$src"/debian/*.substvars; do
  [[ ! -e "$left" ]] || fail "make deb left $left in the tree"
done

# lintian again on its own (not only inside make deb): the tags it names are in the log.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian reports an error or a warning"; }
grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian tags above"
sed -n 's/^I: /lintian (information): /p' "$work/lintian.log"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == euhfc ]] || fail "Package is '$(field Package)'"
[[ "$(field Recommends)" == hamradio-files ]] || fail "Recommends is '$(field Recommends)'"
[[ "$(field Suggests)" == "libhamlib-utils, cwdaemon" ]] || fail "Suggests is '$(field Suggests)'"
[[ "$(field Section)" == hamradio ]] || fail "Section is '$(field Section)'"

# The file list: what cmake --install of the checkout build installs under /usr (man pages
# compressed), and the documents and keymap beside it; nothing else.
DESTDIR="$work/cmake" cmake --install "$build" --prefix /usr >/dev/null
expected=$( (cd "$work/cmake" && find . -type f | sed -e 's|^\./||' -e 's|/man1/.*\.1$|&.gz|')
  printf '%s\n' usr/share/doc/euhfc/README.md.gz usr/share/doc/euhfc/changelog.gz \
    usr/share/doc/euhfc/copyright usr/share/euhfc/linux-console.keymap
  for f in "$src"/examples/*; do echo "usr/share/doc/euhfc/examples/$(basename "$f")"; done)
listed=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listed" | sort)
# dh_compress compresses documents over 4 KB: an example may come as name.gz.
files_plain=$(sed 's|^\(usr/share/doc/euhfc/examples/.*\)\.gz$|\1|' <<<"$files" | sort)
[[ "$files_plain" == "$(sort <<<"$expected")" ]] ||
  fail "the package's files differ from the expected list:$(diff <(sort <<<"$expected") - <<<"$files_plain")"
for p in euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo euhfc-check; do
  grep -qx "usr/bin/$p" <<<"$files" || fail "usr/bin/$p is not in the package"
  grep -qx "usr/share/man/man1/$p.1.gz" <<<"$files" || fail "its man page $p.1.gz is not in the package"
done
awk '$1 !~ /^d/ && $2 != "root/root" { print; bad = 1 } END { exit bad }' <<<"$listed" >&2 ||
  fail "files not owned by root/root"
awk '$1 !~ /^d/ { mode = ($6 ~ /^\.\/usr\/bin\//) ? "-rwxr-xr-x" : "-rw-r--r--"
  if ($1 != mode) { print; bad = 1 } } END { exit bad }' <<<"$listed" >&2 || fail "files with the wrong mode"

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
# The documents are the tree's own.
same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }
unpacked() { if [[ -f "$1.gz" ]]; then gzip -dc "$1.gz"; else cat "$1"; fi; }
for f in "$src"/man/*.1; do
  page="$root/usr/share/man/man1/$(basename "$f")"
  [[ -f "$page.gz" ]] || continue  # a page of a program this tree does not build
  cmp -s <(gzip -dc "$page.gz") "$f" || fail "$page.gz differs from man/$(basename "$f")"
done
cmp -s <(gzip -dc "$root/usr/share/doc/euhfc/README.md.gz") "$src/README.md" || fail "README.md.gz differs"
for f in "$src"/examples/*; do
  cmp -s <(unpacked "$root/usr/share/doc/euhfc/examples/$(basename "$f")") "$f" ||
    fail "examples/$(basename "$f") differs in the package"
done
same "$root/usr/share/euhfc/linux-console.keymap" "$src/contrib/linux-console.keymap"
same "$root/usr/share/doc/euhfc/copyright" "$src/debian/copyright"

# Depends holds the package of every shared library a program loads (from ${shlibs:Depends}).
depends=$(field Depends)
depends_names=$(sed -e 's/ *([^)]*)//g' -e 's/ *| */\n/g' -e 's/, */\n/g' <<<"$depends")
for soname in $(for p in "$root"/usr/bin/*; do readelf -d "$p"; done | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u); do
  # awk reads to the end: leaving early would end ldconfig with SIGPIPE, a failed pipeline here.
  path=$(ldconfig -p | awk -v s="$soname" '$1 == s && !found { print $NF; found = 1 }')
  [[ -n "$path" ]] || fail "no $soname on this system"
  # With /usr merged, dpkg knows a library under one of /lib and /usr/lib only.
  real=$(readlink -f "$path") pkg=""
  for candidate in "$path" "$real" "${real#/usr}" "/usr${path#/usr}"; do
    pkg=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
    [[ -z "$pkg" ]] || break
  done
  [[ -n "$pkg" ]] || fail "no package ships $path"
  grep -qxF "$pkg" <<<"$depends_names" || fail "Depends ($depends) lacks $pkg, which ships $soname"
done
grep -q 'misc:Depends\|shlibs:Depends' <<<"$depends" && fail "Depends holds an unexpanded variable: $depends"

# Hardened: the distribution's flags reached the compiler and the linker, with the warnings on and
# no warning made an error beyond the distribution's own -Werror=format-security.
log="${deb%.deb}.build"
compiles=$(grep -E '(c\+\+|g\+\+)[^ ]* .* -c [^ ]*\.cc' "$log" || true)
[[ -n "$compiles" ]] || fail "the build log shows no compiler command"
while read -r flag; do
  grep -vqe "$flag" <<<"$compiles" && fail "a compile misses $flag"
done <<<$'-D_FORTIFY_SOURCE=2\n-fstack-protector-strong\n-Wall\n-Wextra'
grep -E -- '-Werror( |$)' <<<"$compiles" >&2 && fail "warnings are errors in the package build"
for p in "$root"/usr/bin/*; do
  report=$(hardening-check "$p" || true)
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    grep -q "^ $feature: yes" <<<"$report" || fail "$(basename "$p"): $feature is not yes: $report"
  done
done

# Each program from the unpacked root: the changelog's version and its help.
for p in "$root"/usr/bin/*; do
  name=$(basename "$p")
  out=$("$p" --version) || fail "$name --version exits $?"
  [[ "$out" == "$name $version" ]] || fail "$name --version says '$out', the changelog '$version'"
  out=$("$p" --help) || fail "$name --help exits $?"
  [[ "$out" == "Usage: $name "* ]] || fail "$name --help begins '$(head -n 1 <<<"$out")'"
done

# The logger from the unpacked path starts in an empty contest folder and names the system's cty.dat
# and MASTER.SCP with its calls, on the same rows and in the same words as the checkout's.
start_screen() {
  local folder="$SMOKE_WORK/contest-$1"
  mkdir -p "$folder"
  smoke_start "cd '$folder' && '$2'"
  smoke_wait_text "Any key to continue"
  smoke_keys Enter
  smoke_wait_text "Texts.lst"
  smoke_keys Enter
  smoke_wait_text "Own CallSign :"
  smoke_wait_text "MASTER.SCP: "
  sleep 0.2
  tmux -L "$SMOKE_SOCKET" capture-pane -p >"$SMOKE_WORK/screen-$1"
  smoke_keys M-x
  smoke_wait_text "EXIT:0" 5
  smoke_stop
}
start_screen package "$root/usr/bin/euhfc-logger"
start_screen checkout "$build/euhfc-logger"
cty_line=$(grep -o '\.\.\./hamradio-files/cty\.dat: VER[0-9]*' "$SMOKE_WORK/screen-package") ||
  fail "the packaged logger names no system cty.dat: $(cat "$SMOKE_WORK/screen-package")"
# The calls of the system's list counted here on their own: lines not blank, no comment, no date line.
calls=$(tr -d '\r' <"$scp" | grep -v -e '^#' -e '^VER' -e '^$' | sort -u | wc -l)
scp_line=$(grep -o '\.\.\./hamradio-files/MASTER\.SCP: [0-9]* calls' "$SMOKE_WORK/screen-package") ||
  fail "the packaged logger names no system MASTER.SCP: $(cat "$SMOKE_WORK/screen-package")"
[[ "$scp_line" == ".../hamradio-files/MASTER.SCP: $calls calls" ]] || fail "'$scp_line' of $calls calls in $scp"
report_rows() { grep -e 'cty\.dat' -e 'MASTER\.SCP' "$SMOKE_WORK/screen-$1"; }
[[ "$(report_rows package)" == "$(report_rows checkout)" ]] ||
  fail "the packaged logger reports '$(report_rows package)', the checkout's '$(report_rows checkout)'"
echo "package: $(basename "$deb"), $cty_line, $scp_line"
echo "PASS"
