#!/usr/bin/env bash
# make install DESTDIR=... PREFIX=/usr/local puts exactly the built programs into DESTDIR/PREFIX/bin,
# executable, and a man page for each into DESTDIR/PREFIX/share/man/man1; every page renders with man
# without a warning and tells its program's files, keys and exit status. make uninstall takes them all
# away again.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
dest=$(mktemp -d /tmp/euhfc-install-XXXXXX)
trap 'rm -rf "$dest" "$dest.log"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=/usr/local

make -s -C "$src" BUILD="$build" DESTDIR="$dest" PREFIX="$prefix" install >"$dest.log" 2>&1 ||
  { cat "$dest.log" >&2; fail "make install failed"; }

expected=""
for p in euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo euhfc-check; do
  [[ -x "$build/$p" ]] && expected+="${prefix#/}/bin/$p"$'\n'"${prefix#/}/share/man/man1/$p.1"$'\n'
done
[[ -n "$expected" ]] || fail "nothing is built in $build"
[[ "$expected" == *euhfc-logger* ]] || fail "the logger is not built"
found=$(cd "$dest" && find . -type f | sed 's|^\./||' | sort)
[[ "$found" == "$(printf '%s' "$expected" | sort)" ]] || fail "installed files differ: $found"
[[ -z "$(cd "$dest" && find . ! -type f ! -type d)" ]] || fail "something other than files and folders installed"

command -v man >/dev/null || fail "man (package man-db) is not installed"
for f in $found; do
  name=$(basename "$f")
  case "$f" in
    */bin/*)
      [[ -x "$dest/$f" ]] || fail "$f is not executable"
      cmp -s "$dest/$f" "$build/$name" || fail "$f differs from the build" ;;
    */man1/*)
      [[ ! -x "$dest/$f" ]] || fail "$f is executable"
      cmp -s "$dest/$f" "$src/man/$name" || fail "$f differs from man/$name"
      # -ww: every groff warning; man's own complaints come on standard error too.
      page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$dest/$f" 2>"$dest.log") ||
        { cat "$dest.log" >&2; fail "man cannot render $f"; }
      [[ ! -s "$dest.log" ]] || { cat "$dest.log" >&2; fail "man warns on $f"; }
      program=${name%.1}
      grep -qE "^ +$program +- " <<<"$page" || fail "$f has no NAME line for $program"
      for section in SYNOPSIS DESCRIPTION FILES "EXIT STATUS"; do
        grep -q "^$section\$" <<<"$page" || fail "$f has no $section section"
      done
      grep -q '^KEYS$' <<<"$page" || [[ "$program" != euhfc-logger ]] || fail "$f has no KEYS section"
      # The lines of text are inside the width, so a table or a long word does not run off the screen.
      width=$(LC_ALL=C.UTF-8 wc -L <<<"$page")
      ((width <= 80)) || fail "$f has lines of $width columns" ;;
  esac
done

make -s -C "$src" BUILD="$build" DESTDIR="$dest" PREFIX="$prefix" uninstall >/dev/null
left=$(cd "$dest" && find . -type f)
[[ -z "$left" ]] || fail "uninstall left: $left"
echo "PASS"
