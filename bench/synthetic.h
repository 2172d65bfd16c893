// Synthetic derive inputs of a chosen size, for the benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace tellwise::bench {

enum class Shape { Enum, Struct };

// Source text of one generic item with about `tokens` tokens once lexed: an
// enum whose documented variants mix named and tuple fields and format
// references, or a struct with that many documented named fields' worth of
// tokens and one long format text naming them.
std::string synthetic_item(Shape shape, std::size_t tokens);

}  // namespace tellwise::bench
