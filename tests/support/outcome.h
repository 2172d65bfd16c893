// What a derive made of an input, by kind: generated code, compile errors,
// a panic, text the expander could not read, or a fault of the system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/token.h"

namespace tellwise {
namespace support {

enum class Kind { Expanded, CompileError, Panic, DoesNotLex, Internal };

struct Derived {
  Kind kind = Kind::DoesNotLex;
  TokenStream tokens;                 // Expanded and CompileError
  std::vector<std::string> messages;  // CompileError: each message; others: one
};

// `derive_error` on `input`; a panic is caught and classified, any other
// exception passes through.
Derived derive_tokens(const TokenStream& input);

// The one item of `source`, given `#[derive(Display)]`, as the expander
// finds and derives it.
Derived derive_text(std::string_view source);

}  // namespace support
}  // namespace tellwise
