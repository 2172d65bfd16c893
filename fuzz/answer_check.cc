/*
 * Turns a broken expectation about an entry's answer or a pair of token streams into a message on
 * stderr and an abort, so the code after a check can rely on it having held.
 */
#include "answer_check.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace tellwise::fuzz {

void fail(const char* what) {
  std::fprintf(stderr, "tellwise fuzz check failed: %s\n", what);
  std::abort();
}

TokenStream check_answer(const Answer& answer, std::uint32_t span_count,
                         bool& is_panic) {
  if (answer.calls != 1) fail("the entry did not answer exactly once");
  if (answer.bytes.empty()) fail("empty answer");
  if (answer.is_panic()) {
    if (answer.payload().empty()) fail("panic answer without a message");
    is_panic = true;
    // The stream is empty here, so only `is_panic` tells this from a token answer that decoded to
    // no tokens.
    return TokenStream{};
  }
  if (!answer.is_tokens()) fail("unknown answer status");
  is_panic = false;
  Result<TokenStream> tokens = support::answer_tokens(answer, span_count);
  if (!tokens.ok()) {
    const String& why = tokens.error().messages.front().text;
    std::fprintf(stderr, "decode error: %.*s\n", static_cast<int>(why.size()), why.data());
    fail("token answer does not decode with the input's span table");
  }
  return std::move(tokens.value());
}

void check_same(const TokenStream& a, const TokenStream& b, const char* what) {
  // Sizes are compared first so that indexing `b` with positions of `a` stays in range.
  if (a.size() != b.size()) fail(what);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_token(a[i], b[i])) fail(what);
  }
}

}  // namespace tellwise::fuzz
