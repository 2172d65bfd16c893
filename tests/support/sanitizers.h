// Whether the code is built with AddressSanitizer: GCC says so with a macro,
// Clang through __has_feature. TELLWISE_TEST_ASAN is 1 or 0, for the
// preprocessor; kAddressSanitizer the same for code.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TELLWISE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELLWISE_TEST_ASAN 1
#endif
#endif
#ifndef TELLWISE_TEST_ASAN
#define TELLWISE_TEST_ASAN 0
#endif

namespace tellwise {
namespace support {

constexpr bool kAddressSanitizer = TELLWISE_TEST_ASAN != 0;

}  // namespace support
}  // namespace tellwise
