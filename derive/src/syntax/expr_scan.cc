#include "syntax/expr_scan.h"

#include "syntax/strings.h"

#include "syntax/type_scan.h"

namespace tellwise {

namespace {

// Where the scan stands between two trees, outside angle brackets.
enum class ExprPlace : std::uint8_t {
  Operand,       // an operand starts here: `<` opens a qualified path
  AfterOperand,  // an operand ended: `<` is an operator
  PathSep,       // just after `::`: `<` opens generic arguments
  CastType,      // in the type after `as`: `<` opens generic arguments
};

// Consumes the tree at the front, outside angle brackets and other than a
// `::` or an opening `<`, and says where the scan stands after it.
ExprPlace step_over(Cursor& c, ExprPlace place) {
  const Token& t = c.take();
  const bool in_type = place == ExprPlace::CastType;
  switch (t.kind) {
    case TokenKind::Ident: {
      if (in_type) return ExprPlace::CastType;
      const StringView word = t.text;
      if (word == "as") return ExprPlace::CastType;
      // Keywords after which an operand starts (`if a < b {..}`, `return <T>::C`).
      static constexpr StringView kWords[] = {
          "if",     "match", "while", "for",   "in",    "return", "break", "else", "let",   "loop",
          "unsafe", "move",  "box",   "yield", "const", "static", "mut",   "ref",  "async",
      };
      for (StringView w : kWords) {
        if (word == w) return ExprPlace::Operand;
      }
      return ExprPlace::AfterOperand;
    }
    case TokenKind::Literal:
      return ExprPlace::AfterOperand;
    case TokenKind::Open:  // a tuple, array or `fn(..)` type, or an operand
      return in_type ? ExprPlace::CastType : ExprPlace::AfterOperand;
    case TokenKind::Punct:
      break;
    case TokenKind::Close:  // not handed out by the cursor
      return place;
  }
  // Punctuation alone is left.
  const bool joint = t.spacing == Spacing::Joint;
  if (in_type) {
    // `&'a mut T`, `*const T`, `fn() -> T` stay in the type.
    if (t.punct == '&' || t.punct == '*' || t.punct == '\'') return place;
    if (t.punct == '-' && joint && c.eat_punct('>') != kNone) return place;
  }
  if (t.punct == '?') return ExprPlace::AfterOperand;  // `x? < y`
  // `<<`, `<=` and `<<=` are one operator, whatever follows them.
  if (t.punct == '<' && joint && c.eat_punct('=') == kNone) {
    const TokenIndex second = c.eat_punct('<');
    if (second != kNone && c.tokens()[second].spacing == Spacing::Joint) c.eat_punct('=');
  }
  return ExprPlace::Operand;
}

}  // namespace

bool scan_expression(Cursor& c) {
  const TokenIndex begin = c.index();
  AngleDepth angles;
  ExprPlace place = ExprPlace::Operand;
  // Where the scan stands when the outermost brackets close: after a path
  // in an expression, or still in the type of a cast.
  ExprPlace after_brackets = ExprPlace::AfterOperand;
  while (const Token* t = c.peek()) {
    if (angles.depth() > 0) {  // a type: every `<` opens, `>` closes
      angles.step(c.take());
      if (angles.depth() == 0) place = after_brackets;
      continue;
    }
    if (t->is_punct(',')) break;
    // Outside brackets the depth has no use for the `::`: the next `<` it
    // sees is one that opens.
    if (c.eat_path_sep()) {
      if (place != ExprPlace::CastType) place = ExprPlace::PathSep;
      continue;
    }
    if (t->is_punct('<') && place != ExprPlace::AfterOperand) {
      after_brackets =
          place == ExprPlace::CastType ? ExprPlace::CastType : ExprPlace::AfterOperand;
      angles.step(c.take());
      continue;
    }
    place = step_over(c, place);
  }
  if (angles.depth() > 0) return c.expected("`>`");
  if (c.since(begin).empty()) return c.expected("expression");
  return true;
}

}  // namespace tellwise
