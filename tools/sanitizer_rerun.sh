# Which failed tests of the sanitizer run get a second run (sourced by
# tools/test.sh and by its test).
#
# LeakSanitizer's exit-time scan can crash on its own: its tracer took a
# signal while stopping the GL driver's threads, after the test itself had
# passed (tools/test.sh now keeps the driver to the test's own thread). Only a test whose run passed all its assertions and then died in
# that tracer is run once more. Every other failure stands at once: a failed
# assertion, a crash or a sanitizer's finding in the test, a leak that was
# found, a time-out, a test that did not run.

# second_chance_tests JUNIT FAILED_LIST
#   JUNIT: ctest's --output-junit file of the run; FAILED_LIST: the run's
#   Testing/Temporary/LastTestsFailed.log ("<number>:<name>" lines).
#   Prints the names of the failed tests that get a second run, one a line.
#   Returns 1, naming on stderr each failed test that gets none, when any does.
second_chance_tests() {
  local junit=$1 failed_list=$2
  local verdicts
  verdicts=$(awk '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s)
      return s
    }
    /<testcase / {
      name = ""
      if (match($0, /name="[^"]*"/)) name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
      passed = failed = tracer = fatal = finding = 0
      inside = 1
    }
    inside {
      # gtest prints "[  PASSED  ] 1 test." only when every assertion held.
      if (index($0, "[  PASSED  ] 1 test.")) passed = 1
      if (index($0, "[  FAILED  ]")) failed = 1
      if (index($0, "Tracer caught signal")) tracer = 1
      if (index($0, "LeakSanitizer has encountered a fatal error")) fatal = 1
      if (index($0, "ERROR: AddressSanitizer") || index($0, "runtime error:") ||
          index($0, "ERROR: LeakSanitizer: detected memory leaks")) finding = 1
    }
    /<\/testcase>/ {
      if (inside) print ((passed && !failed && tracer && fatal && !finding) ? "again" : "stands") "\t" name
      inside = 0
    }
  ' "$junit") || return 1
  local line name verdict refused=0
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    name=${line#*:}
    verdict=$(printf '%s\n' "$verdicts" | awk -F '\t' -v n="$name" '$2 == n { print $1; exit }')
    if [ "$verdict" = "again" ]; then
      printf '%s\n' "$name"
    else
      printf 'failed, no second run: %s\n' "$name" >&2
      refused=1
    fi
  done < "$failed_list"
  return "$refused"
}

# The ctest -R pattern that matches exactly the test named $1.
exact_test_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\.*^$+?(){}|]/\\&/g')"
}
