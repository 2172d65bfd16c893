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
    return TokenStream{};
  }
  if (!answer.is_tokens()) fail("unknown answer status");
  is_panic = false;
  std::string error;
  std::optional<TokenStream> tokens = support::answer_tokens(answer, span_count, error);
  if (!tokens) {
    std::fprintf(stderr, "decode error: %s\n", error.c_str());
    fail("token answer does not decode with the input's span table");
  }
  return std::move(*tokens);
}

void check_same(const TokenStream& a, const TokenStream& b, const char* what) {
  if (a.size() != b.size()) fail(what);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Token& x = a[i];
    const Token& y = b[i];
    if (x.kind != y.kind || x.span != y.span || x.resolved != y.resolved || x.text != y.text ||
        x.partner != y.partner) {
      fail(what);
    }
    if (x.kind == TokenKind::Punct && (x.punct != y.punct || x.spacing != y.spacing)) {
      fail(what);
    }
    if ((x.kind == TokenKind::Open || x.kind == TokenKind::Close) &&
        x.delimiter != y.delimiter) {
      fail(what);
    }
  }
}

}  // namespace tellwise::fuzz
