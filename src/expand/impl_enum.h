#pragma once

#include <vector>

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the `impl ::core::fmt::Display` block of an enum to `out`.
Result<void> impl_enum(const ItemInput& input, const std::vector<Variant>& variants,
                       TokenStream& out);

}  // namespace tellwise
