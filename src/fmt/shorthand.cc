#include "fmt/shorthand.h"

#include <utility>

#include "syntax/token.h"

namespace tellwise {

namespace {

bool is_reference_digit(char c) { return c >= '0' && c <= '9'; }

// The run of ASCII letters, digits and `_` at the front of `remaining`.
std::string_view take_ident(std::string_view& remaining) {
  std::size_t n = 0;
  while (n < remaining.size() && is_ascii_ident_continue(remaining[n])) ++n;
  const std::string_view name = remaining.substr(0, n);
  remaining.remove_prefix(n);
  return name;
}

// The run of ASCII digits at the front of `remaining`.
std::string_view take_int(std::string_view& remaining) {
  std::size_t n = 0;
  while (n < remaining.size() && is_reference_digit(remaining[n])) ++n;
  const std::string_view digits = remaining.substr(0, n);
  remaining.remove_prefix(n);
  return digits;
}

Shorthand gave_up(ShorthandOutcome outcome) {
  Shorthand scan;
  scan.outcome = outcome;
  return scan;
}

}  // namespace

Shorthand expand_shorthand(std::string_view remaining) {
  Shorthand scan;
  scan.text.reserve(remaining.size());

  for (;;) {
    const std::size_t brace = remaining.find('{');
    if (brace == std::string_view::npos) {
      scan.text.append(remaining);
      break;
    }
    scan.text.append(remaining.substr(0, brace + 1));
    remaining.remove_prefix(brace + 1);

    if (!remaining.empty() && remaining.front() == '{') {  // `{{`
      scan.text.push_back('{');
      remaining.remove_prefix(1);
      continue;
    }
    if (remaining.empty()) return gave_up(ShorthandOutcome::CutOff);
    Reference reference;
    if (is_reference_digit(remaining.front())) {
      reference.kind = Reference::Kind::Position;
      reference.name = std::string(take_int(remaining));
    } else if (is_ascii_ident_start(remaining.front())) {
      reference.name = std::string(take_ident(remaining));
    } else {
      return gave_up(ShorthandOutcome::NotAReference);
    }
    if (remaining.empty()) return gave_up(ShorthandOutcome::CutOff);
    reference.has_format_spec = remaining.front() != '}';
    if (reference.kind == Reference::Kind::Name && reference.name == "self" &&
        !reference.has_format_spec) {
      return gave_up(ShorthandOutcome::SelfReference);
    }
    // The name stays out of the text: what follows it (`}`, or a format spec
    // and its `}`) is copied by the next pass.
    scan.references.push_back(std::move(reference));
  }
  return scan;
}

}  // namespace tellwise
