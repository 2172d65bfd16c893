// The where clause of a generated impl: the item's own clause with a
// `::core::fmt::Display` bound for every type parameter without a trait bound.
#pragma once

#include <optional>

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the clause to `out`; nothing when it holds no predicate.
void append_generated_where_clause(const ItemInput& item, TokenStream& out);

}  // namespace tellwise
