// The messages of the mistakes that a text shows by itself, before any
// field is looked at: each quotes the placeholder as written and says how
// to write it.
#pragma once

#include <cstddef>

#include "fmt/shorthand.h"
#include "syntax/error.h"
#include "syntax/strings.h"

namespace tellwise {

// The mistake of one placeholder, if any, as a message of `mistakes` at
// its line: `{self}` printed through Display, a format trait that does not
// exist, a precision taken from an argument (`.*`).
void add_text_mistake(StringView text, const Reference& reference, Error& mistakes);

// A mistake of the grammar, as a message of `mistakes` at its line.
void add_grammar_mistake(StringView text, const TextMistake& mistake, Error& mistakes);

// Whether the compiler, given the text as written in a `tellwise`
// attribute, points at the very character of the mistake: the grammar's
// mistakes, `{}` and `.*`. (Not an unknown trait: its fixes would rewrite
// the user's text.)
bool compiler_points_inside(const Reference& reference);

// Whether the compiler, given the text as written, reports the mistake at
// its character without offering a fix that would rewrite the text: not
// so for a field access (`{self.name}`, where it offers a position) and
// `?#` (where it offers `#?`).
bool compiler_reports_inside(StringView text, const TextMistake& mistake);

// `text[offset, offset + length)`, as quoted in a message: cut, at a
// character's end, when long.
void append_quoted(StringView text, std::size_t offset, std::size_t length, String& out);

// In a text of several lines (a `/** */` block), where the compiler's
// snippet may leave the line out: "; in the line `...`" with the line of
// `text` that holds `offset`. Nothing for a text of one line.
void append_line_quote(StringView text, std::size_t offset, String& out);

}  // namespace tellwise
