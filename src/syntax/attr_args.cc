#include "syntax/attr_args.h"

#include "syntax/concat.h"
#include "syntax/strings.h"

#include "syntax/literal.h"

namespace tellwise {

namespace {

// The first token at or after `i` (below `end`) that is not the delimiter of
// an invisible group.
TokenIndex skip_invisible(const TokenStream& tokens, TokenIndex i,
                             TokenIndex end) {
  while (i < end && tokens[i].is_invisible_delimiter()) ++i;
  return i;
}

bool is_string_token(const Token& t) {
  return t.kind == TokenKind::Literal && is_string_literal(t.text);
}

// `#[a::b(...)]` for the path of the attribute.
String attr_template(const TokenStream& tokens, const Attribute& attr) {
  String text = "#[";
  for (TokenIndex i = attr.path.begin; i < attr.path.end && i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Ident) text += t.text;
    if (t.kind == TokenKind::Punct) text += t.punct;
  }
  text += "(...)]";
  return text;
}

}  // namespace

Result<TokenIndex> parse_string_literal_args(const TokenStream& tokens,
                                                const Attribute& attr) {
  if (attr.form == AttrForm::Path) {
    const SpanId span = attr.path.empty() || attr.path.end > tokens.size()
                            ? kCallSite
                            : tokens[attr.path.end - 1].span;
    return Error::at(span, concat({"expected attribute arguments in parentheses: ",
                                       attr_template(tokens, attr)}));
  }
  if (attr.form == AttrForm::NameValue) {
    return Error::spanned(tokens, attr.value,
                          concat({"expected parentheses: ", attr_template(tokens, attr)}));
  }
  if (attr.args >= tokens.size() || tokens[attr.args].kind != TokenKind::Open ||
      tokens[attr.args].partner >= tokens.size()) {
    return Error::at(kCallSite, "unexpected end of input, expected string literal");
  }
  const Token& open = tokens[attr.args];
  const TokenIndex end = open.partner;
  const TokenIndex first = skip_invisible(tokens, TokenIndex(attr.args + 1), end);
  if (first >= end) {
    return Error::at(open.span, "unexpected end of input, expected string literal");
  }
  if (!is_string_token(tokens[first])) {
    return Error::at(tokens[first].span, "expected string literal");
  }
  const TokenIndex rest = skip_invisible(tokens, TokenIndex(first + 1), end);
  if (rest < end) return Error::at(tokens[rest].span, "unexpected token");
  return first;
}

TokenIndex lone_string_literal(const TokenStream& tokens, Range range) {
  const TokenIndex end =
      range.end < tokens.size() ? range.end : TokenIndex(tokens.size());
  const TokenIndex first = skip_invisible(tokens, range.begin, end);
  if (first >= end || !is_string_token(tokens[first])) return kNone;
  if (skip_invisible(tokens, TokenIndex(first + 1), end) < end) return kNone;
  return first;
}

}  // namespace tellwise
