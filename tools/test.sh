#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and one with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs every fuzz target for a short while (tools/fuzz.sh).
#
# The builds keep only line tables as debug information (TAVOL_LINE_TABLES_ONLY:
# enough for the sanitizers' and the fuzzers' reports). While the tests of one
# build run, the next build compiles at idle priority, on whatever cores the
# tests leave free; each stage says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sanitizer_rerun.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TAVOL_QUIET_LOG=1

build_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTAVOL_LINE_TABLES_ONLY=ON "$@" && cmake --build "$dir" -j"$jobs"
}
run_tests() {
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 "$@"
}

# Stage times: "== <stage>" when it starts, "-- <stage>: N s" when it ends.
stage_name="" stage_began=0
stage() {
  [ -z "$stage_name" ] || echo "-- $stage_name: $((SECONDS - stage_began)) s"
  stage_name=$1 stage_began=$SECONDS
  [ -z "$stage_name" ] || echo "== $stage_name"
}

# A build in the background at idle priority, so it takes no time from the
# tests in the foreground; in a process group of its own, so that a failed
# run can end it. Its log ends with the time it took.
background_pid=""
start_background() {
  local log=$1; shift
  echo "   (in the background, log in $log: $*)"
  set -m
  (
    chrt --idle -p 0 "$BASHPID" >/dev/null 2>&1 || renice -n 19 -p "$BASHPID" >/dev/null
    began=$SECONDS
    if "$@"; then status=0; else status=$?; fi
    echo "took $((SECONDS - began)) s"
    exit "$status"
  ) >"$log" 2>&1 </dev/null &
  background_pid=$!
  set +m
}
# A background build that the foreground now waits for goes back to the normal
# priority, with every process it has started (ninja starts each compile in a
# group of its own): at idle priority, any other load would hold it back.
to_normal_priority() {
  local pids=$1 pid
  while [ -n "$pids" ]; do
    for pid in $pids; do
      chrt --other -p 0 "$pid" >/dev/null 2>&1 || true
      renice -n 0 -p "$pid" >/dev/null 2>&1 || true
    done
    pids=$(for pid in $pids; do pgrep -P "$pid" 2>/dev/null || cat /proc/"$pid"/task/*/children 2>/dev/null || true; done)
  done
}
finish_background() {
  local log=$1 what=$2 pid=$background_pid
  background_pid=""
  to_normal_priority "$pid"
  if ! wait "$pid"; then
    echo "$what failed; the end of its log ($log):"
    tail -n 80 "$log"
    exit 1
  fi
  echo "   $what, in the background: $(tail -n 1 "$log")"
}
stop_background() {
  if [ -n "$background_pid" ]; then kill -- -"$background_pid" 2>/dev/null || true; fi
}
trap stop_background EXIT

run_began=$SECONDS
stage "setup"
bash tools/setup.sh

stage "normal build"
build_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

stage "normal tests"
asan=(-DCMAKE_BUILD_TYPE=Debug -DTAVOL_SANITIZE=ON -DTAVOL_BUILD_BENCH=OFF)
mkdir -p build-asan
start_background build-asan/background-build.log build_suite build-asan "${asan[@]}"
run_tests build

stage "sanitizer build"
finish_background build-asan/background-build.log "the sanitizer build"
# Again in the foreground: nothing is left to do, and the log shows the
# build as it stands.
build_suite build-asan "${asan[@]}"

stage "sanitizer tests"
mkdir -p build-fuzz
start_background build-fuzz/background-build.log bash tools/fuzz.sh --build
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa's software GL draws on the calling thread and keeps no shader-cache
# thread: a GL test then exits with its one thread, and LeakSanitizer's
# exit-time tracer has no driver threads to stop (stopping some 30 of them,
# one per core for drawing and compute plus the cache's, is where that tracer
# crashed). What is drawn is the same with or without the driver's threads.
# For the same reason the GL calls stay on the test's thread instead of the
# driver thread the game asks Mesa for (the normal run takes that path).
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true mesa_glthread=false
# The normal run's times order the checked run: its longest tests start first
# instead of last, when they would run on alone with the other cores idle.
if [ -f build/Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p build-asan/Testing/Temporary
  cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/CTestCostData.txt
fi
# Each test's output is kept (head and tail) for the second-run rule of
# tools/sanitizer_rerun.sh.
if ! run_tests build-asan --output-junit sanitizer-run.xml --test-output-truncation middle; then
  again=$(second_chance_tests build-asan/sanitizer-run.xml build-asan/Testing/Temporary/LastTestsFailed.log) || {
    echo "sanitizer tests failed"
    exit 1
  }
  echo "== LeakSanitizer's own tracer crashed after these tests passed; one more run each:"
  echo "$again"
  while IFS= read -r name; do
    run_tests build-asan --no-tests=error -R "$(exact_test_pattern "$name")"
  done <<< "$again"
fi

stage "fuzz build"
finish_background build-fuzz/background-build.log "the fuzz build"

stage "fuzzing, 20 s per target, all at once"
bash tools/fuzz.sh 20
stage ""
echo "all tests passed in both builds, and the fuzzers found nothing ($((SECONDS - run_began)) s)"
