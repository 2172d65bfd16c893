// The token model: one flat vector of token records per stream.
//
// A group is an Open record that knows the index of its Close record, its
// inner tokens, then the Close record (which knows its Open). Spans are small
// integer ids into a table owned by whoever made the input (the Rust bridge,
// or the lexer's SpanTable); 0 is the call site and 1 the mixed site.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellwise {

using SpanId = std::uint32_t;
inline constexpr SpanId kCallSite = 0;
inline constexpr SpanId kMixedSite = 1;

// "No such token" for optional token indices.
inline constexpr std::uint32_t kNone = UINT32_MAX;

enum class TokenKind : std::uint8_t { Ident, Punct, Literal, Open, Close };
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : std::uint8_t { Alone, Joint };

struct Token {
  TokenKind kind = TokenKind::Ident;
  Delimiter delimiter = Delimiter::None;  // Open and Close only
  Spacing spacing = Spacing::Alone;       // Punct only
  char punct = 0;                         // Punct only
  SpanId span = kCallSite;                // a group's span is on both records
  // Where the names in this token resolve, when that is not where it is
  // located (`span`): kNone for "at `span`".
  SpanId resolved = kNone;
  std::uint32_t partner = kNone;          // Open: its Close; Close: its Open
  std::string text;  // Ident (with any `r#`) and Literal (as written)

  bool is_ident(std::string_view name) const {
    return kind == TokenKind::Ident && text == name;
  }
  bool is_punct(char c) const { return kind == TokenKind::Punct && punct == c; }
  bool is_open(Delimiter d) const {
    return kind == TokenKind::Open && delimiter == d;
  }
};

class TokenStream {
 public:
  std::vector<Token> tokens;

  std::size_t size() const { return tokens.size(); }
  bool empty() const { return tokens.empty(); }
  const Token& operator[](std::size_t i) const { return tokens[i]; }

  // Index just past the token tree that starts at `i` (a group is one tree).
  std::size_t next(std::size_t i) const {
    return tokens[i].kind == TokenKind::Open ? tokens[i].partner + 1 : i + 1;
  }
  // Number of top-level token trees.
  std::size_t tree_count() const;

  // Builder. Every append keeps groups balanced as long as each open() is
  // matched by a close().
  void ident(std::string_view text, SpanId span = kCallSite);
  void punct(char c, Spacing spacing = Spacing::Alone, SpanId span = kCallSite);
  void literal(std::string_view written, SpanId span = kCallSite);
  void open(Delimiter delimiter, SpanId span = kCallSite);
  void close();
  // `_0`, `_1`, ... : an underscore and the number in decimal.
  void numbered_ident(std::size_t n, SpanId span = kCallSite);

  // Appends the token trees lexed from a fixed template text, all with one
  // span: identifiers, punctuation (`::`, `->` and `=>` joint on their first
  // character, everything else alone), `'_`-style lifetimes (a joint `'` and
  // an identifier), plain string literals and bracketed groups.
  void quote(std::string_view text, SpanId span = kCallSite);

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
  std::vector<std::uint32_t> open_stack_;
};

}  // namespace tellwise
