// The where clause of a generated impl: a copy of the item's own clause in
// which every type parameter without a trait bound gains
// `::core::fmt::Display`, on its first predicate or in a new one at the end.
#pragma once

#include <cstdint>
#include "syntax/vector.h"

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// What the expansion adds to the item's clause, as indices: the item's own
// predicates are copied as written when the clause is appended.
struct GeneratedWhereClause {
  const ItemInput* item = nullptr;  // not owned
  // One flag per predicate of the item's own clause, in order: 1 for those
  // that gain `+ Display`.
  Vector<std::uint32_t> extended;
  // The name tokens of the parameters that gain a predicate of their own,
  // `T: ::core::fmt::Display`, in the order they are appended.
  Vector<TokenIndex> added;
};

// The clause for the impl of an item: its own clause (or none) with the
// added bounds. Never fails.
GeneratedWhereClause generate_where_clause(const ItemInput& item);

// Appends `where` and the predicates with their separators; nothing when the
// clause holds no predicate.
void append_where_clause(const GeneratedWhereClause& clause, TokenStream& out);

}  // namespace tellwise
