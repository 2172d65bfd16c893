// UTF-8 decoding and encoding for the lexer and the literal codec.
#pragma once

#include <cstddef>
#include "syntax/strings.h"

namespace tellwise {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `text[i]` and moves `i` past it. On an invalid
// sequence returns nothing useful in the result but sets `ok` to false and
// moves `i` past the longest prefix that could have started a valid sequence
// (at least one byte), so that each invalid run becomes one replacement.
char32_t decode_utf8(StringView text, std::size_t& i, bool& ok);

// Index of the first byte that is not part of valid UTF-8, or npos.
std::size_t first_invalid_utf8(StringView text);

void append_utf8(String& out, char32_t c);

}  // namespace tellwise
