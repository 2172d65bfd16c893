#include "syntax/item.h"

namespace tellwise {

bool path_is_ident(const TokenStream& tokens, const Attribute& attr,
                   StringView name) {
  // Exactly one real token: the delimiters of an invisible group around the
  // path do not count.
  const Token* only = nullptr;
  const TokenIndex end =
      attr.path.end < tokens.size() ? attr.path.end
                                    : TokenIndex(tokens.size());
  for (TokenIndex i = attr.path.begin; i < end; ++i) {
    const Token& t = tokens[i];
    if (t.is_invisible_delimiter()) continue;
    if (only != nullptr) return false;
    only = &t;
  }
  return only != nullptr && only->is_ident(name);
}

}  // namespace tellwise
