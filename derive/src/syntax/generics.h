// The split of an item's generics into the pieces of an impl header.
#pragma once

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// `<'a: 'b, T: Bound, const N: usize>`: parameters with attributes and
// bounds, without defaults; nothing when the item declares no parameter.
void append_impl_generics(const ItemInput& item, TokenStream& out);
// `<'a, T, N>`: lifetimes and names alone; nothing without parameters.
void append_type_generics(const ItemInput& item, TokenStream& out);

}  // namespace tellwise
