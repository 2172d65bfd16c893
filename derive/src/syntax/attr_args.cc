#include "syntax/attr_args.h"

#include "syntax/cursor.h"
#include "syntax/literal.h"
#include "syntax/strings.h"

namespace tellwise {

namespace {

// Reads the one string literal (plain or raw) that makes up the rest of the
// cursor's input, or records why there is none: "expected string literal"
// (at the end: "unexpected end of input, expected ...") or "unexpected
// token" for one after it.
bool read_lone_literal(Cursor& c, TokenIndex& found) {
  const Token* first = c.peek();
  if (first == nullptr || first->kind != TokenKind::Literal || !is_string_literal(first->text)) {
    return c.expected("string literal");
  }
  found = c.bump();
  return c.at_end() || c.unexpected();
}

}  // namespace

Result<TokenIndex> parse_string_literal_args(const TokenStream& tokens, const Attribute& attr) {
  if (attr.form == AttrForm::List) {
    ParseFailure failure;
    if (attr.args < tokens.size() && tokens[attr.args].kind == TokenKind::Open &&
        tokens[attr.args].partner < tokens.size()) {
      // Running out of arguments is reported at the group.
      Cursor args(tokens, TokenIndex(attr.args + 1), tokens[attr.args].partner,
                  tokens[attr.args].span, failure);
      TokenIndex found = kNone;
      if (read_lone_literal(args, found)) return found;
    } else {
      // No argument group to read: its arguments run out at the call site.
      failure.at_end = true;
      failure.expected = "string literal";
    }
    return failure.to_error();
  }
  // The failure is reported over `node`, with the attribute as it should
  // have been written.
  Range node;
  const char* head;
  if (attr.form == AttrForm::Path) {
    head = "expected attribute arguments in parentheses: #[";
    if (!attr.path.empty()) node = Range{TokenIndex(attr.path.end - 1), attr.path.end};
  } else {
    head = "expected parentheses: #[";
    node = attr.value;
  }
  // The head ends in `#[`: then the attribute's path, as in `#[a::b(...)]`,
  // written into the error's own message.
  Error error = Error::spanned(tokens, node, head);
  String& message = error.messages.front().text;
  for (TokenIndex i = attr.path.begin; i < attr.path.end && i < tokens.size(); ++i) {
    // Identifiers and `::`; an invisible group's delimiters have no text.
    const Token& t = tokens[i];
    message += t.kind == TokenKind::Punct ? StringView(&t.punct, 1) : StringView(t.text);
  }
  message += "(...)]";
  return tellwise::move(error);
}

TokenIndex lone_string_literal(const TokenStream& tokens, Range range) {
  const TokenIndex end =
      range.end < tokens.size() ? range.end : TokenIndex(tokens.size());
  ParseFailure unused;
  Cursor c(tokens, range.begin, end, kCallSite, unused);
  TokenIndex found = kNone;
  return read_lone_literal(c, found) ? found : kNone;
}

}  // namespace tellwise
