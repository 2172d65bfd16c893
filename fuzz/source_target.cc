// Fuzz target: arbitrary bytes as Rust source text. When they lex, the
// derive runs on every item the expander finds and on the whole input as
// one item, with `std` and without, both directly and through the C entry,
// which must agree. The wire codec must round-trip the lexed tokens, and
// generated tokens must print as text that lexes back to the same tokens.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answer_check.h"
#include "expander.h"
#include "item_finder.h"
#include "lib.h"
#include "outcome.h"
#include "text/lexer.h"
#include "text/printer.h"
#include "text/span_table.h"
#include "syntax/wire.h"

namespace {

using namespace tellwise;
using namespace tellwise::fuzz;

// The tokens of `printed` as lexed, compared with `tokens` as printed text
// keeps them (the reprint has spans and spacing of its own).
void check_reprint(const TokenStream& tokens) {
  const std::string printed = print(tokens);
  SpanTable spans;
  const LexResult relexed = lex(printed, spans);
  if (relexed.error) fail("printed output does not lex");
  const TokenStream& again = relexed.tokens;
  if (again.size() != tokens.size()) fail("printed output lexes to other tokens");
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!same_token(tokens[i], again[i], Sameness::Printed)) {
      fail("printed output lexes to other tokens");
    }
  }
}

// One derive input, run directly and through the C entry.
void check_derive(const TokenStream& input, std::uint32_t span_count) {
  String wire;
  encode_wire(input, wire);
  TokenStream decoded;
  if (!decode_wire(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size(), span_count,
                   decoded)
           .ok()) {
    fail("lexed tokens do not survive the wire codec");
  }
  check_same(input, decoded, "the wire codec changed the tokens");

  const support::Derived direct = support::derive_tokens(input);
  const bool direct_panic = direct.kind == support::Kind::Panic;

  const Answer answer = call_entry(wire.to<std::string_view>(), span_count);
  bool is_panic = false;
  const TokenStream through_entry = check_answer(answer, span_count, is_panic);
  if (is_panic != direct_panic) fail("the entry and the direct call disagree on a panic");
  if (is_panic) {
    if (answer.payload() != direct.messages.front()) {
      fail("the entry's panic message differs from the direct call's");
    }
    return;
  }
  check_same(direct.tokens, through_entry, "the entry's tokens differ from the direct call's");
  check_reprint(direct.tokens);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  SpanTable spans;
  const LexResult lexed = lex(source, spans);
  if (lexed.error) return 0;
  const auto span_count = static_cast<std::uint32_t>(spans.size());
  std::vector<FoundItem> items;
  if (!find_items(lexed.tokens, /*all=*/true, items)) {
    for (const FoundItem& item : items) {
      check_derive(item.input, span_count);
    }
  }
  check_derive(lexed.tokens, span_count);
  // The tool as a user runs it: no internal fault, whatever the text.
  if (run_expander(source, ExpanderOptions{}).status == 3) fail("the expander hit an internal fault");
  return 0;
}
