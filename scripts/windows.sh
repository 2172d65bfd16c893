#!/usr/bin/env bash
# The Windows build, run under Wine: MinGW-w64's -posix cross compiler
# (cmake/mingw-w64-posix.cmake, everything linked -static) builds the core,
# the C++ test suite and tellwise-expand, and Wine runs them:
#  - the CTest suite (unit, golden and fault tests), on GoogleTest built from
#    Debian's sources (/usr/src/googletest);
#  - the core as a DLL that exports only tellwise_derive, loaded with
#    LoadLibrary and GetProcAddress, answering every wire seed
#    (fuzz/corpus/wire/) byte for byte as the Linux build does;
#  - the expander on a ^Z byte and a non-ASCII file name
#    (tests/windows/expander_io.sh).
# Everything lives in build/windows, Wine's prefix too. The Linux side of
# the comparisons comes from build/release, configured as scripts/test.sh
# does.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
root=$PWD/build/windows
toolchain=$PWD/cmake/mingw-w64-posix.cmake
export WINEPREFIX=$root/wineprefix WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns the Unix command line into wide characters by the locale's
# charset, so `π_日本.rs` reaches the program only under a UTF-8 locale.
export LC_ALL=C.UTF-8

echo "MinGW-w64: $(x86_64-w64-mingw32-g++-posix --version | head -n 1); $(wine --version)"
cmake -S /usr/src/googletest -B "$root/gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
  -DCMAKE_INSTALL_PREFIX="$root/gtest-install" >/dev/null
cmake --build "$root/gtest" -j"$jobs" >/dev/null
cmake --install "$root/gtest" >/dev/null

# Wine's prefix maps drive Z: to /, a link from inside the worktree back to
# the whole file system. Cargo skips a folder that holds a Cargo.toml when it
# scans the tellwise package (for `cargo package` and the build script's
# first fingerprint), so one here keeps the scan out of the prefix.
mkdir -p "$root"
printf '%s\n' "# Not a package: keeps cargo's scan of tellwise out of this folder," \
  "# whose Wine prefix links back to / (see scripts/windows.sh)." >"$root/Cargo.toml"
if [ ! -d "$WINEPREFIX" ]; then
  wineboot --init >/dev/null 2>&1
fi

cmake -S . -B "$root/tellwise" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DGTest_DIR="$root/gtest-install/lib/cmake/GTest" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
cmake --build "$root/tellwise" -j"$jobs"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$jobs" --target tellwise-expand tellwise-wire-answers

# Wine's loader now and then fails a test's process as it exits, after the
# test itself passed ("Inconsistency detected by ld.so: dl-fini.c"): a test
# that fails runs once more, and those that needed it are named below. A test
# that fails twice fails the suite.
log=$root/ctest.log
if ! (cd "$root/tellwise" && ctest --output-on-failure -j"$jobs" --repeat until-pass:2) >"$log" 2>&1; then
  cat "$log"
  echo "Wine: the CTest suite failed" >&2
  exit 1
fi
total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log")
skipped=$(grep -c '(Skipped)$' "$log" || true)
echo "Wine: $((total - skipped)) of $total CTest tests passed, $skipped skipped:"
grep '(Skipped)$' "$log" | sed 's/^[[:space:]]*/  /'
retried=$(sed -n -E 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*(Failed|Exception|Timeout).*/\1/p' "$log")
if [ -n "$retried" ]; then
  echo "Wine: passed only on a second run:"
  printf '  %s\n' $retried
  grep -h 'Inconsistency detected by ld.so' "$log" | sort -u | sed 's/^/  (/; s/$/)/' || true
fi

dll=$root/tellwise/tests/windows/tellwise.dll
exports=$(x86_64-w64-mingw32-objdump -p "$dll" |
  sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ { print $NF }')
if [ "$exports" != tellwise_derive ]; then
  echo "Wine: tellwise.dll must export tellwise_derive alone; it exports:" $exports >&2
  exit 1
fi
seeds=(fuzz/corpus/wire/*.bin)
wine "$root/tellwise/tests/windows/tellwise-wire-answers.exe" "$root/answers-windows.txt" \
  "${seeds[@]}" >/dev/null
build/release/tests/windows/tellwise-wire-answers "$root/answers-linux.txt" "${seeds[@]}" >/dev/null
if ! cmp "$root/answers-linux.txt" "$root/answers-windows.txt"; then
  echo "Wine: the DLL's answers differ from the Linux build's" >&2
  exit 1
fi
echo "Wine: tellwise.dll exports only tellwise_derive and answers ${#seeds[@]} wire inputs byte for byte as on Linux"

bash tests/windows/expander_io.sh "$root/tellwise/tellwise-expand.exe" build/release/tellwise-expand
# Lets the prefix's wineserver finish before the next step.
wineserver -w
