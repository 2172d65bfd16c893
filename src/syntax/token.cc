#include "syntax/token.h"

#include "syntax/char_class.h"

namespace tellwise {

// Each builder makes its record in place: moving a Token moves its string,
// a call into the C++ runtime per token.
void TokenStream::ident(std::string_view text, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Ident;
  t.span = span;
  t.text.assign(text.data(), text.size());
}

void TokenStream::punct(char c, Spacing spacing, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Punct;
  t.punct = c;
  t.spacing = spacing;
  t.span = span;
}

void TokenStream::literal(std::string_view written, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text.assign(written.data(), written.size());
}

void TokenStream::open(Delimiter delimiter, SpanId span) {
  open_stack_.push_back(static_cast<std::uint32_t>(tokens_.size()));
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Open;
  t.delimiter = delimiter;
  t.span = span;
}

void TokenStream::close() {
  TELLWISE_ASSERT(!open_stack_.empty());
  if (open_stack_.empty()) return;  // without the check: stay balanced
  const std::uint32_t open_index = open_stack_.back();
  open_stack_.pop_back();
  tokens_[open_index].partner = TokenIndex(tokens_.size());
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Close;
  t.delimiter = tokens_[open_index].delimiter;
  t.span = tokens_[open_index].span;
  t.resolved = tokens_[open_index].resolved;
  t.partner = TokenIndex(open_index);
}

void TokenStream::resolve_at(std::size_t begin, SpanId resolution) {
  for (std::size_t i = begin; i < tokens_.size(); ++i) {
    if (tokens_[i].span != resolution) tokens_[i].resolved = resolution;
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
  const std::size_t needed = tokens_.size() + n / 4;
  if (needed > tokens_.capacity()) {
    tokens_.reserve(needed > 2 * tokens_.capacity() ? needed : 2 * tokens_.capacity());
  }
  std::size_t i = 0;
  while (i < n) {
    const char c = p[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      ++i;
    } else if (char_is(c, kWordStart)) {
      std::size_t j = i + 1;
      while (j < n && char_is(p[j], kWordContinue)) ++j;
      Token& t = tokens_.emplace_back();
      t.kind = TokenKind::Ident;
      t.span = span;
      t.text.assign(p + i, j - i);
      i = j;
    } else if (c == '"') {
      std::size_t j = i + 1;
      while (j < n && p[j] != '"') j += p[j] == '\\' ? 2 : 1;
      literal(std::string_view(p + i, (j < n ? j + 1 : n) - i), span);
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
  TELLWISE_ASSERT(other.open_stack_.empty());
  append_range(other, 0, other.size());
}

void TokenStream::append(TokenStream&& other) {
  TELLWISE_ASSERT(other.open_stack_.empty());
  if (!other.open_stack_.empty()) {  // without the check: copy what is closed
    append_range(other, 0, other.size());
    return;
  }
  const auto offset = static_cast<std::uint32_t>(tokens_.size());
  if (tokens_.capacity() < tokens_.size() + other.size()) {
    const std::size_t needed = tokens_.size() + other.size();
    const std::size_t doubled = 2 * tokens_.capacity();
    tokens_.reserve(needed > doubled ? needed : doubled);
  }
  for (Token& t : other.tokens_) {
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) t.partner = TokenIndex(t.partner + offset);
    tokens_.push_back(std::move(t));
  }
  other.tokens_.clear();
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
  const std::size_t needed = tokens_.size() + (end - begin);
  if (needed > tokens_.capacity()) {
    tokens_.reserve(needed > 2 * tokens_.capacity() ? needed : 2 * tokens_.capacity());
  }
  // Maps each kept Open of the source range to its index here.
  std::vector<std::uint32_t> opened;
  for (std::size_t i = begin; i < end; ++i) {
    const Token& t = src.tokens_[i];
    if (t.kind == TokenKind::Open) {
      if (t.partner == kNone || t.partner >= end) continue;  // cut group
      opened.push_back(static_cast<std::uint32_t>(i));
      Token copy = t;
      copy.partner = kNone;
      open_stack_.push_back(static_cast<std::uint32_t>(tokens_.size()));
      tokens_.push_back(std::move(copy));
    } else if (t.kind == TokenKind::Close) {
      if (opened.empty() || opened.back() != t.partner) continue;  // cut group
      opened.pop_back();
      close();
    } else {
      tokens_.push_back(t);
    }
  }
}

}  // namespace tellwise
