#!/usr/bin/env python3
"""The derive as an IDE runs it: rust-analyzer's proc-macro server.

The toolchain's server (`$(rustc --print sysroot)/libexec/
rust-analyzer-proc-macro-srv`) loads the macro library in a process of its
own and speaks JSON lines. This test lists the library's macros, expands a
table of inputs and compares each answer, token by token, with what
`tellwise-expand` prints for the same source; then it expands one input many
times in the same server and checks that the server's memory stays flat.

The macro library must come from the rustc of the server, so it is built here
with the `cargo` on the PATH. The expander is $TELLWISE_EXPAND, else
build/release/tellwise-expand. Where the server is missing, or answers with
an API version this test does not know, the test says so and is skipped
(exit status 0).
"""

import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KNOWN_API_VERSIONS = {6}
# rust-analyzer hands doc comments over as `#[doc = "..."]`, so the inputs
# are written that way.
CASES = {
    "documented struct": """
        #[doc = " Cannot open {path} (attempt {attempt:>3}): \\"{note}\\""]
        #[derive(tellwise::Display)]
        pub struct OpenFailed { path: std::path::PathBuf, attempt: u8, note: &'static str }
    """,
    "enum": """
        #[derive(tellwise::Display)]
        enum Request {
            #[doc = " timed out after {0} seconds"]
            Timeout(u64),
            #[doc = " refused by {host:?}"]
            Refused { host: String },
            #[doc = " cancelled"]
            Cancelled,
        }
    """,
    "generics": """
        #[doc = " {items:?} (at most {limit})"]
        #[derive(tellwise::Display)]
        struct Batch<'a, T: core::fmt::Debug, L = usize, const N: usize = 2>
        where
            L: Copy,
        {
            items: &'a [T; N],
            limit: L,
        }
    """,
    "attribute text": """
        #[derive(tellwise::Display)]
        #[tellwise(r#"raw "{0}" \\n"#)]
        struct Raw(u8, char, f64);
    """,
    "compile error": """
        #[derive(tellwise::Display)]
        enum Missing { A, B }
    """,
    "reader failure": """
        #[derive(tellwise::Display)]
        #[doc = " first paragraph"]
        #[doc = ""]
        #[doc = " second paragraph"]
        struct Paragraphs;
    """,
}
MEMORY_ROUNDS = (200, 2000)
# Growth of the server's resident memory allowed between the two rounds.
MEMORY_SLACK_KB = 4096

# --- Rust source text as tokens --------------------------------------------

TOKEN = re.compile(
    r"""
    (?P<space>\s+|//[^\n]*)
  | (?P<literal>
        b?r(?P<hashes>\#*)"(?:.|\n)*?"(?P=hashes)          # raw (byte) string
      | b?"(?:\\.|[^"\\])*"                               # (byte) string
      | b?'(?:\\.|[^'\\])'                                # char or byte
      | [0-9][0-9a-zA-Z_]*(?:\.[0-9][0-9_]*(?:[eE][+-]?[0-9_]+)?)?(?:[a-z][0-9a-z]*)?
    )
  | (?P<lifetime>'[A-Za-z_][A-Za-z0-9_]*)
  | (?P<ident>(?:r\#)?[^\W\d]\w*)
  | (?P<open>[(\[{])
  | (?P<close>[)\]}])
  | (?P<punct>[!#$%&*+,\-./:;<=>?@^|~])
    """,
    re.VERBOSE,
)
DELIMITERS = {"(": (1, ")"), "{": (2, "}"), "[": (3, "]")}
CLOSERS = {1: ")", 2: "}", 3: "]"}


def lex(text):
    """Tokens of `text` as (kind, text, joint): kinds ident, literal, punct,
    open and close; a punctuation is joint when another one follows it
    directly, and a lifetime is a joint `'` and an identifier."""
    tokens = []
    position = 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if match is None:
            raise ValueError("cannot lex %r" % text[position : position + 20])
        position = match.end()
        kind = match.lastgroup
        value = match.group(kind)
        if kind == "space":
            continue
        if kind == "lifetime":
            tokens += [("punct", "'", True), ("ident", value[1:], False)]
            continue
        joint = kind == "punct" and position < len(text) and TOKEN.match(text, position).lastgroup in ("punct", "lifetime")
        tokens.append((kind, value, joint))
    return tokens


