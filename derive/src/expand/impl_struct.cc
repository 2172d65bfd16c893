#include "expand/impl_struct.h"

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"
#include "syntax/move.h"

namespace tellwise {

Result<void> impl_struct(const ItemInput& input, const Fields& fields, TokenStream& out) {
  const AttrsHelper helper(input);
  Display display;
  Result<bool> found = helper.display(input.attrs, display);
  if (!found.ok()) {
    // The text's own mistakes, and those of its names.
    Error& mistakes = found.error();
    if (mistakes.in_texts) {
      Result<void> bound = make_arguments(display, BindingSite{input});
      if (!bound.ok()) {
        for (ErrorMessage& message : bound.error().messages) {
          mistakes.messages.push_back(tellwise::move(message));
        }
      }
    }
    return tellwise::move(mistakes);
  }
  if (found.value()) {
    TELLWISE_TRY(make_arguments(display, BindingSite{input}));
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
