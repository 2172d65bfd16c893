// The top of the expansion: dispatch on the kind of item and the wrapper.
#pragma once

#include "expand/options.h"
#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

Result<TokenStream> derive(const ItemInput& input, const DeriveOptions& options = {});

}  // namespace tellwise
