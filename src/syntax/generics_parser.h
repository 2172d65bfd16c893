// Generic parameter lists `<...>` and where clauses.
#pragma once

#include "syntax/cursor.h"
#include "syntax/item.h"

namespace tellwise {

// At a `<`: lifetime, type and const parameters through the closing `>`.
ParseStatus parse_generics(Cursor& c, Generics& out);

// At `where`: the predicates up to a `{`, a `;` or the end of input.
ParseStatus parse_where_clause(Cursor& c, WhereClause& out);

}  // namespace tellwise
