// The token model: one flat vector of token records per stream.
//
// A group is an Open record that knows the index of its Close record, its
// inner tokens, then the Close record (which knows its Open). Spans are small
// integer ids into a table owned by whoever made the input (the Rust bridge,
// or the lexer's SpanTable); 0 is the call site and 1 the mixed site.
#pragma once

#include <cstddef>
#include <cstdint>
#include "portable.h"
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "syntax/char_class.h"
#include "syntax/invariant.h"

namespace tellwise {

// A span: an id into the span table of whoever made the input. A type of
// its own, so that a token index or a count cannot stand in for one.
class SpanId {
 public:
  constexpr SpanId() = default;
  constexpr explicit SpanId(std::uint32_t id) : id_(id) {}
  constexpr std::uint32_t id() const { return id_; }

  friend TELLWISE_ALWAYS_INLINE constexpr bool operator==(SpanId a, SpanId b) { return a.id_ == b.id_; }
  friend TELLWISE_ALWAYS_INLINE constexpr bool operator!=(SpanId a, SpanId b) { return a.id_ != b.id_; }

 private:
  std::uint32_t id_ = 0;
};

inline constexpr SpanId kCallSite{0};
inline constexpr SpanId kMixedSite{1};
// "No span": a token that resolves where it is located has no resolution.
inline constexpr SpanId kNoSpan{UINT32_MAX};

// A record's place in its stream. A type of its own, made from a number
// only when asked, so that a span id or a count cannot stand in for one; it
// indexes, counts and compares as the number it holds.
class TokenIndex {
 public:
  constexpr TokenIndex() = default;
  constexpr explicit TokenIndex(std::size_t index)
      : index_(static_cast<std::uint32_t>(index)) {}
  constexpr operator std::size_t() const { return index_; }  // NOLINT: on purpose

  TokenIndex& operator++() {
    ++index_;
    return *this;
  }

 private:
  std::uint32_t index_ = 0;
};

// "No such token" for optional token indices.
inline constexpr TokenIndex kNone{UINT32_MAX};

// A [begin, end) run of token records of one stream, usually whole trees.
struct Range {
  TokenIndex begin;
  TokenIndex end;
  bool empty() const { return begin >= end; }
};

// An ASCII identifier: a letter or `_`, then letters, digits and `_` (the
// character table holds the definition).
inline bool is_ascii_ident_start(char c) { return char_is(c, kWordStart); }
inline bool is_ascii_ident_continue(char c) { return char_is(c, kWordContinue); }

enum class TokenKind : std::uint8_t { Ident, Punct, Literal, Open, Close };
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : std::uint8_t { Alone, Joint };

// The characters that open and close a group of a visible delimiter (an
// invisible group has none: 0).
inline char open_char(Delimiter d) {
  return d == Delimiter::Parenthesis ? '(' : d == Delimiter::Bracket ? '[' : d == Delimiter::Brace ? '{' : 0;
}
inline char close_char(Delimiter d) {
  return d == Delimiter::Parenthesis ? ')' : d == Delimiter::Bracket ? ']' : d == Delimiter::Brace ? '}' : 0;
}
// The delimiter of the group that `c` opens or closes; None for any other
// character.
inline Delimiter delimiter_of(char c) {
  switch (c) {
    case '(':
    case ')':
      return Delimiter::Parenthesis;
    case '[':
    case ']':
      return Delimiter::Bracket;
    case '{':
    case '}':
      return Delimiter::Brace;
    default:
      return Delimiter::None;
  }
}
// A punctuation character of a token stream other than `'`, which begins a
// lifetime or a character literal when read from source text.
inline bool is_operator_char(char c) { return c != '\'' && char_is(c, kPunctChar); }

struct Token {
  TokenKind kind = TokenKind::Ident;
  Delimiter delimiter = Delimiter::None;  // Open and Close only
  Spacing spacing = Spacing::Alone;       // Punct only
  char punct = 0;                         // Punct only
  SpanId span = kCallSite;                // a group's span is on both records
  // Where the names in this token resolve, when that is not where it is
  // located (`span`): kNoSpan for "at `span`".
  SpanId resolved = kNoSpan;
  TokenIndex partner = kNone;             // Open: its Close; Close: its Open
  String text;  // Ident (with any `r#`) and Literal (as written)

