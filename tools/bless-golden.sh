#!/usr/bin/env bash
# Rewrites tests/golden/*.expanded from the current expander, after a
# deliberate change; review the diff before committing it.
#   tools/bless-golden.sh [BUILD_DIR]     (default: build/release, the folder
#                                          scripts/test.sh builds)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tellwise_unit_tests -j"$(nproc)"
TELLWISE_BLESS=1 "$build/tellwise_unit_tests" --gtest_filter='Files/Golden.*' --gtest_brief=1
git status --short tests/golden
