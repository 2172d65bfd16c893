#include "fmt/shorthand.h"

#include "syntax/token.h"

namespace tellwise {

namespace {

inline bool is_reference_digit(char c) { return c >= '0' && c <= '9'; }

// The position's digits, or the name's ASCII letters, digits and `_`, at
// the front of `remaining`, which is known to start with one of them.
StringView take_reference(StringView& remaining, bool position) {
  std::size_t n = 1;
  while (n < remaining.size() &&
         (position ? is_reference_digit(remaining[n]) : is_ascii_ident_continue(remaining[n]))) {
    ++n;
  }
  const StringView run = remaining.substr(0, n);
  remaining.remove_prefix(n);
  return run;
}

// After a name and any spaces the macros take `}`, a format spec or, with
// the rewrite, a field access that the reader reports; any other ASCII
// character makes the placeholder invalid. (Other characters are left to
// the rewrite, as before: `{café}` names `caf`.)
bool cannot_follow_a_name(StringView rest) {
  std::size_t n = 0;
  while (n < rest.size() &&
         (rest[n] == ' ' || rest[n] == '\t' || rest[n] == '\n' || rest[n] == '\r')) {
    ++n;
  }
  if (n == rest.size()) return false;
  const char c = rest[n];
  return static_cast<unsigned char>(c) < 0x80 && c != '}' && c != ':' && c != '.';
}

}  // namespace

bool prints_self(const Reference& reference) {
  return reference.kind == Reference::Kind::Name && reference.name == "self" &&
         reference.end.trait == SpecTrait::Display;
}

Shorthand expand_shorthand(StringView text) {
  StringView remaining = text;
  Shorthand scan;
  scan.text.reserve(remaining.size());
  bool prints_self_met = false;

  for (;;) {
    const std::size_t brace = remaining.find('{');
    if (brace == StringView::npos) {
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
    if (remaining.empty()) {
      scan.outcome = ShorthandOutcome::CutOff;
      break;
    }
    const std::size_t offset = static_cast<std::size_t>(remaining.data() - text.data()) - 1;
    const bool position = is_reference_digit(remaining.front());
    if (!position && !is_ascii_ident_start(remaining.front())) {
      scan.outcome = ShorthandOutcome::NotAReference;
      break;
    }
    const StringView name = take_reference(remaining, position);
    if (remaining.empty()) {
      scan.outcome = ShorthandOutcome::CutOff;
      break;
    }
    if (cannot_follow_a_name(remaining)) {
      scan.outcome = ShorthandOutcome::Malformed;
      break;
    }
    // Made in place: nothing past this point ends the scan early.
    Reference& reference = scan.references.emplace_back();
    reference.kind = position ? Reference::Kind::Position : Reference::Kind::Name;
    reference.name.assign(name.data(), name.size());
    reference.offset = offset;
    reference.has_format_spec = remaining.front() != '}';
    reference.end = read_placeholder_end(remaining);
    const std::size_t name_end = static_cast<std::size_t>(remaining.data() - text.data());
    reference.length = name_end - offset + reference.end.length;
    if (prints_self(reference)) prints_self_met = true;
    // The name stays out of the text: what follows it (`}`, or a format spec
    // and its `}`) is copied by the next pass.
  }
  // A scan that stopped early reports no text, and no references unless a
  // self reference was met before: that wins over the reason to stop, with
  // every reference read so far.
  const bool stopped = scan.outcome != ShorthandOutcome::Rewritten;
  if (stopped) scan.text.clear();
  if (prints_self_met) {
    scan.outcome = ShorthandOutcome::SelfReference;
  } else if (stopped) {
    scan.references.clear();
  }
  return scan;
}

}  // namespace tellwise
