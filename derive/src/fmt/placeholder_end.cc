#include "fmt/placeholder_end.h"

#include "syntax/token.h"

namespace tellwise {

namespace {

bool is_spec_align(char c) { return c == '<' || c == '^' || c == '>'; }
inline bool is_spec_digit(char c) { return c >= '0' && c <= '9'; }

class SpecReader {
 public:
  explicit SpecReader(StringView text) : text_(text) {}

  std::size_t pos() const { return pos_; }
  // Takes `c` when it comes next. Out of line: every step of the format options calls
  // it, and inline each call would compile there again.
  bool eat(char c);
  // An ASCII word, as for a named count or a trait; empty when none.
  StringView word() {
    const std::size_t begin = pos_;
    if (pos_ < text_.size() && is_ascii_ident_start(text_[pos_])) {
      while (pos_ < text_.size() && is_ascii_ident_continue(text_[pos_])) ++pos_;
    }
    return text_.substr(begin, pos_ - begin);
  }
  // `12`, `12$`, `name$`, or nothing (a word without `$` is put back).
  void count() {
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && is_spec_digit(text_[pos_])) ++pos_;
    if (pos_ != begin) {
      eat('$');
      return;
    }
    if (!word().empty() && eat('$')) return;
    pos_ = begin;
  }
  void fill_and_align() {
    if (pos_ >= text_.size()) return;
    // The fill is one character, of as many bytes as its UTF-8 lead byte says.
    const auto lead = static_cast<unsigned char>(text_[pos_]);
    const std::size_t fill = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (pos_ + fill < text_.size() && is_spec_align(text_[pos_ + fill])) {
      pos_ += fill + 1;
    } else if (is_spec_align(text_[pos_])) {
      ++pos_;
    }
  }

 private:
  StringView text_;
  std::size_t pos_ = 0;
};

bool SpecReader::eat(char c) {
  if (pos_ >= text_.size() || text_[pos_] != c) return false;
  ++pos_;
  return true;
}

}  // namespace

PlaceholderEnd read_placeholder_end(StringView rest) {
  PlaceholderEnd end;
  SpecReader r(rest);
  // White space the macros skip after an argument; ASCII is enough here, any
  // other character leaves the placeholder unread.
  while (r.eat(' ') || r.eat('\t') || r.eat('\n') || r.eat('\r')) {
  }
  if (r.eat('}')) {
    end.trait = SpecTrait::Display;
    end.length = r.pos();
    return end;
  }
  if (!r.eat(':')) return end;

  // [[fill]align][sign]['#']['0'][width]['.' precision]type
  r.fill_and_align();
  if (!r.eat('+')) r.eat('-');
  r.eat('#');
  // `0$` is a width taken from the first argument; any other `0` pads.
  const bool width_from_first = r.eat('0') && r.eat('$');
  if (!width_from_first) r.count();
  if (r.eat('.') && !r.eat('*')) r.count();

  const std::size_t name_offset = r.pos();
  StringView name;
  if (r.eat('x') || r.eat('X')) {
    r.eat('?');
    name = rest.substr(name_offset, r.pos() - name_offset);
  } else if (r.eat('?')) {
    name = "?";
  } else {
    name = r.word();
  }
  if (!r.eat('}')) return end;  // left to the macros to reject

  end.length = r.pos();
  static constexpr StringView kKnown[] = {"?", "x", "X", "x?", "X?", "o", "b", "e", "E", "p"};
  if (name.empty()) {
    end.trait = SpecTrait::Display;
    return end;
  }
  end.trait = SpecTrait::Unknown;
  for (StringView known : kKnown) {
    if (name == known) end.trait = SpecTrait::Known;
  }
  end.name = name;
  end.name_offset = name_offset;
  return end;
}

}  // namespace tellwise