  bool is_ident(StringView name) const;
  bool is_punct(char c) const { return kind == TokenKind::Punct && punct == c; }
  bool is_open(Delimiter d) const {
    return kind == TokenKind::Open && delimiter == d;
  }
  // An Open or Close record of an invisible group (Delimiter::None, made by
  // the compiler around macro fragments): every reader looks through it.
  bool is_invisible_delimiter() const {
    return (kind == TokenKind::Open || kind == TokenKind::Close) &&
           delimiter == Delimiter::None;
  }
};
TELLWISE_RELOCATABLE(Token);

// How much of two records must agree for them to be the same token.
enum class Sameness : std::uint8_t {
  // Kind, text, character and delimiter, and a group's partner: what source
  // text keeps when a stream is printed and lexed again.
  Printed,
  // And each punctuation's spacing: the same tokens, spans aside.
  Spaced,
  // And where each record is located and resolves.
  Exact,
};

inline bool same_token(const Token& a, const Token& b,
                       Sameness sameness = Sameness::Exact) {
  if (a.kind != b.kind || a.text != b.text) return false;
  switch (a.kind) {
    case TokenKind::Punct:
      if (a.punct != b.punct) return false;
      if (sameness != Sameness::Printed && a.spacing != b.spacing) return false;
      break;
    case TokenKind::Open:
    case TokenKind::Close:
      if (a.delimiter != b.delimiter || a.partner != b.partner) return false;
      break;
    case TokenKind::Ident:
    case TokenKind::Literal:
      break;
  }
  return sameness != Sameness::Exact ||
         (a.span == b.span && a.resolved == b.resolved);
}

// The length of the punctuation token that starts at `p` (`n` characters
// left): 2 or 3 for one of the language's operators of several characters
// (`::`, `->`, `==`, `&&`, `..=`, `<<=`, ...), else 1.
std::size_t operator_length(const char* p, std::size_t n);

class TokenStream {
 public:
  using const_iterator = const Token*;

  TokenStream() = default;
  TokenStream(const TokenStream& other) = default;
  TokenStream(TokenStream&& other) noexcept = default;
  TokenStream& operator=(const TokenStream& other) = default;
  TokenStream& operator=(TokenStream&& other) noexcept = default;
  ~TokenStream();

  std::size_t size() const { return tokens_.size(); }
  bool empty() const { return tokens_.empty(); }
  const Token& operator[](std::size_t i) const { return tokens_[i]; }
  const Token& back() const { return tokens_.back(); }
  // The records in order, for the loops over every record that index them
  // through a plain pointer.
  const Token* data() const { return tokens_.data(); }
  const_iterator begin() const { return tokens_.begin(); }
  const_iterator end() const { return tokens_.end(); }

  // Index just past the token tree that starts at `i` (a group is one tree).
  // A group that is still open has no end yet.
  std::size_t next(std::size_t i) const {
    if (tokens_[i].kind != TokenKind::Open) return i + 1;
    TELLWISE_ASSERT(tokens_[i].partner != kNone);
    return std::size_t{tokens_[i].partner} + 1;
  }

  // Set what a record says about itself, never its place in a group.
  void set_span(std::size_t i, SpanId span) { tokens_[i].span = span; }
  void set_resolved(std::size_t i, SpanId resolution) { tokens_[i].resolved = resolution; }
  void set_spacing(std::size_t i, Spacing spacing) { tokens_[i].spacing = spacing; }
  void reserve(std::size_t records) { tokens_.reserve(records); }

  // Builder. Every append keeps groups balanced: each close() ends the
  // innermost open() (a close() without one breaks the invariant), and only
  // a stream whose groups are all closed is appended whole.
  void ident(StringView text, SpanId span = kCallSite);
  void punct(char c, Spacing spacing = Spacing::Alone, SpanId span = kCallSite);
  void literal(StringView written, SpanId span = kCallSite);
  void open(Delimiter delimiter, SpanId span = kCallSite);
  void close();
  // `_0`, `_1`, ... : an underscore and the number in decimal.
  void numbered_ident(std::size_t n, SpanId span = kCallSite);

  // Appends the token trees lexed from a fixed template text, all with one
  // span, as the language lexes them: identifiers, punctuation (each
  // operator of several characters, `::`, `+=`, `..=`, a run of joint
  // puncts that ends alone; see operator_length), lifetimes (a joint `'` and
  // an identifier), numbers, plain string and character literals, and
  // bracketed groups. A template it cannot write as the language would
  // (a comment, a prefixed or unterminated literal, a character no token
  // has) breaks the invariant instead of coming out as other tokens.
  void quote(StringView text, SpanId span = kCallSite);

  // Makes the records from `begin` on resolve names at `resolution` while
  // each stays located at its own span: tokens written in different places
  // (a macro's body, its caller) then name the same bindings. Records
  // located at `resolution` itself are left alone.
  void resolve_at(std::size_t begin, SpanId resolution);

  // Appends a whole balanced stream.
  void append(const TokenStream& other);
  // The same, taking the records over instead of copying their texts.
  void append(TokenStream&& other);
  // Appends the tree that starts at `i` of `src`.
  void append_tree(const TokenStream& src, std::size_t i);
  // Appends the records [begin, end) of `src`. Delimiters whose partner lies
  // outside the range (an invisible group that a range cuts through) are
  // dropped, so the result is always balanced.
  void append_range(const TokenStream& src, std::size_t begin, std::size_t end);

 private:
  Vector<Token> tokens_;
  Vector<std::uint32_t> open_stack_;
};

}  // namespace tellwise
