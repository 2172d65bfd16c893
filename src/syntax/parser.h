// The parser of a derive input: one struct, enum or union definition.
#pragma once

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Parses the whole stream as one item; leftover tokens are an error
// ("unexpected token"), so is input that stops early ("unexpected end of
// input, expected ..."). Every error carries the span of the offending token.
// The result points into `tokens`, which must outlive it.
Result<ItemInput> parse_item(const TokenStream& tokens);

}  // namespace tellwise
