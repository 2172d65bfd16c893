// Calling the C entry the Rust bridge calls, and reading its answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexed.h"
#include "lib.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace tellwise {
namespace support {

// One call's answer: every byte the sink received, and how many times it
// was called (once, if the entry keeps its promise).
struct Answer {
  std::string bytes;
  int calls = 0;

  bool is_tokens() const;
  bool is_panic() const;
  // What follows the status byte: the encoded tokens or the panic message.
  std::string_view payload() const;
};

// Calls the entry on `wire`, whose span ids are below `span_count`, and
// collects the answer into `answer`. The answer is cleared
// first but keeps its capacity, so a caller can reserve room in advance and
// a repeated call allocates nothing on the test's side.
void call_entry(std::string_view wire, std::uint32_t span_count, Answer& answer);
Answer call_entry(std::string_view wire, std::uint32_t span_count);
Answer call_entry(const lexed::WireInput& input);

// The tokens of a tokens answer, decoded against a table of `span_count`
// spans; an error for any other answer or one that does not decode.
Result<TokenStream> answer_tokens(const Answer& answer, std::uint32_t span_count);

}  // namespace support
}  // namespace tellwise
