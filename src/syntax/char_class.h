// Character classes of the ASCII identifiers and punctuation that the core
// writes, by table: the tests run on every character of every template and
// answer, in a build optimised for build time (-Og), where small helper
// functions stay calls.
#pragma once

#include <cstdint>

namespace tellwise {

enum : std::uint8_t { kWordStart = 1, kWordContinue = 2, kPunctChar = 4 };

struct CharClasses {
  std::uint8_t of[256] = {};
  constexpr CharClasses() {
    for (int c = 0; c < 256; ++c) {
      const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
      const bool digit = c >= '0' && c <= '9';
      of[c] = static_cast<std::uint8_t>((start ? kWordStart : 0) |
                                        (start || digit ? kWordContinue : 0));
    }
    // The punctuation characters a Rust token stream can hold.
    for (const char* p = "=<>!~+-*/%^&|@.,;:#$?'"; *p; ++p) {
      of[static_cast<unsigned char>(*p)] |= kPunctChar;
    }
  }
};

inline constexpr CharClasses kCharClasses;

inline bool char_is(char c, std::uint8_t classes) {
  return (kCharClasses.of[static_cast<unsigned char>(c)] & classes) != 0;
}

}  // namespace tellwise
