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

# debian_registry PACKAGE...: the folder of Debian's Rust sources, which the
# benches name as the stand-in for crates.io, once all these packages are
# installed; else says which to install and fails.
debian_registry() {
  local registry=""
  if [ "$(dpkg-query -W -f='${Status}\n' "$@" 2>/dev/null | grep -c ' installed$')" = $# ]; then
    # Every reader of the pipe reads to the end: with pipefail, one that
    # stops early (grep -m1) would fail on dpkg's broken pipe.
    registry=$(dpkg -L "$1" | grep -E '/registry/[^/]+$' | sed -n 1p | xargs -r dirname)
  fi
  if [ -z "$registry" ]; then
    echo "${0##*/}: install $*" >&2
    return 2
  fi
  echo "$registry"
}

# registry_crate NAME DEPENDENCIES [LIB_RS] [MANIFEST_TAIL]: a library crate
# in the scratch folder whose crates.io is Debian's folder $registry.
registry_crate() {
  mkdir -p "$work/$1/src" "$work/$1/.cargo"
  printf '%s' "${3:-}" >"$work/$1/src/lib.rs"
  printf '[package]\nname = "%s"\nversion = "0.0.0"\nedition = "2021"\n\n[dependencies]\n%s\n%s\n' \
    "$1" "$2" "${4:-}" >"$work/$1/Cargo.toml"
  printf '[source.crates-io]\nreplace-with = "debian"\n[source.debian]\ndirectory = "%s"\n' "$registry" \
    >"$work/$1/.cargo/config.toml"
  (cd "$work/$1" && cargo generate-lockfile --offline --quiet)
}

# bench_types N: N documented types (structs and enums, generic and not,
# with and without field references), the same texts for every way of
# writing their Display. Lines that belong to one way start with a mark:
# `D` alone stands where the derive goes, `E ` starts thiserror's
# attribute, `M ` derive_more's and `I ` the impl written by hand;
# bench_source keeps the lines of one way.
bench_types() {
  local i
  for ((i = 0; i < $1; i++)); do
    case $((i % 6)) in
      0) says '' 'connection {id} to {host} failed' '"connection {} to {} failed", id, host' D
         printf 'pub struct S%d { pub id: u32, pub host: String }\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { write!(f, "connection {} to {} failed", self.id, self.host) } }\n' "$i" ;;
      1) says '' 'error code {0}' '"error code {}", _0' D
         printf 'pub struct S%d(pub u16);\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { write!(f, "error code {}", self.0) } }\n' "$i" ;;
      2) says '' 'wrapped {0}: {1:?}' '"wrapped {}: {:?}", _0, _1' D
         printf 'pub struct S%d<T>(pub T, pub u8);\n' "$i"
         printf 'I impl<T: fmt::Display> fmt::Display for S%d<T> { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { write!(f, "wrapped {}: {:?}", self.0, self.1) } }\n' "$i" ;;
      3) printf 'D\npub enum S%d {\n' "$i"
         says '    ' 'could not read {path:?}' '"could not read {:?}", path'
         printf '    Read { path: String },\n'
         says '    ' 'exit status {0}' '"exit status {}", _0'
         printf '    Status(i32),\n'
         says '    ' 'the input is empty' '"the input is empty"'
         printf '    Empty,\n}\n'
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { match self { S%d::Read { path } => write!(f, "could not read {:?}", path), S%d::Status(a) => write!(f, "exit status {}", a), S%d::Empty => f.write_str("the input is empty") } } }\n' "$i" "$i" "$i" "$i" ;;
      4) printf 'D\npub enum S%d<'"'"'a, T: fmt::Debug> {\n' "$i"
         says '    ' 'value {0:?} at {1}' '"value {:?} at {}", _0, _1'
         printf '    Value(&'"'"'a T, usize),\n'
         says '    ' 'nothing' '"nothing"'
         printf '    Nothing,\n}\n'
         printf 'I impl<'"'"'a, T: fmt::Debug> fmt::Display for S%d<'"'"'a, T> { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { match self { S%d::Value(a, b) => write!(f, "value {:?} at {}", a, b), S%d::Nothing => f.write_str("nothing") } } }\n' "$i" "$i" "$i" ;;
      5) says '' 'the queue is full' '"the queue is full"' D
         printf 'pub struct S%d;\n' "$i"
         printf 'I impl fmt::Display for S%d { fn fmt(&self, f: &mut fmt::Formatter<'"'"'_>) -> fmt::Result { f.write_str("the queue is full") } }\n' "$i" ;;
    esac
  done
}
# says INDENT TEXT FORMAT [D]: the text of a type or variant as its doc
# comment, the derive's place after it for a type, and the attributes that
# give thiserror and derive_more the same text.
says() {
  printf '%s/// %s\n' "$1" "$2"
  [ -z "${4:-}" ] || echo D
  printf 'E %s#[error("%s")]\nM %s#[display(fmt = %s)]\n' "$1" "$2" "$1" "$3"
}

# bench_source FILE DERIVES MARK: the lines of bench_types' FILE for one way
# of writing Display: the derive site as #[derive(DERIVES)] (dropped when
# DERIVES is empty), the lines of MARK (one of E, M, I or none) kept without
# it, those of the other marks dropped.
bench_source() {
  sed -e "s/^D\$/#[derive($2)]/" -e '/^#\[derive()\]$/d' -e "s/^${3:-none} //" -e '/^[EIM] /d' "$1"
}

# tellwise_dep TREE: the dependency line on the tellwise checkout at TREE.
tellwise_dep() { echo "tellwise = { path = \"$(cd "$1" && pwd)\" }"; }
