// Test helpers over Rust source text: lexing and parsing a snippet, printing
// it, a compact dump of a token stream, token-by-token comparison, and the
// wire input the bridge would hand the C entry.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "syntax/item.h"
#include "text/lexer.h"
#include "text/span_table.h"
#include "syntax/token.h"

namespace tellwise {

// How a failed test assertion shows a span.
inline void PrintTo(SpanId span, std::ostream* out) { *out << "span " << span.id(); }

namespace lexed {

// The value of a string literal as written; nullopt for any other text.
std::optional<std::string> string_value(std::string_view written);

// Tokens separated by spaces: identifiers and literals as written, a joint
// punctuation followed by `~`, groups as their delimiters (`«»` invisible).
// With `with_spans`, a token (or group) whose span is not the call site is
// followed by `@span`, one that resolves elsewhere by `^span`, and a group
// whose records do not name each other by `!unbalanced`.
std::string render(const TokenStream& ts, bool with_spans = false);

// One record alone, without spans: a group's delimiter, and so on.
std::string render(const Token& token);

// The rendering with spans.
inline std::string dump(const TokenStream& ts) { return render(ts, true); }

// Number of top-level token trees.
std::size_t tree_count(const TokenStream& ts);

// Whether every Open and Close names its partner correctly.
bool balanced(const TokenStream& ts);

// Same tokens, texts, delimiters and spacing (spans aside).
bool same_tokens(const TokenStream& a, const TokenStream& b);

struct Lexed {
  SpanTable spans;
  LexResult result;
};

Lexed lex_text(std::string_view text);

// `text` lexed and printed: what the printer makes of the tokens of a Rust
// snippet, to compare an expansion with its expected source text without
// depending on the printer's spacing. Text that does not lex prints as a
// line saying so, which no expansion equals.
std::string printed(std::string_view text);

// One derive input lexed and parsed from source text; `problem` says why
// there is no item. Not copyable: the item points into `tokens`.
class ParsedText {
 public:
  explicit ParsedText(std::string_view source);
  ParsedText(const ParsedText&) = delete;
  ParsedText& operator=(const ParsedText&) = delete;

  SpanTable spans;
  TokenStream tokens;
  std::optional<ItemInput> item;
  std::string problem;  // empty when the text lexed and parsed
};

// A source text as the bridge hands it to the C entry: its wire encoding and
// the size of its span table. `lexed` says whether the text lexed at all.
struct WireInput {
  std::string wire;
  std::uint32_t span_count = 0;
  bool lexed = false;
};

WireInput wire_input(std::string_view source);

}  // namespace lexed
}  // namespace tellwise
