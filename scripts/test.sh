#!/usr/bin/env bash
# Runs every suite: the C++ unit and golden tests, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core compiled for
# Windows, the C++ suite, the core as a DLL and the expander built for
# Windows and run under Wine, the Rust end-to-end, compile-fail and
# documentation tests through the real compiler (again with clang++ as the
# C++ compiler, and the run-pass suite with Debian's Rust 1.63), clippy on
# the test crates, the derive in rust-analyzer's proc-macro server, a
# bounded fuzzing run and the expander under valgrind.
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

step "the core for Windows: MinGW-w64, and Clang in MSVC mode"
bash scripts/portability.sh

step "the Windows build under Wine: the C++ suite, the core as a DLL, the expander"
bash scripts/windows.sh

step "Rust end-to-end, compile-fail and documentation tests"
cargo test --workspace

# Each of the next two builds in a target dir of its own, so that neither
# rebuilds the other's.
step "run-pass and compile-fail suites with CXX=clang++"
CXX=clang++ CARGO_TARGET_DIR=target/clang cargo test \
  --test display --test display_captures --test smoke --test compile_fail

step "run-pass suite with Rust 1.63 (Debian's rustc and cargo)"
/usr/bin/rustc --version
RUSTC=/usr/bin/rustc CARGO_TARGET_DIR=target/rust-1.63 /usr/bin/cargo test --offline \
  --test display --test smoke --test edition_2015 --test facade

step "rust-analyzer's proc-macro server"
TELLWISE_EXPAND=build/release/tellwise-expand python3 tests/ra_server.py

step "clippy"
cargo clippy --workspace --all-targets --quiet -- -D warnings

step "the package: what it ships, and that the packaged crate builds"
bash scripts/check-package.sh

step "fuzzing, one minute per target"
bash scripts/fuzz.sh 60

step "the expander under valgrind on the seed corpus"
bash scripts/valgrind.sh
