#pragma once

#include <vector>

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The `impl ::core::fmt::Display` block of an enum.
Result<TokenStream> impl_enum(const ItemInput& input,
                              const std::vector<Variant>& variants);

}  // namespace tellwise
