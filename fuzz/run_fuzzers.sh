#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while: run_fuzzers.sh BUILD SECONDS [PARALLEL]
# Each target grows its working corpus BUILD/corpus/<target> from the seeds in fuzz/corpus/<target>;
# a crash, a broken property or a sanitizer report leaves its input in BUILD/artifacts/. At the end one
# line per target: runs, executions per second, corpus size, and whether it found anything.
set -u
build=$(cd "$1" && pwd)
seconds=${2:-60}
parallel=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/corpus" "$build/artifacts" "$build/logs"

run_one() {
  local name=$1
  local work="$build/corpus/$name"
  mkdir -p "$work"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$work" "$here/corpus/$name" >"$build/logs/$name.log" 2>&1
  echo $? >"$build/logs/$name.rc"
}

targets=()
for bin in "$build"/fuzz_*; do
  [ -x "$bin" ] || continue
  targets+=("$(basename "$bin" | sed 's/^fuzz_//')")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build" >&2
  exit 1
fi

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $parallel at a time"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-16s %10s %10s %8s  %s\n' target runs exec/s corpus result
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  rc=$(cat "$build/logs/$t.rc" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  result=clean
  if [ "$rc" != 0 ]; then
    result="FOUND (exit $rc), see $log"
    failed=1
  fi
  printf '%-16s %10s %10s %8s  %s\n' "$t" "${runs:-?}" "${speed:-?}" "$corpus" "$result"
done
exit $failed
