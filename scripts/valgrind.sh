#!/usr/bin/env bash
# Runs the expander under valgrind's memcheck on every source seed of the
# fuzzer (fuzz/corpus/source), as it finds derive sites and with --all. The
# expander's own exit statuses (0 expanded, 1 compile error or panic, 2 text
# that does not lex or parse) are all fine; a memcheck error (invalid read or
# write, use of uninitialised memory, a leak) or a crash fails the run.
#
# TELLWISE_VALGRIND_BUILD names the build folder (default build/valgrind).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TELLWISE_VALGRIND_BUILD:-build/valgrind}
memcheck_error=97

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELLWISE_TESTS=OFF >/dev/null
cmake --build "$build" --target tellwise-expand >"$build/build.log" ||
  { tail -n 40 "$build/build.log"; exit 1; }

failed=0
runs=0
for seed in fuzz/corpus/source/*.rs; do
  for mode in "" --all; do
    runs=$((runs + 1))
    status=0
    valgrind -q --error-exitcode=$memcheck_error --leak-check=full \
      --errors-for-leak-kinds=definite,indirect --track-origins=yes \
      "$build/tellwise-expand" $mode "$seed" >/dev/null 2>"$build/valgrind.log" || status=$?
    if [ "$status" -gt 2 ]; then
      failed=$((failed + 1))
      echo "FAILED (status $status): tellwise-expand $mode $seed"
      grep -v '^error: \|^[0-9]*:[0-9]* [a-z]* [^ ]*: \(error\|panic\): ' "$build/valgrind.log" | head -n 40
    fi
  done
done
echo "valgrind: $((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
