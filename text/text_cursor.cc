/*
 * Walks UTF-8 text by byte offset while keeping a line and column counted in characters, and maps
 * an offset within a piece of text to its place in the surrounding source.
 */
#include "text/text_cursor.h"

#include "syntax/utf8.h"

namespace tellwise {

char32_t TextCursor::peek_char(std::size_t k) const {
  std::size_t i = pos_ + k;
  if (i >= text_.size()) return 0;
  bool ok = true;
  return decode_utf8(view_of(text_), i, ok);
}

std::size_t TextCursor::char_length(std::size_t k) const {
  const std::size_t start = pos_ + k;
  if (start >= text_.size()) return 0;
  std::size_t i = start;
  bool ok = true;
  decode_utf8(view_of(text_), i, ok);
  return i - start;
}

void TextCursor::advance(std::size_t n) {
  // Comparing `n` with the bytes left keeps a huge `n` from overflowing `pos_ + n`.
  const std::size_t end = n < text_.size() - pos_ ? pos_ + n : text_.size();
  for (; pos_ < end; ++pos_) {
    const unsigned char b = static_cast<unsigned char>(text_[pos_]);
    if (b == '\n') {
      ++line_;
      column_ = 1;
    } else if ((b & 0xC0) != 0x80) {  // a character's first byte
      ++column_;
    }
  }
}

SourceLocation location_in(std::string_view text, SourceLocation start,
                           std::size_t offset) {
  TextCursor c(text);
  c.advance(offset);
  const SourceLocation rel = c.location();
  // Only the first line inherits the starting column: with start 3:5, two ASCII letters on is
  // relative 1:3, hence 3:7.
  if (rel.line == 1) return {start.line, start.column + rel.column - 1};
  return {start.line + rel.line - 1, rel.column};
}

}  // namespace tellwise
