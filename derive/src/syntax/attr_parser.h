// Outer attributes: `#[path]`, `#[path(...)]` (any delimiter) and
// `#[path = value]`, where a path is `a`, `a::b` or `::a::b`.
#pragma once

#include "syntax/vector.h"

#include "syntax/cursor.h"
#include "syntax/item.h"

namespace tellwise {

// Reads every outer attribute at the front, appending each to `out` when
// it is given.
[[nodiscard]] bool parse_outer_attrs(Cursor& c, Vector<Attribute>* out);

}  // namespace tellwise
