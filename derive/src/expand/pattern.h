// The bindings of a generated `fmt`: how a struct or variant's fields are
// matched by reference so that its text can name them.
#pragma once

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends `{ a, b }` (the fields' own name tokens) or `(_0, _1)` (each
// located at its field's type); nothing for a unit struct or variant.
// Groups carry the call-site span.
// `fields` are the item's or one of its variants'.
void append_fields_pattern(const ItemInput& item, const Fields& fields,
                           TokenStream& out);

}  // namespace tellwise
