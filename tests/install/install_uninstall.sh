#!/usr/bin/env bash
# make install DESTDIR=... PREFIX=... puts exactly the built programs into DESTDIR/PREFIX/bin, executable;
# make uninstall takes them away again.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
dest=$(mktemp -d /tmp/euhfc-install-XXXXXX)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

make -s -C "$src" BUILD="$build" DESTDIR="$dest" PREFIX=/opt/euhfc install >"$dest.log" 2>&1 ||
  { cat "$dest.log" >&2; rm -f "$dest.log"; fail "make install failed"; }
rm -f "$dest.log"

expected=""
for p in euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo; do
  [[ -x "$build/$p" ]] && expected+="opt/euhfc/bin/$p"$'\n'
done
[[ -n "$expected" ]] || fail "nothing is built in $build"
[[ "$expected" == *euhfc-logger* ]] || fail "the logger is not built"
found=$(cd "$dest" && find . -type f | sed 's|^\./||' | sort)
[[ "$found" == "$(printf '%s' "$expected" | sort)" ]] || fail "installed files differ: $found"
for f in $found; do
  [[ -x "$dest/$f" ]] || fail "$f is not executable"
  cmp -s "$dest/$f" "$build/$(basename "$f")" || fail "$f differs from the build"
done

make -s -C "$src" BUILD="$build" DESTDIR="$dest" PREFIX=/opt/euhfc uninstall >/dev/null
left=$(cd "$dest" && find . -type f)
[[ -z "$left" ]] || fail "uninstall left: $left"
echo "PASS"
