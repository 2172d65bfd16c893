#include "syntax/token.h"

#include <algorithm>

#include "syntax/char_class.h"

namespace tellwise {

std::size_t TokenStream::tree_count() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < tokens.size(); i = next(i)) ++count;
  return count;
}

// Each builder makes its record in place: moving a Token moves its string,
// a call into the C++ runtime per token.
void TokenStream::ident(std::string_view text, SpanId span) {
  Token& t = tokens.emplace_back();
  t.kind = TokenKind::Ident;
  t.span = span;
  t.text.assign(text.data(), text.size());
}

void TokenStream::punct(char c, Spacing spacing, SpanId span) {
  Token& t = tokens.emplace_back();
  t.kind = TokenKind::Punct;
  t.punct = c;
  t.spacing = spacing;
  t.span = span;
}

void TokenStream::literal(std::string_view written, SpanId span) {
  Token& t = tokens.emplace_back();
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text.assign(written.data(), written.size());
}

void TokenStream::open(Delimiter delimiter, SpanId span) {
  open_stack_.push_back(static_cast<std::uint32_t>(tokens.size()));
  Token& t = tokens.emplace_back();
  t.kind = TokenKind::Open;
  t.delimiter = delimiter;
  t.span = span;
}

void TokenStream::close() {
  if (open_stack_.empty()) return;  // unmatched close: ignore, stay balanced
  const std::uint32_t open_index = open_stack_.back();
  open_stack_.pop_back();
  tokens[open_index].partner = static_cast<std::uint32_t>(tokens.size());
  Token& t = tokens.emplace_back();
  t.kind = TokenKind::Close;
  t.delimiter = tokens[open_index].delimiter;
  t.span = tokens[open_index].span;
  t.resolved = tokens[open_index].resolved;
  t.partner = open_index;
}

void TokenStream::resolve_at(std::size_t begin, SpanId resolution) {
  for (std::size_t i = begin; i < tokens.size(); ++i) {
    if (tokens[i].span != resolution) tokens[i].resolved = resolution;
  }
}

void TokenStream::numbered_ident(std::size_t n, SpanId span) {
  ident("_" + std::to_string(n), span);
}

void TokenStream::quote(std::string_view text, SpanId span) {
  // Plain indexing into the characters: the core is built with -Og for build
  // time, where even string_view's accessors stay calls, and every expansion
  // reads its templates here.
  const char* const p = text.data();
  const std::size_t n = text.size();
  // Room for about one token per four characters of the template, grown
  // geometrically so that many small quotes stay linear.
  const std::size_t needed = tokens.size() + n / 4;
  if (needed > tokens.capacity()) {
    tokens.reserve(needed > 2 * tokens.capacity() ? needed : 2 * tokens.capacity());
  }
  std::size_t i = 0;
  while (i < n) {
    const char c = p[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      ++i;
    } else if (char_is(c, kWordStart)) {
      std::size_t j = i + 1;
      while (j < n && char_is(p[j], kWordContinue)) ++j;
      Token& t = tokens.emplace_back();
      t.kind = TokenKind::Ident;
      t.span = span;
      t.text.assign(p + i, j - i);
      i = j;
    } else if (c == '"') {
      std::size_t j = i + 1;
      while (j < n && p[j] != '"') j += p[j] == '\\' ? 2 : 1;
      literal(std::string_view(p + i, std::min(j + 1, n) - i), span);
      i = j + 1;
    } else if (c == '(' || c == '[' || c == '{') {
      open(c == '(' ? Delimiter::Parenthesis
                    : c == '[' ? Delimiter::Bracket : Delimiter::Brace,
           span);
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      close();
      ++i;
    } else {
      const char after = i + 1 < n ? p[i + 1] : '\0';
      const bool joint = (c == ':' && after == ':') ||
                         (c == '-' && after == '>') ||
                         (c == '=' && after == '>') ||
                         (c == '\'' && char_is(after, kWordStart));
      punct(c, joint ? Spacing::Joint : Spacing::Alone, span);
      ++i;
      if (joint && c != '\'') {
        punct(after, Spacing::Alone, span);
        ++i;
      }
    }
  }
}

void TokenStream::append(const TokenStream& other) {
  append_range(other, 0, other.size());
}

void TokenStream::append(TokenStream&& other) {
  if (!other.open_stack_.empty()) {  // unfinished groups: copy what is closed
    append_range(other, 0, other.size());
    return;
  }
  const auto offset = static_cast<std::uint32_t>(tokens.size());
  if (tokens.capacity() < tokens.size() + other.size()) {
    tokens.reserve(std::max(tokens.size() + other.size(), 2 * tokens.capacity()));
  }
  for (Token& t : other.tokens) {
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) t.partner += offset;
    tokens.push_back(std::move(t));
  }
  other.tokens.clear();
}

void TokenStream::append_tree(const TokenStream& src, std::size_t i) {
  append_range(src, i, src.next(i));
}

void TokenStream::append_range(const TokenStream& src, std::size_t begin,
                               std::size_t end) {
  if (end > src.size()) end = src.size();
  if (begin >= end) return;
  // Grow geometrically: reserving the exact size on every append of a few
  // records would copy the whole stream each time.
  const std::size_t needed = tokens.size() + (end - begin);
  if (needed > tokens.capacity()) {
    tokens.reserve(needed > 2 * tokens.capacity() ? needed : 2 * tokens.capacity());
  }
  // Maps each kept Open of the source range to its index here.
  std::vector<std::uint32_t> opened;
  for (std::size_t i = begin; i < end; ++i) {
    const Token& t = src.tokens[i];
    if (t.kind == TokenKind::Open) {
      if (t.partner == kNone || t.partner >= end) continue;  // cut group
      opened.push_back(static_cast<std::uint32_t>(i));
      Token copy = t;
      copy.partner = kNone;
      open_stack_.push_back(static_cast<std::uint32_t>(tokens.size()));
      tokens.push_back(std::move(copy));
    } else if (t.kind == TokenKind::Close) {
      if (opened.empty() || opened.back() != t.partner) continue;  // cut group
      opened.pop_back();
      close();
    } else {
      tokens.push_back(t);
    }
  }
}

}  // namespace tellwise
