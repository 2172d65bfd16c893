#include "syntax/literal.h"

#include "syntax/escape.h"
#include "syntax/utf8.h"

namespace tellwise {

namespace {

// string_literal_value(), with the value kept only when `value` is given.
bool read_string_literal(StringView written, String* value) {
  if (first_invalid_utf8(written) != StringView::npos) return false;
  if (!written.empty() && written[0] == '"') {
    if (written.size() < 2 || written.back() != '"') return false;
    if (value != nullptr) value->clear();
    return !unescape(StringView(written.data() + 1, written.size() - 2), QuoteKind::Str, value,
                     nullptr);
  }
  // A raw string `r#"..."#` with any number of `#`.
  if (written.size() < 3 || written[0] != 'r') return false;
  const std::size_t open = written.find_first_not_of('#', 1);
  if (open == StringView::npos || written[open] != '"') return false;
  const std::size_t hashes = open - 1;
  // The literal ends at the first quote after the opening one that is
  // followed by as many hashes, which must be the end of the text.
  std::size_t close = open + 1;
  for (;; ++close) {
    if (close == written.size()) return false;
    if (written[close] != '"') continue;
    std::size_t k = 0;
    while (k < hashes && close + 1 + k < written.size() && written[close + 1 + k] == '#') ++k;
    if (k == hashes) break;
  }
  if (close + hashes + 1 != written.size()) return false;
  const StringView raw(written.data() + open + 1, close - open - 1);
  if (check_raw(raw, QuoteKind::Str)) return false;
  if (value != nullptr) value->assign(raw.data(), raw.size());
  return true;
}

}  // namespace

bool string_literal_value(StringView written, String& value) {
  return read_string_literal(written, &value);
}

bool is_string_literal(StringView written) { return read_string_literal(written, nullptr); }

String make_string_literal(StringView value) {
  static constexpr char kHex[] = "0123456789abcdef";
  String out;
  out.reserve(value.size() + 2);
  out.push_back('"');
  std::size_t i = 0;
  while (i < value.size()) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      bool ok = true;
      const char32_t cp = decode_utf8(value, i, ok);
      append_utf8(out, ok ? cp : kReplacementCharacter);
      continue;
    }
    ++i;
    if (c >= 0x20 && c != 0x7F && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // The escape that stands for `c`: of one letter, or else in hex.
    std::size_t k = 0;
    while (k < sizeof kEscapedChars && kEscapedChars[k] != static_cast<char>(c)) ++k;
    char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
    std::size_t length = 4;
    if (k < sizeof kEscapedChars) {
      escape[1] = kEscapeLetters[k];
      length = 2;
    }
    out.append(escape, length);
  }
  out.push_back('"');
  return out;
}

}  // namespace tellwise
