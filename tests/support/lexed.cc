/*
 * Turns Rust source text into tokens, items and wire bytes for tests, and renders or compares
 * token streams. The text goes through `lex`, which fills a span table beside the tokens;
 * `ParsedText` carries on to `parse_item` and `wire_input` to `encode_wire`. The checks on groups
 * rest on `partner`, the index by which an Open and its Close name each other.
 */
#include "lexed.h"

#include <utility>

#include "syntax/literal.h"
#include "syntax/parser.h"
#include "text/printer.h"
#include "syntax/wire.h"

namespace tellwise {
namespace lexed {

std::optional<std::string> string_value(std::string_view written) {
  String value;
  if (!string_literal_value(view_of(written), value)) return std::nullopt;
  return value.to<std::string>();
}

std::string render(const Token& t) {
  // The numeric value of `Delimiter` indexes both tables, so their order has to follow the
  // enumerators.
  static constexpr const char* kOpen[] = {"(", "{", "[", "«"};
  static constexpr const char* kClose[] = {")", "}", "]", "»"};
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Literal:
      return t.text.to<std::string>();
    case TokenKind::Punct:
      // The braces matter: they make a string of two characters, `+~` for a joint `+`, where
      // parentheses would select the constructor that takes a count and a character.
      return t.spacing == Spacing::Joint ? std::string{t.punct, '~'} : std::string(1, t.punct);
    case TokenKind::Open:
      return kOpen[static_cast<int>(t.delimiter)];
    case TokenKind::Close:
      return kClose[static_cast<int>(t.delimiter)];
  }
  return std::string();
}

std::string render(const TokenStream& ts, bool with_spans) {
  std::string out;
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    if (!out.empty()) out += ' ';
    out += render(t);
    // The bounds test comes first, so a wrong `partner` is reported rather than used as an index.
    // An Open at 2 with partner 5 passes only if record 5 names 2.
    if (with_spans && t.kind == TokenKind::Open &&
        (t.partner >= ts.size() || ts[t.partner].partner != i)) {
      out += "!unbalanced";
    }
    if (with_spans && t.kind != TokenKind::Close && t.span != kCallSite) {
      out += '@' + std::to_string(t.span.id());
    }
    if (with_spans && t.kind != TokenKind::Close && t.resolved != kNoSpan) {
      out += '^' + std::to_string(t.resolved.id());
    }
  }
  return out;
}

std::size_t tree_count(const TokenStream& ts) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < ts.size(); i = ts.next(i)) ++count;
  return count;
}

bool balanced(const TokenStream& ts) {
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    if (t.kind != TokenKind::Open && t.kind != TokenKind::Close) continue;
    if (t.partner >= ts.size() || ts[t.partner].partner != i) return false;
    // Naming each other is not enough, the Open must also come first: a Close at 1 and an Open at
    // 4 that name each other fail here.
    if ((t.kind == TokenKind::Open) != (t.partner > i)) return false;
  }
  return true;
}

bool same_tokens(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_token(a[i], b[i], Sameness::Spaced)) return false;
  }
  return true;
}

Lexed lex_text(std::string_view text) {
  Lexed l;
  l.result = lex(text, l.spans);
  return l;
}

std::string printed(std::string_view text) {
  const Lexed l = lex_text(text);
  if (l.result.error) {
    return "<does not lex: " + l.result.error->message + ": " + std::string(text) + ">";
  }
  return print(l.result.tokens);
}

ParsedText::ParsedText(std::string_view source) {
  LexResult lexed = lex(source, spans);
  if (lexed.error) {
    problem = "does not lex: " + lexed.error->message;
    return;
  }
  // Moved into the member before parsing, because the item points into the stream it was parsed
  // from and the local `lexed` ends with the constructor.
  tokens = std::move(lexed.tokens);
  ItemInput parsed;
  if (ParseStatus status = parse_item(tokens, parsed); !status.ok()) {
    problem = "does not parse: " + status.error().messages[0].text.to<std::string>();
    return;
  }
  item = std::move(parsed);
}

WireInput wire_input(std::string_view source) {
  const Lexed l = lex_text(source);
  WireInput input;
  String wire;
  // Encodes whatever tokens the lexer returned, even after an error, so callers have to check
  // `lexed` before relying on the wire.
  encode_wire(l.result.tokens, wire);
  input.wire = wire.to<std::string>();
  input.span_count = static_cast<std::uint32_t>(l.spans.size());
  input.lexed = !l.result.error;
  return input;
}

}  // namespace lexed
}  // namespace tellwise
