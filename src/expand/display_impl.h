// The `impl ::core::fmt::Display` block that struct and enum expansions share.
#pragma once

#include "expand/where_clause.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The generics split and the where clause of the impl, computed up front.
struct ImplHeader {
  TokenStream impl_generics;
  TokenStream type_generics;
  GeneratedWhereClause where_clause;
};

ImplHeader split_impl_header(const ItemInput& input);

// `impl<..> ::core::fmt::Display for Name<..> where .. { fn fmt(&self,
// formatter: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { body } }`
TokenStream display_impl(const ItemInput& input, const ImplHeader& header,
                         TokenStream body);

}  // namespace tellwise
