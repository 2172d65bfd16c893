#include "syntax/generics.h"

namespace tellwise {

namespace {

void append_token(TokenStream& out, const TokenStream& src, TokenIndex i) {
  if (i != kNone) out.append_range(src, i, i + 1);
}

enum class Piece { Impl, Type };

void append_param(TokenStream& out, const TokenStream& src,
                  const GenericParam& p, Piece piece) {
  // The type piece names the parameter alone; the impl piece adds its
  // attributes, `const`, and its bounds or const type after the colon.
  const bool impl = piece == Piece::Impl;
  if (impl) {
    out.append_range(src, p.attrs.begin, p.attrs.end);
    append_token(out, src, p.const_keyword);
  }
  out.append_range(src, p.name.begin, p.name.end);
  const bool is_const = p.kind == GenericParamKind::Const;
  if (impl && (is_const || !p.bounds.bounds.empty())) {
    append_token(out, src, p.colon);
    const Range& after = is_const ? p.const_type : p.bounds.tokens;
    out.append_range(src, after.begin, after.end);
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
  // The first pass lists the lifetimes, the second the other parameters,
  // after a comma when the last lifetime has none of its own.
  bool lifetime_without_comma = false;
  for (int pass = 0; pass < 2; ++pass) {
    const bool lifetimes = pass == 0;
    for (const GenericParam& p : g.params) {
      if ((p.kind == GenericParamKind::Lifetime) != lifetimes) continue;
      if (lifetime_without_comma) out.punct(',');
      lifetime_without_comma = false;
      append_param(out, src, p, piece);
      if (lifetimes) lifetime_without_comma = p.comma == kNone;
    }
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
