/*
 * Sums the piece lengths first, so that the appends fill one reservation without reallocating
 * midway.
 */
#include "syntax/concat.h"

#include <cstddef>

namespace tellwise {

String concat(std::initializer_list<StringView> pieces) {
  std::size_t size = 0;
  for (StringView piece : pieces) size += piece.size();
  String out;
  out.reserve(size);
  for (StringView piece : pieces) out.append(piece);
  return out;
}

}  // namespace tellwise
