#include "expand/derive.h"

#include "expand/display_impl.h"
#include "expand/impl_enum.h"
#include "expand/impl_struct.h"
#include "expand/prelude.h"

namespace tellwise {

namespace {

// The impl for the item's kind; a union is refused over the whole item.
Result<void> append_impl(const ItemInput& input, TokenStream& out) {
  if (input.kind == ItemKind::Struct) return impl_struct(input, input.fields, out);
  if (input.kind == ItemKind::Enum) return impl_enum(input, input.variants, out);
  return Error::spanned(*input.tokens, input.range, "Unions are not supported");
}

}  // namespace

Result<void> derive(const ItemInput& input, TokenStream& out, const DeriveOptions& options) {
  // The anonymous const keeps the helper traits private to this expansion;
  // naming a deprecated type or field in it is the user's own choice, not a
  // use to warn about. Everything is appended to one stream, sized once
  // for the wrapper, the helper traits and a small impl.
  out.reserve(out.size() + 512);
  out.quote(
      "#[allow(non_upper_case_globals, unused_attributes, "
      "unused_qualifications, deprecated)] const _: () = {");
  append_specialization(out, (*input.tokens)[input.name].span, options);
  Result<void> status = append_impl(input, out);
  if (status.ok()) out.quote("};");
  return status;
}

TokenStream derive_stand_in(const ItemInput& input) {
  TokenStream out;
  out.quote("#[allow(deprecated)] const _: () = {");
  open_display_impl(input, out);
  out.quote("let _ =");
  out.ident("formatter", kMixedSite);
  out.quote("; ::core::result::Result::Ok(())");
  close_display_impl(out);
  out.quote("};");
  return out;
}

}  // namespace tellwise
