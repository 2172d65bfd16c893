// Allocation failures and foreign exceptions inside the core become a clean
// panic answer from the C entry, never an exception that escapes it (which
// would abort the compiler), and leave nothing behind: the next call gives
// the normal answer again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc_fault.h"
#include "entry_call.h"
#include "lexed.h"

namespace tellwise {
namespace {

using fault::Failure;

using Input = lexed::WireInput;

Input wire_input(const std::string& source) {
  Input input = lexed::wire_input(source);
  EXPECT_TRUE(input.lexed) << source;
  return input;
}

using support::Answer;

// Room for every answer of these inputs, reserved before the call: the
// answer is collected without allocating, so each allocation counted and
// failed is the core's own.
constexpr std::size_t kAnswerRoom = 1 << 16;

Answer call(const Input& input) {
  Answer answer;
  {
    const fault::Exempt exempt;
    answer.bytes.reserve(kAnswerRoom);
  }
  support::call_entry(input.wire, input.span_count, answer);
  return answer;
}

// The allocations of one whole call, none failing.
std::size_t allocations_of(const Input& input) {
  fault::arm(SIZE_MAX, Failure::BadAlloc, false);
  call(input);
  return fault::disarm();
}

std::string panic_answer(const std::string& message) { return "\x01" + message; }

// Inputs that reach every layer: generics and where clauses, the enum
// prefix, shorthand, an expansion error, a reader panic and a buffer the
// entry rejects.
std::vector<Input> inputs() {
  std::vector<Input> out = {
      wire_input("/// the enum {0}\n#[prefix_enum_doc_attributes]\n"
                 "pub enum E<'a, T, U: Clone> where T: 'a {\n"
                 "/// a {x} and {y:?}\nA { x: &'a T, y: U },\n/// b {0}\nB(T),\n/// c\nC = 3,\n}"),
      wire_input("/// pair {0} {1}\nstruct Pair<T>(T, T);"),
      wire_input("enum Missing {\n/// a\nA,\nB,\n}"),
      wire_input("/// a\n///\n/// b\nstruct Break;"),
      wire_input("#[tellwise(1)]\nstruct Bad;"),
  };
  out.push_back(Input{std::string("\x03\x00\x02\x00\x00\x00", 6), 3});
  return out;
}

struct FailureCase {
  Failure failure;
  const char* message;  // the answer when one allocation fails
};

const FailureCase kFailures[] = {
    {Failure::BadAlloc, "tellwise: out of memory"},
    {Failure::StdException, "tellwise: internal error: injected failure"},
    {Failure::Foreign, "tellwise: internal error: unknown exception"},
};

// One allocation fails, or from that one on every allocation fails (memory
// stays exhausted), at each allocation of a whole call in turn.
TEST(Fault, EveryAllocationThatFailsGivesAPanicAnswer) {
  for (const Input& input : inputs()) {
    const Answer normal = call(input);
    ASSERT_EQ(normal.calls, 1);
    ASSERT_LE(normal.bytes.size(), kAnswerRoom);
    const std::size_t total = allocations_of(input);
    ASSERT_GT(total, 0u);
    for (const bool persistent : {false, true}) {
      for (const FailureCase& c : kFailures) {
        for (std::size_t n = 0; n < total; ++n) {
          SCOPED_TRACE((persistent ? "allocations from " : "allocation ") + std::to_string(n) +
                       " of " + std::to_string(total));
          fault::arm(n, c.failure, persistent);
          const Answer answer = call(input);
          fault::disarm();
          EXPECT_EQ(answer.calls, 1);
          // A failure while the panic answer itself is built gives the
          // answer that needs no memory.
          if (answer.bytes != panic_answer(c.message)) {
            ASSERT_EQ(answer.bytes, panic_answer("tellwise: out of memory"));
          }
        }
        // Nothing of a failed call stays behind.
        EXPECT_EQ(call(input).bytes, normal.bytes);
      }
    }
  }
}

}  // namespace
}  // namespace tellwise
