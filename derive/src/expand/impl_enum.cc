#include "expand/impl_enum.h"

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "attr/placement.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"
#include "syntax/move.h"

namespace tellwise {

namespace {

// Binds the texts of one variant's arm to its fields, then, while no text
// has a mistake in binding, writes the arm: `Self::Name {..} => { write!(..) },`
void write_arm(const ItemInput& input, const Variant& variant, VariantDisplay& record,
               Error& bind_mistakes, TokenStream& out) {
  // Each arm binds its own fields, so the enum's text is bound anew in
  // every arm, its arguments for the arm before dropped (the variant's
  // text has none yet); every reference to no field, in any arm, is
  // reported.
  const BindingSite site{input, &variant};
  Display* const texts[] = {record.enum_record, &record.variant};
  for (Display* text : texts) {
    if (text == nullptr) continue;
    text->arguments = TokenStream();
    Result<void> bound = make_arguments(*text, site);
    if (!bound.ok()) move_messages(bound.error(), bind_mistakes);
  }
  if (!bind_mistakes.messages.empty()) return;
  out.quote("Self::");
  out.append_tree(*input.tokens, variant.name);
  append_fields_pattern(input, variant.fields, out);
  out.quote("=> {");
  render_variant_display(record, out);
  out.quote("},");
}

// Adds the "missing doc comment" of a variant without text: at the first
// text on its fields when there is one (written there, it documents the
// field, and tellwise does not read it), else at the variant.
void add_missing_text(const ItemInput& input, const Variant& variant, Error& mistakes) {
  const TokenStream& tokens = *input.tokens;
  std::size_t field = 0;
  const Attribute* misplaced = field_text(tokens, variant.fields, field);
  Error missing = Error::spanned(tokens, misplaced != nullptr ? misplaced->tokens : variant.tokens,
                                 "missing doc comment");
  if (misplaced != nullptr) {
    String& message = missing.messages.front().text;
    message.append("\nnote: this text is on the field `");
    append_field_name(tokens, variant.fields, field, message);
    append_pieces(message, {"` of `", tokens[variant.name].text,
                            "`, where tellwise does not read it: move it above `",
                            tokens[variant.name].text, "`"});
  }
  move_messages(missing, mistakes);
}

// Adds the "Missing doc comments" of an enum whose variants have no text:
// at the enum's own text when it has one that is not read (without the
// prefix flag), else over the whole enum.
void add_missing_texts(const ItemInput& input, bool prefix, Error& mistakes) {
  const TokenStream& tokens = *input.tokens;
  const Attribute* own = prefix ? nullptr : first_text(tokens, input.attrs);
  Error missing = Error::spanned(tokens, own != nullptr ? own->tokens : input.range,
                                 "Missing doc comments");
  if (own != nullptr) {
    append_pieces(missing.messages.front().text,
                  {"\nnote: no variant of `", tokens[input.name].text,
                   "` has a text of its own; this text of the enum is read only with "
                   "#[prefix_enum_doc_attributes], before the text of every variant: document "
                   "every variant"});
  }
  move_messages(missing, mistakes);
}

}  // namespace

Result<void> impl_enum(const ItemInput& input, const Vector<Variant>& variants,
                       TokenStream& out) {
  AttrsHelper helper(input);
  // Written before the texts are read: on a failure `out` holds nothing
  // useful anyway.
  open_display_impl(input, out);
  if (variants.empty()) {
    out.quote(
        "::core::unreachable!(\"empty enums cannot be instantiated and thus cannot be "
        "printed\")");
    close_display_impl(out);
    return {};
  }
  out.quote("#[allow(unused_variables, unused_assignments)] match self {");

  // Every mistake of every text, each at its own place: the reader's
  // failures are kept by the helper, the mistakes that a text shows itself
  // and those of binding its references here. The derive's entry puts them
  // in the order of the source.
  Error mistakes;
  // The enum's own text reads the same for every variant, so it is read
  // once, where the first variant would read it.
  Display enum_text;
  Result<bool> with_enum_text = helper.enum_record(enum_text);
  if (!with_enum_text.ok()) move_messages(with_enum_text.error(), mistakes);
  Display* const shared_text = with_enum_text.ok() && with_enum_text.value() ? &enum_text : nullptr;
  bool any_record = false;
  Vector<std::size_t> missing;
  // Every variant's text is read, and bound while it shows no mistake of
  // its own; an arm is written only while no text so far has a mistake.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    // Made member by member in place, without a constructor of its own.
    VariantDisplay record{};
    Result<bool> read = helper.variant_display(variants[i], shared_text, record);
    if (!read.ok()) {
      // A text with mistakes is a text all the same; its names are bound
      // too, for their mistakes to be reported beside the text's own.
      const bool in_texts = read.error().in_texts;
      move_messages(read.error(), mistakes);
      if (in_texts) {
        Result<void> bound = make_arguments(record.variant, BindingSite{input, &variants[i]});
        if (!bound.ok()) move_messages(bound.error(), mistakes);
      }
      any_record = true;
    } else if (read.value()) {
      any_record = true;
      write_arm(input, variants[i], record, mistakes, out);
    } else {
      missing.push_back(i);
    }
  }

  // No text at all is the enum's mistake; a variant without one, that
  // variant's: every such variant is reported.
  move_messages(helper.failures, mistakes);
  if (!any_record) {
    add_missing_texts(input, helper.prefix_enum_doc_attributes, mistakes);
  } else {
    for (std::size_t i : missing) add_missing_text(input, variants[i], mistakes);
  }
  if (!mistakes.messages.empty()) return tellwise::move(mistakes);
  out.close();
  close_display_impl(out);
  return {};
}

}  // namespace tellwise
