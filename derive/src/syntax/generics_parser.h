// Generic parameter lists `<...>` and where clauses, with the bound lists
// in both.
#pragma once

#include "syntax/cursor.h"
#include "syntax/item.h"

namespace tellwise {

// At a `<`: lifetime, type and const parameters through the closing `>`.
[[nodiscard]] bool parse_generics(Cursor& c, Generics& out);

// At `where`: the predicates up to a `{`, a `;` or the end of input.
[[nodiscard]] bool parse_where_clause(Cursor& c, WhereClause& out);

}  // namespace tellwise
