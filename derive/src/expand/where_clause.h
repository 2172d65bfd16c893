// The where clause of a generated impl: a copy of the item's own clause in
// which every type parameter without a trait bound gains
// `::core::fmt::Display`, on its first predicate or in a new one at the end.
#pragma once

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the clause for the impl of an item: `where` and its own
// predicates with their separators, copied as written, with the added
// bounds; nothing when the clause would hold no predicate. Never fails.
void append_where_clause(const ItemInput& item, TokenStream& out);

}  // namespace tellwise
