#include "expand/derive.h"

#include <utility>

#include "expand/display_impl.h"
#include "expand/impl_enum.h"
#include "expand/impl_struct.h"
#include "expand/prelude.h"

namespace tellwise {

namespace {

Result<TokenStream> implementation(const ItemInput& input) {
  switch (input.kind) {
    case ItemKind::Struct:
      return impl_struct(input, input.fields);
    case ItemKind::Enum:
      return impl_enum(input, input.variants);
    case ItemKind::Union:
      break;
  }
  return Error::spanned(*input.tokens, input.range, "Unions are not supported");
}

}  // namespace

Result<TokenStream> derive(const ItemInput& input, const DeriveOptions& options) {
  Result<TokenStream> impl = implementation(input);
  if (!impl.ok()) return std::move(impl.error());

  // The anonymous const keeps the helper traits private to this expansion;
  // naming a deprecated type or field in it is the user's own choice, not a
  // use to warn about. Built in place and sized once (the wrapper and the
  // helper traits take under 200 records): moving records costs calls per
  // token in a build optimised for build time.
  TokenStream out;
  out.reserve(256 + impl.value().size());
  out.quote(
      "#[allow(non_upper_case_globals, unused_attributes, "
      "unused_qualifications, deprecated)] const _: () = {");
  append_specialization(out, (*input.tokens)[input.name].span, options);
  out.append(std::move(impl.value()));
  out.quote("};");
  return out;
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
