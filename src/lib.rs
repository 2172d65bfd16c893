// The bridge between the compiler and the C++ core: the input is flattened
// into the byte records of src/syntax/wire.h, with spans replaced by indices
// into a table kept here, and the core's answer is rebuilt into tokens (or
// re-raised as a panic). Both walks use explicit stacks: inputs nest
// thousands of groups deep and this runs on the compiler's own thread.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;

const IDENT: u8 = 0;
const PUNCT: u8 = 1;
const LITERAL: u8 = 2;
const OPEN: u8 = 3;
const CLOSE: u8 = 4;

const STATUS_TOKENS: u8 = 0;
const STATUS_PANIC: u8 = 1;

type Sink = extern "C" fn(context: *mut c_void, data: *const u8, length: usize);

extern "C" {
    fn tellwise_derive(
        input: *const u8,
        length: usize,
        span_count: u32,
        sink: Sink,
        context: *mut c_void,
    );
}

#[proc_macro_derive(
    Display,
    attributes(ignore_extra_doc_attributes, prefix_enum_doc_attributes, tellwise)
)]
pub fn derive_error(input: TokenStream) -> TokenStream {
    let mut spans = vec![Span::call_site(), Span::mixed_site()];
    let mut wire = Vec::new();
    flatten(input, &mut wire, &mut spans);
    let span_count = match u32::try_from(spans.len()) {
        Ok(count) => count,
        Err(_) => panic!("tellwise: the input has too many tokens"),
    };

    let mut answer: Vec<u8> = Vec::new();
    // SAFETY: the core reads `wire` only during the call and hands its answer
    // to `collect` with `answer` as the context, before it returns.
    unsafe {
        tellwise_derive(
            wire.as_ptr(),
            wire.len(),
            span_count,
            collect,
            &mut answer as *mut Vec<u8> as *mut c_void,
        );
    }

    match answer.split_first() {
        Some((&STATUS_TOKENS, tokens)) => rebuild(tokens, &spans),
        Some((&STATUS_PANIC, message)) => panic!("{}", String::from_utf8_lossy(message)),
        _ => internal_error("no answer from the core"),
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
                    wire.push(CLOSE);
                }
                continue;
            }
        };
        match tree {
            TokenTree::Group(group) => {
                wire.push(OPEN);
                wire.push(match group.delimiter() {
                    Delimiter::Parenthesis => 0,
                    Delimiter::Brace => 1,
                    Delimiter::Bracket => 2,
                    Delimiter::None => 3,
                });
                put_span(group.span(), wire, spans);
                stack.push(group.stream().into_iter());
            }
            TokenTree::Ident(ident) => {
                wire.push(IDENT);
                put_span(ident.span(), wire, spans);
                put_text(&ident.to_string(), wire);
            }
            TokenTree::Punct(punct) => {
                wire.push(PUNCT);
                put_span(punct.span(), wire, spans);
                let c = punct.as_char();
                if !c.is_ascii() {
                    internal_error("non-ASCII punctuation in the input");
                }
                wire.push(c as u8);
                wire.push(match punct.spacing() {
                    Spacing::Alone => 0,
                    Spacing::Joint => 1,
                });
            }
            TokenTree::Literal(literal) => {
                wire.push(LITERAL);
                put_span(literal.span(), wire, spans);
                put_text(&literal.to_string(), wire);
            }
        }
    }
}

fn put_u32(value: u32, wire: &mut Vec<u8>) {
    wire.extend_from_slice(&value.to_le_bytes());
}

fn put_span(span: Span, wire: &mut Vec<u8>, spans: &mut Vec<Span>) {
    // Ids past u32::MAX are caught by the span count check of the caller.
    put_u32(spans.len() as u32, wire);
    spans.push(span);
}

fn put_text(text: &str, wire: &mut Vec<u8>) {
    match u32::try_from(text.len()) {
        Ok(length) => put_u32(length, wire),
        Err(_) => panic!("tellwise: a token of the input is too long"),
    }
    wire.extend_from_slice(text.as_bytes());
}

// Reads the core's answer. The core checks its output before answering, so a
// failure here is a fault of the core, reported as a panic.
struct Reader<'a> {
    data: &'a [u8],
    spans: &'a [Span],
}

impl<'a> Reader<'a> {
    fn byte(&mut self) -> u8 {
        match self.data.split_first() {
            Some((&byte, rest)) => {
                self.data = rest;
                byte
            }
            None => internal_error("truncated answer from the core"),
        }
    }

    fn u32(&mut self) -> u32 {
        let mut bytes = [0u8; 4];
        for byte in &mut bytes {
            *byte = self.byte();
        }
        u32::from_le_bytes(bytes)
    }

    fn span(&mut self) -> Span {
        let id = self.u32() as usize;
        match self.spans.get(id) {
            Some(&span) => span,
            None => internal_error("unknown span id in the answer from the core"),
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

fn rebuild(data: &[u8], spans: &[Span]) -> TokenStream {
    let mut reader = Reader { data, spans };
    // The trees of the group being filled, and for each enclosing group its
    // delimiter, span and the trees that precede it.
    let mut trees: Vec<TokenTree> = Vec::new();
    let mut open: Vec<(Delimiter, Span, Vec<TokenTree>)> = Vec::new();
    while !reader.data.is_empty() {
        match reader.byte() {
            IDENT => {
                let span = reader.span();
                let text = reader.text();
                let ident = match text.strip_prefix("r#") {
                    Some(raw) => Ident::new_raw(raw, span),
                    None => Ident::new(text, span),
                };
                trees.push(ident.into());
            }
            PUNCT => {
                let span = reader.span();
                let c = reader.byte() as char;
                let spacing = match reader.byte() {
                    0 => Spacing::Alone,
                    _ => Spacing::Joint,
                };
                let mut punct = Punct::new(c, spacing);
                punct.set_span(span);
                trees.push(punct.into());
            }
            LITERAL => {
                let span = reader.span();
                let text = reader.text();
                let mut literal: Literal = match text.parse() {
                    Ok(literal) => literal,
                    Err(_) => internal_error("invalid literal in the answer from the core"),
                };
                literal.set_span(span);
                trees.push(literal.into());
            }
            OPEN => {
                let delimiter = match reader.byte() {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    _ => internal_error("unknown delimiter in the answer from the core"),
                };
                let span = reader.span();
                open.push((delimiter, span, std::mem::take(&mut trees)));
            }
            CLOSE => {
                let (delimiter, span, outer) = match open.pop() {
                    Some(frame) => frame,
                    None => internal_error("unbalanced groups in the answer from the core"),
                };
                let inner = std::mem::replace(&mut trees, outer);
                let mut group = Group::new(delimiter, inner.into_iter().collect());
                group.set_span(span);
                trees.push(group.into());
            }
            _ => internal_error("unknown record in the answer from the core"),
        }
    }
    if !open.is_empty() {
        internal_error("unbalanced groups in the answer from the core");
    }
    trees.into_iter().collect()
}

fn internal_error(what: &str) -> ! {
    panic!("tellwise: internal error: {}", what)
}
