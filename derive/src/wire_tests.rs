// The bridge's side of the wire protocol against the core's: the constants
// against the table in src/syntax/wire.h, and the core decoding records that
// the bridge's own writers made. Proc-macro-free: only the plain enums of
// `proc_macro` are used, which work outside a macro; `flatten`'s walk over a
// real TokenStream cannot run here, but every record it writes goes through
// the writers tested here.

use super::*;

const WIRE_H: &str = include_str!("syntax/wire.h");

// The `Name = number` entries of `enum class <name>` in wire.h.
fn table(name: &str) -> Vec<(String, u8)> {
    let head = format!("enum class {} : std::uint8_t {{", name);
    let start = match WIRE_H.find(&head) {
        Some(at) => at + head.len(),
        None => panic!("wire.h has no enum {}", name),
    };
    let body = &WIRE_H[start..start + WIRE_H[start..].find("};").unwrap()];
    body.split(',')
        .filter(|entry| !entry.trim().is_empty())
        .map(|entry| {
            let (key, value) = entry.split_once('=').unwrap();
            (key.trim().to_string(), value.trim().parse().unwrap())
        })
        .collect()
}

#[test]
fn codes_match_the_table_in_wire_h() {
    let expected: &[(&str, &[(&str, u8)])] = &[
        (
            "WireRecord",
            &[
                ("Ident", IDENT),
                ("Punct", PUNCT),
                ("Literal", LITERAL),
                ("Open", OPEN),
                ("Close", CLOSE),
                ("Text", TEXT),
            ],
        ),
        (
            "WireDelimiter",
            &[("Parenthesis", PARENTHESIS), ("Brace", BRACE), ("Bracket", BRACKET), ("None", NONE)],
        ),
        ("WireSpacing", &[("Alone", ALONE), ("Joint", JOINT)]),
        ("WireStatus", &[("Tokens", STATUS_TOKENS), ("Panic", STATUS_PANIC)]),
    ];
    for (name, codes) in expected {
        let ours: Vec<(String, u8)> =
            codes.iter().map(|(key, code)| (key.to_string(), *code)).collect();
        assert_eq!(table(name), ours, "enum {}", name);
    }
    let resolved = format!("kWireResolved = {:#04x};", RESOLVED);
    assert!(WIRE_H.contains(&resolved), "wire.h lacks `{}`", resolved);
}

// A record of an answer or an input, without the resolution the core may
// add to a copied token: its kind and the rest of its bytes.
fn records(mut data: &[u8]) -> Vec<Vec<u8>> {
    let u32_at = |data: &[u8], at: usize| u32::from_le_bytes(data[at..at + 4].try_into().unwrap());
    let mut out = Vec::new();
    while let [kind, ..] = *data {
        let resolved = kind & RESOLVED != 0;
        let kind = kind & !RESOLVED;
        let extra = if resolved { 4 } else { 0 };
        let (head, size) = match kind {
            IDENT | LITERAL => (5, 9 + extra + u32_at(data, 5 + extra) as usize),
            PUNCT => (5, 7 + extra),
            OPEN => (6, 6 + extra),
            CLOSE => (1, 1),
            TEXT => (1, 5 + u32_at(data, 1) as usize),
            _ => panic!("unknown record kind {}", kind),
        };
        let mut record = vec![kind];
        record.extend_from_slice(&data[1..head]);
        record.extend_from_slice(&data[head + extra..size]);
        out.push(record);
        data = &data[size..];
    }
    out
}

// `#[doc = " {0}"] struct S<T: a::Tr<(u8,), [u8; 1], { 1 }, «u8»>>(T);`, each
// token at a span of its own, written by the bridge's writers. The bound
// holds every kind of record and delimiter and both spacings, and the core
// copies it into the impl it writes: the answer must hold its records as
// the bridge wrote them.
#[test]
fn the_core_decodes_what_the_bridge_encodes() {
    let mut next = 2u32;
    let mut span = || {
        next += 1;
        (next - 1).to_le_bytes()
    };
    let mut wire = Vec::new();
    put_punct('#', Spacing::Alone, span(), &mut wire);
    put_open(Delimiter::Bracket, span(), &mut wire);
    put_text(IDENT, span(), "doc", &mut wire);
    put_punct('=', Spacing::Alone, span(), &mut wire);
    put_text(LITERAL, span(), "\" {0}\"", &mut wire);
    put_close(&mut wire);
    put_text(IDENT, span(), "struct", &mut wire);
    put_text(IDENT, span(), "S", &mut wire);
    put_punct('<', Spacing::Alone, span(), &mut wire);
    put_text(IDENT, span(), "T", &mut wire);
    put_punct(':', Spacing::Alone, span(), &mut wire);
    let bound_start = wire.len();
    put_text(IDENT, span(), "a", &mut wire);
    put_punct(':', Spacing::Joint, span(), &mut wire);
    put_punct(':', Spacing::Alone, span(), &mut wire);
    put_text(IDENT, span(), "Tr", &mut wire);
    put_punct('<', Spacing::Alone, span(), &mut wire);
    put_open(Delimiter::Parenthesis, span(), &mut wire);
    put_text(IDENT, span(), "u8", &mut wire);
    put_punct(',', Spacing::Alone, span(), &mut wire);
    put_close(&mut wire);
    put_punct(',', Spacing::Alone, span(), &mut wire);
    put_open(Delimiter::Bracket, span(), &mut wire);
    put_text(IDENT, span(), "u8", &mut wire);
    put_punct(';', Spacing::Alone, span(), &mut wire);
    put_text(LITERAL, span(), "1", &mut wire);
    put_close(&mut wire);
    put_punct(',', Spacing::Alone, span(), &mut wire);
    put_open(Delimiter::Brace, span(), &mut wire);
    put_text(LITERAL, span(), "1", &mut wire);
    put_close(&mut wire);
    put_punct(',', Spacing::Alone, span(), &mut wire);
    put_open(Delimiter::None, span(), &mut wire);
    put_text(IDENT, span(), "u8", &mut wire);
    put_close(&mut wire);
    put_punct('>', Spacing::Alone, span(), &mut wire);
    let bound_end = wire.len();
    put_punct('>', Spacing::Alone, span(), &mut wire);
    put_open(Delimiter::Parenthesis, span(), &mut wire);
    put_text(IDENT, span(), "T", &mut wire);
    put_close(&mut wire);
    put_punct(';', Spacing::Alone, span(), &mut wire);

    let span_count = next;
    let answer = call_core(&wire, span_count);
    assert_eq!(answer.first(), Some(&STATUS_TOKENS), "{}", String::from_utf8_lossy(&answer));
    let answer = records(&answer[1..]);
    let bound = records(&wire[bound_start..bound_end]);
    assert_eq!(bound.len(), 24);
    let copied = answer.windows(bound.len()).filter(|window| *window == &bound[..]).count();
    assert_eq!(copied, 1, "the bound's records, once, in {:?}", answer);
    // The error path: a malformed input is refused with the core's reason.
    let mut bad = wire.clone();
    bad[8] = NONE + 1; // the delimiter of the attribute's group, whose record starts at 7
    let answer = call_core(&bad, span_count);
    assert_eq!(answer.first(), Some(&STATUS_PANIC));
    assert!(String::from_utf8_lossy(&answer).contains("unknown delimiter at byte 7"));
}
