// A lexer from Rust source text to the token model, for the tests and the
// expander (the derive itself never reads text). Doc comments become
// `#[doc = "..."]` attributes the way the compiler hands them to a derive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "syntax/error.h"
#include "text/span_table.h"
#include "syntax/token.h"

namespace tellwise {

struct LexError {
  std::string message;
  SourceLocation at;
};

struct LexResult {
  TokenStream tokens;
  std::optional<LexError> error;  // set when the text does not lex
};

// Lexes `source`; every token gets a fresh span id in `spans`.
LexResult lex(std::string_view source, SpanTable& spans);

}  // namespace tellwise
