// Scans a format text for `{name}` and `{0}` references: the text with the
// names taken out (each becomes a positional `{}` or `{:spec}`), and what
// each reference named, in the order of the text.
#pragma once

#include <cstddef>
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "fmt/placeholder_end.h"
#include "syntax/token.h"

namespace tellwise {

// One reference of the text.
struct Reference {
  enum class Kind {
    Name,      // `{x}`: `name` is the identifier
    Position,  // `{0}`: `name` is the digits as written
  };
  Kind kind = Kind::Name;
  String name;
  // Something stands between the name and the `}` (`:?`, `:>8`, `.y`); the
  // rewritten text keeps it.
  bool has_format_spec = false;
  // Where the placeholder's `{` stands in the text, and how far it reaches:
  // to its `}` when that could be read, else to the end of the name.
  std::size_t offset = 0;
  std::size_t length = 0;
  // What follows the name, read as the formatting macros read it.
  PlaceholderEnd end;
  // The place that holds the reference, which the scan does not know: the
  // doc attribute of its line (a `/** */` block as a whole), or the
  // `tellwise` literal. The attribute reader sets it.
  SpanId line = kCallSite;
};
TELLWISE_RELOCATABLE(Reference);

// How a scan ended. Any outcome but Rewritten means the text is to be left
// exactly as it was, and the scan reports no text and no references.
enum class ShorthandOutcome {
  Rewritten,
  // A placeholder without a name or position (`{}`, `{:?}`, `{ x}`).
  NotAReference,
  // The text ends inside a placeholder (`{`, `{x`).
  CutOff,
  // A name followed by what no placeholder holds (`{name and more}`,
  // `{x-1}`): the formatting macros reject the text, and as written they
  // can point at the very character.
  Malformed,
  // `{self}` printed through Display (`{self}`, `{self:>8}`, ...), met
  // before any reason to give up; the references up to it are reported.
  SelfReference,
};

struct Shorthand {
  ShorthandOutcome outcome = ShorthandOutcome::Rewritten;
  String text;
  Vector<Reference> references;
};

// `{self}`, `{self:>8}`, ...: the value printed through the very Display
// implementation being made, which would recurse without end.
bool prints_self(const Reference& reference);

// One pass over `text`, linear in its size.
Shorthand expand_shorthand(StringView text);

}  // namespace tellwise
