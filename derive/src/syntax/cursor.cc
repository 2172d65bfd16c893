/*
 * Walks token records by index, one tree at a time, for the parsing steps. Each look or step first
 * settles the position past invisible delimiters. A failing step writes its span and expectation
 * into a ParseFailure and returns false; cursors made by inside() share that record, so the last
 * failure written is the one reported.
 */
#include "syntax/cursor.h"

#include "syntax/strings.h"

namespace tellwise {

Error ParseFailure::to_error() const {
  // By whether the input ran out, then whether a token was expected.
  static constexpr const char* kHeads[2][2] = {
      {"unexpected token", "expected "},
      {"unexpected end of input", "unexpected end of input, expected "},
  };
  // Both flags index as 0 or 1: at_end false with "identifier" expected picks kHeads[0][1] and
  // gives "expected identifier".
  Error error = Error::at(span, kHeads[at_end][!expected.empty()]);
  error.messages.front().text += expected;
  return error;
}

Cursor::Cursor(const TokenStream& tokens, TokenIndex begin,
               TokenIndex end, SpanId end_span, ParseFailure& failure)
    : tokens_(tokens),
      pos_(begin),
      end_(end),
      last_end_(begin),
      end_span_(end_span),
      failure_(&failure) {}

Cursor Cursor::inside(TokenIndex open) const {
  const TokenIndex close = tokens_[open].partner;
  // The closing delimiter's index is the exclusive end, and its span is where running out of input
  // gets reported.
  return Cursor(tokens_, TokenIndex(open + 1), close, tokens_[close].span, *failure_);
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
    i = settle(TokenIndex(tokens_.next(i)));
  }
  return i < end_ ? &tokens_[i] : nullptr;
}

TokenIndex Cursor::bump() {
  const TokenIndex i = index();
  pos_ = TokenIndex(tokens_.next(i));
  // Kept apart from pos_, which later settles past invisible delimiters that belong to no consumed
  // tree.
  last_end_ = pos_;
  return i;
}

const Token& Cursor::take() { return tokens_[bump()]; }

Range Cursor::since(TokenIndex begin) const {
  // With last_end_ 4 and record 4 invisible, index() gives 5 as `begin`; the range is then the
  // empty {5, 5}, not a reversed one.
  return Range{begin, last_end_ > begin ? last_end_ : begin};
}

bool Cursor::peek_punct(char c, std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->is_punct(c);
}

bool Cursor::peek_ident(const char* name, std::size_t ahead) {
  // The name's length is counted only for an identifier.
  const Token* t = peek(ahead);
  return t != nullptr && t->kind == TokenKind::Ident && t->is_ident(StringView(name));
}

bool Cursor::peek_path_sep(std::size_t ahead) {
  const Token* t = peek(ahead);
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

bool Cursor::unexpected() { return expected(StringView()); }

bool Cursor::expected(StringView what) {
  failure_->at_end = at_end();
  // at_end() has just settled pos_, so away from the end it indexes a visible token.
  failure_->span = failure_->at_end ? end_span_ : tokens_[pos_].span;
  failure_->expected = what;
  return false;
}

bool Cursor::expected(const char* what) { return expected(StringView(what)); }

}  // namespace tellwise
