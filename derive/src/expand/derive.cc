#include "expand/derive.h"

#include "attr/placement.h"

#include "expand/display_impl.h"
#include "expand/impl_enum.h"
#include "expand/impl_struct.h"
#include "expand/prelude.h"
#include "syntax/move.h"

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
  Result<FacadePath> facade = read_facade_path(input, options.renamed_facade);
  if (!facade.ok()) return tellwise::move(facade.error());
  // The anonymous const keeps the helper traits private to this expansion;
  // naming a deprecated type or field in it is the user's own choice, not a
  // use to warn about. Everything is appended to one stream, sized once
  // for the wrapper, the helper traits and a small impl.
  out.reserve(out.size() + 512);
  out.quote(
      "#[allow(non_upper_case_globals, unused_attributes, "
      "unused_qualifications, deprecated)] const _: () = {");
  append_specialization(out, *input.tokens, facade.value());
  Result<void> status = append_impl(input, out);
  if (status.ok()) {
    out.quote("};");
    append_placement_warnings(input, out);
  }
  return status;
}

TokenStream derive_stand_in(const ItemInput& input) {
  TokenStream out;
  out.quote("#[allow(deprecated)] const _: () = {");
  append_empty_display_impl(input, out);
  out.quote("};");
  append_placement_warnings(input, out);
  return out;
}

}  // namespace tellwise
