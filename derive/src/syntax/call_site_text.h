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

#include "syntax/token.h"

namespace tellwise {

// For each record of `tokens`, one byte: 1 when it can be written as text (a
// leaf token by itself, an Open record when its whole group can), else 0.
String textable_records(const TokenStream& tokens);

// Writes the text of the records [begin, end), whole trees that are all
// textable, at `p` and returns the byte after it; or nullptr, having
// written nothing past `limit`, when the text does not fit before it.
char* write_text(const TokenStream& tokens, std::size_t begin, std::size_t end, char* p,
                 const char* limit);

// Whether `text` is what write_text writes: identifiers, punctuation and
// balanced brackets separated by spaces.
bool is_call_site_text(StringView text);

}  // namespace tellwise
