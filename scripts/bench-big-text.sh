#!/usr/bin/env bash
# The cost of one large text: a struct whose #[tellwise("...")] text is about
# 1 MB and holds 37,037 references to its two fields. Builds the crate once
# to have tellwise built, then touches its source and measures the build of
# the crate alone, without incremental compilation (which would reuse the
# expansion's results): wall time and the peak memory of the compiler (GNU
# time's maximum resident set size), for this tree and every further tree
# given.
#   scripts/bench-big-text.sh [RUNS] [OTHER_TELLWISE_TREE...]
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh" bench-big-text
runs="${1:-1}"
shift $(( $# < 1 ? $# : 1 ))
trees=("$bench_root" "$@")

# 37,037 pieces of 27 bytes: a reference and filler.
text=$(awk 'BEGIN { for (i = 0; i < 37037; i++) printf (i % 2 ? "{b} and some filler texts, " : "{a} and some filler texts, ") }')
for t in "${!trees[@]}"; do
  crate="$work/crate$t"
  mkdir -p "$crate/src"
  printf '[package]\nname = "big_text"\nversion = "0.0.0"\nedition = "2021"\npublish = false\n\n[dependencies]\ntellwise = { path = "%s" }\n\n[workspace]\n' \
    "${trees[$t]}" >"$crate/Cargo.toml"
  printf '#[derive(tellwise::Display)]\n#[tellwise("%s")]\npub struct Big {\n    pub a: u8,\n    pub b: String,\n}\n\nfn main() {\n    let text = Big { a: 1, b: String::from("x") }.to_string();\n    assert_eq!(text.len(), %d);\n}\n' \
    "$text" "$(( ${#text} - 37037 * 2 ))" >"$crate/src/main.rs"
  (cd "$crate" && cargo build --offline -q)
  (cd "$crate" && ./target/debug/big_text)
done
for ((r = 0; r < runs; r++)); do
  for t in "${!trees[@]}"; do
    crate="$work/crate$t"
    touch "$crate/src/main.rs"
    start=$(now)
    (cd "$crate" && CARGO_INCREMENTAL=0 /usr/bin/time -f '%M' -o "$work/rss" cargo build --offline -q)
    end=$(now)
    echo "tree $t seconds $(echo "$end - $start" | bc)" >>"$work/results"
    echo "tree $t peak_mb $(( $(cat "$work/rss") / 1024 ))" >>"$work/results"
  done
done
for t in "${!trees[@]}"; do
  echo "${trees[$t]}: build $(median "$work/results" tree "$t" seconds) s, peak $(median "$work/results" tree "$t" peak_mb) MB (median of $runs)"
done
