#include "attr/facade_path.h"

#include <cstddef>

#include "syntax/literal.h"
#include "syntax/move.h"

namespace tellwise {

namespace {

constexpr const char* kNoPath =
    "`#[tellwise(crate = ...)]` names the path of the tellwise crate, as in "
    "`#[tellwise(crate = ::tellwise)]` or `#[tellwise(crate = my_errors::tellwise)]`";

bool is_path_separator(const TokenStream& tokens, std::size_t i, std::size_t end) {
  return i + 1 < end && tokens[i].is_punct(':') && tokens[i].spacing == Spacing::Joint &&
         tokens[i + 1].is_punct(':');
}

// Whether tokens [begin, end) are a path of identifiers: an optional leading
// `::`, then identifiers joined by `::`.
bool is_token_path(const TokenStream& tokens, std::size_t begin, std::size_t end) {
  std::size_t i = begin;
  if (is_path_separator(tokens, i, end)) i += 2;
  while (true) {
    if (i >= end || tokens[i].kind != TokenKind::Ident) return false;
    ++i;
    if (i == end) return true;
    if (!is_path_separator(tokens, i, end)) return false;
    i += 2;
  }
}

// Whether `text` is such a path, in ASCII: it becomes tokens of the output,
// so nothing else may pass (a string could hold any code).
bool is_text_path(StringView text) {
  std::size_t i = 0;
  if (text.substr(0, 2) == "::") i = 2;
  while (true) {
    if (i >= text.size() || !is_ascii_ident_start(text[i])) return false;
    while (i < text.size() && is_ascii_ident_continue(text[i])) ++i;
    if (i == text.size()) return true;
    if (text.substr(i, 2) != "::") return false;
    i += 2;
  }
}

}  // namespace

bool is_crate_option(const TokenStream& tokens, const Attribute& attr) {
  if (attr.form != AttrForm::List || !path_is_ident(tokens, attr, "tellwise")) return false;
  const std::size_t first = attr.args + 1;
  return first < tokens[attr.args].partner && tokens[first].is_ident("crate");
}

Result<FacadePath> read_facade_path(const ItemInput& item, StringView renamed_facade) {
  const TokenStream& tokens = *item.tokens;
  FacadePath path;
  // The manifest's key, a crate name that becomes tokens: checked too.
  if (!renamed_facade.empty()) {
    String text("::");
    text.append(renamed_facade);
    if (is_text_path(text)) path.text = tellwise::move(text);
  }
  for (const Attribute& attr : item.attrs) {
    if (!is_crate_option(tokens, attr)) continue;
    // `crate` `=` and the path, up to the group's close.
    const std::size_t eq = attr.args + 2;
    const std::size_t end = tokens[attr.args].partner;
    if (eq >= end || !tokens[eq].is_punct('=')) {
      return Error::spanned(tokens, attr.tokens, kNoPath);
    }
    path = FacadePath{};
    const std::size_t value = eq + 1;
    if (value + 1 == end && tokens[value].kind == TokenKind::Literal &&
        is_string_literal(tokens[value].text)) {
      String text;
      if (!string_literal_value(tokens[value].text, text) || !is_text_path(text)) {
        return Error::spanned(tokens, attr.tokens, kNoPath);
      }
      path.text = tellwise::move(text);
      path.text_span = tokens[value].span;
    } else if (is_token_path(tokens, value, end)) {
      path.written = Range{TokenIndex(value), TokenIndex(end)};
    } else {
      return Error::spanned(tokens, attr.tokens, kNoPath);
    }
  }
  return path;
}

void append_facade_path(const TokenStream& tokens, const FacadePath& path, TokenStream& out) {
  if (!path.written.empty()) {
    out.append_range(tokens, path.written.begin, path.written.end);
  } else if (!path.text.empty()) {
    out.quote(path.text, path.text_span);
  } else {
    out.quote("::tellwise");
  }
}

}  // namespace tellwise
