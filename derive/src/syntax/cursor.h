// A reader over the token trees of one stream or of one group's contents.
//
// Invisible groups (Delimiter::None) are see-through: the cursor steps over
// their delimiters as if the tokens inside stood in the enclosing stream, so
// every index it hands out is a real token. Visible groups are single trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include "syntax/strings.h"

#include "syntax/error.h"
#include "syntax/token.h"

namespace tellwise {

// The outcome of a whole parse, which makes no value of its own: its
// results go into the node it is given.
using ParseStatus = Result<void>;

// Why a parse stopped: where, and what it expected there. The parsing steps
// return whether they succeeded and a failing one records its failure here,
// so that no step makes, moves or destroys an Error: the message is written
// once, by to_error(), when the parse has failed.
struct ParseFailure {
  SpanId span = kCallSite;
  bool at_end = false;     // input ran out
  StringView expected;     // a literal; empty: the token was not wanted
  // "unexpected token", "expected X", "unexpected end of input" or
  // "unexpected end of input, expected X".
  Error to_error() const;
};

class Cursor {
 public:
  // The records [begin, end) of `tokens`; running out of input is reported
  // at `end_span` (a group's span, or the call site for a whole stream).
  // Failures are recorded in `failure`, which must outlive the cursor.
  Cursor(const TokenStream& tokens, TokenIndex begin, TokenIndex end,
         SpanId end_span, ParseFailure& failure);
  // The contents of the group that opens at `open`, recording failures
  // where this cursor does.
  Cursor inside(TokenIndex open) const;

  const TokenStream& tokens() const { return tokens_; }
  bool at_end();
  // Index of the front token (end of input: the end index).
  TokenIndex index();
  // The token `ahead` trees past the front one; nullptr past the end.
  const Token* peek(std::size_t ahead = 0);
  // Consumes the front tree and returns its index. Not at the end.
  TokenIndex bump();
  // The same, returning the front tree's token.
  const Token& take();
  // From `begin` to just past the last tree consumed (empty if none since).
  Range since(TokenIndex begin) const;

  bool peek_punct(char c, std::size_t ahead = 0);
  // The identifier `name`, given as a literal: each call passes a pointer
  // alone rather than making a view (a pointer and a length).
  bool peek_ident(const char* name, std::size_t ahead = 0);
  // The same for any text.
  bool peek_ident(StringView name, std::size_t ahead = 0) {
    const Token* t = peek(ahead);
    return t != nullptr && t->is_ident(name);
  }
  // `::`: a joint `:` and a `:`.
  bool peek_path_sep(std::size_t ahead = 0);
  // Any identifier (keywords included: the token model does not tell them).
  bool peek_any_ident(std::size_t ahead = 0);
  // `'name`: a `'` and an identifier.
  bool peek_lifetime(std::size_t ahead = 0);
  // A visible group with the delimiter.
  bool peek_group(Delimiter d, std::size_t ahead = 0);
  // Consumes a `c` and returns its index, or kNone when the front is not one.
  TokenIndex eat_punct(char c);
  // Consumes an identifier and returns its index, or kNone.
  TokenIndex eat_ident();
  // Consumes a `::` if there is one.
  bool eat_path_sep();

  // Record a failure at the front token (at the end: the end span) and
  // return false, for a step to return: "unexpected token", or "expected
  // <what>" for a literal `what`.
  [[nodiscard]] bool unexpected();
  [[nodiscard]] bool expected(StringView what);
  // The same for a literal `what`, passed as a pointer alone.
  [[nodiscard]] bool expected(const char* what);

 private:
  TokenIndex settle(TokenIndex i) const;

  const TokenStream& tokens_;
  TokenIndex pos_;
  TokenIndex end_;
  TokenIndex last_end_;
  SpanId end_span_;
  ParseFailure* failure_;
};

}  // namespace tellwise
