#include "expand/pattern.h"

namespace tellwise {

void append_fields_pattern(const ItemInput& item, const Fields& fields,
                           TokenStream& out) {
  if (fields.kind == FieldsKind::Unit) return;
  const TokenStream& tokens = *item.tokens;
  const bool named = fields.kind == FieldsKind::Named;
  out.open(named ? Delimiter::Brace : Delimiter::Parenthesis);
  for (std::size_t i = 0; i < fields.count; ++i) {
    if (i > 0) out.punct(',');
    if (named) {
      // The field's own token: the text's references resolve where it
      // does, with its hygiene and its edition.
      out.append_tree(tokens, fields.names[i]);
    } else {
      // `_0`, `_1`, ... each at its field's type, where the references to
      // it resolve.
      out.numbered_ident(i, tokens[fields.types[i].begin].span);
    }
  }
  out.close();
}

}  // namespace tellwise
