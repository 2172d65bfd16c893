// The where clause of a generated impl: a copy of the item's own clause in
// which every type parameter without a trait bound gains
// `::core::fmt::Display`, on its first predicate or in a new one at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// One predicate of a generated clause. A predicate copied from the item keeps
// its tokens as a range of the item's stream; tokens the expansion adds (a
// whole new predicate, or `+ ::core::fmt::Display` after the last bound)
// follow it in `added`.
struct ClausePredicate {
  PredicateKind kind = PredicateKind::Type;
  Range source;               // as written; empty for a new predicate
  std::vector<Bound> bounds;  // the written bounds, ranges of the item's stream
  std::size_t bound_count = 0;  // written and added bounds
  bool trailing_plus = false;   // the bound list ends with `+`
  // The bounded type's identifier text (with any `r#`) when the type is a
  // bare identifier; empty otherwise and for lifetime predicates.
  std::string bare_ident;
  TokenStream added;
  TokenIndex comma = kNone;  // the item's `,` after the predicate
  bool new_comma = false;       // a `,` the expansion put after it
};

struct GeneratedWhereClause {
  const TokenStream* source = nullptr;  // the item's stream, not owned
  TokenIndex where_keyword = kNone;  // the item's `where`; else a new one
  std::vector<ClausePredicate> predicates;
  // The first type predicate on each bare identifier, kept up to date as
  // predicates are added so that finding it stays logarithmic.
  std::map<std::string, std::size_t> first_by_ident;
};

// The clause for the impl of an item: its own clause (or none) with the
// added bounds. Never fails.
GeneratedWhereClause generate_where_clause(const ItemInput& item);


// Appends `where` and the predicates with their separators; nothing when the
// clause holds no predicate.
void append_where_clause(const GeneratedWhereClause& clause, TokenStream& out);

}  // namespace tellwise
