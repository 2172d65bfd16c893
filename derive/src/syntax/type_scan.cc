/*
 * Finds how far a type, a lifetime or an angle bracket list runs by consuming records from a
 * Cursor. The type and bracket scans feed what they take to an AngleDepth, whose count tells them
 * when they are at the top level. A token must be tested before it is stepped, because step makes
 * it the previous token that the arrow test reads.
 */
#include "syntax/type_scan.h"

namespace tellwise {

bool AngleDepth::closes(const Token& t) const {
  if (!t.is_punct('>')) return false;
  const bool arrow = before_ != nullptr && before_->is_punct('-') &&
                     before_->spacing == Spacing::Joint;
  return !arrow;
}

void AngleDepth::step(const Token& t) {
  if (t.is_punct('<')) {
    ++depth_;
  } else if (depth_ > 0 && closes(t)) {
    --depth_;
  }
  before_ = &t;
}

namespace {

bool ends_type(const Token& t, const Token* before, bool plus_allowed) {
  if (t.kind == TokenKind::Open) {
    const bool macro_body = before != nullptr && before->is_punct('!');
    return t.delimiter == Delimiter::Brace && !macro_body;
  }
  if (t.kind != TokenKind::Punct) return false;
  // `,`, `;`, `=` and `:`, then `+` where a type takes none.
  const StringView ends(",;=:+", plus_allowed ? 4 : 5);
  return ends.find(t.punct) != StringView::npos;
}

}  // namespace

bool scan_type(Cursor& c, bool plus_allowed) {
  const TokenIndex begin = c.index();
  AngleDepth angles;
  while (const Token* t = c.peek()) {
    // Both colons of a `::` are consumed in this pass, the first here and the second at the loop's
    // end, so neither is tested as a lone `:`.
    if (c.peek_path_sep()) {
      angles.step(c.take());
    } else if (angles.depth() == 0 &&
               (angles.closes(*t) ||
                ends_type(*t, angles.before(), plus_allowed))) {
      break;
    }
    angles.step(c.take());
  }
  if (angles.depth() > 0) return c.expected("`>`");
  if (c.since(begin).empty()) return c.expected("type");
  return true;
}

bool skip_angle_brackets(Cursor& c) {
  AngleDepth angles;
  // The first step takes the `<`, so zero is reached only at its match: `<A<B>>` counts 1, 2, 1,
  // 0.
  do {
    angles.step(c.take());
    if (angles.depth() == 0) return true;
  } while (!c.at_end());
  return c.expected("`>`");
}

bool eat_lifetime(Cursor& c, Range& out) {
  if (!c.peek_lifetime()) return false;
  const TokenIndex begin = c.bump();
  c.bump();
  out = c.since(begin);
  return true;
}

}  // namespace tellwise
