#include "syntax/generics_parser.h"

#include "syntax/attr_parser.h"
#include "syntax/type_scan.h"

namespace tellwise {

namespace {

bool starts_bound(Cursor& c) {
  const Token* t = c.peek();
  if (t == nullptr) return false;
  switch (t->kind) {
    case TokenKind::Ident:
      return true;
    case TokenKind::Open:
      return t->delimiter == Delimiter::Parenthesis;
    case TokenKind::Punct:
      return t->punct == '\'' || t->punct == '?' || t->punct == '~' || c.peek_path_sep();
    default:
      return false;
  }
}

// `for<...>`, `~const`, `const`, `async` and `?` in front of a trait's path,
// then the path as a trait bound names it: `::a::B<C>::D`, `Fn(A) -> R`.
bool parse_trait_bound(Cursor& c) {
  while (true) {
    if (c.peek_ident("for") && c.peek_punct('<', 1)) {
      c.bump();
      if (!skip_angle_brackets(c)) return false;
      continue;
    }
    // The other qualifiers end with one token, consumed below.
    if (c.eat_punct('~') != kNone) {
      if (!c.peek_ident("const")) return c.expected("`const`");
    } else if (!c.peek_ident("const") && !c.peek_punct('?') &&
               !(c.peek_ident("async") && c.peek_any_ident(1))) {
      break;
    }
    c.bump();
  }
  c.eat_path_sep();
  do {
    if (c.eat_ident() == kNone) return c.expected("identifier");
    // Generic arguments, `<...>` or `::<...>`.
    if (c.peek_path_sep() && c.peek_punct('<', 2)) c.eat_path_sep();
    if (c.peek_punct('<')) {
      if (!skip_angle_brackets(c)) return false;
    } else if (c.peek_group(Delimiter::Parenthesis)) {
      c.bump();
      const Token* minus = c.peek();
      if (minus != nullptr && minus->is_punct('-') &&
          minus->spacing == Spacing::Joint && c.peek_punct('>', 1)) {
        c.bump();
        c.bump();
        if (!scan_type(c, /*plus_allowed=*/false)) return false;
      }
    }
  } while (c.eat_path_sep());
  return true;
}

bool parse_bound(Cursor& c, Bound& out) {
  const TokenIndex begin = c.index();
  // The lifetime's range is the bound's, set below.
  if (eat_lifetime(c, out.tokens)) {
    out.kind = BoundKind::Lifetime;
  } else if (c.peek_ident("use") && c.peek_punct('<', 1)) {
    c.bump();
    if (!skip_angle_brackets(c)) return false;
    out.kind = BoundKind::Use;
  } else if (c.peek_group(Delimiter::Parenthesis)) {
    // `(Trait)` or `(?Sized)`: a trait bound only if that is all it holds,
    // else it stays Other. A failure to read one is no error here (a later
    // one overwrites it).
    Cursor inner = c.inside(c.bump());
    if (parse_trait_bound(inner) && inner.at_end()) out.kind = BoundKind::Trait;
  } else {
    if (!parse_trait_bound(c)) return false;
    out.kind = BoundKind::Trait;
  }
  out.tokens = c.since(begin);
  return true;
}

// A possibly empty list of bounds separated by `+`, with an optional
// trailing `+`: `'a + Trait + ?Sized + for<'x> F<'x> + (Tr) + use<'a>`. It
// stops at the first token that cannot start a bound.
bool parse_bound_list(Cursor& c, BoundList& out) {
  const TokenIndex begin = c.index();
  out.trailing_plus = false;
  while (starts_bound(c)) {
    if (!parse_bound(c, out.bounds.emplace_back())) return false;
    out.trailing_plus = false;
    if (c.eat_punct('+') == kNone) break;
    out.trailing_plus = true;
  }
  out.tokens = c.since(begin);
  return true;
}


bool parse_param(Cursor& c, GenericParam& p) {
  const TokenIndex begin = c.index();
  if (!parse_outer_attrs(c, nullptr)) return false;
  p.attrs = c.since(begin);
  if (eat_lifetime(c, p.name)) {
    p.kind = GenericParamKind::Lifetime;
  } else {
    p.kind = GenericParamKind::Type;
    if (c.peek_ident("const")) {
      p.kind = GenericParamKind::Const;
      p.const_keyword = c.bump();
    }
    const TokenIndex name = c.eat_ident();
    if (name == kNone) return c.expected("identifier");
    p.name = Range{name, TokenIndex(name + 1)};
  }
  p.colon = c.eat_punct(':');
  if (p.kind == GenericParamKind::Const) {
    if (p.colon == kNone) return c.expected("`:`");
    const TokenIndex type_begin = c.index();
    if (!scan_type(c)) return false;
    p.const_type = c.since(type_begin);
  } else {
    if (p.colon != kNone && !parse_bound_list(c, p.bounds)) return false;
    // A lifetime has no default.
    if (p.kind == GenericParamKind::Lifetime) return true;
  }
  p.eq = c.eat_punct('=');
  if (p.eq == kNone) return true;
  // A type parameter's default is a type; a const parameter's is a block,
  // a literal, `-` and a literal, or a path.
  const TokenIndex default_begin = c.index();
  // A block or a literal is one tree; anything else is read as a type.
  bool one_tree = false;
  if (p.kind == GenericParamKind::Const) {
    one_tree = c.peek_group(Delimiter::Brace);
    if (!one_tree) {
      c.eat_punct('-');
      const Token* t = c.peek();
      one_tree = t != nullptr && t->kind == TokenKind::Literal;
    }
  }
  if (one_tree) {
    c.bump();
  } else if (!scan_type(c)) {
    return false;
  }
  p.default_value = c.since(default_begin);
  return true;
}

bool parse_predicate(Cursor& c, WherePredicate& p) {
  const TokenIndex begin = c.index();
  if (!parse_outer_attrs(c, nullptr)) return false;
  p.attrs = c.since(begin);
  if (eat_lifetime(c, p.bounded)) {
    p.kind = PredicateKind::Lifetime;
  } else {
    p.kind = PredicateKind::Type;
    if (c.peek_ident("for") && c.peek_punct('<', 1)) {
      const TokenIndex binder_begin = c.bump();
      if (!skip_angle_brackets(c)) return false;
      p.binder = c.since(binder_begin);
    }
    const TokenIndex type_begin = c.index();
    if (!scan_type(c)) return false;
    p.bounded = c.since(type_begin);
    // One real token (the cursor skipped any invisible group around it), an
    // identifier other than `_`.
    const Token& first = c.tokens()[p.bounded.begin];
    if (p.bounded.end - p.bounded.begin == 1 && first.kind == TokenKind::Ident &&
        !first.is_ident("_")) {
      p.bare_ident = p.bounded.begin;
    }
  }
  p.colon = c.eat_punct(':');
  if (p.colon == kNone) return c.expected("`:`");
  if (!parse_bound_list(c, p.bounds)) return false;
  p.tokens = c.since(begin);
  return true;
}

}  // namespace

bool parse_generics(Cursor& c, Generics& out) {
  out.lt = c.bump();
  while (!c.peek_punct('>')) {
    // Read in place: a parameter's bounds are a vector, not worth a copy.
    GenericParam& p = out.params.emplace_back();
    if (!parse_param(c, p)) return false;
    p.comma = c.eat_punct(',');
    if (p.comma == kNone) break;
  }
  out.gt = c.eat_punct('>');
  return out.gt != kNone || c.expected("`,` or `>`");
}

bool parse_where_clause(Cursor& c, WhereClause& out) {
  out.where_keyword = c.bump();
  while (!c.at_end() && !c.peek_group(Delimiter::Brace) &&
         !c.peek_punct(';')) {
    WherePredicate& p = out.predicates.emplace_back();
    if (!parse_predicate(c, p)) return false;
    p.comma = c.eat_punct(',');
    if (p.comma == kNone) break;
  }
  out.tokens = c.since(out.where_keyword);
  return true;
}

}  // namespace tellwise
