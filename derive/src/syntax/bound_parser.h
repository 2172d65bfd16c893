// Bound lists: `'a + Trait + ?Sized + for<'x> F<'x> + (Tr) + use<'a>`.
#pragma once

#include "syntax/cursor.h"
#include "syntax/item.h"

namespace tellwise {

// Reads a possibly empty list of bounds separated by `+`, with an optional
// trailing `+`. It stops at the first token that cannot start a bound.
[[nodiscard]] bool parse_bound_list(Cursor& c, BoundList& out);

}  // namespace tellwise
