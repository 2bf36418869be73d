#!/usr/bin/env bash
# The Linux console keymap in contrib/ is valid for loadkeys (parsed, never loaded).
set -euo pipefail
keymap="$(cd "$(dirname "$0")/../.." && pwd)/contrib/linux-console.keymap"
command -v loadkeys >/dev/null || { echo "FAIL: loadkeys (package kbd) is not installed" >&2; exit 1; }
loadkeys --parse "$keymap" || { echo "FAIL: loadkeys cannot parse $keymap" >&2; exit 1; }
echo "PASS"
