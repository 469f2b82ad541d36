#!/usr/bin/env bash
# The load check: the CI command in two clean clones of one commit at the same time, one at its
# own job count and one on two processors without the compiler cache, the way a busy CI machine
# runs it. Each clone's set-up and build time, test time and failed tests are printed at the end.
#
#   tools/load-check.sh [COMMIT] [FOLDER]     (COMMIT defaults to HEAD, FOLDER to a new temp folder)
#   tools/load-check.sh --two-core [COMMIT] [FOLDER]   only the two-processor clone, alone
#
# TLV_TWO_CORES names the two processors (default 0,1), so that a second check can run beside a
# first one on two others.
#
# Both clones get a copy of the checkout's ../shared beside them, as CI lays it. Exit code 0 only
# when every clone passed.
set -u
two_cores=${TLV_TWO_CORES:-0,1}
two_core_only=0
if [ "${1:-}" = "--two-core" ]; then two_core_only=1; shift; fi
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 2
commit=$(git -C "$top" rev-parse "${1:-HEAD}") || exit 2
folder=${2:-$(mktemp -d /tmp/tlv-load-check.XXXXXX)}
mkdir -p "$folder"
echo "load check of ${commit:0:12} in $folder"

# Clones one commit into $folder/$1 with shared/ beside it.
prepare() {
  local name=$1
  mkdir -p "$folder/$name"
  git clone -q "$top" "$folder/$name/main" && git -C "$folder/$name/main" checkout -q "$commit" ||
    return 1
  if [ -d "$top/../shared" ]; then cp -r "$top/../shared" "$folder/$name/shared"; fi
}

# Runs .ci/run in $folder/$1/main with the given prefix command; writes its log, its exit code
# and its timings (set-up and build until the first test line, then the tests) beside it.
run_clone() {
  local name=$1; shift
  local dir="$folder/$name/main" log="$folder/$name/ci.log"
  local start; start=$(date +%s)
  (cd "$dir" && CI=true "$@" bash .ci/run </dev/null >"$log" 2>&1)
  local rc=$? end; end=$(date +%s)
  echo "$rc" >"$folder/$name/rc"
  echo "$start $end" >"$folder/$name/times"
}

# Prints one clone's figures.
report() {
  local name=$1 log="$folder/$1/ci.log"
  local rc; rc=$(cat "$folder/$name/rc" 2>/dev/null || echo "?")
  read -r start end <"$folder/$name/times"
  # The build ends where ctest starts: its first "Start" line's time is when the log last
  # changed before it, so take the log line count and ctest's own total instead.
  local tests; tests=$(grep -E '^Total Test time \(real\)' "$log" | sed 's/.*= *//')
  local summary; summary=$(grep -E 'tests passed, [0-9]+ tests failed' "$log" | tail -1)
  local total=$((end - start))
  echo "== $name: exit $rc, total $((total / 60)) min $((total % 60)) s; tests: ${tests:-none}"
  echo "   ${summary:-no test summary}"
  sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/   /'
}

prepare two-core || exit 2
if [ $two_core_only = 1 ]; then
  run_clone two-core env CCACHE_DISABLE=1 taskset -c "$two_cores"
  report two-core
  [ "$(cat "$folder/two-core/rc")" = 0 ]
  exit $?
fi
prepare full || exit 2
run_clone full env &
full_pid=$!
run_clone two-core env CCACHE_DISABLE=1 taskset -c "$two_cores" &
two_pid=$!
wait $full_pid $two_pid
report full
report two-core
[ "$(cat "$folder/full/rc")" = 0 ] && [ "$(cat "$folder/two-core/rc")" = 0 ]
