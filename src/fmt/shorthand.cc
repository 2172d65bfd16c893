#include "fmt/shorthand.h"

#include <utility>

#include "syntax/literal.h"

namespace tellwise {

namespace {

bool is_reference_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(char c) { return is_name_start(c) || is_reference_digit(c); }

}  // namespace

std::string_view take_ident(std::string_view& remaining) {
  std::size_t n = 0;
  while (n < remaining.size() && is_name_char(remaining[n])) ++n;
  const std::string_view name = remaining.substr(0, n);
  remaining.remove_prefix(n);
  return name;
}

std::string take_int(std::string_view& remaining) {
  std::size_t n = 0;
  while (n < remaining.size() && is_reference_digit(remaining[n])) ++n;
  std::string name = "_";
  name.append(remaining.substr(0, n));
  remaining.remove_prefix(n);
  return name;
}

const char* const kSelfReference =
    "`{self}` would print the value with this same Display implementation "
    "and recurse forever; name its fields instead, such as `{0}` or `{name}`";

std::optional<Error> expand_shorthand(Display& record) {
  const SpanId span = record.format_literal.span;
  std::string_view remaining = record.format_literal.value;
  std::string text;
  text.reserve(remaining.size());
  TokenStream arguments;

  for (;;) {
    const std::size_t brace = remaining.find('{');
    if (brace == std::string_view::npos) {
      text.append(remaining);
      break;
    }
    text.append(remaining.substr(0, brace + 1));
    remaining.remove_prefix(brace + 1);

    if (!remaining.empty() && remaining.front() == '{') {  // `{{`
      text.push_back('{');
      remaining.remove_prefix(1);
      continue;
    }
    // Anything this does not rewrite (`{}`, `{:?}`, `{ x}`, a cut-off
    // reference) leaves the whole record as it was.
    if (remaining.empty()) return std::nullopt;
    std::string name;
    if (is_reference_digit(remaining.front())) {
      name = take_int(remaining);
    } else if (is_name_start(remaining.front())) {
      name = std::string(take_ident(remaining));
    } else {
      return std::nullopt;
    }
    if (remaining.empty()) return std::nullopt;
    if (name == "self" && remaining.front() == '}') {
      return Error::at(span, kSelfReference);
    }

    // The name stays out of the text: what follows it (`}`, or a format spec
    // and its `}`) is copied by the next pass.
    arguments.punct(',', Spacing::Alone, span);
    arguments.ident(name, span);
    if (remaining.front() == '}') {
      // Without a format spec the field prints through the helper traits, so
      // paths print as well as Display types.
      arguments.punct('.', Spacing::Alone, span);
      arguments.ident("__tellwise_display", span);
      arguments.open(Delimiter::Parenthesis, span);
      arguments.close();
    }
  }

  // Located at the text, every name resolves where the field bindings do
  // (the derive's call site), wherever the text and the fields came from.
  arguments.resolve_at(0, kCallSite);
  record.format_literal.written = make_string_literal(text);
  record.format_literal.value = std::move(text);
  record.arguments = std::move(arguments);
  return std::nullopt;
}

}  // namespace tellwise
