#include "syntax/item.h"

#include "syntax/cursor.h"

namespace tellwise {

bool path_is_ident(const TokenStream& tokens, const Attribute& attr,
                   StringView name) {
  // Exactly one token tree, read as the parser reads: the delimiters of an
  // invisible group around the path do not count.
  const TokenIndex end =
      attr.path.end < tokens.size() ? attr.path.end
                                    : TokenIndex(tokens.size());
  ParseFailure unused;
  Cursor path(tokens, attr.path.begin, end, kCallSite, unused);
  const Token* only = path.peek();
  return only != nullptr && path.peek(1) == nullptr && only->is_ident(name);
}

}  // namespace tellwise
