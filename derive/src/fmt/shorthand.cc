#include "fmt/shorthand.h"

#include "syntax/token.h"

namespace tellwise {

namespace {

inline bool is_reference_digit(char c) { return c >= '0' && c <= '9'; }

// Ends `mistake` at the `}` after `from`, if there is one, else at the end
// of the text; returns where the scan goes on.
std::size_t close_mistake(StringView text, std::size_t from, TextMistake& mistake) {
  const std::size_t close = text.find('}', from);
  const std::size_t end = close == StringView::npos ? text.size() : close + 1;
  mistake.length = end - mistake.offset;
  return end;
}

// Moves the offset of a count read from the text after the argument to one
// from the start of the text.
void rebase(Count& count, std::size_t base) { count.offset += base; }

}  // namespace

bool prints_self(const Reference& reference) {
  return reference.kind == Reference::Kind::Name && reference.name == "self" &&
         reference.end.trait == FormatTrait::Display;
}

Shorthand expand_shorthand(StringView text) {
  Shorthand scan;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '{' && c != '}') {
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == c) {  // `{{` or `}}`
      i += 2;
      continue;
    }
    TextMistake mistake;
    mistake.offset = i;
    if (c == '}') {
      mistake.kind = TextMistake::Kind::LoneClose;
      mistake.length = 1;
      mistake.stop = i;
      scan.mistakes.push_back(mistake);
      ++i;
      continue;
    }
    // The argument: a position, a name (`r#` taken off), or none before
    // `:` or `}`.
    std::size_t at = i + 1;
    Reference::Kind kind = Reference::Kind::Next;
    std::size_t name_begin = at;
    if (at < text.size() && is_reference_digit(text[at])) {
      kind = Reference::Kind::Position;
      while (at < text.size() && is_reference_digit(text[at])) ++at;
    } else if (is_name_start_at(text, at)) {
      kind = Reference::Kind::Name;
      if (text[at] == 'r' && at + 2 < text.size() && text[at + 1] == '#' &&
          is_name_start_at(text, at + 2)) {
        at += 2;
        name_begin = at;
      }
      while (is_name_continue_at(text, at)) {
        at += utf8_length(static_cast<unsigned char>(text[at]));
      }
      if (at > text.size()) at = text.size();
    } else if (at < text.size() && text[at] != ':' && text[at] != '}') {
      std::size_t after_space = at;
      while (std::size_t n = white_space_at(text, after_space)) after_space += n;
      const bool space_before_name =
          after_space != at && (is_name_start_at(text, after_space) ||
                                (after_space < text.size() && is_reference_digit(text[after_space])));
      mistake.kind = space_before_name ? TextMistake::Kind::LeadingSpace
                                       : TextMistake::Kind::NoPlaceholder;
      mistake.stop = at;
      i = close_mistake(text, at, mistake);
      scan.mistakes.push_back(mistake);
      continue;
    }
    const PlaceholderEnd end = read_placeholder_end(text.substr(at));
    if (end.trait == FormatTrait::Unread) {
      mistake.stop = at + end.stop;
      mistake.argument_end = at;
      if (mistake.stop >= text.size()) {
        mistake.kind = TextMistake::Kind::Unclosed;
        mistake.length = text.size() - i;
        scan.mistakes.push_back(mistake);
        break;
      }
      // Right after the argument (and any white space) comes neither `:`
      // nor `}`; else the format spec is what cannot be read.
      std::size_t after = at;
      while (std::size_t n = white_space_at(text, after)) after += n;
      mistake.kind = after == mistake.stop && kind != Reference::Kind::Next
                         ? TextMistake::Kind::AfterArgument
                         : TextMistake::Kind::FormatSpec;
      i = close_mistake(text, mistake.stop, mistake);
      scan.mistakes.push_back(mistake);
      continue;
    }
    Reference& reference = scan.references.emplace_back();
    reference.kind = kind;
    reference.name.assign(text.data() + name_begin, at - name_begin);
    reference.offset = i;
    reference.argument_end = at;
    reference.end = end;
    reference.end.name_offset += at;
    rebase(reference.end.width, at);
    rebase(reference.end.precision, at);
    reference.length = at - i + end.length;
    i = at + end.length;
  }
  return scan;
}

}  // namespace tellwise
