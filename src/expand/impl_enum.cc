#include "expand/impl_enum.h"

#include <optional>
#include <utility>

#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"

namespace tellwise {

namespace {

// `Self::Name {..} => { write!(..) },`
void append_arm(const TokenStream& tokens, const Variant& variant,
                const VariantDisplay& record, TokenStream& out) {
  out.quote("Self::");
  out.append_tree(tokens, variant.name);
  append_fields_pattern(tokens, variant.fields, out);
  out.quote("=> {");
  render_variant_display(record, out);
  out.quote("},");
}

}  // namespace

Result<TokenStream> impl_enum(const ItemInput& input,
                              const std::vector<Variant>& variants) {
  const TokenStream& tokens = *input.tokens;
  const ImplHeader header = split_impl_header(input);
  const AttrsHelper helper(tokens, input.attrs);

  // Every record is read, with its failures, before any is checked. The
  // enum's own text reads the same for every variant, so it is read once,
  // where the first variant would read it (an empty enum reads nothing).
  std::optional<Display> enum_record;
  if (!variants.empty()) {
    Result<std::optional<Display>> read = helper.enum_record(tokens, input.attrs);
    if (!read.ok()) return std::move(read.error());
    enum_record = std::move(read.value());
  }
  std::vector<std::optional<VariantDisplay>> records;
  records.reserve(variants.size());
  bool any_record = false;
  for (const Variant& variant : variants) {
    Result<std::optional<VariantDisplay>> record =
        helper.variant_display(tokens, variant.attrs, enum_record);
    if (!record.ok()) return std::move(record.error());
    any_record = any_record || record.value().has_value();
    records.push_back(std::move(record.value()));
  }

  TokenStream body;
  if (variants.empty()) {
    body.quote(
        "::core::unreachable!(\"empty enums cannot be instantiated and thus cannot be "
        "printed\")");
    return display_impl(input, header, std::move(body));
  }
  if (!any_record) {
    return Error::spanned(tokens, input.range, "Missing doc comments");
  }

  body.quote("#[allow(unused_variables, unused_assignments)] match self {");
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (!records[i]) {
      return Error::spanned(tokens, variants[i].tokens, "missing doc comment");
    }
    append_arm(tokens, variants[i], *records[i], body);
  }
  body.close();
  return display_impl(input, header, std::move(body));
}

}  // namespace tellwise
