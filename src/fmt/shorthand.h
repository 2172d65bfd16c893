// Rewrites `{name}` and `{0}` references of a format text into positional
// placeholders with explicit arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "attr/display.h"
#include "syntax/error.h"

namespace tellwise {

// Rewrites the record in place, or leaves it exactly as it was when the text
// holds something it does not rewrite (`{}`, `{:?}`, `{ x}`, ...). A `{self}`
// is an error at the text: it would print the value with the implementation
// being generated, which recurses until the stack overflows.
[[nodiscard]] std::optional<Error> expand_shorthand(Display& record);

// The message of that error.
extern const char* const kSelfReference;

// The run of ASCII letters, digits and `_` at the front of `remaining`.
std::string_view take_ident(std::string_view& remaining);
// `_` and the run of ASCII digits at the front of `remaining`.
std::string take_int(std::string_view& remaining);

}  // namespace tellwise
