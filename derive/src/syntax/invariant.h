// Assertions of the core's own invariants (a token stream's groups, ...).
//
// They hold in every build that does not define NDEBUG (the debug and
// sanitizer builds, and the optimised build of the Rust bridge) and in any
// build with _GLIBCXX_ASSERTIONS. A broken one throws the internal-error
// Panic, which the C entry hands to the bridge: a derive that fails with a
// message, where the fault would otherwise loop forever or drop tokens.
#pragma once

namespace tellwise {

#if defined(NDEBUG) && !defined(_GLIBCXX_ASSERTIONS)
inline constexpr bool kInvariantChecks = false;
#define TELLWISE_ASSERT(condition) static_cast<void>(0)
#else
inline constexpr bool kInvariantChecks = true;
#define TELLWISE_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::tellwise::invariant_failed(#condition))
#endif

// Throws Panic{"tellwise: internal error: assertion failed: <condition>"}.
[[noreturn]] void invariant_failed(const char* condition);

}  // namespace tellwise
