// Runs of call-site tokens written as Rust source text.
//
// The bridge builds every token of an answer with calls across the
// compiler's bridge; a run of tokens that all carry the call-site span can
// go over as text instead and be parsed in one call, since parsed tokens
// carry the call-site span. Only tokens whose text both the compiler's lexer
// and TokenStream::quote read back exactly as they were (spacing included)
// are written this way; everything else stays a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include "syntax/strings.h"

#include "syntax/byte_writer.h"
#include "syntax/token.h"

namespace tellwise {

// For each record of `tokens`, one byte: 1 when it can be written as text (a
// leaf token by itself, an Open record when its whole group can), else 0.
String textable_records(const TokenStream& tokens);

// Writes the text of the records [begin, end), whole trees that are all
// textable, to `out`: each record's text (a literal's as written, though
// textable_records marks none), and a space after each but a joint
// punctuation.
void write_text(const TokenStream& tokens, std::size_t begin, std::size_t end, ByteWriter& out);

// Whether `text` is what write_text writes: identifiers, punctuation and
// balanced brackets separated by spaces.
bool is_call_site_text(StringView text);

}  // namespace tellwise
