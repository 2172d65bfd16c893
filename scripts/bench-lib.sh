# Shared by the bench scripts: a scratch folder removed on exit (kept when
# KEEP is set), a build environment free of the caller's target folder and
# compiler wrappers, and the helpers for timing and medians.
bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tellwise-$1.XXXXXX")"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
unset CARGO_TARGET_DIR CARGO_BUILD_TARGET_DIR RUSTC_WRAPPER CARGO_BUILD_RUSTC_WRAPPER

now() { date +%s.%N; }
# median FILE KEY...: the median of the last field of the lines of FILE
# that start with the keys.
median() {
  local file=$1
  shift
  grep "^$* " "$file" | awk '{print $NF}' | sort -n |
    awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
}
ratio() { echo "scale=4; $1 / $2" | bc; }
