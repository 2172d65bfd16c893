// Joins pieces of text into one string: the messages of the core are built
// from literals and names, and one call with a list of views compiles to a
// fraction of the code of a chain of `+` on temporary strings.
#pragma once

#include <initializer_list>
#include "syntax/strings.h"

namespace tellwise {

String concat(std::initializer_list<StringView> pieces);

}  // namespace tellwise
