#include "expand/derive.h"

#include <utility>

#include "expand/display_impl.h"
#include "expand/impl_enum.h"
#include "expand/impl_struct.h"
#include "expand/prelude.h"

namespace tellwise {

namespace {

Result<void> implementation(const ItemInput& input, TokenStream& out) {
  switch (input.kind) {
    case ItemKind::Struct:
      return impl_struct(input, input.fields, out);
    case ItemKind::Enum:
      return impl_enum(input, input.variants, out);
    case ItemKind::Union:
      break;
  }
  return Error::spanned(*input.tokens, input.range, "Unions are not supported");
}

}  // namespace

Result<void> derive(const ItemInput& input, TokenStream& out, const DeriveOptions& options) {
  TokenStream impl;
  TELLWISE_TRY(implementation(input, impl));

  // The anonymous const keeps the helper traits private to this expansion;
  // naming a deprecated type or field in it is the user's own choice, not a
  // use to warn about. Built in place and sized once (the wrapper and the
  // helper traits take under 200 records): moving records costs calls per
  // token in a build optimised for build time.
  out.reserve(out.size() + 256 + impl.size());
  out.quote(
      "#[allow(non_upper_case_globals, unused_attributes, "
      "unused_qualifications, deprecated)] const _: () = {");
  append_specialization(out, (*input.tokens)[input.name].span, options);
  out.append(std::move(impl));
  out.quote("};");
  return {};
}

TokenStream derive_stand_in(const ItemInput& input) {
  TokenStream body;
  body.quote("let _ =");
  body.ident("formatter", kMixedSite);
  body.quote("; ::core::result::Result::Ok(())");
  TokenStream out;
  out.quote("#[allow(deprecated)] const _: () = {");
  out.append(display_impl(input, split_impl_header(input), std::move(body)));
  out.quote("};");
  return out;
}

}  // namespace tellwise
