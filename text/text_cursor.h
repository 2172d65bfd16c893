// A cursor over UTF-8 source text that knows its line and column, for the
// lexer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/span_table.h"

namespace tellwise {

class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  bool eof() const { return pos_ >= text_.size(); }
  std::size_t pos() const { return pos_; }
  // The byte `k` bytes ahead, or NUL past the end.
  char peek(std::size_t k = 0) const {
    return pos_ + k < text_.size() ? text_[pos_ + k] : '\0';
  }
  // The code point that starts `k` bytes ahead (0 past the end).
  char32_t peek_char(std::size_t k = 0) const;
  // Its length in bytes (0 past the end).
  std::size_t char_length(std::size_t k = 0) const;
  SourceLocation location() const { return {line_, column_}; }

  // Moves `n` bytes ahead, counting lines and characters.
  void advance(std::size_t n);
  void advance_to(std::size_t end) {
    if (end > pos_) advance(end - pos_);
  }
  std::string_view slice(std::size_t begin, std::size_t end) const {
    return text_.substr(begin, end - begin);
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
};

// Where byte `offset` of `text` lies when `text` starts at `start`.
SourceLocation location_in(std::string_view text, SourceLocation start,
                           std::size_t offset);

}  // namespace tellwise
