#pragma once

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the `impl ::core::fmt::Display` block of a struct to `out`;
// nothing without text.
Result<void> impl_struct(const ItemInput& input, const Fields& fields, TokenStream& out);

}  // namespace tellwise
