#!/usr/bin/env bash
# cmake --install puts the same files in the same places as make install: every built program
# (executable, equal to the build's) and its man page (equal to man/).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/euhfc-cmake-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=/usr/local

DESTDIR="$work/cmake" cmake --install "$build" --prefix "$prefix" >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; fail "cmake --install failed"; }
make -s -C "$src" BUILD="$build" DESTDIR="$work/make" PREFIX="$prefix" install >"$work/make.log" 2>&1 ||
  { cat "$work/make.log" >&2; fail "make install failed"; }

listing() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
by_cmake=$(listing "$work/cmake")
by_make=$(listing "$work/make")
[[ "$by_cmake" == "$by_make" ]] || fail "cmake --install gave: $by_cmake; make install gave: $by_make"
for p in euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo euhfc-check; do
  grep -qx "${prefix#/}/bin/$p" <<<"$by_cmake" || fail "$p not installed"
  grep -qx "${prefix#/}/share/man/man1/$p.1" <<<"$by_cmake" || fail "$p.1 not installed"
done
for f in $by_cmake; do
  cmp -s "$work/cmake/$f" "$work/make/$f" || fail "$f differs between the two installs"
  case "$f" in
    */bin/*) [[ -x "$work/cmake/$f" ]] || fail "$f is not executable" ;;
    */man1/*) [[ ! -x "$work/cmake/$f" ]] || fail "$f is executable" ;;
  esac
done
echo "PASS"
