#!/usr/bin/env bash
# Prints, for each test of the last CTest run that failed, the lines that tell why: GoogleTest's
# failures with their expected and actual values, sanitizer reports' first lines, time-outs and
# the exit status. `make test` prints it after a failed run, so that the cause stands at the end
# of a long log, where a reader of its tail finds it.
#
#   tools/failure-digest.sh [BUILD_FOLDER]     (defaults to build)
set -u
build=${1:-build}
log="$build/Testing/Temporary/LastTest.log"
failed="$build/Testing/Temporary/LastTestsFailed.log"
[ -f "$log" ] && [ -f "$failed" ] || exit 0
echo
echo "== Why the failed tests failed (from $log)"
while IFS=: read -r _ name; do
  [ -n "$name" ] || continue
  echo "-- $name"
  # The test's own section of the log: from its "Testing:" line to its result.
  awk -v n="$name" '
    $0 ~ ("^[0-9]+/[0-9]+ Testing: " n "$") { on = 1; next }
    on && (/^Test Failed/ || /^Test time =/) { print "   " $0 }
    on && /^"[^"]*" end time/ { exit }
    on && (/: Failure$/ || /^(Expected|  Actual|Value of|Which is|With diff|  Which is)/ ||
           /^\[  (FAILED|PASSED)  \]/ || /WARNING: ThreadSanitizer|ERROR: (Address|Leak|ThreadSanitizer)|SUMMARY: / ||
           /^    #[0-3] / || /[Tt]imeout|[Tt]ime-out|[Kk]illed|Segmentation|Aborted|terminate called/) {
      if (++shown <= 60) print "   " $0
    }' "$log"
done <"$failed"
