#!/usr/bin/env bash
# What a user's edit-and-check loop pays for the way Display is written: a
# warm `cargo check` after touching the crate's source, for a generated
# crate of N types (structs and enums, generic and not, with and without
# field references, all deriving Debug) whose texts are the same in four
# ways of writing them:
#   hand         `impl fmt::Display` written out for each type;
#   thiserror    #[derive(Debug, thiserror::Error)] with #[error("...")];
#   derive_more  #[derive(Debug, derive_more::Display)] with
#                #[display(fmt = "...", fields...)] (0.99's syntax);
#   tellwise     #[derive(Debug, tellwise::Display)] with the doc comments.
# The doc comments are there in all four, so that only the way of writing
# Display differs.
# Each further tree (another checkout of tellwise, e.g. an older commit) is
# one more tellwise column, measured in the same alternation.
#
# Rows, for each N: the check with incremental compilation off
# (CARGO_INCREMENTAL=0) and on (cargo's default for `check`), and the peak
# resident memory of the rustc that checks the crate (under /usr/bin/time,
# as RUSTC_WORKSPACE_WRAPPER, in runs of their own so that the timed ones
# carry no wrapper), again off and on. Every figure is the median of RUNS
# runs; a run touches and checks each crate in turn, so that the load of the
# machine weighs on all alike, pinned to CPUs 0 and 1 (`taskset`, -j2).
# Each setting has its own target folder, built once before the runs. The
# hand column is absolute; each other one is absolute and a ratio to hand.
#   scripts/bench-check.sh ["N..."] [RUNS] [OTHER_TELLWISE_TREE...]
#   e.g. scripts/bench-check.sh "100 2000" 5 ../old-checkout
# (the defaults are "100 2000" and 5 runs; 3 runs of those two sizes with
# one further tree take about 3 minutes on a 15-core machine).
# Needs Debian's librust-thiserror-dev and librust-derive-more-dev (named as
# a directory source: the builds need no network) and the `time` package.
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh" bench-check
root="$bench_root"
sizes="${1:-100 2000}"
runs="${2:-5}"
shift $(( $# < 2 ? $# : 2 ))
pin=(taskset -c 0,1)
unset CARGO_INCREMENTAL RUSTC_WORKSPACE_WRAPPER

registry=$(debian_registry librust-thiserror-dev librust-derive-more-dev time)

names=(hand thiserror derive_more tellwise)
# The crates are named apart from their dependencies: bench_NAME.
registry_crate bench_hand ""
registry_crate bench_thiserror 'thiserror = "1"'
registry_crate bench_derive_more 'derive_more = { version = "0.99", default-features = false, features = ["display"] }'
registry_crate bench_tellwise "$(tellwise_dep "$root")"
i=0
for tree in "$@"; do
  i=$((i + 1))
  names+=("other$i")
  registry_crate "bench_other$i" "$(tellwise_dep "$tree")"
done

# source_of NAME: the crate's source from the generated types.
source_of() {
  echo '#![allow(dead_code)]'
  echo 'use std::fmt;'
  case "$1" in
    hand) bench_source "$work/types" Debug I ;;
    thiserror) bench_source "$work/types" "Debug, thiserror::Error" E ;;
    derive_more) bench_source "$work/types" "Debug, derive_more::Display" M ;;
    *) bench_source "$work/types" "Debug, tellwise::Display" ;;
  esac
}

# The crate's own rustc, wrapped: its peak resident memory (KiB) is written
# to $PEAK_OUT. Other calls cargo may make through it run as they are.
cat >"$work/peak-rustc" <<'EOF'
#!/bin/sh
case " $* " in
  *" --crate-name "*) exec /usr/bin/time -f %M -o "$PEAK_OUT" "$@" ;;
  *) exec "$@" ;;
esac
EOF
chmod +x "$work/peak-rustc"

# check NAME SETTING [WRAPPER]: one check of the crate, incremental
# compilation off or on, in that setting's target folder.
check() {
  local vars=()
  [ "$2" = on ] || vars+=(CARGO_INCREMENTAL=0)
  [ -z "${3:-}" ] || vars+=(RUSTC_WORKSPACE_WRAPPER="$3" PEAK_OUT="$work/peak")
  (cd "$work/bench_$1" && env "${vars[@]}" "${pin[@]}" cargo check --offline --quiet -j2 --target-dir "target-$2")
}

settings=(off on)
for n in $sizes; do
  bench_types "$n" >"$work/types"
  for name in "${names[@]}"; do
    source_of "$name" >"$work/bench_$name/src/lib.rs"
    # The wrapper gives the crate other metadata, and so an incremental
    # cache of its own: each is built once before the runs.
    for setting in "${settings[@]}"; do
      check "$name" "$setting"
      check "$name" "$setting" "$work/peak-rustc"
    done
  done
  for ((run = 1; run <= runs; run++)); do
    for setting in "${settings[@]}"; do
      for name in "${names[@]}"; do
        touch "$work/bench_$name/src/lib.rs"
        start=$(now)
        check "$name" "$setting"
        echo "check $setting $n $name $(echo "$(now) - $start" | bc)" >>"$work/times"
      done
      for name in "${names[@]}"; do
        touch "$work/bench_$name/src/lib.rs"
        rm -f "$work/peak"
        check "$name" "$setting" "$work/peak-rustc"
        echo "peak $setting $n $name $(tail -n 1 "$work/peak")" >>"$work/times"
      done
    done
  done
done

# tree NAME TREE: which tellwise checkout a column measured, and its commit.
tree() {
  echo "$1 = $2 ($(git -C "$2" log -1 --format=%h 2>/dev/null || echo "no git commit"))"
}

# row KIND SETTING N TITLE UNIT SCALE FORMAT: the hand figure and, for every
# other crate, its figure and ratio to hand.
row() {
  local base m name
  base=$(median "$work/times" "$1" "$2" "$3" hand)
  printf '  %-26s' "$4"
  for name in "${names[@]}"; do
    m=$(median "$work/times" "$1" "$2" "$3" "$name")
    if [ "$name" = hand ]; then
      printf "  $7 %-3s      " "$(echo "$m / $6" | bc -l)" "$5"
    else
      printf "  $7 %-3s x%4.2f " "$(echo "$m / $6" | bc -l)" "$5" "$(ratio "$m" "$base")"
    fi
  done
  echo
}

echo "warm cargo check after touching src/lib.rs, -j2 on CPUs 0-1, median of $runs runs, $(nproc) cores"
for n in $sizes; do
  echo "$n types"
  printf '  %-26s' ""
  for name in "${names[@]}"; do printf '  %-19s' "$name"; done
  echo
  row check off "$n" "check, incremental off" s 1 '%7.3f'
  row check on "$n" "check, incremental on" s 1 '%7.3f'
  row peak off "$n" "peak rustc, incr. off" MiB 1024 '%7.1f'
  row peak on "$n" "peak rustc, incr. on" MiB 1024 '%7.1f'
done
tree tellwise "$root"
i=0
for other in "$@"; do
  i=$((i + 1))
  tree "other$i" "$other"
done
