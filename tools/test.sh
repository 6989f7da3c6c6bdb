#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and one with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs every fuzz target for a short while (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
source tools/sanitizer_rerun.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TAVOL_QUIET_LOG=1

build_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j"$jobs"
}
run_tests() {
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 "$@"
}

echo "== normal build"
build_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_tests build
echo "== sanitizer build"
build_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVOL_SANITIZE=ON -DTAVOL_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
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
echo "== fuzzing, 20 s per target, all at once"
bash tools/fuzz.sh 20
echo "all tests passed in both builds, and the fuzzers found nothing"
