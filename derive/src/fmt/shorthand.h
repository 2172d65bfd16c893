// Scans a format text as the formatting macros read it: every `{name}`,
// `{0}` and `{}` placeholder with its format spec, and every mistake of
// the grammar (a placeholder not closed, a brace that opens or closes
// none, a format spec that cannot be read), in the order of the text.
#pragma once

#include <cstddef>
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "fmt/placeholder_end.h"
#include "syntax/token.h"

namespace tellwise {

// One placeholder of the text.
struct Reference {
  enum class Kind {
    Name,      // `{x}` or `{r#x}`: `name` is the identifier, without `r#`
    Position,  // `{0}`: `name` is the digits as written
    Next,      // `{}`, `{:?}`: no argument, which a text cannot pass
  };
  Kind kind = Kind::Name;
  String name;
  // Where the placeholder's `{` stands in the text, and its length up to
  // and including its `}`; the argument as written ends at `argument_end`.
  std::size_t offset = 0;
  std::size_t length = 0;
  std::size_t argument_end = 0;
  // What follows the argument, read as the formatting macros read it; the
  // offsets of its counts are from the start of the text.
  PlaceholderEnd end;
  // The place that holds the reference, which the scan does not know: the
  // doc attribute of its line (a `/** */` block as a whole), or the
  // `tellwise` literal. The attribute reader sets it.
  SpanId line = kCallSite;
};
TELLWISE_RELOCATABLE(Reference);

// A mistake of the grammar, which no argument can mend.
struct TextMistake {
  enum class Kind {
    Unclosed,         // the text ends inside the placeholder: `{name`
    AfterArgument,    // the argument is followed by what no placeholder holds
    LeadingSpace,     // `{ name}`
    NoPlaceholder,    // `{` followed by what starts no argument: `{-}`
    LoneClose,        // `}` that closes nothing
    FormatSpec,              // the format spec cannot be read: `{x:##}`
  };
  Kind kind = Kind::Unclosed;
  // What to quote: from the `{` (or the lone `}`) to the `}` that ends the
  // placeholder, or to the end of the text; `stop` is the offset of the
  // character that no placeholder holds there.
  std::size_t offset = 0;
  std::size_t length = 0;
  std::size_t stop = 0;
  // The argument as written, when there is one: `name` of `{name and more`.
  std::size_t argument_end = 0;
  SpanId line = kCallSite;
};

struct Shorthand {
  Vector<Reference> references;
  Vector<TextMistake> mistakes;
};

// `{self}`, `{self:>8}`, ...: the value printed through the very Display
// implementation being made, which would recurse without end.
bool prints_self(const Reference& reference);

// One pass over `text`, linear in its size; every placeholder and every
// mistake is reported, the scan going on after the `}` that ends a
// placeholder it could not read.
Shorthand expand_shorthand(StringView text);

}  // namespace tellwise
