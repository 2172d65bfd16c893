#!/usr/bin/env bash
# Sets up a fresh Debian machine for tellwise and runs the example program.
# Installs only what is missing: a C++ compiler, CMake, GoogleTest, Google
# Benchmark, clang with its sanitizer and fuzzer runtimes, and valgrind. Rust
# (stable cargo) must already be on the PATH.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev clang libclang-rt-dev valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
command -v cargo >/dev/null || { echo "tellwise: cargo is not on the PATH; install the stable Rust toolchain first" >&2; exit 1; }

if [ "${1:-}" != "--deps-only" ]; then
  cargo run --quiet --example errors
fi
