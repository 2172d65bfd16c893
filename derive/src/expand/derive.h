// The top of the expansion: dispatch on the kind of item and the wrapper.
#pragma once

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the expansion to `out`, or returns its first error (`out` then
// holds nothing useful).
Result<void> derive(const ItemInput& input, TokenStream& out);

// What stands in for the output of a failed derive (a mistake in a text, a
// variant without one, a union): a Display impl that writes nothing, in its
// own anonymous const, so that the uses of the type compile and only the
// mistakes are reported.
TokenStream derive_stand_in(const ItemInput& input);

}  // namespace tellwise
