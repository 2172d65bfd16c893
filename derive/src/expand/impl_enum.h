#pragma once

#include "syntax/vector.h"

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the `impl ::core::fmt::Display` block of an enum to `out`.
Result<void> impl_enum(const ItemInput& input, const Vector<Variant>& variants,
                       TokenStream& out);

}  // namespace tellwise
