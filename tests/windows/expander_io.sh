#!/usr/bin/env bash
# The expander for Windows, run under Wine, against the Linux expander:
#  - a file holding a ^Z byte (0x1A) in a comment and in a doc comment, read
#    by name and on standard input, gives the Linux output byte for byte
#    (standard output and error, and the exit status): text mode would end
#    the input at the ^Z and write `\r\n` for every `\n`;
#  - the same file named `π_日本.rs` is expanded, which the narrow command
#    line cannot name;
#  - a missing file with such a name is reported with its name in UTF-8.
#
#   tests/windows/expander_io.sh WINDOWS_EXPANDER.exe LINUX_EXPANDER
#
# Wine must be set up (WINEPREFIX) and the locale's charset UTF-8, which
# Wine uses to turn the Unix command line into wide characters.
set -euo pipefail
windows=$(realpath "$1")
linux=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The second item has no text: a compile error, so that standard error has
# lines of its own to compare.
printf '// a comment \x1a with a ^Z inside\n#[derive(tellwise::Display)]\n/// one \x1a two\nstruct Z;\n#[derive(tellwise::Display)]\nenum Silent { A }\n' >ctrl_z.rs
cp ctrl_z.rs π_日本.rs

# Runs one expander: NAME PROGRAM ARGS... [< FILE], keeping NAME.out,
# NAME.err and NAME.status.
expand() {
  local name=$1; shift
  local status=0
  "$@" >"$name.out" 2>"$name.err" || status=$?
  echo "$status" >"$name.status"
}

# Fails unless run NAME matches the reference run REF in all three parts.
same() {
  local part
  for part in out err status; do
    if ! cmp -s "$2.$part" "$1.$part"; then
      echo "expander_io: $1 differs from $2 in its standard ${part/status/exit status}:" >&2
      diff <(od -c "$2.$part") <(od -c "$1.$part") | head -n 20 >&2 || true
      exit 1
    fi
  done
}

expand linux "$linux" ctrl_z.rs
# The reference itself: both items, the ^Z kept in the generated text.
grep -q '^// Silent$' linux.out
grep -q 'one \\x1a two' linux.out
grep -q '^6:1 enum Silent: error: Missing doc comments$' linux.err
[ "$(cat linux.status)" = 1 ]

expand by_name wine "$windows" ctrl_z.rs
same by_name linux
expand stdin wine "$windows" - <ctrl_z.rs
same stdin linux
expand non_ascii_name wine "$windows" π_日本.rs
same non_ascii_name linux
echo "expander_io: a ^Z byte by name and on standard input, and a file named π_日本.rs, expand as on Linux"

expand linux_missing "$linux" nicht_da_π.rs
expand missing wine "$windows" nicht_da_π.rs
same missing linux_missing
echo "expander_io: a missing file's non-ASCII name is reported in UTF-8: $(cat missing.err)"
