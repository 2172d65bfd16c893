#include "expand/pattern.h"

namespace tellwise {

void append_fields_pattern(const ItemInput& item, const Fields& fields,
                           TokenStream& out) {
  const TokenStream& tokens = *item.tokens;
  switch (fields.kind) {
    case FieldsKind::Named:
      out.open(Delimiter::Brace);
      for (std::size_t i = 0; i < fields.names.size(); ++i) {
        if (i > 0) out.punct(',');
        // The field's own token: the text's references resolve where it
        // does, with its hygiene and its edition.
        out.append_tree(tokens, fields.names[i]);
      }
      out.close();
      break;
    case FieldsKind::Tuple:
      out.open(Delimiter::Parenthesis);
      // Each at its field's type, where the references to it resolve.
      for (std::size_t i = 0; i < fields.count; ++i) {
        if (i > 0) out.punct(',');
        out.numbered_ident(i, tokens[fields.type_starts[i]].span);
      }
      out.close();
      break;
    case FieldsKind::Unit:
      break;
  }
}

}  // namespace tellwise
