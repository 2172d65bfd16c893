#!/usr/bin/env bash
# Rewrites tests/golden/*.expanded from the current expander, after a
# deliberate change; review the diff before committing it.
#   tools/bless-golden.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target tellwise_unit_tests -j8
TELLWISE_BLESS=1 "$build/tellwise_unit_tests" --gtest_filter='Expander.golden'
git status --short tests/golden
