/*
 * Reads one struct, enum or union into an ItemInput by recursive descent. The steps share one
 * cursor and run in source order: attributes, visibility, keyword, name, generics, then a body
 * chosen by the keyword. Fields and variants are read with an inner cursor, once the outer one has
 * stepped over their group. The first error is passed up at once and leaves the item partly
 * filled.
 */
#include "syntax/parser.h"

#include "syntax/attr_parser.h"
#include "syntax/cursor.h"
#include "syntax/expr_scan.h"
#include "syntax/generics_parser.h"
#include "syntax/type_scan.h"

namespace tellwise {

namespace {

// `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`, or nothing.
// A parenthesised group after `pub` that holds anything else is not part of
// the visibility: in `struct S(pub (u8, u8));` it is the field's type.
Range parse_visibility(Cursor& c) {
  const TokenIndex begin = c.index();
  if (!c.peek_ident("pub")) return Range{begin, begin};
  c.bump();
  if (c.peek_group(Delimiter::Parenthesis)) {
    // Looks into the group without taking it, so that a group that turns out to be a type is still
    // there for the caller.
    Cursor inner = Cursor::inside(c.tokens(), c.index());
    // True when the group holds at most one token tree. It keeps `pub (crate::A)` from being read
    // as `pub(crate)`; `in` needs no such test, as a path follows it.
    const bool single = inner.peek(1) == nullptr;
    if (inner.peek_ident("in") ||
        (single && (inner.peek_ident("crate") || inner.peek_ident("self") ||
                    inner.peek_ident("super")))) {
      c.bump();
    }
  }
  return c.since(begin);
}

// Accepts a trailing comma, because the caller's loop then finds the end, but `a: A b: B` fails at
// `b`.
ParseStatus expect_comma_or_end(Cursor& c) {
  if (c.at_end() || c.eat_punct(',') != kNone) return {};
  return c.expected("`,`");
}

// `{ a: A, pub b: B, }` (Named) or `(A, pub B,)` (Tuple), at the group.
ParseStatus parse_fields(Cursor& c, FieldsKind kind, Fields& out) {
  out.kind = kind;
  out.group = c.bump();
  Cursor inner = Cursor::inside(c.tokens(), out.group);
  while (!inner.at_end()) {
    Range attrs;
    TELLWISE_TRY(skip_outer_attrs(inner, attrs));
    // The range is dropped: a field's visibility is only stepped over.
    parse_visibility(inner);
    if (kind == FieldsKind::Named) {
      const TokenIndex name = inner.eat_ident();
      if (name == kNone) return inner.expected("identifier");
      out.names.push_back(name);
      if (inner.eat_punct(':') == kNone) return inner.expected("`:`");
    } else if (!inner.at_end()) {
      // Must be noted before the scan moves the cursor. If nothing follows the attributes or
      // `pub`, there is no token to note.
      out.type_starts.push_back(inner.index());
    }
    TELLWISE_TRY(scan_type(inner));
    ++out.count;
    TELLWISE_TRY(expect_comma_or_end(inner));
  }
  return {};
}

ParseStatus parse_variant(Cursor& c, Variant& v) {
  const TokenIndex begin = c.index();
  TELLWISE_TRY(parse_outer_attrs(c, v.attrs));
  parse_visibility(c);
  v.name = c.eat_ident();
  if (v.name == kNone) return c.expected("identifier");
  // A variant without a group, as in `A` or `A = 1`, takes neither branch and keeps its fields as
  // they were made.
  if (c.peek_group(Delimiter::Brace)) {
    TELLWISE_TRY(parse_fields(c, FieldsKind::Named, v.fields));
  } else if (c.peek_group(Delimiter::Parenthesis)) {
    TELLWISE_TRY(parse_fields(c, FieldsKind::Tuple, v.fields));
  }
  v.eq = c.eat_punct('=');
  if (v.eq != kNone) {
    // Taken after the `=`, so the discriminant of `A = 1` covers just the `1`.
    const TokenIndex value_begin = c.index();
    TELLWISE_TRY(scan_expression(c));
    v.discriminant = c.since(value_begin);
  }
  // A visibility is not part of a variant's rendering: without attributes
  // the variant starts at its name.
  v.tokens = c.since(v.attrs.empty() ? v.name : begin);
  return {};
}

ParseStatus parse_variants(Cursor& c, ItemInput& item) {
  if (!c.peek_group(Delimiter::Brace)) return c.expected("`{`");
  item.body = c.bump();
  Cursor inner = Cursor::inside(c.tokens(), item.body);
  while (!inner.at_end()) {
    // The variant is added first and filled in place, so after an error the list ends with a
    // partly read one.
    TELLWISE_TRY(parse_variant(inner, item.variants.emplace_back()));
    TELLWISE_TRY(expect_comma_or_end(inner));
  }
  return {};
}

ParseStatus parse_optional_where(Cursor& c, ItemInput& item) {
  if (!c.peek_ident("where")) return {};
  return parse_where_clause(c, item.where_clause);
}

ParseStatus parse_struct_body(Cursor& c, ItemInput& item) {
  // The where clause of a tuple struct comes after its fields, as in `struct S<T>(T) where T: A;`,
  // while the other forms have it before the body. That is why the parentheses are tested first.
  if (c.peek_group(Delimiter::Parenthesis)) {
    TELLWISE_TRY(parse_fields(c, FieldsKind::Tuple, item.fields));
    TELLWISE_TRY(parse_optional_where(c, item));
    if (c.eat_punct(';') == kNone) return c.expected("`;`");
    return {};
  }
  // Noted before the clause is consumed, since the message below may offer `where` and `(` only if
  // no clause was read.
  const bool had_where = c.peek_ident("where");
  TELLWISE_TRY(parse_optional_where(c, item));
  if (c.peek_group(Delimiter::Brace)) {
    return parse_fields(c, FieldsKind::Named, item.fields);
  }
  // A unit struct such as `struct S;` ends here, with its fields untouched.
  if (c.eat_punct(';') != kNone) return {};
  return c.expected(had_where ? "`{` or `;`" : "`where`, `{`, `(` or `;`");
}

ParseStatus parse_body(Cursor& c, ItemInput& item) {
  switch (item.kind) {
    case ItemKind::Struct:
      return parse_struct_body(c, item);
    case ItemKind::Enum:
      TELLWISE_TRY(parse_optional_where(c, item));
      return parse_variants(c, item);
    case ItemKind::Union:
      TELLWISE_TRY(parse_optional_where(c, item));
      if (!c.peek_group(Delimiter::Brace)) return c.expected("`{`");
      return parse_fields(c, FieldsKind::Named, item.fields);
  }
  return {};
}

ParseStatus parse_keyword(Cursor& c, ItemInput& item) {
  if (c.peek_ident("struct")) {
    item.kind = ItemKind::Struct;
  } else if (c.peek_ident("enum")) {
    item.kind = ItemKind::Enum;
  } else if (c.peek_ident("union")) {
    item.kind = ItemKind::Union;
  } else {
    return c.expected("`struct`, `enum` or `union`");
  }
  item.keyword = c.bump();
  return {};
}

ParseStatus parse_item_into(Cursor& c, ItemInput& item) {
  const TokenIndex begin = c.index();
  TELLWISE_TRY(parse_outer_attrs(c, item.attrs));
  item.visibility = parse_visibility(c);
  TELLWISE_TRY(parse_keyword(c, item));
  item.name = c.eat_ident();
  if (item.name == kNone) return c.expected("identifier");
  if (c.peek_punct('<')) {
    TELLWISE_TRY(parse_generics(c, item.generics));
  }
  TELLWISE_TRY(parse_body(c, item));
  // A body can end before the input does: in `struct S {} x` the `x` is reported here.
  if (!c.at_end()) return c.unexpected();
  // Starts at the attributes, if there are some, because `begin` was taken before them.
  item.range = c.since(begin);
  return {};
}

}  // namespace

ParseStatus parse_item(const TokenStream& tokens, ItemInput& item) {
  // At the top level there is no closing delimiter to point at, so input that stops early is
  // reported at the call site.
  Cursor c(tokens, TokenIndex(0), TokenIndex(tokens.size()), kCallSite);
  item.tokens = &tokens;
  return parse_item_into(c, item);
}

}  // namespace tellwise
