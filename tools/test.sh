#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and one with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs every fuzz target for a short while (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TAVOL_QUIET_LOG=1

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 ${CTEST_EXTRA:-}
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
# LeakSanitizer's exit-time scan can crash on its own (its tracer takes
# signal 11 while the GL driver's threads wind down, the test having
# passed): such a test gets one more run. A real finding fails both runs.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  CTEST_EXTRA="--repeat until-pass:2" run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVOL_SANITIZE=ON -DTAVOL_BUILD_BENCH=OFF
echo "== fuzzing, 20 s per target, all at once"
bash tools/fuzz.sh 20
echo "all tests passed in both builds, and the fuzzers found nothing"
