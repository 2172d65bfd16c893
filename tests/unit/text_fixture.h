// Test helpers for the display records and the attribute reader: a compact
// dump of tokens with their spans, and parsing a Rust snippet.
#pragma once

#include <string>

#include "syntax/token.h"

namespace tellwise {
namespace testing {

// Tokens separated by spaces; a joint punctuation is followed by `~`, a
// token (or group) whose span is not the call site by `@span`. Invisible
// groups print as `«` and `»`. Broken group links print as `!unbalanced`.
inline std::string dump(const TokenStream& ts) {
  std::string out;
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    if (!out.empty()) out += ' ';
    static constexpr const char* kOpen[] = {"(", "{", "[", "«"};
    static constexpr const char* kClose[] = {")", "}", "]", "»"};
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        out += t.text;
        break;
      case TokenKind::Punct:
        out += t.punct;
        if (t.spacing == Spacing::Joint) out += '~';
        break;
      case TokenKind::Open:
        out += kOpen[static_cast<int>(t.delimiter)];
        if (t.partner >= ts.size() || ts[t.partner].partner != i) out += "!unbalanced";
        break;
      case TokenKind::Close:
        out += kClose[static_cast<int>(t.delimiter)];
        break;
    }
    if (t.kind != TokenKind::Close && t.span != kCallSite) {
      out += '@' + std::to_string(t.span);
    }
  }
  return out;
}

}  // namespace testing
}  // namespace tellwise
