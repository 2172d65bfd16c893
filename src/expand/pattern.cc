#include "expand/pattern.h"

namespace tellwise {

void append_fields_pattern(const TokenStream& tokens, const Fields& fields,
                           TokenStream& out) {
  switch (fields.kind) {
    case FieldsKind::Named:
      out.open(Delimiter::Brace);
      for (std::size_t i = 0; i < fields.names.size(); ++i) {
        if (i > 0) out.punct(',');
        out.append_tree(tokens, fields.names[i]);
        // The binding resolves where the text's references to it do.
        out.resolve_at(out.size() - 1, kCallSite);
      }
      out.close();
      break;
    case FieldsKind::Tuple:
      out.open(Delimiter::Parenthesis);
      for (std::size_t i = 0; i < fields.count; ++i) {
        if (i > 0) out.punct(',');
        out.numbered_ident(i);
      }
      out.close();
      break;
    case FieldsKind::Unit:
      break;
  }
}

}  // namespace tellwise
