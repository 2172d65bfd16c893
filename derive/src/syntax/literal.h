// String literals: the value of a written literal, and a written literal for
// a value.
#pragma once

#include "syntax/strings.h"

namespace tellwise {

// The value of a plain (`"..."`, with every escape and line continuation) or
// raw (`r"..."`, `r#"..."#`) string literal as written, into `value`; false
// for any other literal (byte strings, C strings, characters, numbers) or
// malformed text, `value` then holding nothing useful.
bool string_literal_value(StringView written, String& value);

// Whether `written` is a plain or raw string literal.
bool is_string_literal(StringView written);

// A plain string literal whose value is exactly `value` (any UTF-8 text).
String make_string_literal(StringView value);

}  // namespace tellwise
