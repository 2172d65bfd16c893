#!/usr/bin/env bash
# What the derive costs inside a user's compiler. Generates a crate of N
# documented types (structs and enums, generic and not, with and without
# field references) twice: once deriving tellwise::Display, once with the
# same implementations written by hand. Measures, alternating run by run:
#   - a warm re-check (`cargo check` after touching the source), median;
#   - rustc's macro_expand_crate pass (-Ztime-passes, RUSTC_BOOTSTRAP=1 for
#     measuring only), median;
#   - the macro's own work under callgrind: instructions spent inside the
#     derive (flattening the input, the core, rebuilding the output, and the
#     compiler's side of every bridge call it makes), per expansion. Counts
#     of instructions barely move with the load of the machine.
#   scripts/bench-expand.sh [N] [RUNS] [OTHER_TELLWISE_TREE...]
# Each further tree (another checkout of tellwise) is measured alongside.
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh" bench-expand
root="$bench_root"
n="${1:-2000}"
runs="${2:-5}"
shift $(( $# < 2 ? $# : 2 ))

# The types, with `D` before each derive site and `I` for each hand-written
# impl, both left for the two flavours to fill in or drop.
types() {
  local i
  for ((i = 0; i < n; i++)); do
    case $((i % 6)) in
      0) printf '/// connection {id} to {host} failed\nD\npub struct S%d { pub id: u32, pub host: String }\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { write!(f, "connection {} to {} failed", self.id, self.host) } }\n' "$i" ;;
      1) printf '/// error code {0}\nD\npub struct S%d(pub u16);\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { write!(f, "error code {}", self.0) } }\n' "$i" ;;
      2) printf '/// wrapped {0}: {1:?}\nD\npub struct S%d<T>(pub T, pub u8);\n' "$i"
         printf 'I impl<T: fmt::Display> fmt::Display for S%d<T> { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { write!(f, "wrapped {}: {:?}", self.0, self.1) } }\n' "$i" ;;
      3) printf 'D\npub enum S%d {\n    /// could not read {path:?}\n    Read { path: String },\n    /// exit status {0}\n    Status(i32),\n    /// the input is empty\n    Empty,\n}\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { match self { S%d::Read { path } => write!(f, "could not read {:?}", path), S%d::Status(a) => write!(f, "exit status {}", a), S%d::Empty => f.write_str("the input is empty") } } }\n' "$i" "$i" "$i" "$i" ;;
      4) printf 'D\npub enum S%d<'"'"'a, T: fmt::Debug> {\n    /// value {0:?} at {1}\n    Value(&'"'"'a T, usize),\n    /// nothing\n    Nothing,\n}\n' "$i"
         printf 'I impl<'"'"'a, T: fmt::Debug> fmt::Display for S%d<'"'"'a, T> { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { match self { S%d::Value(a, b) => write!(f, "value {:?} at {}", a, b), S%d::Nothing => f.write_str("nothing") } } }\n' "$i" "$i" "$i" ;;
      5) printf '/// the queue is full\nD\npub struct S%d;\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { f.write_str("the queue is full") } }\n' "$i" ;;
    esac
  done
}

# crate NAME DEPENDENCY: the types, deriving when a dependency is given.
crate() {
  mkdir -p "$work/$1/src"
  {
    echo '#![allow(dead_code)]'
    echo 'use std::fmt;'
    if [ -n "$2" ]; then
      sed -e 's/^D$/#[derive(tellwise::Display)]/' -e '/^I /d' "$work/types"
    else
      sed -e '/^D$/d' -e 's/^I //' "$work/types"
    fi
  } >"$work/$1/src/lib.rs"
  printf '[package]\nname = "%s"\nversion = "0.0.0"\nedition = "2021"\n\n[dependencies]\n%s\n' \
    "$1" "$2" >"$work/$1/Cargo.toml"
  (cd "$work/$1" && cargo generate-lockfile --offline --quiet && cargo check --offline --quiet)
}

types >"$work/types"
names=(by_hand tellwise)
labels=("hand-written impls" "tellwise ($root)")
crate by_hand ""
crate tellwise "tellwise = { path = \"$root\" }"
i=0
for tree in "$@"; do
  i=$((i + 1))
  names+=("other$i")
  labels+=("tellwise ($tree)")
  crate "other$i" "tellwise = { path = \"$(cd "$tree" && pwd)\" }"
