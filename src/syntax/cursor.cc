#include "syntax/cursor.h"

#include <string>

namespace tellwise {

Cursor::Cursor(const TokenStream& tokens, std::uint32_t begin,
               std::uint32_t end, SpanId end_span)
    : tokens_(tokens),
      pos_(begin),
      end_(end),
      last_end_(begin),
      end_span_(end_span) {}

Cursor Cursor::inside(const TokenStream& tokens, std::uint32_t open) {
  const std::uint32_t close = tokens[open].partner;
  return Cursor(tokens, open + 1, close, tokens[close].span);
}

std::uint32_t Cursor::settle(std::uint32_t i) const {
  while (i < end_ && tokens_[i].is_invisible_delimiter()) ++i;
  return i;
}

bool Cursor::at_end() { return index() >= end_; }

std::uint32_t Cursor::index() {
  pos_ = settle(pos_);
  return pos_;
}

const Token* Cursor::peek(std::size_t ahead) {
  std::uint32_t i = index();
  for (; ahead > 0 && i < end_; --ahead) {
    i = settle(static_cast<std::uint32_t>(tokens_.next(i)));
  }
  return i < end_ ? &tokens_[i] : nullptr;
}

std::uint32_t Cursor::bump() {
  const std::uint32_t i = index();
  pos_ = static_cast<std::uint32_t>(tokens_.next(i));
  last_end_ = pos_;
  return i;
}

Range Cursor::since(std::uint32_t begin) const {
  return Range{begin, last_end_ > begin ? last_end_ : begin};
}

bool Cursor::peek_punct(char c, std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->is_punct(c);
}

bool Cursor::peek_ident(std::string_view name, std::size_t ahead) {
  const Token* t = peek(ahead);
  return t != nullptr && t->is_ident(name);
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

std::uint32_t Cursor::eat_punct(char c) {
  return peek_punct(c) ? bump() : kNone;
}

std::uint32_t Cursor::eat_ident() {
  return peek_any_ident() ? bump() : kNone;
}

bool Cursor::eat_path_sep() {
  if (!peek_path_sep()) return false;
  bump();
  bump();
  return true;
}

Error Cursor::unexpected() {
  if (at_end()) return Error::at(end_span_, "unexpected end of input");
  return Error::at(tokens_[pos_].span, "unexpected token");
}

Error Cursor::expected(std::string_view what) {
  if (at_end()) {
    return Error::at(end_span_,
                     "unexpected end of input, expected " + std::string(what));
  }
  return Error::at(tokens_[pos_].span, "expected " + std::string(what));
}

}  // namespace tellwise