def comparable(tokens):
    """What the comparison looks at: each token's kind and text; a group by
    its delimiters (a mark's spacing is left out, since the expander's
    printing does not keep it)."""
    return [(kind, value) for kind, value, _ in tokens]


def without_derive(tokens):
    """The input as rust-analyzer hands it to a derive: the `#[derive(...)]`
    attribute removed."""
    for i in range(len(tokens) - 3):
        if tokens[i][1] == "#" and tokens[i + 1][1] == "[" and tokens[i + 2][1] == "derive":
            end = next(j for j in range(i, len(tokens)) if tokens[j] == ("close", "]", False))
            return tokens[:i] + tokens[end + 1 :]
    raise ValueError("no derive attribute")


# --- the server's flat token trees (API version 6) -------------------------

# A literal's kind and the number of `#` of a raw string travel as two bytes
# of one number, the kind in the low byte. Kinds: 1 byte, 2 char, 3 integer, 4 float, 5 string, 6 raw string,
# 7 byte string, 8 raw byte string, 9 C string, 10 raw C string.


def literal_parts(text):
    """The server's form of a literal: (kind, hashes, text without quotes,
    suffix or None)."""
    raw = re.fullmatch(r'(b?)r(#*)"((?:.|\n)*)"\2', text)
    if raw:
        return (8 if raw.group(1) else 6), len(raw.group(2)), raw.group(3), None
    quoted = re.fullmatch(r'(b?)(["\'])((?:.|\n)*)\2', text)
    if quoted:
        byte, quote, inner = quoted.groups()
        kind = {("", '"'): 5, ("b", '"'): 7, ("", "'"): 2, ("b", "'"): 1}[(byte, quote)]
        return kind, 0, inner, None
    number = re.fullmatch(r"([0-9][0-9_]*(?:\.[0-9][0-9_]*)?(?:[eE][+-]?[0-9_]+)?|0[xob][0-9a-fA-F_]+)((?:[iuf](?:8|16|32|64|128|size))?)", text)
    if not number:
        raise ValueError("unknown literal %r" % text)
    digits = number.group(1)
    is_float = not digits.startswith("0x") and ("." in digits or "e" in digits.lower())
    kind = 4 if is_float else 3
    return kind, 0, number.group(1), number.group(2) or None


def literal_text(kind, hashes, text, suffix):
    """The literal written back as source text."""
    quoted = {1: "b'%s'", 2: "'%s'", 5: '"%s"', 7: 'b"%s"', 9: 'c"%s"'}
    if kind in quoted:
        written = quoted[kind] % text
    elif kind in (6, 8, 10):
        prefix = {6: "r", 8: "br", 10: "cr"}[kind]
        written = '%s%s"%s"%s' % (prefix, "#" * hashes, text, "#" * hashes)
    else:
        written = text
    return written + (suffix or "")


