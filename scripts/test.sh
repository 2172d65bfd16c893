#!/usr/bin/env bash
# Runs every suite: the C++ unit and golden tests, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Rust end-to-end,
# compile-fail and documentation tests through the real compiler, clippy on
# the test crates, a bounded fuzzing run and the expander under valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
step() { printf '\n=== %s\n' "$*"; }

step "C++ unit and golden tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$jobs"
(cd build/release && ctest --output-on-failure -j"$jobs")

step "C++ unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTELLWISE_SANITIZE=ON -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS >/dev/null
cmake --build build/sanitize -j"$jobs"
(cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs")

step "Rust end-to-end, compile-fail and documentation tests"
cargo test

step "clippy"
cargo clippy --all-targets --quiet -- -D warnings

step "the package: what it ships, and that the packaged crate builds"
bash scripts/check-package.sh

step "fuzzing, one minute per target"
bash scripts/fuzz.sh 60

step "the expander under valgrind on the seed corpus"
bash scripts/valgrind.sh
