#include "fmt/placeholder_end.h"

#include "syntax/token.h"

namespace tellwise {

namespace {

bool is_align_char(char c) { return c == '<' || c == '^' || c == '>'; }
inline bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

class FormatSpecReader {
 public:
  explicit FormatSpecReader(StringView text) : text_(text) {}

  std::size_t pos() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }
  // Takes `c` when it comes next. Out of line: every step of the format options calls
  // it, and inline each call would compile there again.
  bool eat(char c);
  void skip_white_space() {
    while (std::size_t n = white_space_at(text_, pos_)) pos_ += n;
  }
  // A word, as for a named count or a trait; empty when none.
  StringView word() {
    const std::size_t begin = pos_;
    if (is_name_start_at(text_, pos_)) {
      pos_ += utf8_length(static_cast<unsigned char>(text_[pos_]));
      while (is_name_continue_at(text_, pos_)) {
        pos_ += utf8_length(static_cast<unsigned char>(text_[pos_]));
      }
    }
    if (pos_ > text_.size()) pos_ = text_.size();
    return text_.substr(begin, pos_ - begin);
  }
  // `12`, `12$`, `name$`, or nothing (a word without `$` is put back).
  Count count() {
    Count count;
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && is_digit_char(text_[pos_])) ++pos_;
    if (pos_ != begin) {
      count.text = text_.substr(begin, pos_ - begin);
      count.offset = begin;
      count.kind = eat('$') ? Count::Kind::Position : Count::Kind::Literal;
      return count;
    }
    const StringView name = word();
    if (!name.empty() && eat('$')) {
      count.kind = Count::Kind::Name;
      count.text = name;
      count.offset = begin;
      return count;
    }
    pos_ = begin;
    return count;
  }
  void fill_and_align() {
    if (pos_ >= text_.size()) return;
    // The fill is one character, of as many bytes as its UTF-8 lead byte says.
    const std::size_t fill = utf8_length(static_cast<unsigned char>(text_[pos_]));
    if (pos_ + fill < text_.size() && is_align_char(text_[pos_ + fill])) {
      pos_ += fill + 1;
    } else if (is_align_char(text_[pos_])) {
      ++pos_;
    }
  }

 private:
  StringView text_;
  std::size_t pos_ = 0;
};

bool FormatSpecReader::eat(char c) {
  if (pos_ >= text_.size() || text_[pos_] != c) return false;
  ++pos_;
  return true;
}

// Ends the reading at the reader's position: the placeholder is refused.
PlaceholderEnd refused(PlaceholderEnd& end, const FormatSpecReader& r) {
  end.trait = FormatTrait::Unread;
  end.stop = r.pos();
  end.length = 0;
  return end;
}

}  // namespace

std::size_t white_space_at(StringView text, std::size_t i) {
  if (i >= text.size()) return 0;
  const auto c = static_cast<unsigned char>(text[i]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c < 0x80 || i + 1 >= text.size()) return 0;
  const auto c1 = static_cast<unsigned char>(text[i + 1]);
  // U+0085, U+00A0
  if (c == 0xC2) return c1 == 0x85 || c1 == 0xA0 ? 2 : 0;
  if (i + 2 >= text.size()) return 0;
  const auto c2 = static_cast<unsigned char>(text[i + 2]);
  if (c == 0xE1) return c1 == 0x9A && c2 == 0x80 ? 3 : 0;  // U+1680
  if (c == 0xE3) return c1 == 0x80 && c2 == 0x80 ? 3 : 0;  // U+3000
  if (c != 0xE2) return 0;
  // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F
  if (c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
  return c1 == 0x81 && c2 == 0x9F ? 3 : 0;
}

bool is_name_start_at(StringView text, std::size_t i) {
  if (i >= text.size()) return false;
  const char c = text[i];
  if (static_cast<unsigned char>(c) < 0x80) return is_ascii_ident_start(c);
  return white_space_at(text, i) == 0;
}

bool is_name_continue_at(StringView text, std::size_t i) {
  if (i >= text.size()) return false;
  const char c = text[i];
  if (static_cast<unsigned char>(c) < 0x80) return is_ascii_ident_continue(c);
  return white_space_at(text, i) == 0;
}

PlaceholderEnd read_placeholder_end(StringView rest) {
  PlaceholderEnd end;
  FormatSpecReader r(rest);
  // White space the macros skip after an argument.
  r.skip_white_space();
  if (r.eat('}')) {
    end.trait = FormatTrait::Display;
    end.length = r.pos();
    return end;
  }
  if (!r.eat(':')) return refused(end, r);

  // [[fill]align][sign]['#']['0'][width]['.' precision]type
  r.fill_and_align();
  if (!r.eat('+')) r.eat('-');
  r.eat('#');
  // `0$` is a width taken from the first argument; any other `0` pads.
  const std::size_t zero = r.pos();
  if (r.eat('0') && r.eat('$')) {
    end.width.kind = Count::Kind::Position;
    end.width.text = rest.substr(zero, 1);
    end.width.offset = zero;
  } else {
    end.width = r.count();
  }
  if (r.eat('.')) {
    if (r.eat('*')) {
      end.precision.kind = Count::Kind::Star;
      end.precision.offset = r.pos() - 1;
      end.precision.text = rest.substr(r.pos() - 1, 1);
    } else {
      end.precision = r.count();
    }
  }

  const std::size_t name_offset = r.pos();
  StringView name;
  if (r.eat('x') || r.eat('X')) {
    r.eat('?');
    name = rest.substr(name_offset, r.pos() - name_offset);
  } else if (r.eat('?')) {
    name = "?";
  } else {
    name = r.word();
    // `_` is no trait the macros read: "invalid argument name".
    if (name == "_") {
      r.seek(name_offset);
      return refused(end, r);
    }
  }
  r.skip_white_space();
  if (!r.eat('}')) return refused(end, r);

  end.length = r.pos();
  static constexpr StringView kKnown[] = {"?", "x", "X", "x?", "X?", "o", "b", "e", "E", "p"};
  if (name.empty()) {
    end.trait = FormatTrait::Display;
    return end;
  }
  end.trait = FormatTrait::Unknown;
  for (StringView known : kKnown) {
    if (name == known) end.trait = FormatTrait::Known;
  }
  end.name = name;
  end.name_offset = name_offset;
  return end;
}

}  // namespace tellwise