def encode(tokens):
    """The flat tree of `tokens`, each token's span being its index."""
    # The groups as nested lists first.
    root = []
    stack = [root]
    opens = []
    for index, (kind, value, joint) in enumerate(tokens):
        if kind == "open":
            group = {"kind": DELIMITERS[value][0], "open": index, "children": []}
            stack[-1].append(group)
            stack.append(group["children"])
            opens.append(group)
        elif kind == "close":
            stack.pop()
            opens.pop()["close"] = index
        else:
            stack[-1].append((kind, value, joint, index))
    tree = {"subtree": [], "literal": [], "punct": [], "ident": [], "token_tree": [], "text": []}

    def text_index(value):
        tree["text"].append(value)
        return len(tree["text"]) - 1

    queue = [({"kind": 0, "open": 0xFFFFFFFF, "close": 0xFFFFFFFF}, root)]
    tree["subtree"] += [0] * 5
    head = 0
    while head < len(queue):
        group, children = queue[head]
        first = len(tree["token_tree"])
        for child in children:
            if isinstance(child, dict):
                number = len(tree["subtree"]) // 5
                tree["subtree"] += [0] * 5
                queue.append((child, child["children"]))
                tree["token_tree"].append(number << 2 | 0)
                continue
            kind, value, joint, span = child
            if kind == "literal":
                lkind, hashes, inner, suffix = literal_parts(value)
                number = len(tree["literal"]) // 4
                suffix_index = 0xFFFFFFFF if suffix is None else text_index(suffix)
                tree["literal"] += [span, text_index(inner), lkind | hashes << 8, suffix_index]
                tree["token_tree"].append(number << 2 | 1)
            elif kind == "punct":
                number = len(tree["punct"]) // 3
                tree["punct"] += [span, ord(value), 1 if joint else 0]
                tree["token_tree"].append(number << 2 | 2)
            else:
                raw = value.startswith("r#")
                number = len(tree["ident"]) // 3
                tree["ident"] += [span, text_index(value[2:] if raw else value), 1 if raw else 0]
                tree["token_tree"].append(number << 2 | 3)
        at = head * 5
        tree["subtree"][at : at + 5] = [group["open"], group["close"], group["kind"], first, len(tree["token_tree"])]
        head += 1
    return tree


def decode(tree):
    """The tokens of a flat tree, as `comparable` gives them."""
    sub, lit, pun, idn, tt, text = (tree[k] for k in ("subtree", "literal", "punct", "ident", "token_tree", "text"))

    def walk(number, out):
        _, _, kind, first, last = sub[number * 5 : number * 5 + 5]
        for entry in tt[first:last]:
            index, tag = entry >> 2, entry & 3
            if tag == 0:
                delimiter = sub[index * 5 + 2]
                if delimiter == 0:
                    walk(index, out)
                    continue
                opener = {1: "(", 2: "{", 3: "["}[delimiter]
                out.append(("open", opener))
                walk(index, out)
                out.append(("close", CLOSERS[delimiter]))
            elif tag == 1:
                _, text_at, packed, suffix_at = lit[index * 4 : index * 4 + 4]
                suffix = None if suffix_at == 0xFFFFFFFF else text[suffix_at]
                out.append(("literal", literal_text(packed & 0xFF, packed >> 8 & 0xFF, text[text_at], suffix)))
            elif tag == 2:
                out.append(("punct", chr(pun[index * 3 + 1])))
            else:
                _, text_at, raw = idn[index * 3 : index * 3 + 3]
                out.append(("ident", ("r#" if raw else "") + text[text_at]))
        return out

    return walk(0, [])


# --- running the two sides --------------------------------------------------


