#!/usr/bin/env bash
# Checks the crate as it would be published: `cargo package` must ship the
# manifest, the build script, the README, both licence texts and every
# source build.rs compiles, and nothing of the source-text side
# (src/syntax/text/, which only the tests and the expander use); then the
# packaged crate must build on its own (`cargo package` verifies it, offline,
# since the crate has no dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."

# Files cargo writes into every package itself.
generated='^(\.cargo_vcs_info\.json|Cargo\.toml\.orig|Cargo\.lock)$'

expected=$( {
  printf '%s\n' Cargo.toml build.rs README.md LICENSE-MIT LICENSE-APACHE
  find src -type f \( -name '*.rs' -o -name '*.cc' -o -name '*.h' \) -not -path 'src/syntax/text/*'
} | LC_ALL=C sort)
actual=$(cargo package --list --offline --allow-dirty 2>/dev/null | grep -Ev "$generated" | LC_ALL=C sort)

if [ "$actual" != "$expected" ]; then
  echo "check-package: the package's files differ from what a user's build needs" >&2
  echo "(< shipped but not expected, > expected but not shipped)" >&2
  diff <(echo "$actual") <(echo "$expected") >&2 || true
  exit 1
fi
echo "check-package: $(echo "$actual" | wc -l) files, as expected"

# --allow-dirty: the check runs on a working tree too, before a commit.
if ! log=$(cargo package --offline --allow-dirty 2>&1); then
  echo "$log" >&2
  echo "check-package: the packaged crate does not build" >&2
  exit 1
fi
echo "check-package: the packaged crate builds"
