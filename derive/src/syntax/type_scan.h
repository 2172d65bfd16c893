// Finding where a type, a lifetime or a `<...>` list ends.
//
// The parser never needs a type's structure, only its extent, so a type is
// read as a run of token trees: groups are single trees and `<`/`>` nesting
// is a counter, which keeps any depth of nesting flat.
#pragma once

#include <cstddef>

#include "syntax/cursor.h"

namespace tellwise {

// `<`/`>` nesting over the tokens of a run, fed one consumed token at a time.
// A `>` right after a joint `-` is the arrow `->`, not a closing bracket.
class AngleDepth {
 public:
  std::size_t depth() const { return depth_; }
  // Whether `t`, the next token, is a `>` that would close a bracket.
  bool closes(const Token& t) const;
  // Accounts for the consumed token `t`.
  void step(const Token& t);
  // The last token stepped over, if any.
  const Token* before() const { return before_; }

 private:
  std::size_t depth_ = 0;
  const Token* before_ = nullptr;
};

// Consumes one type: everything up to a `,`, `;`, `=`, a lone `:`, an
// unmatched `>`, or a brace group that is not a macro call's, at the top
// level. With `plus_allowed` false a top-level `+` ends it too (the return
// type of `Fn() -> T` in a bound). An empty type is an error.
[[nodiscard]] bool scan_type(Cursor& c, bool plus_allowed = true);

// At a `<` (every caller has seen one): consumes through its matching `>`.
[[nodiscard]] bool skip_angle_brackets(Cursor& c);

// Consumes a lifetime `'name` (two records) if there is one, setting `out`
// to it.
bool eat_lifetime(Cursor& c, Range& out);

}  // namespace tellwise
