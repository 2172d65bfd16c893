// Character classes of the ASCII identifiers and punctuation that the core
// reads and writes, by table: the tests run on every character of every
// template and answer.
#pragma once

#include <cstdint>
#include "portable.h"

namespace tellwise {

enum : std::uint8_t { kWordStart = 1, kWordContinue = 2, kPunctChar = 4 };

struct CharClasses {
  std::uint8_t of[256] = {};
  // Filled from lists of the characters of each class.
  constexpr CharClasses() {
    for (const char* p = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"; *p; ++p) {
      of[static_cast<unsigned char>(*p)] = kWordStart | kWordContinue;
    }
    for (const char* p = "0123456789"; *p; ++p) of[static_cast<unsigned char>(*p)] = kWordContinue;
    // The punctuation characters a Rust token stream can hold.
    for (const char* p = "=<>!~+-*/%^&|@.,;:#$?'"; *p; ++p) {
      of[static_cast<unsigned char>(*p)] |= kPunctChar;
    }
  }
};

inline constexpr CharClasses kCharClasses;

TELLWISE_ALWAYS_INLINE bool char_is(char c, std::uint8_t classes) {
  return (kCharClasses.of[static_cast<unsigned char>(c)] & classes) != 0;
}

}  // namespace tellwise
