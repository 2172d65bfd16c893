// Assertions of the core's own invariants (a token stream's groups, ...).
//
// They hold in every build, whatever NDEBUG says: a user's build flags may
// define it for their own code, and a broken invariant must still be loud.
// A broken one throws the internal-error Panic, which the C entry hands to
// the bridge: a derive that fails with a message, where the fault would
// otherwise loop forever or drop tokens.
#pragma once

namespace tellwise {

#define TELLWISE_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::tellwise::invariant_failed(#condition))

// Throws Panic{"tellwise: internal error: assertion failed: <condition>"}
// (defined with Panic, in syntax/error.cc).
[[noreturn]] void invariant_failed(const char* condition);

}  // namespace tellwise
