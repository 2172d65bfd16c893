/*
 * Splits a `+`-separated bound list into records with a kind and a token range each. The loop
 * looks whether the next token can start a bound, reads one, and goes on only after a `+`. A trait
 * bound is read as its modifiers and then its path, with generic arguments skipped over rather
 * than recorded.
 */
#include "syntax/bound_parser.h"

#include "syntax/type_scan.h"

namespace tellwise {

namespace {

bool starts_bound(Cursor& c) {
  const Token* t = c.peek();
  if (t == nullptr) return false;
  return c.peek_any_ident() || t->is_punct('\'') ||
         t->is_punct('?') || t->is_punct('~') ||
         t->is_open(Delimiter::Parenthesis) || c.peek_path_sep();
}

// A path as a trait bound names it: `::a::B<C>::D`, `Fn(A) -> R`.
ParseStatus parse_bound_path(Cursor& c) {
  c.eat_path_sep();
  do {
    if (c.eat_ident() == kNone) return c.expected("identifier");
    if (c.peek_punct('<')) {
      // The `::` takes two tokens, so the `<` of `A::<B>` is looked for at 2. Without this case
      // the loop condition would take the `::` and then demand an identifier.
      TELLWISE_TRY(skip_angle_brackets(c));
    } else if (c.peek_path_sep() && c.peek_punct('<', 2)) {
      c.eat_path_sep();
      TELLWISE_TRY(skip_angle_brackets(c));
    } else if (c.peek_group(Delimiter::Parenthesis)) {
      c.bump();
      const Token* minus = c.peek();
      // An arrow is two tokens: a `-` joined to the `>` after it.
      if (minus != nullptr && minus->is_punct('-') &&
          minus->spacing == Spacing::Joint && c.peek_punct('>', 1)) {
        c.bump();
        c.bump();
        // In `Fn(A) -> R + Send` the `+` must be left for the bound list, not read as part of the
        // return type.
        TELLWISE_TRY(scan_type(c, /*plus_allowed=*/false));
      }
    }
  } while (c.eat_path_sep());
  return {};
}

// `for<...>`, `~const`, `const`, `async` and `?` in front of a trait's path.
ParseStatus parse_bound_modifiers(Cursor& c) {
  while (true) {
    if (c.peek_ident("for") && c.peek_punct('<', 1)) {
      c.bump();
      TELLWISE_TRY(skip_angle_brackets(c));
    } else if (c.peek_punct('~')) {
      c.bump();
      if (!c.peek_ident("const")) return c.expected("`const`");
      c.bump();
    } else if (c.peek_ident("const") || c.peek_punct('?')) {
      // `async` counts as a modifier only with an identifier after it; otherwise it is left to be
      // the path.
      c.bump();
    } else if (c.peek_ident("async") && c.peek_any_ident(1)) {
      c.bump();
    } else {
      return {};
    }
  }
}

ParseStatus parse_trait_bound(Cursor& c) {
  TELLWISE_TRY(parse_bound_modifiers(c));
  return parse_bound_path(c);
}

ParseStatus parse_bound(Cursor& c, Bound& out) {
  const TokenIndex begin = c.index();
  if (c.peek_lifetime()) {
    c.bump();
    c.bump();
    out.kind = BoundKind::Lifetime;
  } else if (c.peek_ident("use") && c.peek_punct('<', 1)) {
    c.bump();
    TELLWISE_TRY(skip_angle_brackets(c));
    out.kind = BoundKind::Use;
  } else if (c.peek_group(Delimiter::Parenthesis)) {
    // `(Trait)` or `(?Sized)`: a trait bound only if that is all it holds.
    Cursor inner = Cursor::inside(c.tokens(), c.bump());
    // A failure in here is not passed up: the bound becomes Other, and the list goes on, since the
    // outer cursor is already behind the group.
    const bool trait = parse_trait_bound(inner).ok() && inner.at_end();
    out.kind = trait ? BoundKind::Trait : BoundKind::Other;
  } else {
    TELLWISE_TRY(parse_trait_bound(c));
    out.kind = BoundKind::Trait;
  }
  out.tokens = c.since(begin);
  return {};
}

}  // namespace

ParseStatus parse_bound_list(Cursor& c, BoundList& out) {
  const TokenIndex begin = c.index();
  out.trailing_plus = false;
  while (starts_bound(c)) {
    Bound bound;
    TELLWISE_TRY(parse_bound(c, bound));
    out.bounds.push_back(bound);
    out.trailing_plus = false;
    // `A + B` ends here with the flag false. After `A +` the flag stays true, because nothing that
    // follows starts a bound. An empty list is a success.
    if (c.eat_punct('+') == kNone) break;
    out.trailing_plus = true;
  }
  out.tokens = c.since(begin);
  return {};
}

}  // namespace tellwise
