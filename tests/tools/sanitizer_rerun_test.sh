#!/usr/bin/env bash
# The sanitizer run's second-chance rule (tools/sanitizer_rerun.sh) on the
# outputs each kind of failure leaves: only a test that passed and then died
# in LeakSanitizer's own tracer is run again.
set -uo pipefail
source "$1/tools/sanitizer_rerun.sh"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
status=0

passed='[==========] 1 test from 1 test suite ran. (12 ms total)
[  PASSED  ] 1 test.'
tracer='==4242==Tracer caught signal 11: addr=0x0 pc=0x7f00 sp=0x7f10
==4242==LeakSanitizer has encountered a fatal error.
==4242==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1'
failed_assertion='tests/x_test.cpp:12: Failure
Expected equality of these values:
[  FAILED  ] X.Y (3 ms)
[  PASSED  ] 0 tests.
[  FAILED  ] 1 test, listed below:'
use_after_free='==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010'
leak='==4242==ERROR: LeakSanitizer: detected memory leaks
Direct leak of 8 byte(s) in 1 object(s) allocated from:'
ubsan='tests/x_test.cpp:9:5: runtime error: signed integer overflow'

# name | the test's output | expected: "again" or "stands"
cases=(
  "Suite.PassedThenTracerCrashed|$passed
$tracer|again"
  "Suite/Param.PassedThenTracerCrashed/0|$passed
$tracer|again"
  "Suite.FailedAnAssertion|$failed_assertion
$tracer|stands"
  "Suite.UseAfterFreeThenTracer|$use_after_free
$passed
$tracer|stands"
  "Suite.PassedThenRealLeak|$passed
$leak|stands"
  "Suite.PassedWithUndefinedBehaviour|$ubsan
$passed
$tracer|stands"
  "Suite.PassedThenCrashedElsewhere|$passed
Segmentation fault|stands"
  "Suite.TracerMessageWithoutTheFatalLine|$passed
==4242==Tracer caught signal 11: addr=0x0 pc=0x7f00 sp=0x7f10|stands"
  "Suite.TimedOutBeforePassing|[ RUN      ] Suite.TimedOutBeforePassing|stands"
)

xml_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }

# One run per case, each failed alone, and one run where they all failed.
run_case() {  # junit failedlist name output
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="2" failures="1">\n' > "$1"
  printf '\t<testcase name="Other.Passed" classname="Other.Passed" time="0.1" status="run">\n\t\t<system-out>%s\n</system-out>\n\t</testcase>\n' \
    "$(printf '%s' "$passed" | xml_escape)" >> "$1"
  printf '\t<testcase name="%s" classname="%s" time="0.2" status="fail">\n\t\t<failure message=""/>\n\t\t<system-out>%s\n</system-out>\n\t</testcase>\n' \
    "$3" "$3" "$(printf '%s' "$4" | xml_escape)" >> "$1"
  printf '</testsuite>\n' >> "$1"
  printf '7:%s\n' "$3" > "$2"
}

for entry in "${cases[@]}"; do
  name=${entry%%|*}
  rest=${entry#*|}
  output=${rest%|*}
  want=${rest##*|}
  run_case "$work/run.xml" "$work/failed.log" "$name" "$output"
  got=$(second_chance_tests "$work/run.xml" "$work/failed.log" 2> "$work/stderr")
  code=$?
  if [ "$want" = again ]; then
    if [ "$code" -ne 0 ] || [ "$got" != "$name" ]; then
      echo "FAIL $name: expected one more run, got code $code and \"$got\" ($(cat "$work/stderr"))"
      status=1
    fi
    pattern=$(exact_test_pattern "$name")
    if ! printf '%s\n' "$name" | grep -Eq "$pattern" || printf 'x%s\n' "$name" | grep -Eq "$pattern"; then
      echo "FAIL $name: the rerun pattern $pattern does not match the name alone"
      status=1
    fi
  else
    if [ "$code" -eq 0 ] || [ -n "$got" ] || ! grep -qF "failed, no second run: $name" "$work/stderr"; then
      echo "FAIL $name: expected the failure to stand, got code $code and \"$got\""
      status=1
    fi
  fi
done

# A run with one test to run again and one failure that stands fails as a
# whole, naming the one that stands.
run_case "$work/run.xml" "$work/failed.log" "A.Tracer" "$passed
$tracer"
sed -i '$d' "$work/run.xml"
printf '\t<testcase name="B.Failed" classname="B.Failed" time="0.2" status="fail">\n\t\t<system-out>%s\n</system-out>\n\t</testcase>\n</testsuite>\n' \
  "$(printf '%s' "$failed_assertion" | xml_escape)" >> "$work/run.xml"
printf '9:B.Failed\n' >> "$work/failed.log"
if second_chance_tests "$work/run.xml" "$work/failed.log" > "$work/out" 2> "$work/stderr" ||
   ! grep -qF "failed, no second run: B.Failed" "$work/stderr"; then
  echo "FAIL mixed run: a failure that stands must fail the run"
  status=1
fi

# A failed test with no output in the file (it did not run) stands.
printf '3:C.NotRun\n' > "$work/failed.log"
if second_chance_tests "$work/run.xml" "$work/failed.log" > /dev/null 2>&1; then
  echo "FAIL a test that did not run must not get a second run"
  status=1
fi

# The files as ctest itself writes them, for a test of each kind.
mkdir -p "$work/project"
cat > "$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(second_chance NONE)
enable_testing()
add_test(NAME "Suite/P.Tracer/0" COMMAND sh -c "printf '%s\\\\n' '[  PASSED  ] 1 test.'; printf '%s\\\\n' '==1==Tracer caught signal 11: addr=0x0' '==1==LeakSanitizer has encountered a fatal error.' >&2; exit 1")
add_test(NAME "Suite.Assertion" COMMAND sh -c "printf '%s\\\\n' '[  FAILED  ] Suite.Assertion (1 ms)' '==1==Tracer caught signal 11: addr=0x0' '==1==LeakSanitizer has encountered a fatal error.'; exit 1")
add_test(NAME "Suite.Passes" COMMAND sh -c "exit 0")
CMAKE
if cmake -S "$work/project" -B "$work/project/build" > /dev/null 2>&1; then
  ctest --test-dir "$work/project/build" --output-junit run.xml --test-output-truncation middle > /dev/null 2>&1
  got=$(second_chance_tests "$work/project/build/run.xml" "$work/project/build/Testing/Temporary/LastTestsFailed.log" \
        2> "$work/stderr")
  if [ "$got" != "Suite/P.Tracer/0" ] || ! grep -qF "failed, no second run: Suite.Assertion" "$work/stderr"; then
    echo "FAIL ctest's own files: got \"$got\" and \"$(cat "$work/stderr")\""
    status=1
  fi
else
  echo "FAIL the sample project does not configure"
  status=1
fi

[ "$status" -eq 0 ] && echo "all cases decided as expected"
exit "$status"
