#include "expand/impl_enum.h"

#include <optional>
#include <utility>

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"

namespace tellwise {

namespace {

// `Self::Name {..} => { write!(..) },`
void append_arm(const ItemInput& input, const Variant& variant,
                const VariantDisplay& record, TokenStream& out) {
  out.quote("Self::");
  out.append_tree(*input.tokens, variant.name);
  append_fields_pattern(input, variant.fields, out);
  out.quote("=> {");
  render_variant_display(record, out);
  out.quote("},");
}

}  // namespace

Result<TokenStream> impl_enum(const ItemInput& input,
                              const std::vector<Variant>& variants) {
  const TokenStream& tokens = *input.tokens;
  const ImplHeader header = split_impl_header(input);
  const AttrsHelper helper(input);

  // Every record is read, with its failures, before any is checked. The
  // enum's own text reads the same for every variant, so it is read once,
  // where the first variant would read it (an empty enum reads nothing).
  std::optional<Display> enum_record;
  if (!variants.empty()) {
    Result<std::optional<Display>> read = helper.enum_record();
    if (!read.ok()) return std::move(read.error());
    enum_record = std::move(read.value());
  }
  std::vector<std::optional<VariantDisplay>> records;
  records.reserve(variants.size());
  bool any_record = false;
  // A mistake in one variant's text does not hide those of the next ones;
  // a later panic does not hide an earlier mistake either.
  Error mistakes;
  for (const Variant& variant : variants) {
    std::optional<Result<std::optional<VariantDisplay>>> record;
    try {
      record.emplace(helper.variant_display(variant, enum_record));
    } catch (const Panic&) {
      if (mistakes.messages.empty()) throw;
      break;
    }
    if (!record->ok()) {
      for (ErrorMessage& message : record->error().messages) {
        mistakes.messages.push_back(std::move(message));
      }
      records.emplace_back();
      continue;
    }
    any_record = any_record || record->value().has_value();
    records.push_back(std::move(record->value()));
  }
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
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

  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (!records[i]) {
      return Error::spanned(tokens, variants[i].tokens, "missing doc comment");
    }
  }
  // Each arm binds its own fields, so the enum's text is bound anew in
  // every arm; every reference to no field, in any arm, is reported.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const BindingSite site{input, &variants[i]};
    VariantDisplay& record = *records[i];
    for (Display* display : {record.enum_record ? &*record.enum_record : nullptr, &record.variant}) {
      if (display == nullptr) continue;
      Result<void> bound = make_arguments(*display, site);
      if (bound.ok()) continue;
      for (ErrorMessage& message : bound.error().messages) {
        mistakes.messages.push_back(std::move(message));
      }
    }
  }
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }

  body.quote("#[allow(unused_variables, unused_assignments)] match self {");
  for (std::size_t i = 0; i < variants.size(); ++i) {
    append_arm(input, variants[i], *records[i], body);
  }
  body.close();
  return display_impl(input, header, std::move(body));
}

}  // namespace tellwise
