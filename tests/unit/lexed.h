// Test helpers over lexed text: a compact rendering of a token stream and a
// token-by-token comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/text/lexer.h"
#include "syntax/text/span_table.h"
#include "syntax/token.h"
#include "syntax/wire.h"

namespace tellwise {
namespace lexed {

// Tokens separated by spaces: identifiers and literals as written, a joint
// punctuation followed by `~`, groups as their delimiters (`«»` invisible).
// With `with_spans`, a token (or group) whose span is not the call site is
// followed by `@span`, one that resolves elsewhere by `^span`, and a group whose records do not name each other by
// `!unbalanced`.
inline std::string render(const TokenStream& ts, bool with_spans = false) {
  static constexpr const char* kOpen[] = {"(", "{", "[", "«"};
  static constexpr const char* kClose[] = {")", "}", "]", "»"};
  std::string out;
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    if (!out.empty()) out += ' ';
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
        if (with_spans && (t.partner >= ts.size() || ts[t.partner].partner != i)) {
          out += "!unbalanced";
        }
        break;
      case TokenKind::Close:
        out += kClose[static_cast<int>(t.delimiter)];
        break;
    }
    if (with_spans && t.kind != TokenKind::Close && t.span != kCallSite) {
      out += '@' + std::to_string(t.span);
    }
    if (with_spans && t.kind != TokenKind::Close && t.resolved != kNone) {
      out += '^' + std::to_string(t.resolved);
    }
  }
  return out;
}

// Whether every Open and Close names its partner correctly.
inline bool balanced(const TokenStream& ts) {
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    if (t.kind != TokenKind::Open && t.kind != TokenKind::Close) continue;
    if (t.partner >= ts.size() || ts[t.partner].partner != i) return false;
    if ((t.kind == TokenKind::Open) != (t.partner > i)) return false;
  }
  return true;
}

// Same tokens, texts, delimiters and spacing (spans aside).
inline bool same_tokens(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Token& x = a[i];
    const Token& y = b[i];
    if (x.kind != y.kind || x.text != y.text) return false;
    if (x.kind == TokenKind::Punct && (x.punct != y.punct || x.spacing != y.spacing)) {
      return false;
    }
    if ((x.kind == TokenKind::Open || x.kind == TokenKind::Close) &&
        (x.delimiter != y.delimiter || x.partner != y.partner)) {
      return false;
    }
  }
  return true;
}

struct Lexed {
  SpanTable spans;
  LexResult result;
};

inline Lexed lex_text(std::string_view text) {
  Lexed l;
  l.result = lex(text, l.spans);
  return l;
}

// A source text as the bridge hands it to the C entry: its wire encoding and
// the size of its span table. `lexed` says whether the text lexed at all.
struct WireInput {
  std::string wire;
  std::uint32_t span_count = 0;
  bool lexed = false;
};

inline WireInput wire_input(std::string_view source) {
  const Lexed l = lex_text(source);
  WireInput input;
  encode_wire(l.result.tokens, input.wire);
  input.span_count = static_cast<std::uint32_t>(l.spans.size());
  input.lexed = !l.result.error;
  return input;
}

}  // namespace lexed
}  // namespace tellwise
