//! The derive macro of [`tellwise`](https://docs.rs/tellwise): depend on
//! `tellwise` and write `#[derive(tellwise::Display)]`; this crate is its
//! implementation, and the code it generates names items of `tellwise`.

// The bridge between the compiler and the C++ core: the input is flattened
// into the byte records of src/syntax/wire.h, with spans replaced by indices
// into a table kept here, and the core's answer is rebuilt into tokens (or,
// for a fault of the core, a compile error). Both walks use explicit
// stacks: inputs nest thousands of groups deep and this runs on the
// compiler's own thread.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;

// The wire protocol's codes: src/syntax/wire.h holds their one table, and
// the tests of `wire_tests` check these against it.
// WireRecord:
const IDENT: u8 = 0;
const PUNCT: u8 = 1;
const LITERAL: u8 = 2;
const OPEN: u8 = 3;
const CLOSE: u8 = 4;
const TEXT: u8 = 8;
// kWireResolved, on a record's kind: its span id is followed by the id of
// the span at which its names resolve.
const RESOLVED: u8 = 0x80;
// WireDelimiter:
const PARENTHESIS: u8 = 0;
const BRACE: u8 = 1;
const BRACKET: u8 = 2;
const NONE: u8 = 3;
// WireSpacing:
const ALONE: u8 = 0;
const JOINT: u8 = 1;
// WireStatus:
const STATUS_TOKENS: u8 = 0;
const STATUS_PANIC: u8 = 1;

type Sink = extern "C" fn(context: *mut c_void, data: *const u8, length: usize);

extern "C" {
    fn tellwise_derive(
        input: *const u8,
        length: usize,
        span_count: u32,
        manifest: *const u8,
        manifest_length: usize,
        sink: Sink,
        context: *mut c_void,
    );
}

/// Writes `impl Display` for a struct or an enum from its texts.
///
/// The text of a struct, or of each variant of an enum, is the first of:
///
/// - `#[tellwise("...")]`: the string literal as written. The doc comments
///   are then not read, and stay free to document the type.
/// - The doc comments: each line trimmed, the lines of `///` comments joined
///   with one space, those of a `/** */` block kept on their own lines.
///
/// The text is a format string of the formatting macros in which `{name}`
/// and `{0}` print the fields of the struct or of the matched variant,
/// with any format spec: `{name:?}`, `{0:>8}`, `{ratio:.2}`, or
/// `{x:>width$}` with a `usize` field `width`. A const parameter (`{N}`)
/// or an uppercase name (`{LIMIT}`) prints that value in scope; `{{` and
/// `}}` print a brace.
///
/// Attributes:
///
/// - `#[tellwise("...")]` on a struct or a variant: its text.
/// - `#[prefix_enum_doc_attributes]` on an enum: its own text, then `": "`,
///   before the text of every variant.
/// - `#[ignore_extra_doc_attributes]` on the type: a doc comment is read up
///   to its first empty line, where an empty line is an error otherwise.
/// - `#[tellwise(crate = path::to::tellwise)]` on the type: where the
///   generated code finds tellwise when the crate reaches it through
///   another crate's re-export.
///
/// A struct without any text gets no implementation, so that one can be
/// written by hand. Every mistake in a text is a compile error at the line
/// that holds it; the documentation of the `tellwise` crate lists them.
#[proc_macro_derive(
    Display,
    attributes(ignore_extra_doc_attributes, prefix_enum_doc_attributes, tellwise)
)]
pub fn derive_error(input: TokenStream) -> TokenStream {
    let mut spans = Vec::with_capacity(256);
    spans.push(Span::call_site());
    spans.push(Span::mixed_site());
    let mut wire = Vec::with_capacity(4096);
    flatten(input, &mut wire, &mut spans);
    let span_count = match u32::try_from(spans.len()) {
        Ok(count) => count,
        Err(_) => panic!("tellwise: the input has too many tokens"),
    };

    match call_core(&wire, span_count).split_first() {
        Some((&STATUS_TOKENS, tokens)) => rebuild(tokens, &spans),
        Some((&STATUS_PANIC, message)) => fail(&String::from_utf8_lossy(message)),
        _ => internal_error("no answer from the core"),
    }
}

// The core's answer to the wire encoding of a derive input.
fn call_core(wire: &[u8], span_count: u32) -> Vec<u8> {
    let manifest = manifest();
    let mut answer: Vec<u8> = Vec::new();
    // SAFETY: the core reads `wire` and `manifest` only during the call, and
    // hands its answer to `collect` with `answer` as the context before it
    // returns.
    unsafe {
        tellwise_derive(
            wire.as_ptr(),
            wire.len(),
            span_count,
            manifest.as_ptr(),
            manifest.len(),
            collect,
            &mut answer as *mut Vec<u8> as *mut c_void,
        );
    }
    answer
}

