#!/usr/bin/env bash
# Runs one benchmark program for the shortest time it allows, as a test: it
# fails when the program does not start, crashes, reports an error for a
# benchmark (SkipWithError) or runs none. Measures nothing worth reading.
# Set TAVOL_BENCH_ONCE=1 as well, so each benchmark runs one repetition.
#   tools/run_benchmark_once.sh <program>
set -uo pipefail
program=$1
out=$("$program" --benchmark_min_time=0.01 2>&1)
rc=$?
printf '%s\n' "$out" | grep -E '^(BM_|ERROR|terminate|what)' | tail -40
if [[ $rc -ne 0 ]]; then
  echo "$program exited with $rc"
  printf '%s\n' "$out" | tail -20
  exit 1
fi
if grep -q 'ERROR OCCURRED' <<<"$out"; then
  echo "$program: a benchmark reported an error"
  exit 1
fi
if ! grep -q '^BM_' <<<"$out"; then
  echo "$program: no benchmark ran"
  exit 1
fi
