// Reads what follows a placeholder's argument (`}`, or `:` and a format
// spec) the way the standard formatting macros do, far enough to learn the
// trait it prints with and where the placeholder ends.
#pragma once

#include <cstddef>
#include "syntax/strings.h"

namespace tellwise {

enum class SpecTrait {
  Display,  // `}` or a spec without a trait: `{x}`, `{x:>8}`, `{x:}`
  Known,    // a standard trait other than Display: `?`, `x`, `e`, ...
  Unknown,  // a trait name the macros do not know: `{x:Q}`
  Unread,   // anything else; the macros judge it themselves
};

struct PlaceholderEnd {
  SpecTrait trait = SpecTrait::Unread;
  // Known and Unknown: the trait as written, at `name_offset` of the text.
  StringView name;
  std::size_t name_offset = 0;
  // Display, Known and Unknown: the length of the text given up to and
  // including the closing `}`.
  std::size_t length = 0;
};

// `rest` is the text right after the argument's name or position.
PlaceholderEnd read_placeholder_end(StringView rest);

}  // namespace tellwise
