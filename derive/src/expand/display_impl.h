// The `impl ::core::fmt::Display` block that struct and enum expansions share.
#pragma once

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Appends `impl<..> ::core::fmt::Display for Name<..> where .. { fn fmt(&self,
// formatter: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {`: the
// caller appends the body in place, then closes both groups with
// close_display_impl.
void open_display_impl(const ItemInput& input, TokenStream& out);
// Appends `} }`, the end of `fmt` and of the impl.
void close_display_impl(TokenStream& out);

// Appends a whole impl whose `fmt` writes nothing: what stands in for the
// implementation where the build fails anyway, so that the uses of the type
// add no errors of their own.
void append_empty_display_impl(const ItemInput& input, TokenStream& out);

}  // namespace tellwise
