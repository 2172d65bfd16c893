// Test helpers for the display records and the attribute reader: a compact
// dump of tokens with their spans, and parsing a Rust snippet.
#pragma once

#include <string>

#include "lexed.h"
#include "syntax/token.h"

namespace tellwise {
namespace testing {

// Tokens separated by spaces; a joint punctuation is followed by `~`, a
// token (or group) whose span is not the call site by `@span`. Invisible
// groups print as `«` and `»`. Broken group links print as `!unbalanced`.
inline std::string dump(const TokenStream& ts) { return lexed::render(ts, true); }

}  // namespace testing
}  // namespace tellwise
