/*
 * Turns a struct's text into a `fmt` body that destructures `self` and then writes, leaving `out`
 * untouched on every early return.
 */
#include "expand/impl_struct.h"

#include <utility>

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "attr/display.h"
#include "expand/display_impl.h"
#include "expand/pattern.h"

namespace tellwise {

Result<void> impl_struct(const ItemInput& input, const Fields& fields, TokenStream& out) {
  const ImplHeader header = split_impl_header(input);
  const AttrsHelper helper(input);
  Display display;
  Result<bool> found = helper.display(input.attrs, display);
  if (!found.ok()) return std::move(found.error());
  if (!found.value()) return {};
  Result<void> bound = make_arguments(display, BindingSite{input});
  if (!bound.ok()) return std::move(bound.error());

  TokenStream body;
  // With named fields `a` and `b` this gives `let Self { a, b } = self;`, where matching through
  // `&self` binds each by reference; a unit struct gives `let _ = self;`.
  body.quote("#[allow(unused_variables, unused_assignments)] let");
  if (fields.kind == FieldsKind::Unit) {
    body.ident("_");
  } else {
    body.ident("Self");
    append_fields_pattern(input, fields, body);
  }
  body.quote("= self;");
  render_display(display, body);
  out = display_impl(input, header, std::move(body));
  return {};
}

}  // namespace tellwise
