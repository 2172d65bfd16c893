// The wire encoding between the Rust bridge and the core.
//
// A stream is a sequence of records, integers little-endian:
//   0 Ident    span:u32 length:u32 text (an identifier, `r#` kept)
//   1 Punct    span:u32 char:u8 (ASCII) spacing:u8 (0 alone, 1 joint)
//   2 Literal  span:u32 length:u32 text (as written)
//   3 Open     delimiter:u8 (0 parenthesis, 1 brace, 2 bracket, 3 none) span:u32
//   4 Close
//   8 Text     length:u32 text (tokens with the call-site span, written as
//              source text: see syntax/call_site_text.h)
// A kind byte with its high bit set (0x80 | kind) marks a token located at
// its span and resolved at a second span id, which follows the first:
// `span:u32 resolved:u32` (the bridge makes it with `Span::resolved_at`).
// An answer starts with one status byte: 0 and a stream of tokens follow, or
// 1 and the rest is a panic message in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "syntax/error.h"
#include "syntax/token.h"

namespace tellwise {

enum class WireStatus : std::uint8_t { Tokens = 0, Panic = 1 };

// Decodes and validates a stream: known record kinds, lengths inside the
// buffer, balanced groups, span ids below `span_count`, punctuation the
// language has. A failure is one message saying why and where.
Result<TokenStream> decode_wire(const std::uint8_t* data, std::size_t length,
                                std::uint32_t span_count);

// Appends the encoding of `tokens` to `out`, one record per token.
void encode_wire(const TokenStream& tokens, std::string& out);

// The same for an answer to the bridge: runs of call-site tokens that read
// back exactly from text go as Text records. Decodes to the same stream.
void encode_answer(const TokenStream& tokens, std::string& out);

}  // namespace tellwise
