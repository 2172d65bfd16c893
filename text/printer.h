// Prints a token stream back as Rust source text.
#pragma once

#include <string>

#include "syntax/token.h"

namespace tellwise {

std::string print(const TokenStream& tokens);

}  // namespace tellwise
