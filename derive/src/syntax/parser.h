// The parser of a derive input: one struct, enum or union definition.
#pragma once

#include "syntax/cursor.h"
#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Parses the whole stream as one item; leftover tokens are an error
// ("unexpected token"), so is input that stops early ("unexpected end of
// input, expected ..."). Every error carries the span of the offending token.
// `item` (a fresh ItemInput) is filled as far as the parse got, and points
// into `tokens`, which must outlive it.
ParseStatus parse_item(const TokenStream& tokens, ItemInput& item);

}  // namespace tellwise
