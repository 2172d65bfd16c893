#include "expand/derive.h"

#include <utility>

#include "expand/impl_enum.h"
#include "expand/impl_struct.h"
#include "expand/prelude.h"

namespace tellwise {

namespace {

// Records around the implementation, for sizing the output: the wrapper
// (`#[allow(...)] const _: () = { ... };`) and the helper traits.
constexpr std::size_t kWrapperTokens = 24;
constexpr std::size_t kSpecializationTokens = 120;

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

Result<TokenStream> derive(const ItemInput& input) {
  Result<TokenStream> impl = implementation(input);
  if (!impl.ok()) return std::move(impl.error());

  // The anonymous const keeps the helper traits private to this expansion.
  // Built in place and sized once: moving records costs a call per token
  // in a build optimised for build time.
  TokenStream out;
  out.tokens.reserve(kWrapperTokens + kSpecializationTokens + impl.value().size());
  out.quote(
      "#[allow(non_upper_case_globals, unused_attributes, "
      "unused_qualifications)] const _: () = {");
  append_specialization(out);
  out.append(std::move(impl.value()));
  out.quote("};");
  return out;
}

}  // namespace tellwise
