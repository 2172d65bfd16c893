#include "expand/display_impl.h"

#include <utility>

#include "syntax/generics.h"

namespace tellwise {

ImplHeader split_impl_header(const ItemInput& input) {
  ImplHeader header;
  append_impl_generics(input, header.impl_generics);
  append_type_generics(input, header.type_generics);
  header.where_clause =
      generate_where_clause(*input.tokens, input.generics, input.where_clause);
  return header;
}

TokenStream display_impl(const ItemInput& input, const ImplHeader& header,
                         TokenStream body) {
  TokenStream out;
  out.quote("#[automatically_derived] impl");
  out.append(header.impl_generics);
  out.quote("::core::fmt::Display for");
  out.append_tree(*input.tokens, input.name);
  out.append(header.type_generics);
  append_where_clause(header.where_clause, out);
  out.quote("{ fn fmt(&self,");
  // Mixed site, so that a field named `formatter` bound in the body does not
  // shadow the parameter that the write calls name.
  out.ident("formatter", kMixedSite);
  out.quote(": &mut ::core::fmt::Formatter) -> ::core::fmt::Result {");
  out.append(std::move(body));
  out.quote("} }");
  return out;
}

}  // namespace tellwise
