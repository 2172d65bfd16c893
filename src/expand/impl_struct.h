#pragma once

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The `impl ::core::fmt::Display` block of a struct, into `out` (empty
// before); nothing without text.
Result<void> impl_struct(const ItemInput& input, const Fields& fields, TokenStream& out);

}  // namespace tellwise
