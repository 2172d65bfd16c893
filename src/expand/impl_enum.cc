#include "expand/impl_enum.h"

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

Result<void> impl_enum(const ItemInput& input, const Vector<Variant>& variants,
                       TokenStream& out) {
  const TokenStream& tokens = *input.tokens;
  const ImplHeader header = split_impl_header(input);
  const AttrsHelper helper(input);

  // Every record is read, with its failures, before any is checked. The
  // enum's own text reads the same for every variant, so it is read once,
  // where the first variant would read it (an empty enum reads nothing).
  Display enum_text;
  bool with_enum_text = false;
  if (!variants.empty()) {
    Result<bool> read = helper.enum_record(enum_text);
    if (!read.ok()) return std::move(read.error());
    with_enum_text = read.value();
  }
  Vector<VariantDisplay> records(variants.size());
  bool any_record = false;
  std::size_t first_missing = variants.size();
  // A mistake in one variant's text does not hide those of the next ones;
  // a later panic does not hide an earlier mistake either.
  Error mistakes;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    bool found = false;
    try {
      Result<bool> read = helper.variant_display(
          variants[i], with_enum_text ? &enum_text : nullptr, records[i]);
      if (!read.ok()) {
        for (ErrorMessage& message : read.error().messages) {
          mistakes.messages.push_back(std::move(message));
        }
        continue;
      }
      found = read.value();
    } catch (const Panic&) {
      if (mistakes.messages.empty()) throw;
      break;
    }
    any_record = any_record || found;
    if (!found && first_missing == variants.size()) first_missing = i;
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
    out = display_impl(input, header, std::move(body));
    return {};
  }
  if (!any_record) {
    return Error::spanned(tokens, input.range, "Missing doc comments");
  }

  if (first_missing < variants.size()) {
    return Error::spanned(tokens, variants[first_missing].tokens, "missing doc comment");
  }
  // Each arm binds its own fields, so the enum's text is bound anew in
  // every arm; every reference to no field, in any arm, is reported.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const BindingSite site{input, &variants[i]};
    VariantDisplay& record = records[i];
    for (Display* display : {record.with_enum_record ? &record.enum_record : nullptr, &record.variant}) {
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
    append_arm(input, variants[i], records[i], body);
  }
  body.close();
  out = display_impl(input, header, std::move(body));
  return {};
}

}  // namespace tellwise
