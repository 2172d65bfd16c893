/*
 * Writes an item's generic parameter list to another stream by copying ranges of the item's own
 * tokens. The Impl piece keeps attributes, `const`, bounds and const types, while the Type piece
 * keeps just names and commas. One function orders both, so their parameters line up. An item
 * without parameters adds nothing, not even `<>`.
 */
#include "syntax/generics.h"

namespace tellwise {

namespace {

void append(TokenStream& out, const TokenStream& src, Range r) {
  out.append_range(src, r.begin, r.end);
}

void append_token(TokenStream& out, const TokenStream& src, TokenIndex i) {
  // kNone marks a token the source did not have, such as the comma after the last parameter.
  if (i != kNone) out.append_range(src, i, i + 1);
}

enum class Piece { Impl, Type };

void append_param(TokenStream& out, const TokenStream& src,
                  const GenericParam& p, Piece piece) {
  if (piece == Piece::Type) {
    append(out, src, p.name);
  } else {
    append(out, src, p.attrs);
    append_token(out, src, p.const_keyword);
    append(out, src, p.name);
    if (p.kind == GenericParamKind::Const) {
      append_token(out, src, p.colon);
      append(out, src, p.const_type);
    } else if (!p.bounds.bounds.empty()) {
      // With an empty bound list, as in `T:`, the colon is dropped too.
      append_token(out, src, p.colon);
      append(out, src, p.bounds.tokens);
    }
  }
  append_token(out, src, p.comma);
}

// Lifetimes first, then type and const parameters in declaration order, the
// way an impl header must list them.
void append_generics(const ItemInput& item, TokenStream& out, Piece piece) {
  const Generics& g = item.generics;
  if (g.params.empty()) return;
  const TokenStream& src = *item.tokens;
  append_token(out, src, g.lt);
  const GenericParam* last_lifetime = nullptr;
  bool has_others = false;
  for (const GenericParam& p : g.params) {
    if (p.kind == GenericParamKind::Lifetime) {
      append_param(out, src, p, piece);
      last_lifetime = &p;
    } else {
      has_others = true;
    }
  }
  // Moving lifetimes forward can lose a separator: in `<T, 'a>` the `'a` has no comma of its own,
  // so one is added and the result is `<'a, T,>`.
  if (last_lifetime != nullptr && last_lifetime->comma == kNone && has_others) {
    out.punct(',');
  }
  for (const GenericParam& p : g.params) {
    if (p.kind != GenericParamKind::Lifetime) append_param(out, src, p, piece);
  }
  append_token(out, src, g.gt);
}

}  // namespace

void append_impl_generics(const ItemInput& item, TokenStream& out) {
  append_generics(item, out, Piece::Impl);
}

void append_type_generics(const ItemInput& item, TokenStream& out) {
  append_generics(item, out, Piece::Type);
}

}  // namespace tellwise
