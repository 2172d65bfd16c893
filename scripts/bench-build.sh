#!/usr/bin/env bash
# What a clean build pays for tellwise: a cold `cargo build --release` of a
# user crate that depends on tellwise and declares no types, alternating run
# by run with the same build of an empty proc-macro crate, so that the load
# of the machine weighs on both alike. Prints the median wall time of each,
# their difference and their ratio.
#   scripts/bench-build.sh [JOBS] [RUNS] [OTHER_TELLWISE_TREE...]
# Each further tree (another checkout of tellwise) is built in the same
# alternation, to compare two versions in one run.
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh" bench-build
root="$bench_root"
jobs="${1:-2}"
runs="${2:-9}"
shift $(( $# < 2 ? $# : 2 ))

# crate NAME MANIFEST_TAIL: a library crate with an empty lib.rs.
crate() {
  mkdir -p "$work/$1/src"
  : >"$work/$1/src/lib.rs"
  printf '[package]\nname = "%s"\nversion = "0.0.0"\nedition = "2021"\n\n%s\n' "$1" "$2" \
    >"$work/$1/Cargo.toml"
  (cd "$work/$1" && cargo generate-lockfile --offline --quiet)
}

names=(empty tellwise)
crate empty $'[lib]\nproc-macro = true'
crate tellwise "[dependencies]
tellwise = { path = \"$root\" }"
i=0
for tree in "$@"; do
  i=$((i + 1))
  names+=("other$i")
  crate "other$i" "[dependencies]
tellwise = { path = \"$(cd "$tree" && pwd)\" }"
done

for ((run = 1; run <= runs; run++)); do
  for name in "${names[@]}"; do
    rm -rf "$work/$name/target"
    start=$(now)
    (cd "$work/$name" && cargo build --release --offline --quiet -j"$jobs")
    echo "$name $(echo "$(now) - $start" | bc)" >>"$work/times"
  done
done

base=$(median "$work/times" empty)
echo "cold cargo build --release, $jobs jobs, median of $runs runs, $(nproc) cores"
printf '  %-28s %6.3f s\n' "empty proc-macro crate" "$base"
for name in "${names[@]:1}"; do
  m=$(median "$work/times" "$name")
  label="$name"
  [ "$name" = tellwise ] && label="tellwise ($root)"
  case "$name" in other*) label="tellwise (${@:${name#other}:1})";; esac
  printf '  %-28s %6.3f s   difference %6.3f s   ratio %5.2f\n' "$label" "$m" \
    "$(echo "$m - $base" | bc)" "$(ratio "$m" "$base")"
done
