#include "expand/impl_struct.h"

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"
#include "syntax/move.h"

namespace tellwise {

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
  }
  return {};
}

}  // namespace tellwise
