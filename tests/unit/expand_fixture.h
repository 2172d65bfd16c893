// Helpers of the expansion tests: a derive input parsed from Rust text, the
// printed form of expected text, and spans of tokens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lexed.h"
#include "text/printer.h"
#include "syntax/token.h"

namespace tellwise::expand_test {

// One derive input lexed and parsed from source text, which must lex and
// parse. Not copyable: the item points into `tokens`.
class ParsedItem : public lexed::ParsedText {
 public:
  explicit ParsedItem(std::string_view source) : ParsedText(source) {
    EXPECT_EQ(problem, "") << source;
  }

  // The span of the `nth` token of the input whose text is `text`: an
  // identifier or a literal as written, a punctuation character, or the
  // opening delimiter of a group ("(", "[" or "{").
  SpanId span_of(std::string_view text, std::size_t nth = 0) const {
    for (const Token& token : tokens) {
      if (matches(token, text) && nth-- == 0) return token.span;
    }
    ADD_FAILURE() << "no token " << text;
    return kCallSite;
  }

 private:
  static bool matches(const Token& token, std::string_view text) {
    switch (token.kind) {
      case TokenKind::Punct:
        return text.size() == 1 && token.punct == text[0];
      case TokenKind::Open:
        return (text == "(" && token.delimiter == Delimiter::Parenthesis) ||
               (text == "[" && token.delimiter == Delimiter::Bracket) ||
               (text == "{" && token.delimiter == Delimiter::Brace);
      case TokenKind::Close:
        return false;
      default:
        return token.text == view_of(text);
    }
  }
};

using lexed::printed;

// The text of an impl block: `header` (`impl ... for Name<..> where ..`), then
// the `fmt` method around `body`.
inline std::string display_impl_text(const std::string& header,
                                     const std::string& body) {
  return header +
         " { fn fmt(&self, formatter: &mut ::core::fmt::Formatter) -> "
         "::core::fmt::Result { " +
         body + " } }";
}

// Spans of every identifier `text` in `tokens`, in order: where each is
// located, or with `&Token::resolved` where it resolves (kNoSpan for "where
// it is located").
inline std::vector<SpanId> ident_spans(const TokenStream& tokens,
                                       std::string_view text,
                                       SpanId Token::*which = &Token::span) {
  std::vector<SpanId> spans;
  for (const Token& token : tokens) {
    if (token.is_ident(view_of(text))) spans.push_back(token.*which);
  }
  return spans;
}

inline std::vector<SpanId> ident_resolutions(const TokenStream& tokens,
                                             std::string_view text) {
  return ident_spans(tokens, text, &Token::resolved);
}

// `head`, then `piece(i)` for every i below `n`, then `tail`: the source
// text of a large item.
template <class Piece>
std::string repeated(std::string head, int n, Piece piece,
                     std::string_view tail) {
  for (int i = 0; i < n; ++i) head += piece(i);
  head += tail;
  return head;
}

// Whether every token and group of `tokens` carries `span`.
inline bool all_spans_are(const TokenStream& tokens, SpanId span) {
  for (const Token& token : tokens) {
    if (token.span != span) return false;
  }
  return true;
}

}  // namespace tellwise::expand_test
