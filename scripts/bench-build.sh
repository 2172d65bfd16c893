#!/usr/bin/env bash
# What a clean build pays for tellwise, in the two settings users have:
#
#  alone:   a cold `cargo build --release` of a crate that depends on
#           tellwise and declares no types, alternating run by run with an
#           empty proc-macro crate and with the same crate depending on
#           thiserror instead, so that the load of the machine weighs on all
#           alike; pinned to CPUs 0 and 1 (`taskset`);
#  serde:   a crate that already builds serde with `derive` (so syn, quote
#           and proc-macro2 are compiled anyway), as it is and with thiserror
#           or tellwise added: what each adds, cold, pinned the same way.
#
# Each is reported as the median wall time and, from one more build under
# cachegrind (every process of the build summed; instruction counts do not
# move with the machine's load), the instructions; for tellwise also where
# they go: the C++ core, compiling build.rs, the bridge, and the library
# that users name (none in a checkout from before the two crates).
#   scripts/bench-build.sh [JOBS] [RUNS] [OTHER_TELLWISE_TREE...]
# Each further tree (another checkout of tellwise) is built in the same
# alternation, to compare two versions in one run. COUNT=0 skips the
# instruction counts. thiserror and serde come from Debian's packages
# (librust-thiserror-dev, librust-serde-dev, librust-serde-derive-dev),
# named as a directory source: the builds need no network.
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh" bench-build
root="$bench_root"
jobs="${1:-2}"
runs="${2:-9}"
shift $(( $# < 2 ? $# : 2 ))
count="${COUNT:-1}"
pin=(taskset -c 0,1)

registry=$(debian_registry librust-thiserror-dev librust-serde-dev librust-serde-derive-dev)

serde_dep='serde = { version = "1", features = ["derive"] }'
serde_lib='#[derive(serde::Serialize, serde::Deserialize)]
pub struct Point { pub x: i32, pub y: i32 }
'

alone=(empty thiserror tellwise)
registry_crate empty "" "" $'[lib]\nproc-macro = true'
registry_crate thiserror 'thiserror = "1"'
registry_crate tellwise "$(tellwise_dep "$root")"
serde=(serde serde_thiserror serde_tellwise)
registry_crate serde "$serde_dep" "$serde_lib"
registry_crate serde_thiserror "$serde_dep
thiserror = \"1\"" "$serde_lib"
registry_crate serde_tellwise "$serde_dep
$(tellwise_dep "$root")" "$serde_lib"
i=0
for tree in "$@"; do
  i=$((i + 1))
  alone+=("other$i")
  registry_crate "other$i" "$(tellwise_dep "$tree")"
  serde+=("serde_other$i")
  registry_crate "serde_other$i" "$serde_dep
$(tellwise_dep "$tree")" "$serde_lib"
done

build() { (cd "$work/$1" && rm -rf target && "${pin[@]}" cargo build --release --offline --quiet -j"$jobs"); }

for ((run = 1; run <= runs; run++)); do
  for name in "${alone[@]}" "${serde[@]}"; do
    start=$(now)
    build "$name"
    echo "$name $(echo "$(now) - $start" | bc)" >>"$work/times"
  done
done

# instructions NAME: one more cold build under cachegrind; prints the total
# and, by kind of process, where tellwise's go (file NAME.split).
instructions() {
  local out="$work/cg/$1"
  mkdir -p "$out"
  (cd "$work/$1" && rm -rf target &&
    valgrind --tool=cachegrind --cache-sim=no --branch-sim=no --trace-children=yes \
      --cachegrind-out-file="$out/cg.%p" --log-file=/dev/null \
      cargo build --release --offline --quiet -j"$jobs")
  awk '
    /^cmd:/ { cmd = $0; program = $2; sub(/.*\//, "", program) }
    /^summary:/ {
      kind = "other"
      if (program ~ /^(cc1plus|as|c\+\+|g\+\+|clang\+\+|clang|ar)$/) kind = "core"
      else if (cmd ~ /--crate-name build_script_build/ && cmd ~ /build\/tellwise-/) kind = "buildrs"
      else if (cmd ~ /--crate-name tellwise(_derive)? / && cmd ~ /--crate-type proc-macro/) kind = "bridge"
      # The library users name, not the measured crate, which shares its
      # name and which cargo compiles from the relative path src/lib.rs.
      else if (cmd ~ /--crate-name tellwise / && cmd !~ / src\/lib\.rs /) kind = "facade"
      split_[kind] += $2; total += $2
    }
    END {
      printf "%.3f\n", total / 1e9
      printf "core %.3f buildrs %.3f bridge %.3f facade %.3f\n", split_["core"] / 1e9, split_["buildrs"] / 1e9, split_["bridge"] / 1e9, split_["facade"] / 1e9 >"'"$out.split"'"
    }' "$out"/cg.*
}

label() {
  case "$1" in
    tellwise) echo "tellwise ($root)" ;;
    other*) echo "tellwise (${@:$((${1#other} + 1)):1})" ;;
    *) echo "$1" ;;
  esac
}

declare -A inst
if [ "$count" != 0 ]; then
  for name in "${alone[@]}" "${serde[@]}"; do
    inst[$name]=$(instructions "$name")
  done
fi
gi() { [ "$count" != 0 ] && printf '%7.3f G' "$1" || printf '%9s' "-"; }

echo "cold cargo build --release, $jobs jobs, on CPUs 0-1, median of $runs runs, $(nproc) cores"
echo "alone: a crate that declares nothing, against an empty proc-macro crate"
base=$(median "$work/times" empty)
printf '  %-34s %6.3f s  %s\n' "empty proc-macro crate" "$base" "$(gi "${inst[empty]:-0}")"
for name in "${alone[@]:1}"; do
  m=$(median "$work/times" "$name")
  printf '  %-34s %6.3f s  %s   difference %6.3f s   ratio %5.2f\n' "$(label "$name" "$@")" "$m" \
    "$(gi "${inst[$name]:-0}")" "$(echo "$m - $base" | bc)" "$(ratio "$m" "$base")"
done
echo "serde: what each adds to a crate that builds serde with derive"
base=$(median "$work/times" serde)
printf '  %-34s %6.3f s  %s\n' "serde alone" "$base" "$(gi "${inst[serde]:-0}")"
for name in "${serde[@]:1}"; do
  m=$(median "$work/times" "$name")
  added=0
  [ "$count" != 0 ] && added=$(echo "${inst[$name]} - ${inst[serde]}" | bc)
  printf '  %-34s +%5.3f s  +%s\n' "$(label "${name#serde_}" "$@")" "$(echo "$m - $base" | bc)" "$(gi "$added")"
done
if [ "$count" != 0 ]; then
  echo "where tellwise's instructions go (G: the C++ core, compiling build.rs, the bridge, the library users name)"
  for name in "${alone[@]}"; do
    case "$name" in tellwise | other*) printf '  %-34s %s\n' "$(label "$name" "$@")" "$(cat "$work/cg/$name.split")" ;; esac
  done
fi
