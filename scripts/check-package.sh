#!/usr/bin/env bash
# Checks the crate as it would be published: `cargo package` must ship
# exactly src/ (the bridge and the C++ core that build.rs compiles), the
# manifest, the build script, the README and both licence texts; then the
# packaged crate must build on its own (`cargo package` verifies it, offline,
# since the crate has no dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."

# Files cargo writes into every package itself.
generated='^(\.cargo_vcs_info\.json|Cargo\.toml\.orig|Cargo\.lock)$'

expected=$( {
  printf '%s\n' Cargo.toml build.rs README.md LICENSE-MIT LICENSE-APACHE
  find src -type f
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
