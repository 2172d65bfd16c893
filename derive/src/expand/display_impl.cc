#include "expand/display_impl.h"

#include "expand/where_clause.h"
#include "syntax/generics.h"

namespace tellwise {

void open_display_impl(const ItemInput& input, TokenStream& out) {
  out.quote("#[automatically_derived] impl");
  append_impl_generics(input, out);
  out.quote("::core::fmt::Display for");
  out.append_tree(*input.tokens, input.name);
  append_type_generics(input, out);
  append_where_clause(input, out);
  out.quote("{ fn fmt(&self,");
  // Mixed site, so that a field named `formatter` bound in the body does not
  // shadow the parameter that the write calls name.
  out.ident("formatter", kMixedSite);
  out.quote(": &mut ::core::fmt::Formatter) -> ::core::fmt::Result {");
}

void close_display_impl(TokenStream& out) { out.quote("} }"); }

void append_empty_display_impl(const ItemInput& input, TokenStream& out) {
  open_display_impl(input, out);
  out.quote("let _ =");
  out.ident("formatter", kMixedSite);
  out.quote("; ::core::result::Result::Ok(())");
  close_display_impl(out);
}

}  // namespace tellwise
