// The bindings of a generated `fmt`: how a struct or variant's fields are
// matched by reference so that its text can name them.
#pragma once

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends `{ a, b }` (the fields' own name tokens, located where they were
// written and resolved at the call site) or `(_0, _1)`; nothing for a unit
// struct or variant. Groups and new names carry the call-site span.
void append_fields_pattern(const TokenStream& tokens, const Fields& fields,
                           TokenStream& out);

}  // namespace tellwise
