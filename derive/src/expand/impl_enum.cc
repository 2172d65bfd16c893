#include "expand/impl_enum.h"

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"
#include "syntax/move.h"

namespace tellwise {

namespace {

// Moves the messages of a failed step to the end of `mistakes`.
void add_mistakes(Error& failed, Error& mistakes) {
  for (ErrorMessage& message : failed.messages) {
    mistakes.messages.push_back(tellwise::move(message));
  }
}

// The mistakes gathered from the texts, as the expansion's error: the item
// itself is sound.
Result<void> texts_error(Error& mistakes) {
  mistakes.in_texts = true;
  return tellwise::move(mistakes);
}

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
    if (!bound.ok()) add_mistakes(bound.error(), bind_mistakes);
  }
  if (!bind_mistakes.messages.empty()) return;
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
  const AttrsHelper helper(input);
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

  // The enum's own text reads the same for every variant, so it is read
  // once, where the first variant would read it.
  Display enum_text;
  Result<bool> with_enum_text = helper.enum_record(enum_text);
  if (!with_enum_text.ok()) return texts_error(with_enum_text.error());
  Display* const shared_text = with_enum_text.value() ? &enum_text : nullptr;
  bool any_record = false;
  std::size_t first_missing = variants.size();
  // Every variant's text is read: a mistake in one variant's text does not
  // hide those of the next ones, and a later panic does not hide an earlier
  // mistake either (the reading stops there). A failed read wins over a
  // missing text, and a missing text over a mistake in binding, so a text is
  // bound, and its arm written, only while every text before it was read
  // and found: a panic there has no earlier mistake to yield to.
  Error read_mistakes;
  Error bind_mistakes;
  try {
    for (std::size_t i = 0; i < variants.size(); ++i) {
      // Made member by member in place, without a constructor of its own.
      VariantDisplay record{};
      Result<bool> read = helper.variant_display(variants[i], shared_text, record);
      if (!read.ok()) {
        // The text's own mistakes, and those of its names.
        const bool in_texts = read.error().in_texts;
        add_mistakes(read.error(), read_mistakes);
        Result<void> bound =
            in_texts ? make_arguments(record.variant, BindingSite{input, &variants[i]})
                     : Result<void>();
        if (!bound.ok()) add_mistakes(bound.error(), read_mistakes);
      }
      // A failed read counts as a missing text too: its mistakes win anyway.
      const bool found = read.ok() && read.value();
      if (found) {
        any_record = true;
      } else if (first_missing == variants.size()) {
        first_missing = i;
      }
      // Every text so far was read and found (a failed read sets
      // `first_missing` too), so this one is bound and its arm written.
      if (first_missing == variants.size()) {
        write_arm(input, variants[i], record, bind_mistakes, out);
      } else if (found) {
        // Bound all the same, for its mistakes to be reported with those
        // of the failed reads.
        TokenStream unused;
        write_arm(input, variants[i], record, bind_mistakes, unused);
      }
    }
  } catch (const Panic&) {
    if (read_mistakes.messages.empty()) throw;
  }
  if (!read_mistakes.messages.empty()) {
    add_mistakes(bind_mistakes, read_mistakes);
    return texts_error(read_mistakes);
  }

  // No text at all is the enum's mistake; a variant without one, that
  // variant's.
  if (first_missing < variants.size()) {
    return Error::spanned(*input.tokens,
                          any_record ? variants[first_missing].tokens : input.range,
                          any_record ? "missing doc comment" : "Missing doc comments");
  }
  if (!bind_mistakes.messages.empty()) return texts_error(bind_mistakes);
  out.close();
  close_display_impl(out);
  return {};
}

}  // namespace tellwise
