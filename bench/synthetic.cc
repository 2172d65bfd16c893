/*
 * Builds Rust source text for one generic enum or struct by repeating a numbered piece until its
 * estimated tokens reach the requested size, with the item's fixed opening and closing on top of
 * that.
 */
#include "synthetic.h"

namespace tellwise::bench {

namespace {

// Lexed sizes of the repeated pieces below, in token records.
constexpr std::size_t kVariantTokens = 21;
constexpr std::size_t kFieldTokens = 8;

std::string enum_item(std::size_t tokens) {
  std::string out =
      "/// the enum\n#[derive(Debug, tellwise::Display)]\n"
      "pub enum Big<'a, T, U: Clone> where T: 'a {\n";
  // Rounds up to whole variants: 1,000 tokens give 48, since 47 * 21 = 987 is still below 1,000.
  for (std::size_t i = 0; i * kVariantTokens < tokens; ++i) {
    const std::string n = std::to_string(i);
    if (i % 2 == 0) {
      out += "    /// variant " + n + " reads {path} at {line:>6}\n";
      out += "    V" + n + " { path: &'a T, line: Vec<u32> },\n";
    } else {
      out += "    /// variant " + n + " holds {0} and {1:?}\n";
      out += "    V" + n + "(Option<U>, [u8; 4]),\n";
    }
  }
  out += "}\n";
  return out;
}

std::string struct_item(std::size_t tokens) {
  std::string fields;
  std::string text = "/// ";
  // One pass fills both strings, so every `{fN}` in the doc text has a field declared under that
  // name.
  for (std::size_t i = 0; i * kFieldTokens < tokens; ++i) {
    const std::string n = std::to_string(i);
    fields += "    pub f" + n + ": Vec<T>,\n";
    text += "{f" + n + "} ";
  }
  return text + "\n#[derive(tellwise::Display)]\npub struct Wide<T> {\n" + fields + "}\n";
}

}  // namespace

std::string synthetic_item(Shape shape, std::size_t tokens) {
  return shape == Shape::Enum ? enum_item(tokens) : struct_item(tokens);
}

}  // namespace tellwise::bench
