// Finding where an expression ends: an enum discriminant runs to the next
// top-level `,`, and whether a `,` is top-level depends on which `<` open
// angle brackets.
#pragma once

#include "syntax/cursor.h"

namespace tellwise {

// Consumes one expression, up to a `,` outside every group and angle
// bracket. A `<` opens brackets where rustc's parser reads it so: a
// qualified path where an operand starts (`<T as Tr<A, B>>::C`, `1 + <T>::C`,
// `-<T>::C`), generic arguments after `::` and anywhere in the type after
// `as` (`7 as Alias<u8, u16>`); elsewhere it is an operator (`a < b`,
// `a << 2`, `a <= b`). Groups are single trees. An empty expression, or
// brackets left open at the end, is an error.
[[nodiscard]] bool scan_expression(Cursor& c);

}  // namespace tellwise
