#include "attr/white_space.h"

#include <cstddef>

namespace tellwise {

namespace {

// The UTF-8 encodings of the White_Space characters beyond ASCII: U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_wide_white_space(StringView c) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(c[i]); };
  if (c.size() == 2) return b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0);
  if (c.size() != 3) return false;
  if (b(0) == 0xE1) return b(1) == 0x9A && b(2) == 0x80;
  if (b(0) == 0xE3) return b(1) == 0x80 && b(2) == 0x80;
  if (b(0) != 0xE2) return false;
  if (b(1) == 0x80) {
    return (b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 ||
           b(2) == 0xAF;
  }
  return b(1) == 0x81 && b(2) == 0x9F;
}

bool is_ascii_white_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The length of the White_Space character at the front of `text`, or 0.
std::size_t leading_length(StringView text) {
  if (text.empty()) return 0;
  if (is_ascii_white_space(text[0])) return 1;
  for (std::size_t n = 2; n <= 3 && n <= text.size(); ++n) {
    if (is_wide_white_space(text.substr(0, n))) return n;
  }
  return 0;
}

// The length of the White_Space character at the end of `text`, or 0.
std::size_t trailing_length(StringView text) {
  if (text.empty()) return 0;
  if (is_ascii_white_space(text.back())) return 1;
  for (std::size_t n = 2; n <= 3 && n <= text.size(); ++n) {
    if (is_wide_white_space(text.substr(text.size() - n))) return n;
  }
  return 0;
}

}  // namespace

StringView trim_white_space(StringView text) {
  while (std::size_t n = leading_length(text)) text.remove_prefix(n);
  while (std::size_t n = trailing_length(text)) text.remove_suffix(n);
  return text;
}

}  // namespace tellwise
