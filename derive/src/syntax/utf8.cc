/*
 * Converts between UTF-8 bytes and code points. The validity scan skips ASCII itself and leaves
 * longer sequences to decode_utf8, so both share one definition of valid input. Decoding reads
 * `text[i]` at once, so `i` must be below the text's size.
 */
#include "syntax/utf8.h"

namespace tellwise {

char32_t decode_utf8(StringView text, std::size_t& i, bool& ok) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char b0 = byte(i);
  ok = true;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t length = 0;
  char32_t c = 0;
  // The allowed range of the second byte rules out overlong forms,
  // surrogates and values above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // A stray continuation byte, C0, C1 or anything above F4 can start no sequence, so it is
    // consumed alone.
    ok = false;
    ++i;
    return kReplacementCharacter;
  }
  std::size_t k = i + 1;
  for (std::size_t n = 1; n < length; ++n, ++k) {
    if (k >= text.size()) {
      ok = false;
      break;
    }
    const unsigned char b = byte(k);
    if (b < lo || b > hi) {
      ok = false;
      break;
    }
    // Only the second byte has a narrowed range; later ones may be any continuation byte.
    lo = 0x80;
    hi = 0xBF;
    // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  // The byte that failed is not consumed, so in E2 82 41 the next call starts at the 41.
  i = k;
  return ok ? c : kReplacementCharacter;
}

std::size_t first_invalid_utf8(StringView text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Fast path over ASCII.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    // Decoding moves `i` even on failure, so the start is kept for the answer.
    const std::size_t start = i;
    bool ok = true;
    decode_utf8(text, i, ok);
    if (!ok) return start;
  }
  return StringView::npos;
}

void append_utf8(String& out, char32_t c) {
  char bytes[4];
  std::size_t length = 4;
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    length = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    length = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    length = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (c >> 18));
  }
  // The continuation bytes, six bits each, the lowest last.
  for (std::size_t k = length - 1; k > 0; --k) {
    // For U+20AC the lead byte E2 is already written; this stores AC, then 82.
    bytes[k] = static_cast<char>(0x80 | (c & 0x3F));
    c >>= 6;
  }
  out.append(bytes, length);
}

}  // namespace tellwise
