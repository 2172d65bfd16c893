// Fuzz target: arbitrary bytes handed to the C entry the Rust bridge calls.
// The first four bytes (little-endian) are the size of the span table, the
// rest is the buffer. The entry must validate the buffer, answer exactly once
// with a decodable answer, and answer the same buffer the same way twice;
// with `std` and without, it must agree on whether the buffer panics.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer_check.h"
#include "lib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tellwise::fuzz;
  if (size < 4) return 0;
  const std::uint32_t span_count =
      static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
      static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  const std::string_view buffer(reinterpret_cast<const char*>(data) + 4, size - 4);

  bool panics = false;
  const Answer first = call_entry(buffer, span_count);
  check_answer(first, span_count, panics);
  // No state survives a call: the same input gives the same answer.
  const Answer second = call_entry(buffer, span_count);
  if (second.bytes != first.bytes) fail("a second call answered differently");
  return 0;
}
