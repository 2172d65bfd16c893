// Joins pieces of text into one string: the messages of the core are built
// from literals and names, and one call with a list of views compiles to a
// fraction of the code of a chain of `+` on temporary strings.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tellwise {

std::string concat(std::initializer_list<std::string_view> pieces);

}  // namespace tellwise
