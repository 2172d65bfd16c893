#include "attr/white_space.h"

#include <cstddef>

namespace tellwise {

namespace {

inline bool is_ascii_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The length of the White_Space character at the front of `text` (at its
// end with `at_end`), or 0.
std::size_t white_space_length(StringView text, bool at_end) {
  // The UTF-8 encodings of the White_Space characters beyond ASCII: U+0085,
  // U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
  static constexpr StringView kWide[] = {
      "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
      "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
      "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
      "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
  if (text.empty()) return 0;
  if (is_ascii_white_space(at_end ? text.back() : text[0])) return 1;
  for (StringView wide : kWide) {
    const std::size_t n = wide.size();
    if (n <= text.size() && text.substr(at_end ? text.size() - n : 0, n) == wide) return n;
  }
  return 0;
}

}  // namespace

StringView trim_white_space(StringView text) {
  while (std::size_t n = white_space_length(text, false)) text.remove_prefix(n);
  while (std::size_t n = white_space_length(text, true)) text.remove_suffix(n);
  return text;
}

}  // namespace tellwise