// A failure of the core itself (its own mistakes in the texts come as
// tokens): a compile error at the derive, built with `panic = "abort"` or
// not, since a panic there would take the compiler down.
fn fail(message: &str) -> TokenStream {
    // Parsed tokens carry the call site's span, as the rest of the output;
    // the bare name works in every edition and without the prelude.
    match format!("compile_error! {{ {} }}", Literal::string(message)).parse() {
        Ok(tokens) => tokens,
        Err(_) => internal_error("cannot report a failure as a compile error"),
    }
}

// The Cargo.toml of the crate being compiled, in which the core looks for a
// dependency on tellwise under another name; empty outside cargo. Read at
// each derive: a cache would cost every build more to compile than the read
// costs a crate of many derives.
fn manifest() -> Vec<u8> {
    match std::env::var_os("CARGO_MANIFEST_DIR") {
        Some(folder) => {
            let mut path = std::path::PathBuf::from(folder);
            path.push("Cargo.toml");
            std::fs::read(path).unwrap_or_default()
        }
        None => Vec::new(),
    }
}

extern "C" fn collect(context: *mut c_void, data: *const u8, length: usize) {
    // SAFETY: `context` is the `Vec<u8>` that `derive_error` passed, and
    // `data` holds `length` bytes for the duration of this call.
    let answer = unsafe { &mut *(context as *mut Vec<u8>) };
    if length > 0 {
        answer.extend_from_slice(unsafe { std::slice::from_raw_parts(data, length) });
    }
}

fn flatten(input: TokenStream, wire: &mut Vec<u8>, spans: &mut Vec<Span>) {
    let mut stack = vec![input.into_iter()];
    while let Some(trees) = stack.last_mut() {
        let tree = match trees.next() {
            Some(tree) => tree,
            None => {
                stack.pop();
                if !stack.is_empty() {
                    put_close(wire);
                }
                continue;
            }
        };
        match tree {
            TokenTree::Group(group) => {
                let span = span_id(group.span(), spans);
                put_open(group.delimiter(), span, wire);
                stack.push(group.stream().into_iter());
            }
            TokenTree::Ident(ident) => {
                let span = span_id(ident.span(), spans);
                put_text(IDENT, span, &ident.to_string(), wire);
            }
            TokenTree::Punct(punct) => {
                let span = span_id(punct.span(), spans);
                put_punct(punct.as_char(), punct.spacing(), span, wire);
            }
            TokenTree::Literal(literal) => {
                let span = span_id(literal.span(), spans);
                put_text(LITERAL, span, &literal.to_string(), wire);
            }
        }
    }
}

// The records of the input. Each one's fixed part goes in with one call,
// and the writers of the fixed-size records are inlined even in debug
// builds, where the bridge runs unoptimised and every call costs.

#[inline(always)]
fn put_open(delimiter: Delimiter, [s0, s1, s2, s3]: [u8; 4], wire: &mut Vec<u8>) {
    let delimiter = match delimiter {
        Delimiter::Parenthesis => PARENTHESIS,
        Delimiter::Brace => BRACE,
        Delimiter::Bracket => BRACKET,
        Delimiter::None => NONE,
    };
    wire.extend_from_slice(&[OPEN, delimiter, s0, s1, s2, s3]);
}

#[inline(always)]
fn put_close(wire: &mut Vec<u8>) {
    wire.push(CLOSE);
}

#[inline(always)]
fn put_punct(c: char, spacing: Spacing, [s0, s1, s2, s3]: [u8; 4], wire: &mut Vec<u8>) {
    if !c.is_ascii() {
        internal_error("non-ASCII punctuation in the input");
    }
    let spacing = match spacing {
        Spacing::Alone => ALONE,
        Spacing::Joint => JOINT,
    };
    wire.extend_from_slice(&[PUNCT, s0, s1, s2, s3, c as u8, spacing]);
}

// The id of a new entry of the span table, little-endian.
fn span_id(span: Span, spans: &mut Vec<Span>) -> [u8; 4] {
    // Ids past u32::MAX are caught by the span count check of the caller.
    let id = spans.len() as u32;
    spans.push(span);
    id.to_le_bytes()
}

// An identifier or literal record: kind, span id, length, text.
fn put_text(kind: u8, [s0, s1, s2, s3]: [u8; 4], text: &str, wire: &mut Vec<u8>) {
    let [l0, l1, l2, l3] = match u32::try_from(text.len()) {
        Ok(length) => length.to_le_bytes(),
        Err(_) => panic!("tellwise: a token of the input is too long"),
    };
    wire.extend_from_slice(&[kind, s0, s1, s2, s3, l0, l1, l2, l3]);
    wire.extend_from_slice(text.as_bytes());
}

// Reads the core's answer. The core checks its output before answering, so a
// failure here is a fault of the core, reported as a panic. The bridge runs
// unoptimised in debug builds, where every call costs: reading goes by slice
// patterns, which need none.
struct Reader<'a> {
    data: &'a [u8],
    spans: &'a [Span],
}

impl<'a> Reader<'a> {
    fn byte(&mut self) -> u8 {
        match self.data {
            [byte, rest @ ..] => {
                self.data = rest;
                *byte
            }
            [] => internal_error("truncated answer from the core"),
        }
    }

