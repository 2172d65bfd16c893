#!/usr/bin/env bash
# Builds the two libFuzzer targets with clang (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs both at once, each for SECONDS
# (default 60) on a scratch copy of its seed corpus in fuzz/corpus/, then
# prints libFuzzer's final stats. A finding fails the run; the input that
# caused it is saved under the build folder's artifacts/.
#
#   bash scripts/fuzz.sh 60                 # the bounded run of scripts/test.sh
#   FUZZ_FORK=7 bash scripts/fuzz.sh 600    # by hand: 10 minutes, 7 workers each
#
# TELLWISE_FUZZ_BUILD names the build folder (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${TELLWISE_FUZZ_BUILD:-build/fuzz}
fork=${FUZZ_FORK:-0}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLWISE_FUZZ=ON -DTELLWISE_TESTS=OFF >/dev/null
cmake --build "$build" --target tellwise-fuzz-source tellwise-fuzz-wire >"$build/build.log" ||
  { tail -n 40 "$build/build.log"; exit 1; }

# A small stack, so that recursion that follows the nesting of an input
# overflows within the inputs' size limit instead of passing unnoticed.
ulimit -s 1024

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
pids=()
for target in source wire; do
  mkdir -p "$work/$target"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=16384
           -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
  [ "$fork" -gt 0 ] && options+=(-fork="$fork" -ignore_crashes=0)
  "$build/fuzz/tellwise-fuzz-$target" "${options[@]}" "$work/$target" "fuzz/corpus/$target" \
    >"$work/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in 0 1; do
  target=$([ "$i" -eq 0 ] && echo source || echo wire)
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  printf '\n=== fuzz target %s: %s\n' "$target" "$result"
  if [ "$result" = ok ]; then
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$work/$target.log" || tail -n 5 "$work/$target.log"
  else
    tail -n 60 "$work/$target.log"
  fi
done
exit "$status"