class Server:
    def __init__(self, program):
        env = dict(os.environ, RUST_ANALYZER_INTERNALS_DO_NOT_USE="1")
        self.process = subprocess.Popen(
            [program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True
        )

    def ask(self, request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the server ended without an answer to %s" % list(request))
        return json.loads(line)

    def resident_kb(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmRSS for the server")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def expand_request(library, tokens):
    return {
        "ExpandMacro": {
            "lib": library,
            "env": [],
            "current_dir": ROOT,
            "macro_body": encode(without_derive(tokens)),
            "macro_name": "Display",
            "attributes": None,
            "has_global_spans": {"def_site": 0xFFFFFF00, "call_site": 0xFFFFFF01, "mixed_site": 0xFFFFFF02},
            "span_data_table": [],
        }
    }


PANIC_LINE = re.compile(r"^\d+:\d+ \w+ [^:]+: panic: (.*)$")


def expander_answer(expander, source):
    """("tokens", comparable tokens) or ("panic", message) from the expander."""
    run = subprocess.run([expander, "-"], input=source, capture_output=True, text=True)
    if run.returncode not in (0, 1):
        raise RuntimeError("tellwise-expand failed (%d): %s" % (run.returncode, run.stderr))
    # A panic line names its item first: `LINE:COLUMN KIND NAME: panic: MESSAGE`.
    panic = [m.group(1) for m in map(PANIC_LINE.match, run.stderr.splitlines()) if m]
    if panic:
        return "panic", panic[0]
    # The first line names the item.
    body = run.stdout.split("\n", 1)[1]
    return "tokens", comparable(lex(body))


def server_answer(server, library, source):
    answer = server.ask(expand_request(library, lex(source)))["ExpandMacro"]
    if "Err" in answer:
        return "panic", answer["Err"]
    return "tokens", decode(answer["Ok"])


def build_library():
    run = subprocess.run(
        ["cargo", "build", "--package", "tellwise-derive", "--lib", "--quiet", "--message-format=json"],
        cwd=ROOT, capture_output=True, text=True,
    )
    if run.returncode != 0:
        raise RuntimeError("cargo build failed:\n" + run.stderr)
    for line in run.stdout.splitlines():
        message = json.loads(line)
        if message.get("reason") == "compiler-artifact" and message["target"]["name"] == "tellwise_derive":
            return message["filenames"][0]
    raise RuntimeError("cargo built no tellwise_derive library")


def skip(reason):
    print("rust-analyzer server: skipped, %s" % reason)
    sys.exit(0)


def first_difference(expected, actual):
    for i, (e, a) in enumerate(zip(expected, actual)):
        if e != a:
            return "token %d: expected %r, got %r (after %r)" % (i, e, a, expected[max(0, i - 5) : i])
    return "expected %d tokens, got %d" % (len(expected), len(actual))


def main():
    sysroot = subprocess.run(["rustc", "--print", "sysroot"], capture_output=True, text=True).stdout.strip()
    program = os.path.join(sysroot, "libexec", "rust-analyzer-proc-macro-srv")
    if not os.path.isfile(program):
        skip("no server at %s (rustup component add rust-analyzer installs it)" % program)
    expander = os.environ.get("TELLWISE_EXPAND") or os.path.join(ROOT, "build", "release", "tellwise-expand")
    if not os.path.isfile(expander):
        raise RuntimeError("no expander at %s; build it with CMake or set TELLWISE_EXPAND" % expander)
    library = build_library()

    server = Server(program)
    version = server.ask({"ApiVersionCheck": {}}).get("ApiVersionCheck")
    if version not in KNOWN_API_VERSIONS:
        server.close()
        skip("the server speaks API version %s, this test knows %s" % (version, sorted(KNOWN_API_VERSIONS)))
    server.ask({"SetConfig": {"span_mode": "Id"}})
    failures = []
    listed = server.ask({"ListMacros": {"dylib_path": library}})["ListMacros"]
    if listed != {"Ok": [["Display", "CustomDerive"]]}:
        failures.append("the macros listed are %s" % listed)

    for name, source in CASES.items():
        expected = expander_answer(expander, source)
        actual = server_answer(server, library, source)
        if expected[0] != actual[0]:
            failures.append("%s: the expander gives a %s, the server a %s: %s" % (name, expected[0], actual[0], actual[1]))
        elif expected[0] == "panic" and expected[1] != actual[1]:
            failures.append("%s: panic %r, expected %r" % (name, actual[1], expected[1]))
        elif expected[1] != actual[1]:
            failures.append("%s: %s" % (name, first_difference(expected[1], actual[1])))
        else:
            print("rust-analyzer server: %s: %s equal to the expander's" % (name, "panic" if expected[0] == "panic" else "%d tokens" % len(actual[1])))

    request = expand_request(library, lex(CASES["enum"]))
    memory = []
    done = 0
    for rounds in MEMORY_ROUNDS:
        while done < rounds:
            if "Ok" not in server.ask(request)["ExpandMacro"]:
                failures.append("expansion %d failed" % done)
                break
            done += 1
        memory.append(server.resident_kb())
    server.close()
    growth = memory[1] - memory[0]
    print("rust-analyzer server: resident memory %d kB after %d expansions, %d kB after %d" % (memory[0], MEMORY_ROUNDS[0], memory[1], MEMORY_ROUNDS[1]))
    if growth > MEMORY_SLACK_KB:
        failures.append("the server grew by %d kB over %d expansions" % (growth, MEMORY_ROUNDS[1] - MEMORY_ROUNDS[0]))

    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
