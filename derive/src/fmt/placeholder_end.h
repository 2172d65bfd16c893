// Reads what follows a placeholder's argument (`}`, or `:` and a format
// format spec) the way the standard formatting macros do: the trait it prints
// with, the counts it takes its width and precision from, and where the
// placeholder ends or where the reading failed.
#pragma once

#include <cstddef>
#include "syntax/strings.h"

namespace tellwise {

enum class FormatTrait {
  Display,  // `}` or a format spec without a trait: `{x}`, `{x:>8}`, `{x:}`
  Known,    // a standard trait other than Display: `?`, `x`, `e`, ...
  Unknown,  // a trait name the macros do not know: `{x:Q}`
  Unread,   // the macros reject the placeholder: `stop` says where
};

// A width or a precision.
struct Count {
  enum class Kind {
    Implied,   // none written
    Literal,   // `8`
    Position,  // `1$`: `text` is the digits
    Name,      // `width$`: `text` is the name
    Star,      // `.*`: taken from the next argument
  };
  Kind kind = Kind::Implied;
  // The digits or the name as written (`.*`: the `*`), at `offset` from
  // the start of the text given; valid while that text is.
  StringView text;
  std::size_t offset = 0;
};

struct PlaceholderEnd {
  FormatTrait trait = FormatTrait::Unread;
  // Known and Unknown: the trait as written, at `name_offset` of the text
  // (valid while that text is).
  StringView name;
  std::size_t name_offset = 0;
  // Display, Known and Unknown: the length of the text given up to and
  // including the closing `}`.
  std::size_t length = 0;
  // Unread: the offset of the character that no placeholder holds there
  // (the size of the text given when it ends first).
  std::size_t stop = 0;
  Count width;
  Count precision;
};

// `rest` is the text right after the argument's name or position.
PlaceholderEnd read_placeholder_end(StringView rest);

// The length of the white space character at `text[i]` (as the formatting
// macros skip it), or 0.
std::size_t white_space_at(StringView text, std::size_t i);

// Whether the byte `text[i]` may start, or continue, an identifier as the
// formatting macros read one: ASCII letters, `_`, digits to continue, and
// any character beyond ASCII that is no white space (the compiler judges
// those further where a name is kept).
bool is_name_start_at(StringView text, std::size_t i);
bool is_name_continue_at(StringView text, std::size_t i);

// The length of the UTF-8 character whose lead byte is `lead`.
inline std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace tellwise
