/*
 * Adds up the sizes first, so the text is appended in order without the string growing on the way.
 */
#include "syntax/concat.h"

#include <cstddef>

namespace tellwise {

std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string out;
  out.reserve(size);
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

}  // namespace tellwise
