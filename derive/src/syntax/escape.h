// The escapes of quoted literals (strings, characters, byte and C strings),
// shared by the string-literal codec and the lexer's literal checks.
#pragma once

#include <cstddef>
#include "syntax/strings.h"

namespace tellwise {

// The escapes of one letter: a backslash and kEscapeLetters[k] stand for
// kEscapedChars[k]. Between double quotes a `'` needs no escape, so a
// written string literal uses every one but the last.
inline constexpr char kEscapeLetters[] = {'"', '\\', 'n', 'r', 't', '0', '\''};
inline constexpr char kEscapedChars[] = {'"', '\\', '\n', '\r', '\t', '\0', '\''};

enum class QuoteKind { Str, Char, Byte, ByteStr, CStr };

// What a check found: nothing (no message, false), or the first fault.
struct UnescapeError {
  std::size_t offset = 0;           // byte offset into the content
  const char* message = nullptr;    // a static text; null when sound

  explicit operator bool() const { return message != nullptr; }
};

// Decodes `content`, the text between the quotes of a non-raw literal of
// `kind`, appending the value to `out` if given (bytes for byte kinds) and
// counting the decoded units in `units` if given.
UnescapeError unescape(StringView content, QuoteKind kind, String* out,
                       std::size_t* units);

// Checks the content of a raw literal of `kind` (no escapes, but the same
// characters are forbidden: a bare carriage return, non-ASCII in bytes, NUL
// in C strings).
UnescapeError check_raw(StringView content, QuoteKind kind);

}  // namespace tellwise
