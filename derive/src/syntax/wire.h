// The wire encoding between the Rust bridge and the core, and the one table
// of its codes: the enums below. The bridge's constants (src/lib.rs) have
// the same names and numbers, and a test of the bridge reads them from here.
//
// A stream is a sequence of records, integers little-endian, each starting
// with its WireRecord byte:
//   Ident    span:u32 length:u32 text (an identifier, `r#` kept)
//   Punct    span:u32 char:u8 (ASCII) spacing:u8 (WireSpacing)
//   Literal  span:u32 length:u32 text (as written)
//   Open     delimiter:u8 (WireDelimiter) span:u32
//   Close
//   Text     length:u32 text (tokens with the call-site span, written as
//            source text: see syntax/call_site_text.h)
// A kind byte with kWireResolved set marks a token located at its span and
// resolved at a second span id, which follows the first: `span:u32
// resolved:u32` (the bridge makes it with `Span::resolved_at`); Close and
// Text have no such form. An answer starts with one WireStatus byte: Tokens
// and a stream follow, or Panic and the rest is a panic message in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include "syntax/strings.h"

#include "syntax/error.h"
#include "syntax/token.h"

namespace tellwise {

enum class WireRecord : std::uint8_t {
  Ident = 0,
  Punct = 1,
  Literal = 2,
  Open = 3,
  Close = 4,
  Text = 8,
};
inline constexpr std::uint8_t kWireResolved = 0x80;
enum class WireDelimiter : std::uint8_t {
  Parenthesis = 0,
  Brace = 1,
  Bracket = 2,
  None = 3,
};
enum class WireSpacing : std::uint8_t {
  Alone = 0,
  Joint = 1,
};
enum class WireStatus : std::uint8_t {
  Tokens = 0,
  Panic = 1,
};

// The token model numbers its kinds, delimiters and spacings as the wire
// does, so that a record's bytes are its fields.
template <typename A, typename B>
constexpr bool same_code(A a, B b) {
  return static_cast<std::uint8_t>(a) == static_cast<std::uint8_t>(b);
}
static_assert(same_code(TokenKind::Ident, WireRecord::Ident) &&
              same_code(TokenKind::Punct, WireRecord::Punct) &&
              same_code(TokenKind::Literal, WireRecord::Literal) &&
              same_code(TokenKind::Open, WireRecord::Open) &&
              same_code(TokenKind::Close, WireRecord::Close));
static_assert(same_code(Delimiter::Parenthesis, WireDelimiter::Parenthesis) &&
              same_code(Delimiter::Brace, WireDelimiter::Brace) &&
              same_code(Delimiter::Bracket, WireDelimiter::Bracket) &&
              same_code(Delimiter::None, WireDelimiter::None));
static_assert(same_code(Spacing::Alone, WireSpacing::Alone) &&
              same_code(Spacing::Joint, WireSpacing::Joint));
static_assert((kWireResolved & static_cast<std::uint8_t>(WireRecord::Text)) == 0,
              "the resolved flag is a bit no kind uses");

// Decodes and validates a stream: known record kinds, lengths inside the
// buffer, balanced groups, span ids below `span_count`, punctuation the
// language has, into `out` (empty before). A failure is one message saying
// why and where; `out` then holds what was read before it.
Result<void> decode_wire(const std::uint8_t* data, std::size_t length, std::uint32_t span_count,
                         TokenStream& out);

// Appends the encoding of `tokens` to `out`, one record per token.
void encode_wire(const TokenStream& tokens, String& out);

// The same for an answer to the bridge: runs of call-site tokens that read
// back exactly from text go as Text records. Decodes to the same stream.
void encode_answer(const TokenStream& tokens, String& out);

}  // namespace tellwise
