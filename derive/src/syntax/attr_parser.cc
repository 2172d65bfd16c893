#include "syntax/attr_parser.h"

namespace tellwise {

namespace {

// `path`, `path = value` or `path(...)` (any delimiter), inside the brackets.
bool parse_attr_body(Cursor& c, Attribute& attr) {
  const TokenIndex path_begin = c.index();
  c.eat_path_sep();
  do {
    if (c.eat_ident() == kNone) return c.expected("identifier");
  } while (c.eat_path_sep());
  attr.path = c.since(path_begin);
  // A path alone keeps the form an Attribute starts with.
  if (c.eat_punct('=') != kNone) {
    attr.form = AttrForm::NameValue;
    const TokenIndex begin = c.index();
    while (!c.at_end()) c.bump();
    attr.value = c.since(begin);
    if (attr.value.empty()) return c.expected("expression");
  } else if (const Token* t = c.peek(); t != nullptr && t->kind == TokenKind::Open) {
    // A group (the cursor hands out no invisible one).
    attr.form = AttrForm::List;
    attr.args = c.bump();
  }
  if (!c.at_end()) return c.unexpected();
  return true;
}

}  // namespace

bool parse_outer_attrs(Cursor& c, Vector<Attribute>* out) {
  while (c.peek_punct('#')) {
    Attribute attr;
    const TokenIndex begin = c.bump();
    if (!c.peek_group(Delimiter::Bracket)) return c.expected("`[`");
    Cursor body = c.inside(c.bump());
    if (!parse_attr_body(body, attr)) return false;
    attr.tokens = c.since(begin);
    if (out != nullptr) out->push_back(attr);
  }
  return true;
}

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
