/*
 * Validates the content of quoted literals and, for the non-raw ones, decodes it. unescape walks
 * the content once, turning each escape or plain character into one value that passes the NUL
 * check, is appended to the output and is counted; check_raw only looks for forbidden characters.
 * Both stop at the first fault and return its byte offset with a static message, or an empty
 * UnescapeError when there is none.
 */
#include "syntax/escape.h"

#include "syntax/utf8.h"

namespace tellwise {

namespace {

// Returns -1 for a character that is no hex digit, which callers test before using the value.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_byte_kind(QuoteKind kind) {
  return kind == QuoteKind::Byte || kind == QuoteKind::ByteStr;
}

}  // namespace

// On a fault `out` keeps what was decoded before it and `units` is not written. The number of
// units is not judged here: empty or longer content of a Char or Byte passes, so a caller that
// needs exactly one must check the count.
UnescapeError unescape(StringView content, QuoteKind kind, String* out,
                       std::size_t* units) {
  const bool bytes = is_byte_kind(kind);
  // A character or a byte: one unit between single quotes.
  const bool single = kind == QuoteKind::Char || kind == QuoteKind::Byte;
  const char quote = single ? '\'' : '"';
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < content.size()) {
    // Faults are reported at the start of the unit, since `i` moves on while an escape is being
    // read.
    const std::size_t at = i;
    const char c = content[i];
    // The decoded code point (or byte).
    char32_t value = 0;
    if (c == '\\') {
      if (i + 1 >= content.size()) return UnescapeError{at, "unterminated escape"};
      const char e = content[i + 1];
      i += 2;
      // An escape of one letter stands for the character beside it in the
      // table; the others have their own forms.
      std::size_t k = 0;
      while (k < sizeof kEscapeLetters && kEscapeLetters[k] != e) ++k;
      if (k < sizeof kEscapeLetters) {
        value = static_cast<unsigned char>(kEscapedChars[k]);
      } else {
        switch (e) {
          case 'x': {
            // The length is tested before either digit is read, and a bad first digit leaves `low`
            // at -1 too, so the one test below covers every failure. For `\x4A` the value is 4 *
            // 16 + 10 = 74.
            const int high = i + 2 <= content.size() ? hex_value(content[i]) : -1;
            const int low = high >= 0 ? hex_value(content[i + 1]) : -1;
            if (low < 0) return UnescapeError{at, "invalid \\x escape: two hex digits expected"};
            value = static_cast<char32_t>(high * 16 + low);
            i += 2;
            if (value > 0x7F && !bytes && kind != QuoteKind::CStr) {
              return UnescapeError{at, "out of range hex escape: must be at most \\x7F"};
            }
            break;
          }
          case 'u': {
            if (bytes) {
              return UnescapeError{at, "unicode escape in a byte literal"};
            }
            if (i >= content.size() || content[i] != '{') {
              return UnescapeError{at, "invalid unicode escape: `{` expected"};
            }
            ++i;
            std::size_t digits = 0;
            char32_t v = 0;
            bool closed = false;
            while (i < content.size()) {
              const char d = content[i];
              if (d == '}') {
                closed = true;
                ++i;
                break;
              }
              // An underscore may separate digits but not lead them: `{4_1}` gives 0x41, while
              // `{_41}` stops at the `_` with no digits and fails.
              if (d == '_' && digits > 0) {
                ++i;
                continue;
              }
              const int h = hex_value(d);
              // Stopping at a seventh digit keeps `v` at or below 0xFFFFFF, so the multiplication
              // cannot overflow.
              if (h < 0 || digits == 6) break;  // not closed: the fault below
              v = v * 16 + static_cast<char32_t>(h);
              ++digits;
              ++i;
            }
            if (!closed || digits == 0) {
              return UnescapeError{at, "invalid unicode escape: one to six hex digits expected"};
            }
            // Six digits can still exceed the last code point, and the surrogates D800 to DFFF are
            // not scalar values.
            if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
              return UnescapeError{at, "invalid unicode escape: not a Unicode scalar value"};
            }
            value = v;
            break;
          }
          case '\n': {
            if (single) return UnescapeError{at, "invalid escape"};
            // Line continuation: the line feed and the white space after it
            // are not part of the value.
            while (i < content.size() && (content[i] == ' ' || content[i] == '\t' ||
                                          content[i] == '\n' || content[i] == '\r')) {
              ++i;
            }
            // Skips the append and the count below, as a continuation yields no unit.
            continue;
          }
          default:
            return UnescapeError{at, "unknown character escape"};
        }
      }
    } else if (c == '\r') {
      return UnescapeError{at, "bare CR not allowed in a literal"};
    } else if (c == quote) {
      // Only the literal's own quote is refused; a `"` in a character or a `'` in a string is
      // taken as plain text.
      return UnescapeError{at, "unescaped quote in a literal"};
    } else if (single && (c == '\n' || c == '\t')) {
      return UnescapeError{at, "character constant must be escaped"};
    } else if (static_cast<unsigned char>(c) < 0x80) {
      value = static_cast<unsigned char>(c);
      ++i;
    } else if (bytes) {
      return UnescapeError{at, "non-ASCII character in a byte literal"};
    } else {
      bool ok = true;
      // Nothing else in this branch moves `i`, so the loop relies on the decoder to step past the
      // whole sequence.
      value = decode_utf8(content, i, ok);
      if (!ok) return UnescapeError{at, "invalid UTF-8"};
    }
    // A NUL, escaped or not (a decoded non-ASCII character is never one).
    if (kind == QuoteKind::CStr && value == 0) {
      return UnescapeError{at, "null characters in C string literals are not supported"};
    }
    // A byte kind's value is a byte; any other's is a code point.
    if (out != nullptr) {
      if (bytes) {
        // The cast loses nothing: byte kinds refuse unicode escapes and non-ASCII text, and two
        // hex digits give at most 0xFF.
        out->push_back(static_cast<char>(value));
      } else {
        append_utf8(*out, value);
      }
    }
    ++count;
  }
  if (units != nullptr) *units = count;
  return {};
}

UnescapeError check_raw(StringView content, QuoteKind kind) {
  for (std::size_t i = 0; i < content.size(); ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and escape the comparison below
    // without this cast.
    const unsigned char c = static_cast<unsigned char>(content[i]);
    if (c == '\r') return UnescapeError{i, "bare CR not allowed in a raw string"};
    if (c >= 0x80 && is_byte_kind(kind)) {
      return UnescapeError{i, "non-ASCII character in a raw byte string"};
    }
    if (c == 0 && kind == QuoteKind::CStr) {
      return UnescapeError{i, "null characters in C string literals are not supported"};
    }
  }
  return {};
}

}  // namespace tellwise
