// The top of the expansion: dispatch on the kind of item and the wrapper.
#pragma once

#include "expand/options.h"
#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the expansion to `out`, then the warnings about texts that are
// not read where they are written (attr/placement.h), or returns its errors
// (`out` then holds nothing useful).
Result<void> derive(const ItemInput& input, TokenStream& out,
                    const DeriveOptions& options = {});

// What stands in for the output of a failed derive (a mistake in a text, a
// variant without one, a union): a Display impl that writes nothing, in its
// own anonymous const, so that the uses of the type compile and only the
// mistakes are reported; the warnings follow it, as they follow the
// expansion.
TokenStream derive_stand_in(const ItemInput& input);

}  // namespace tellwise
