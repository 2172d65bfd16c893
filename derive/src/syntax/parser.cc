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
  if (c.peek_ident("pub")) {
    c.bump();
    if (c.peek_group(Delimiter::Parenthesis)) {
      Cursor inner = c.inside(c.index());
      // `in` and a path, or one of these words alone.
      static constexpr const char* kScopes[] = {"in", "crate", "self", "super"};
      const bool single = inner.peek(1) == nullptr;
      for (std::size_t i = 0; i < sizeof kScopes / sizeof kScopes[0]; ++i) {
        if ((i == 0 || single) && inner.peek_ident(kScopes[i])) {
          c.bump();
          break;
        }
      }
    }
  }
  return c.since(begin);
}

bool expect_comma_or_end(Cursor& c) {
  if (c.at_end() || c.eat_punct(',') != kNone) return true;
  return c.expected("`,`");
}

// `{ a: A, pub b: B, }` (Named) or `(A, pub B,)` (Tuple), at the group.
bool parse_fields(Cursor& c, FieldsKind kind, Fields& out) {
  out.kind = kind;
  out.group = c.bump();
  Cursor inner = c.inside(out.group);
  while (!inner.at_end()) {
    if (!parse_outer_attrs(inner, &out.attrs.emplace_back())) return false;
    parse_visibility(inner);
    if (kind == FieldsKind::Named) {
      const TokenIndex name = inner.eat_ident();
      if (name == kNone) return inner.expected("identifier");
      out.names.push_back(name);
      if (inner.eat_punct(':') == kNone) return inner.expected("`:`");
    }
    const TokenIndex type_start = inner.index();
    if (!scan_type(inner)) return false;
    out.types.push_back(inner.since(type_start));
    ++out.count;
    if (!expect_comma_or_end(inner)) return false;
  }
  return true;
}

// A variant and the `,` after it (or the end of the enum's body).
bool parse_variant(Cursor& c, Variant& v) {
  const TokenIndex begin = c.index();
  if (!parse_outer_attrs(c, &v.attrs)) return false;
  parse_visibility(c);
  v.name = c.eat_ident();
  if (v.name == kNone) return c.expected("identifier");
  const bool named = c.peek_group(Delimiter::Brace);
  if (named || c.peek_group(Delimiter::Parenthesis)) {
    if (!parse_fields(c, named ? FieldsKind::Named : FieldsKind::Tuple, v.fields)) return false;
  }
  v.eq = c.eat_punct('=');
  if (v.eq != kNone) {
    const TokenIndex value_begin = c.index();
    if (!scan_expression(c)) return false;
    v.discriminant = c.since(value_begin);
  }
  // A visibility is not part of a variant's rendering: without attributes
  // the variant starts at its name.
  v.tokens = c.since(v.attrs.empty() ? v.name : begin);
  return expect_comma_or_end(c);
}

// What follows the name and generics: a struct's fields (or none), an
// enum's variants or a union's fields, with any where clause.
bool parse_body(Cursor& c, ItemInput& item) {
  const bool is_struct = item.kind == ItemKind::Struct;
  // A tuple struct's where clause follows its fields, and a `;` ends it.
  const bool tuple = is_struct && c.peek_group(Delimiter::Parenthesis);
  if (tuple && !parse_fields(c, FieldsKind::Tuple, item.fields)) return false;
  const bool had_where = c.peek_ident("where");
  if (had_where && !parse_where_clause(c, item.where_clause)) return false;
  if (!tuple && c.peek_group(Delimiter::Brace)) {
    if (item.kind != ItemKind::Enum) return parse_fields(c, FieldsKind::Named, item.fields);
    // An enum's variants, inside the group.
    item.body = c.bump();
    Cursor inner = c.inside(item.body);
    while (!inner.at_end()) {
      // Read in place: a variant's fields and attributes are vectors.
      if (!parse_variant(inner, item.variants.emplace_back())) return false;
    }
    return true;
  }
  // A tuple struct's end, or a unit struct.
  if (is_struct && c.eat_punct(';') != kNone) return true;
  // What could have come here instead.
  const char* wanted = !is_struct  ? "`{`"
                       : tuple     ? "`;`"
                       : had_where ? "`{` or `;`"
                                   : "`where`, `{`, `(` or `;`";
  return c.expected(wanted);
}

// The keyword that starts each kind of item.
struct ItemKeyword {
  const char* text;
  ItemKind kind;
};
constexpr ItemKeyword kItemKeywords[] = {
    {"struct", ItemKind::Struct},
    {"enum", ItemKind::Enum},
    {"union", ItemKind::Union},
};

bool parse_item_into(Cursor& c, ItemInput& item) {
  const TokenIndex begin = c.index();
  if (!parse_outer_attrs(c, &item.attrs)) return false;
  item.visibility = parse_visibility(c);
  const ItemKeyword* found = nullptr;
  for (const ItemKeyword& keyword : kItemKeywords) {
    if (c.peek_ident(keyword.text)) {
      found = &keyword;
      break;
    }
  }
  if (found == nullptr) return c.expected("`struct`, `enum` or `union`");
  item.kind = found->kind;
  item.keyword = c.bump();
  item.name = c.eat_ident();
  if (item.name == kNone) return c.expected("identifier");
  if (c.peek_punct('<')) {
    if (!parse_generics(c, item.generics)) return false;
  }
  if (!parse_body(c, item)) return false;
  if (!c.at_end()) return c.unexpected();
  item.range = c.since(begin);
  return true;
}

}  // namespace

ParseStatus parse_item(const TokenStream& tokens, ItemInput& item) {
  ParseFailure failure;
  Cursor c(tokens, TokenIndex(0), TokenIndex(tokens.size()), kCallSite, failure);
  item.tokens = &tokens;
  if (parse_item_into(c, item)) return {};
  return failure.to_error();
}

}  // namespace tellwise
