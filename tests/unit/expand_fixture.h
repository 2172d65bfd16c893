// Helpers of the expansion tests: a derive input parsed from Rust text, and
// compact views of token streams.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/span_table.h"
#include "syntax/token.h"

namespace tellwise::expand_test {

// One derive input lexed and parsed from source text. Not copyable: the item
// points into `tokens`.
class ParsedItem {
 public:
  explicit ParsedItem(std::string_view source) {
    LexResult lexed = lex(source, spans);
    EXPECT_FALSE(lexed.error) << "does not lex: " << source;
    tokens = std::move(lexed.tokens);
    Result<ItemInput> parsed = parse_item(tokens);
    EXPECT_TRUE(parsed.ok()) << "does not parse: " << source;
    if (parsed.ok()) item = std::move(parsed.value());
  }
  ParsedItem(const ParsedItem&) = delete;
  ParsedItem& operator=(const ParsedItem&) = delete;

  // The span of the `nth` token of the input whose text is `text` (an
  // identifier or a literal) or whose character it is (a punctuation).
  SpanId span_of(std::string_view text, std::size_t nth = 0) const {
    for (const Token& token : tokens.tokens) {
      const bool match = token.kind == TokenKind::Punct
                             ? text.size() == 1 && token.punct == text[0]
                             : token.text == text;
      if (match && nth-- == 0) return token.span;
    }
    ADD_FAILURE() << "no token " << text;
    return kCallSite;
  }

  SpanTable spans;
  TokenStream tokens;
  std::optional<ItemInput> item;
};

// Spans of every identifier `text` in `tokens`, in order.
inline std::vector<SpanId> ident_spans(const TokenStream& tokens,
                                       std::string_view text) {
  std::vector<SpanId> spans;
  for (const Token& token : tokens.tokens) {
    if (token.is_ident(text)) spans.push_back(token.span);
  }
  return spans;
}

// The tokens one by one, separated by spaces, except that a joint
// punctuation is written right before the next token: `:: core`, `'_`,
// `-> Self`. Groups show their delimiters; invisible ones as `«` `»`.
inline std::string describe(const TokenStream& tokens) {
  std::string out;
  for (const Token& token : tokens.tokens) {
    switch (token.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        out += token.text;
        break;
      case TokenKind::Punct:
        out += token.punct;
        if (token.spacing == Spacing::Joint) continue;
        break;
      case TokenKind::Open:
      case TokenKind::Close: {
        static constexpr const char* kOpen[] = {"(", "{", "[", "«"};
        static constexpr const char* kClose[] = {")", "}", "]", "»"};
        const auto d = static_cast<int>(token.delimiter);
        out += token.kind == TokenKind::Open ? kOpen[d] : kClose[d];
        break;
      }
    }
    out += ' ';
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether every token and group of `tokens` carries `span`.
inline bool all_spans_are(const TokenStream& tokens, SpanId span) {
  for (const Token& token : tokens.tokens) {
    if (token.span != span) return false;
  }
  return true;
}

}  // namespace tellwise::expand_test