    fn u32(&mut self) -> u32 {
        match self.data {
            [a, b, c, d, rest @ ..] => {
                self.data = rest;
                *a as u32 | (*b as u32) << 8 | (*c as u32) << 16 | (*d as u32) << 24
            }
            _ => internal_error("truncated answer from the core"),
        }
    }

    fn span_id(&mut self) -> Span {
        let id = self.u32() as usize;
        if id >= self.spans.len() {
            internal_error("unknown span id in the answer from the core");
        }
        self.spans[id]
    }

    // A record's span: located at its first id, and resolved at the second
    // when the record has one.
    fn span(&mut self, resolved: bool) -> Span {
        let located = self.span_id();
        if resolved {
            located.resolved_at(self.span_id())
        } else {
            located
        }
    }

    fn text(&mut self) -> &'a str {
        let length = self.u32() as usize;
        if length > self.data.len() {
            internal_error("truncated answer from the core");
        }
        let (text, rest) = self.data.split_at(length);
        self.data = rest;
        match std::str::from_utf8(text) {
            Ok(text) => text,
            Err(_) => internal_error("invalid UTF-8 in the answer from the core"),
        }
    }
}

// The contents of a group being rebuilt: the trees made one by one since the
// last run of text, and the streams before them.
#[derive(Default)]
struct Contents {
    trees: Vec<TokenTree>,
    streams: Vec<TokenStream>,
}

impl Contents {
    // A run of call-site tokens written as text: parsed in one call, and
    // the parsed tokens carry `Span::call_site()`.
    fn push_text(&mut self, text: &str) {
        let stream = match text.parse::<TokenStream>() {
            Ok(stream) => stream,
            Err(_) => internal_error("invalid text in the answer from the core"),
        };
        if !self.trees.is_empty() {
            self.streams.push(std::mem::take(&mut self.trees).into_iter().collect());
        }
        self.streams.push(stream);
    }

    fn finish(mut self) -> TokenStream {
        if self.streams.is_empty() {
            return self.trees.into_iter().collect();
        }
        if !self.trees.is_empty() {
            self.streams.push(self.trees.into_iter().collect());
        }
        self.streams.into_iter().collect()
    }
}

fn rebuild(data: &[u8], spans: &[Span]) -> TokenStream {
    let mut reader = Reader { data, spans };
    // The group being filled, and for each enclosing group its delimiter,
    // span and what precedes it.
    let mut contents = Contents::default();
    let mut open: Vec<(Delimiter, Span, Contents)> = Vec::new();
    while !reader.data.is_empty() {
        let kind = reader.byte();
        // A Close has no span and Text only the call site's.
        let resolved = kind & RESOLVED != 0 && kind != RESOLVED | CLOSE && kind != RESOLVED | TEXT;
        match if resolved { kind & !RESOLVED } else { kind } {
            IDENT => {
                let span = reader.span(resolved);
                let text = reader.text();
                let bytes = text.as_bytes();
                let ident = if bytes.len() > 2 && bytes[0] == b'r' && bytes[1] == b'#' {
                    Ident::new_raw(&text[2..], span)
                } else {
                    Ident::new(text, span)
                };
                contents.trees.push(TokenTree::Ident(ident));
            }
            PUNCT => {
                let span = reader.span(resolved);
                let c = reader.byte() as char;
                let spacing = match reader.byte() {
                    ALONE => Spacing::Alone,
                    _ => Spacing::Joint,
                };
                let mut punct = Punct::new(c, spacing);
                punct.set_span(span);
                contents.trees.push(TokenTree::Punct(punct));
            }
            LITERAL => {
                let span = reader.span(resolved);
                let text = reader.text();
                let mut literal: Literal = match text.parse() {
                    Ok(literal) => literal,
                    Err(_) => internal_error("invalid literal in the answer from the core"),
                };
                literal.set_span(span);
                contents.trees.push(TokenTree::Literal(literal));
            }
            TEXT => {
                let text = reader.text();
                contents.push_text(text);
            }
            OPEN => {
                let delimiter = match reader.byte() {
                    PARENTHESIS => Delimiter::Parenthesis,
                    BRACE => Delimiter::Brace,
                    BRACKET => Delimiter::Bracket,
                    NONE => Delimiter::None,
                    _ => internal_error("unknown delimiter in the answer from the core"),
                };
                let span = reader.span(resolved);
                open.push((delimiter, span, std::mem::take(&mut contents)));
            }
            CLOSE => {
                let (delimiter, span, outer) = match open.pop() {
                    Some(frame) => frame,
                    None => internal_error("unbalanced groups in the answer from the core"),
                };
                let inner = std::mem::replace(&mut contents, outer);
                let mut group = Group::new(delimiter, inner.finish());
                group.set_span(span);
                contents.trees.push(TokenTree::Group(group));
            }
            _ => internal_error("unknown record in the answer from the core"),
        }
    }
    if !open.is_empty() {
        internal_error("unbalanced groups in the answer from the core");
    }
    contents.finish()
}

fn internal_error(what: &str) -> ! {
    panic!("tellwise: internal error: {}", what)
}

#[cfg(test)]
mod wire_tests;
