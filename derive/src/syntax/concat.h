// Joins pieces of text into one string: the messages of the core are built
// from literals and names, with one call and a list of views.
#pragma once

#include <initializer_list>
#include "syntax/strings.h"

namespace tellwise {

String concat(std::initializer_list<StringView> pieces);

}  // namespace tellwise
