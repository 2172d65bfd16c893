#pragma once

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The `impl ::core::fmt::Display` block of a struct; empty without text.
Result<TokenStream> impl_struct(const ItemInput& input, const Fields& fields);

}  // namespace tellwise
