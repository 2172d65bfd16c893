/*
 * Hands a wire buffer to `tellwise_derive` with `collect` as the sink and an `Answer` as its
 * context, so what the entry writes lands in that `Answer`. The first byte is then read as a
 * `WireStatus` and the rest as the payload, which `answer_tokens` decodes into a stream. The other
 * `call_entry` overloads go through the one that fills a caller's `Answer`.
 */
#include "entry_call.h"

#include "lib.h"
#include "syntax/wire.h"

namespace tellwise {
namespace support {

namespace {

void collect(void* context, const std::uint8_t* data, std::size_t length) {
  Answer& answer = *static_cast<Answer*>(context);
  ++answer.calls;
  // Appends rather than assigns, so a second call of the sink shows in the bytes as well as in the
  // count.
  answer.bytes.append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool Answer::is_tokens() const {
  return !bytes.empty() && bytes[0] == static_cast<char>(WireStatus::Tokens);
}

bool Answer::is_panic() const {
  return !bytes.empty() && bytes[0] == static_cast<char>(WireStatus::Panic);
}

std::string_view Answer::payload() const {
  // The view points into `bytes`, so it must not outlive the answer or a change to it. `substr(1)`
  // on an empty view would throw, hence the test.
  return bytes.empty() ? std::string_view() : std::string_view(bytes).substr(1);
}

void call_entry(std::string_view wire, std::uint32_t span_count, Answer& answer) {
  answer.bytes.clear();
  answer.calls = 0;
  tellwise_derive(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size(), span_count,
                  nullptr, 0, collect, &answer);
}

Answer call_entry(std::string_view wire, std::uint32_t span_count) {
  Answer answer;
  call_entry(wire, span_count, answer);
  return answer;
}

Answer call_entry(const lexed::WireInput& input) {
  return call_entry(input.wire, input.span_count);
}

Result<TokenStream> answer_tokens(const Answer& answer, std::uint32_t span_count) {
  if (!answer.is_tokens()) {
    return Error::at(kCallSite, view_of("not a tokens answer: " + answer.bytes));
  }
  const std::string_view body = answer.payload();
  TokenStream out;
  Result<void> decoded = decode_wire(reinterpret_cast<const std::uint8_t*>(body.data()),
                                     body.size(), span_count, out);
  if (!decoded.ok()) return std::move(decoded.error());
  return out;
}

}  // namespace support
}  // namespace tellwise