done

for ((run = 1; run <= runs; run++)); do
  for name in "${names[@]}"; do
    touch "$work/$name/src/lib.rs"
    start=$(now)
    (cd "$work/$name" && cargo check --offline --quiet)
    echo "check $name $(echo "$(now) - $start" | bc)" >>"$work/times"
    touch "$work/$name/src/lib.rs"
    expand=$(cd "$work/$name" && RUSTC_BOOTSTRAP=1 cargo rustc --offline --quiet --profile check -- -Ztime-passes 2>&1 |
      awk '/macro_expand_crate/ { sub(/^time: */, ""); sub(/;.*/, ""); print; exit }')
    echo "expand $name $expand" >>"$work/times"
  done
done

# Instructions inside the derive, for one re-check of each tellwise crate:
# all of them (the compiler's side of the bridge calls included), and those
# in the macro's own library (what a profile attributes to it) and in the
# C++ runtime it calls.
cat >"$work/callgrind-rustc" <<EOF
#!/bin/sh
exec valgrind --tool=callgrind --callgrind-out-file="\$CALLGRIND_OUT" \
  --collect-atstart=no --toggle-collect='tellwise_derive::derive_error' "\$@"
EOF
chmod +x "$work/callgrind-rustc"
# self_in FILE PATTERN: the instructions of the functions in objects whose
# path matches.
self_in() {
  callgrind_annotate --threshold=100 "$1" 2>/dev/null |
    awk -v pat="$2" '/^ *[0-9,]+ / && $0 ~ pat { c = $1; gsub(",", "", c); s += c } END { print s + 0 }'
}
for name in "${names[@]:1}"; do
  touch "$work/$name/src/lib.rs"
  (cd "$work/$name" && CALLGRIND_OUT="$work/$name.callgrind" \
    RUSTC_WORKSPACE_WRAPPER="$work/callgrind-rustc" cargo check --offline --quiet 2>/dev/null)
  echo "instr $name $(awk '/^summary:/ { print $2 }' "$work/$name.callgrind")" >>"$work/times"
  echo "own $name $(self_in "$work/$name.callgrind" 'libtellwise(_derive)?-[0-9a-f]*[.]so')" >>"$work/times"
  echo "cxxrt $name $(self_in "$work/$name.callgrind" 'libstdc[+][+]')" >>"$work/times"
done

hand_check=$(median "$work/times" check by_hand)
hand_expand=$(median "$work/times" expand by_hand)
first_instr=$(median "$work/times" instr tellwise)
first_own=$(median "$work/times" own tellwise)
first_cxxrt=$(median "$work/times" cxxrt tellwise)
echo "$n types, warm re-check (cargo check after touching the source), median of $runs runs, $(nproc) cores"
for k in "${!names[@]}"; do
  name=${names[$k]}
  check=$(median "$work/times" check "$name")
  expand=$(median "$work/times" expand "$name")
  printf '  %-40s check %6.3f s (x%5.2f)   macro_expand_crate %6.3f s (x%5.2f)\n' "${labels[$k]}" \
    "$check" "$(ratio "$check" "$hand_check")" "$expand" "$(ratio "$expand" "$hand_expand")"
done
echo "instructions per expansion (callgrind): inside the derive / in the macro's library / in the C++ runtime"
for k in "${!names[@]}"; do
  [ "$k" -eq 0 ] && continue
  name=${names[$k]}
  instr=$(median "$work/times" instr "$name")
  own=$(median "$work/times" own "$name")
  cxxrt=$(median "$work/times" cxxrt "$name")
  printf '  %-40s %9d (x%5.2f)  %9d (x%5.2f)  %9d (x%5.2f)\n' "${labels[$k]}" \
    "$((instr / n))" "$(ratio "$instr" "$first_instr")" \
    "$((own / n))" "$(ratio "$own" "$first_own")" \
    "$((cxxrt / n))" "$(ratio "$cxxrt" "$first_cxxrt")"
done
echo "(ratios against the first tellwise line)"
