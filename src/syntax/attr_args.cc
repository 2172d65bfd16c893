#include "syntax/attr_args.h"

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

// The index of the string literal that makes up the whole of [begin, end),
// seeing through invisible groups; else kNone, with `fault` set to the
// offending token (`end` when the range holds none) and `message` to what
// is wrong with it.
TokenIndex find_lone_literal(const TokenStream& tokens, TokenIndex begin, TokenIndex end,
                             TokenIndex& fault, StringView& message) {
  const TokenIndex first = skip_invisible(tokens, begin, end);
  fault = first;
  if (first >= end) {
    message = "unexpected end of input, expected string literal";
  } else if (tokens[first].kind != TokenKind::Literal || !is_string_literal(tokens[first].text)) {
    message = "expected string literal";
  } else {
    fault = skip_invisible(tokens, TokenIndex(first + 1), end);
    if (fault >= end) return first;
    message = "unexpected token";
  }
  return kNone;
}

}  // namespace

Result<TokenIndex> parse_string_literal_args(const TokenStream& tokens,
                                                const Attribute& attr) {
  // The failure is reported over `node`: a single token, or nothing for the
  // call site. Its message is `head`, and for the forms without arguments
  // the attribute as it should have been written.
  Range node;
  StringView head = "unexpected end of input, expected string literal";
  if (attr.form == AttrForm::List) {
    if (attr.args < tokens.size() && tokens[attr.args].kind == TokenKind::Open &&
        tokens[attr.args].partner < tokens.size()) {
      const TokenIndex end = tokens[attr.args].partner;
      TokenIndex fault;
      const TokenIndex found =
          find_lone_literal(tokens, TokenIndex(attr.args + 1), end, fault, head);
      if (found != kNone) return found;
      // Running out of arguments is reported at the group, whose span is on
      // its Open record too.
      const TokenIndex at = fault < end ? fault : attr.args;
      node = Range{at, TokenIndex(at + 1)};
    }
  } else if (attr.form == AttrForm::Path) {
    head = "expected attribute arguments in parentheses: ";
    if (!attr.path.empty()) node = Range{TokenIndex(attr.path.end - 1), attr.path.end};
  } else {
    head = "expected parentheses: ";
    node = attr.value;
  }
  String message = head;
  if (attr.form != AttrForm::List) {
    // `#[a::b(...)]` for the path of the attribute.
    message += "#[";
    for (TokenIndex i = attr.path.begin; i < attr.path.end && i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (t.kind == TokenKind::Ident) message += t.text;
      if (t.kind == TokenKind::Punct) message += t.punct;
    }
    message += "(...)]";
  }
  return Error::spanned(tokens, node, std::move(message));
}

TokenIndex lone_string_literal(const TokenStream& tokens, Range range) {
  const TokenIndex end =
      range.end < tokens.size() ? range.end : TokenIndex(tokens.size());
  TokenIndex fault;
  StringView message;
  return find_lone_literal(tokens, range.begin, end, fault, message);
}

}  // namespace tellwise
