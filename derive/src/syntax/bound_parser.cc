#include "syntax/bound_parser.h"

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

}  // namespace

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

}  // namespace tellwise
