#!/usr/bin/env bash
# Checks both crates as they would be published. `cargo package` must ship
# exactly these files:
#  - tellwise, the library users depend on: its manifest, src/lib.rs, the
#    README and both licence texts;
#  - tellwise-derive, the macro: its manifest, build.rs, all of derive/src/
#    (the bridge and the C++ core that build.rs compiles), its README and
#    both licence texts.
# Then each packaged crate must build on its own (`cargo package` verifies
# them, offline: the facade against the packaged macro crate).
set -euo pipefail
cd "$(dirname "$0")/.."

# Files cargo writes into every package itself.
generated='^(\.cargo_vcs_info\.json|Cargo\.toml\.orig|Cargo\.lock)$'

# check PACKAGE EXPECTED: the files `cargo package` ships for PACKAGE.
check() {
  local actual
  actual=$(cargo package --list --offline --allow-dirty -p "$1" 2>/dev/null | grep -Ev "$generated" | LC_ALL=C sort)
  if [ "$actual" != "$2" ]; then
    echo "check-package: $1: the package's files differ from what a user's build needs" >&2
    echo "(< shipped but not expected, > expected but not shipped)" >&2
    diff <(echo "$actual") <(echo "$2") >&2 || true
    exit 1
  fi
  echo "check-package: $1: $(echo "$actual" | wc -l) files, as expected"
}

licences='LICENSE-MIT LICENSE-APACHE'
check tellwise "$(printf '%s\n' Cargo.toml src/lib.rs README.md $licences | LC_ALL=C sort)"
check tellwise-derive "$( {
  printf '%s\n' Cargo.toml build.rs README.md $licences
  (cd derive && find src -type f)
} | LC_ALL=C sort)"

# --allow-dirty: the check runs on a working tree too, before a commit.
if ! log=$(cargo package --workspace --offline --allow-dirty 2>&1); then
  echo "$log" >&2
  echo "check-package: the packaged crates do not build" >&2
  exit 1
fi
echo "check-package: both packaged crates build"
