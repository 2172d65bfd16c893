// Checks shared by the fuzz targets: what the C entry answers, and whether
// two token streams are the same record for record. A violated check aborts,
// which libFuzzer reports as a finding with the input that caused it.
#pragma once

#include <cstdint>

#include "entry_call.h"
#include "syntax/token.h"

namespace tellwise::fuzz {

using support::Answer;
using support::call_entry;

// The entry answers exactly once, with a known status; a token answer is a
// well-formed stream whose spans are all below `span_count`, a panic answer
// carries a message. Returns the decoded tokens of a token answer.
TokenStream check_answer(const Answer& answer, std::uint32_t span_count,
                         bool& is_panic);

// Aborts with `what` when the two streams differ in any field of any record.
void check_same(const TokenStream& a, const TokenStream& b, const char* what);

[[noreturn]] void fail(const char* what);

}  // namespace tellwise::fuzz
