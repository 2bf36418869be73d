#!/usr/bin/env bash
# While it waits for a key the logger sleeps: over two seconds of waiting it uses almost no CPU time.
source "$(dirname "$0")/lib/smoke.bash"
smoke_init "$1"
logger="$SMOKE_BUILD/euhfc-logger"
[[ -x "$logger" ]] || fail "no $logger"

smoke_start "'$logger' </dev/tty & echo \$! >pid; wait \$!"
smoke_wait_text "EUROPEAN HF CHAMPIONSHIP"
pid=$(cat "$SMOKE_WORK/pid")
# utime + stime in clock ticks, fields 14 and 15 of /proc/<pid>/stat (after the command name).
ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
hz=$(getconf CLK_TCK)
sleep 0.5
before=$(ticks)
sleep 2
after=$(ticks)
used=$((after - before))
# A spinning wait would use about 2 * hz ticks; allow a twentieth of that.
[[ "$used" -le $((hz / 10)) ]] || fail "used $used ticks of CPU time (of $((2 * hz))) while waiting for a key"
echo "used $used ticks in 2 s (CLK_TCK $hz)"
smoke_keys M-x
smoke_wait_text "EXIT:0" 5
echo "PASS"
