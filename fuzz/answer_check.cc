#include "answer_check.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "lib.h"
#include "syntax/wire.h"

namespace tellwise::fuzz {

namespace {

void collect(void* context, const std::uint8_t* data, std::size_t length) {
  Answer& answer = *static_cast<Answer*>(context);
  ++answer.calls;
  answer.bytes.append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

void fail(const char* what) {
  std::fprintf(stderr, "tellwise fuzz check failed: %s\n", what);
  std::abort();
}

Answer call_entry(const std::uint8_t* input, std::size_t length,
                  std::uint32_t span_count) {
  Answer answer;
  tellwise_derive(input, length, span_count, collect, &answer);
  return answer;
}

TokenStream check_answer(const Answer& answer, std::uint32_t span_count,
                         bool& is_panic) {
  if (answer.calls != 1) fail("the entry did not answer exactly once");
  if (answer.bytes.empty()) fail("empty answer");
  const auto status = static_cast<WireStatus>(answer.bytes[0]);
  const auto* body = reinterpret_cast<const std::uint8_t*>(answer.bytes.data()) + 1;
  const std::size_t body_length = answer.bytes.size() - 1;
  if (status == WireStatus::Panic) {
    if (body_length == 0) fail("panic answer without a message");
    is_panic = true;
    return TokenStream{};
  }
  if (status != WireStatus::Tokens) fail("unknown answer status");
  is_panic = false;
  std::string error;
  std::optional<TokenStream> tokens = decode_wire(body, body_length, span_count, error);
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
