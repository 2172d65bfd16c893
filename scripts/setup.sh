#!/usr/bin/env bash
# Sets up a fresh Debian machine for tellwise and runs the example program.
# Installs only what is missing: a C++ compiler, CMake, GoogleTest, Google
# Benchmark, clang with its sanitizer and fuzzer runtimes, valgrind, the
# MinGW-w64 cross compilers (also with the -posix thread model, which
# GoogleTest needs) and Wine to run what they build, Python (for the
# rust-analyzer server test) and Debian's own Rust 1.63 toolchain (rustc and
# cargo in /usr/bin, used only by the oldest-Rust run of scripts/test.sh).
# Stable Rust from rustup must already be on the PATH, ahead of /usr/bin.
#
#   bash scripts/setup.sh               # set up, then run examples/errors.rs
#   bash scripts/setup.sh --deps-only   # set up only (what .ci/run does)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev clang libclang-rt-dev valgrind
          g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix wine wine64 python3 rustc cargo)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
cargo=$(command -v cargo || true)
if [ -z "$cargo" ] || [ "$cargo" = /usr/bin/cargo ]; then
  echo "tellwise: stable cargo is not first on the PATH; install Rust with rustup and put ~/.cargo/bin before /usr/bin" >&2
  exit 1
fi

if [ "${1:-}" != "--deps-only" ]; then
  cargo run --quiet --example errors
fi
