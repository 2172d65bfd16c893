/*
 * Walks a range of a token stream one token tree at a time, without copying tokens. Each look
 * ahead first moves the position past invisible delimiters, so parsers see what an invisible group
 * holds as if it stood there bare. The eat methods advance only on a match, and errors point at
 * the current token or, when none is left, at the end span.
 */
#include "syntax/cursor.h"

#include "syntax/concat.h"
#include "syntax/strings.h"

namespace tellwise {

Cursor::Cursor(const TokenStream& tokens, TokenIndex begin,
               TokenIndex end, SpanId end_span)
    : tokens_(tokens),
      pos_(begin),
      end_(end),
      last_end_(begin),
      end_span_(end_span) {}

// `open` must be the Open token of a group. The Close token is the exclusive end, and its span is
// where running out of tokens is reported.
Cursor Cursor::inside(const TokenStream& tokens, TokenIndex open) {
  const TokenIndex close = tokens[open].partner;
  return Cursor(tokens, TokenIndex(open + 1), close, tokens[close].span);
}

TokenIndex Cursor::settle(TokenIndex i) const {
  while (i < end_ && tokens_[i].is_invisible_delimiter()) ++i;
  return i;
}

bool Cursor::at_end() { return index() >= end_; }

TokenIndex Cursor::index() {
  pos_ = settle(pos_);
  return pos_;
}

const Token* Cursor::peek(std::size_t ahead) {
  TokenIndex i = index();
  for (; ahead > 0 && i < end_; --ahead) {
    // Counts token trees, not tokens: in `(a b) c`, looking 1 ahead gives `c`.
    i = settle(TokenIndex(tokens_.next(i)));
  }
  return i < end_ ? &tokens_[i] : nullptr;
}

// Needs a token ahead, as the end is not checked here. For a group it returns the Open token and
// moves behind the Close.
TokenIndex Cursor::bump() {
  const TokenIndex i = index();
  pos_ = TokenIndex(tokens_.next(i));
  // Kept apart from the position, which later looks may move over invisible delimiters; ranges
  // must end at the last tree taken.
  last_end_ = pos_;
  return i;
}

Range Cursor::since(TokenIndex begin) const {
  // If nothing was taken since `begin`, the range is empty rather than reversed.
  return Range{begin, last_end_ > begin ? last_end_ : begin};
}

bool Cursor::peek_punct(char c, std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->is_punct(c);
}

bool Cursor::peek_ident(StringView name, std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->is_ident(name);
}

bool Cursor::peek_path_sep(std::size_t ahead) {
  const Token* t = peek(ahead);
  // The first `:` must be joined to the second, so `: :` is not a path separator.
  return t != nullptr && t->is_punct(':') && t->spacing == Spacing::Joint &&
         peek_punct(':', ahead + 1);
}

bool Cursor::peek_any_ident(std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->kind == TokenKind::Ident;
}

bool Cursor::peek_lifetime(std::size_t ahead) {
  return peek_punct('\'', ahead) && peek_any_ident(ahead + 1);
}

bool Cursor::peek_group(Delimiter d, std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->is_open(d);
}

TokenIndex Cursor::eat_punct(char c) {
  return peek_punct(c) ? bump() : kNone;
}

TokenIndex Cursor::eat_ident() {
  return peek_any_ident() ? bump() : kNone;
}

bool Cursor::eat_path_sep() {
  if (!peek_path_sep()) return false;
  bump();
  bump();
  return true;
}

Error Cursor::unexpected() {
  // The end check also settles the position, so the token read below is a visible one.
  if (at_end()) return Error::at(end_span_, "unexpected end of input");
  return Error::at(tokens_[pos_].span, "unexpected token");
}

Error Cursor::expected(StringView what) {
  if (at_end()) {
    return Error::at(end_span_,
                     concat({"unexpected end of input, expected ", what}));
  }
  return Error::at(tokens_[pos_].span, concat({"expected ", what}));
}

}  // namespace tellwise
