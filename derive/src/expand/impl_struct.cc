#include "expand/impl_struct.h"

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"
#include "syntax/move.h"

namespace tellwise {

namespace {

// Whether an attribute of the item is one edit from `tellwise`, a swap of
// neighbours counting as one (`#[tellwsie("...")]`): the compiler reports
// the unknown attribute, so the build fails there whatever the derive
// writes. (Another derive's helper so near the name is not to be expected.)
bool misspells_tellwise(const TokenStream& tokens, const Vector<Attribute>& attrs) {
  for (const Attribute& attr : attrs) {
    if (attr.path.end != attr.path.begin + 1) continue;
    const Token& name = tokens[attr.path.begin];
    if (name.kind != TokenKind::Ident || name.text == "tellwise") continue;
    if (edit_distance(name.text, "tellwise") <= 1) return true;
  }
  return false;
}

}  // namespace

Result<void> impl_struct(const ItemInput& input, const Fields& fields, TokenStream& out) {
  AttrsHelper helper(input);
  Display display;
  Result<bool> found = helper.display(input.attrs, display);
  // What could not be read, then the mistakes of the text: those it shows
  // itself and those of binding its names, which a failed text keeps.
  Error& mistakes = helper.failures;
  if (!found.ok()) {
    const bool in_texts = found.error().in_texts;
    move_messages(found.error(), mistakes);
    if (in_texts) {
      Result<void> bound = make_arguments(display, BindingSite{input});
      if (!bound.ok()) move_messages(bound.error(), mistakes);
    }
  } else if (found.value()) {
    Result<void> bound = make_arguments(display, BindingSite{input});
    if (!bound.ok()) move_messages(bound.error(), mistakes);
  }
  if (!mistakes.messages.empty()) return tellwise::move(mistakes);
  if (found.value()) {
    open_display_impl(input, out);
    out.quote("#[allow(unused_variables, unused_assignments)] let");
    // A unit struct binds nothing (and has no fields pattern): `let _ = self;`.
    out.ident(fields.kind == FieldsKind::Unit ? "_" : "Self");
    append_fields_pattern(input, fields, out);
    out.quote("= self;");
    render_display(display, out);
    close_display_impl(out);
  } else if (misspells_tellwise(*input.tokens, input.attrs)) {
    // The text the user meant to give is in the misspelled attribute; an
    // implementation that writes nothing spares the uses of the type an
    // error of their own.
    append_empty_display_impl(input, out);
  }
  return {};
}

}  // namespace tellwise
