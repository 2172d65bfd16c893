/*
 * Reads the run of outer attributes `#[...]` at a cursor and records, for each, its form and the
 * positions of its tokens. The loop steps over each bracket group and reads the inside with a
 * cursor of its own, so the path and body steps cannot run past the `]`. The first error ends the
 * run and is passed up.
 */
#include "syntax/attr_parser.h"

namespace tellwise {

namespace {

ParseStatus parse_attr_path(Cursor& c, Range& out) {
  const TokenIndex begin = c.index();
  c.eat_path_sep();
  do {
    if (c.eat_ident() == kNone) return c.expected("identifier");
  } while (c.eat_path_sep());
  out = c.since(begin);
  return {};
}

bool peek_delimited(Cursor& c) {
  return c.peek_group(Delimiter::Parenthesis) ||
         c.peek_group(Delimiter::Bracket) || c.peek_group(Delimiter::Brace);
}

ParseStatus parse_attr_body(Cursor& c, Attribute& attr) {
  TELLWISE_TRY(parse_attr_path(c, attr.path));
  if (c.at_end()) {
    attr.form = AttrForm::Path;
  } else if (c.peek_punct('=')) {
    c.bump();
    attr.form = AttrForm::NameValue;
    const TokenIndex begin = c.index();
    // `#[a =]` fails here. Otherwise the value is whatever follows up to the `]`, taken without a
    // check that it forms an expression.
    if (c.at_end()) return c.expected("expression");
    while (!c.at_end()) c.bump();
    attr.value = c.since(begin);
  } else if (peek_delimited(c)) {
    attr.form = AttrForm::List;
    // Steps over the whole group, so in `#[a(b) c]` the `c` is what the end check below reports.
    attr.args = c.bump();
  }
  if (!c.at_end()) return c.unexpected();
  return {};
}

}  // namespace

ParseStatus parse_outer_attrs(Cursor& c, Vector<Attribute>& out) {
  while (c.peek_punct('#')) {
    Attribute attr;
    const TokenIndex begin = c.bump();
    if (!c.peek_group(Delimiter::Bracket)) return c.expected("`[`");
    Cursor body = Cursor::inside(c.tokens(), c.bump());
    TELLWISE_TRY(parse_attr_body(body, attr));
    attr.tokens = c.since(begin);
    out.push_back(attr);
  }
  return {};
}

ParseStatus skip_outer_attrs(Cursor& c, Range& out) {
  const TokenIndex begin = c.index();
  Vector<Attribute> attrs;
  TELLWISE_TRY(parse_outer_attrs(c, attrs));
  out = c.since(begin);
  return {};
}

}  // namespace tellwise
