#!/usr/bin/env bash
# The core as standard C++17 for Windows, compiled here on Linux:
#  - every source under derive/src/ with MinGW-w64's cross compiler
#    (x86_64-w64-mingw32-g++, Debian package g++-mingw-w64-x86-64), with
#    -Wall -Wextra -Wpedantic -Werror;
#  - the core as build.rs builds it for x86_64-pc-windows-gnu, its command
#    lines run by that compiler and MinGW's ar, warnings as errors;
#  - a syntax-only pass of Clang in MSVC mode, where the machine has the MSVC
#    and Windows SDK headers (clang finds them through INCLUDE, as cl.exe
#    does); without them it says so and is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TELLWISE_JOBS:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=$(find derive/src -name '*.cc' | sort)
count=$(echo "$sources" | wc -l)

# Runs COMMAND... SOURCE -o OBJECT for every source, `jobs` at a time.
each_source() {
  echo "$sources" | xargs -P "$jobs" -I{} sh -c \
    'src=$1; shift; "$@" "$src" -o "'"$work"'/$(echo "$src" | tr / _).o"' _ {} "$@"
}

echo "MinGW-w64: $(x86_64-w64-mingw32-g++ --version | head -n 1)"
each_source x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Wpedantic -Werror -Iderive/src -c
echo "MinGW-w64: $count sources compiled without a warning"

rustc --edition 2021 --crate-name build_script_build derive/build.rs -o "$work/build-script-build"
env -i PATH="$PATH" CARGO_MANIFEST_DIR="$PWD/derive" OUT_DIR="$work/out" NUM_JOBS="$jobs" \
  TARGET=x86_64-pc-windows-gnu HOST=x86_64-pc-windows-gnu CARGO_CFG_TARGET_OS=windows \
  CARGO_CFG_TARGET_ENV=gnu CXX=x86_64-w64-mingw32-g++ AR=x86_64-w64-mingw32-ar \
  CXXFLAGS="-Wall -Wextra -Wpedantic -Werror" "$work/build-script-build" >"$work/build-script.out"
# The archive holds the entry the bridge links to, in Windows' object format.
x86_64-w64-mingw32-nm "$work/out/libtellwise_core.a" | grep ' T tellwise_derive$' >/dev/null
echo "MinGW-w64: build.rs built the core for x86_64-pc-windows-gnu ($(x86_64-w64-mingw32-ar t "$work/out/libtellwise_core.a" | wc -l) units)"

msvc=(clang++ --target=x86_64-pc-windows-msvc -std=c++17 -Iderive/src -fsyntax-only)
printf '#include <string>\n#include <vector>\n' >"$work/probe.cc"
if ! "${msvc[@]}" "$work/probe.cc" 2>/dev/null; then
  echo "MSVC mode: skipped, no MSVC C++ headers here (set INCLUDE to them to run it)"
  exit 0
fi
each_source "${msvc[@]}"
echo "MSVC mode: $count sources accepted"
