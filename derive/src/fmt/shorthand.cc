#include "fmt/shorthand.h"

#include "syntax/token.h"

namespace tellwise {

namespace {

inline bool is_reference_digit(char c) { return c >= '0' && c <= '9'; }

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
    // The position's digits, or the name's ASCII letters, digits and `_`.
    std::size_t length = 1;
    while (length < remaining.size() && (position ? is_reference_digit(remaining[length])
                                                  : is_ascii_ident_continue(remaining[length]))) {
      ++length;
    }
    const StringView name = remaining.substr(0, length);
    remaining.remove_prefix(length);
    if (remaining.empty()) {
      scan.outcome = ShorthandOutcome::CutOff;
      break;
    }
    // After a name and any spaces the macros take `}`, a format spec or,
    // with the rewrite, a field access that the reader reports; any other
    // ASCII character makes the placeholder invalid. (Other characters are
    // left to the rewrite, as before: `{café}` names `caf`.)
    std::size_t n = 0;
    while (n < remaining.size() && (remaining[n] == ' ' || remaining[n] == '\t' ||
                                    remaining[n] == '\n' || remaining[n] == '\r')) {
      ++n;
    }
    if (n < remaining.size()) {
      const char c = remaining[n];
      if (static_cast<unsigned char>(c) < 0x80 && c != '}' && c != ':' && c != '.') {
        scan.outcome = ShorthandOutcome::Malformed;
        break;
      }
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
