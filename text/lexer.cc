/*
 * Turns source text into a flat token stream, recording where each token stands in the caller's
 * span table. lex() checks the UTF-8, drops a byte order mark and folds `\r\n`, then runs a
 * one-use Lexer over the text. Its loop alternates between skipping trivia and reading a token
 * chosen by its first characters. Token readers advance a shared cursor and emit only after their
 * checks pass; the first error is kept and ends the loop. Open delimiters wait on a stack, which
 * is emptied at the end so that every Open gets its Close.
 */
#include "text/lexer.h"

#include <cstdint>
#include <vector>

#include "syntax/escape.h"
#include "syntax/literal.h"
#include "text/text_cursor.h"
#include "text/unicode_ident.h"
#include "syntax/utf8.h"

namespace tellwise {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Pattern_White_Space, the white space of the language.
bool is_whitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0x200E ||
         c == 0x200F || c == 0x2028 || c == 0x2029;
}

// A character for a message: itself, or its code when it is invisible.
std::string describe(char32_t c) {
  std::string out;
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
    static constexpr char kHex[] = "0123456789abcdef";
    out = "\\u{";
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
      const int d = static_cast<int>((c >> shift) & 0xF);
      if (d != 0 || started || shift == 0) {
        out.push_back(kHex[d]);
        started = true;
      }
    }
    out += "}";
  } else {
    String written;
    append_utf8(written, c);
    out.append(written.data(), written.size());
  }
  return out;
}

// Raw identifiers may not spell these.
bool is_forbidden_raw(std::string_view name) {
  return name == "_" || name == "crate" || name == "self" || name == "super" ||
         name == "Self";
}

// Remembers an Open record until its closer arrives: the index lets the span be filled in later,
// and the opening character gives the expected closer and the text of the error.
struct OpenGroup {
  std::uint32_t index;  // of the Open record
  SourceLocation start;
  char delimiter;
};

// Good for one run(), which moves the stream and the error out. The text is passed as a view and
// must stay alive for the whole run.
class Lexer {
 public:
  Lexer(std::string_view text, SpanTable& spans) : cur_(text), spans_(spans) {}

  // Each token() call either consumes input or records an error, so the loop ends.
  LexResult run() {
    skip_shebang();
    while (!error_) {
      skip_trivia();
      if (error_ || cur_.eof()) break;
      token();
    }
    // Only the innermost open group is reported: `(a [b` names the `[`.
    if (!error_ && !stack_.empty()) {
      fail_at(stack_.back().start, std::string("unclosed delimiter `") +
                                       stack_.back().delimiter + "`");
    }
    // Keep the stream well formed even after an error.
    while (!stack_.empty()) close_group();
    LexResult result;
    result.tokens = std::move(out_);
    result.error = std::move(error_);
    return result;
  }

 private:
  void fail_at(SourceLocation at, std::string message) {
    // The first error wins and later ones are dropped. Recording it does not stop the caller, so
    // each reader returns right after failing.
    if (!error_) error_ = LexError{std::move(message), at};
  }
  void fail(std::string message) { fail_at(cur_.location(), std::move(message)); }

  SpanId span_from(SourceLocation start) {
    // The end is the cursor's place now, so call this once the token has been consumed. Every call
    // adds a new table entry.
    return spans_.add(SourceSpan{start, cur_.location()});
  }

  // A `#!` line at the very start that is not an inner attribute.
  void skip_shebang() {
    if (cur_.peek() != '#' || cur_.peek(1) != '!') return;
    // `#![allow(x)]`, even with blanks or line feeds before the `[`, is an attribute and is left
    // to the token readers; `#!/bin/sh` is skipped.
    std::size_t k = 2;
    while (cur_.peek(k) == ' ' || cur_.peek(k) == '\t' || cur_.peek(k) == '\n') ++k;
    if (cur_.peek(k) == '[') return;
    const std::size_t end = cur_.text().find('\n');
    cur_.advance_to(end == std::string_view::npos ? cur_.text().size() : end);
  }

  bool at_doc_comment() const {
    if (cur_.peek() != '/') return false;
    if (cur_.peek(1) == '/') {
      return (cur_.peek(2) == '/' && cur_.peek(3) != '/') || cur_.peek(2) == '!';
    }
    if (cur_.peek(1) == '*') {
      if (cur_.peek(2) == '!') return true;
      return cur_.peek(2) == '*' && cur_.peek(3) != '*' && cur_.peek(3) != '/';
    }
    return false;
  }

  // White space and plain comments; stops at a doc comment, which is a token.
  void skip_trivia() {
    while (!cur_.eof()) {
      const char c = cur_.peek();
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
        cur_.advance(1);
      } else if (static_cast<unsigned char>(c) >= 0x80 && is_whitespace(cur_.peek_char())) {
        cur_.advance(cur_.char_length());
      } else if (c == '/' && (cur_.peek(1) == '/' || cur_.peek(1) == '*')) {
        if (at_doc_comment()) return;
        if (cur_.peek(1) == '/') {
          line_comment_end();
        } else {
          // Taken before the call, which moves the cursor to the end of the text on failure.
          const SourceLocation start = cur_.location();
          if (!block_comment_end()) {
            fail_at(start, "unterminated block comment");
            return;
          }
        }
      } else {
        return;
      }
    }
  }

  void line_comment_end() {
    // Stops in front of the line feed: skip_trivia() consumes it as white space, and doc_comment()
    // gets its text without it.
    const std::size_t nl = cur_.text().find('\n', cur_.pos());
    cur_.advance_to(nl == std::string_view::npos ? cur_.text().size() : nl);
  }

  // Moves past a block comment starting at `/*`, nested ones included.
  bool block_comment_end() {
    const std::string_view text = cur_.text();
    std::size_t i = cur_.pos() + 2;
    std::size_t depth = 1;
    while (i + 1 < text.size()) {
      if (text[i] == '/' && text[i + 1] == '*') {
        ++depth;
        i += 2;
      } else if (text[i] == '*' && text[i + 1] == '/') {
        i += 2;
        if (--depth == 0) {
          cur_.advance_to(i);
          return true;
        }
      } else {
        ++i;
      }
    }
    cur_.advance_to(text.size());
    return false;
  }

  void token() {
    const char c = cur_.peek();
    if (at_doc_comment()) {
      doc_comment();
    } else if (c == '(' || c == '[' || c == '{') {
      open_group(c);
    } else if (c == ')' || c == ']' || c == '}') {
      close_delimiter(c);
    } else if (c == '\'') {
      lifetime_or_char();
    } else if (c == '"') {
      const SourceLocation start = cur_.location();
      const std::size_t begin = cur_.pos();
      quoted(QuoteKind::Str, begin, start);
    } else if (is_digit(c)) {
      number();
    } else if (is_operator_char(c)) {
      punct();
    } else if (starts_ident(0)) {
      ident_or_prefixed();
    } else {
      fail("unknown start of token: " + describe(cur_.peek_char()));
    }
  }

  bool starts_ident(std::size_t k) const {
    const char c = cur_.peek(k);
    if (is_ascii_ident_start(c)) return true;
    if (static_cast<unsigned char>(c) < 0x80) return false;
    return is_xid_start(cur_.peek_char(k));
  }

  // Moves past the identifier characters at the cursor.
  void eat_ident_continue() {
    while (!cur_.eof()) {
      const char c = cur_.peek();
      if (static_cast<unsigned char>(c) < 0x80) {
        if (!is_xid_continue(static_cast<unsigned char>(c))) return;
        cur_.advance(1);
      } else {
        if (!is_xid_continue(cur_.peek_char())) return;
        cur_.advance(cur_.char_length());
      }
    }
  }

  void eat_suffix() {
    if (starts_ident(0)) eat_ident_continue();
  }

  void punct() {
    const SourceLocation start = cur_.location();
    const char c = cur_.peek();
    cur_.advance(1);
    // Joint when the next token is punctuation right after this one; a
    // comment or a lifetime's quote does not count.
    const char n = cur_.peek();
    const bool comment = n == '/' && (cur_.peek(1) == '/' || cur_.peek(1) == '*');
    const bool joint = is_operator_char(n) && !comment;
    out_.punct(c, joint ? Spacing::Joint : Spacing::Alone, span_from(start));
  }

  void open_group(char c) {
    const SourceLocation start = cur_.location();
    cur_.advance(1);
    const Delimiter d = delimiter_of(c);
    // The index is the size before open() appends the record, so this must come first.
    stack_.push_back(OpenGroup{static_cast<std::uint32_t>(out_.size()), start, c});
    out_.open(d, kCallSite);  // the span is set once the group closes
  }

  // Closes the innermost group; its span runs from its opening delimiter to
  // the cursor.
  void close_group() {
    // Copied, because pop_back() destroys the element. The stack must not be empty; both callers
    // make sure of that. After an error the span ends wherever the cursor stopped.
    const OpenGroup g = stack_.back();
    stack_.pop_back();
    out_.set_span(g.index, span_from(g.start));
    out_.close();
  }

  void close_delimiter(char c) {
    if (stack_.empty()) {
      fail(std::string("unexpected closing delimiter: `") + c + "`");
      return;
    }
    const char expected = close_char(delimiter_of(stack_.back().delimiter));
    if (c != expected) {
      fail(std::string("mismatched closing delimiter: `") + c + "`, expected `" +
           expected + "`");
      return;
    }
    cur_.advance(1);
    close_group();
  }

  // `///`, `//!`, `/** */` and `/*! */` become `# [doc = "..."]`, with `!`
  // after the `#` for inner ones.
  void doc_comment() {
    const SourceLocation start = cur_.location();
    const std::size_t begin = cur_.pos();
    std::string_view text;
    bool inner = false;
    if (cur_.peek(1) == '/') {
      inner = cur_.peek(2) == '!';
      line_comment_end();
      text = cur_.slice(begin + 3, cur_.pos());
    } else {
      inner = cur_.peek(2) == '!';
      if (!block_comment_end()) {
        fail_at(start, "unterminated block doc comment");
        return;
      }
      text = cur_.slice(begin + 3, cur_.pos() - 2);
    }
    const SourceSpan span{start, cur_.location()};
    // Every token made from the comment covers the whole comment, each under its own table entry.
    out_.punct('#', Spacing::Alone, spans_.add(span));
    if (inner) out_.punct('!', Spacing::Alone, spans_.add(span));
    const SpanId group = spans_.add(span);
    // The span is already known and close() follows below, so this group does not go through the
    // stack.
    out_.open(Delimiter::Bracket, group);
    out_.ident("doc", spans_.add(span));
    out_.punct('=', Spacing::Alone, spans_.add(span));
    out_.literal(make_string_literal(view_of(text)), spans_.add(span));
    out_.close();
  }

  void ident_or_prefixed() {
    const SourceLocation start = cur_.location();
    const std::size_t begin = cur_.pos();
    const char c0 = cur_.peek();
    const char c1 = cur_.peek(1);
    // `r#type` and `r#"x"#` share two characters; the third decides. The emitted text keeps the
    // `r#`, but the forbidden names are compared without it.
    if (c0 == 'r' && c1 == '#' && starts_ident(2)) {
      cur_.advance(2);
      const std::size_t name = cur_.pos();
      eat_ident_continue();
      if (is_forbidden_raw(cur_.slice(name, cur_.pos()))) {
        fail_at(start, "`" + std::string(cur_.slice(name, cur_.pos())) +
                           "` cannot be a raw identifier");
        return;
      }
      out_.ident(view_of(cur_.slice(begin, cur_.pos())), span_from(start));
      return;
    }
    if (c0 == 'r' && (c1 == '"' || c1 == '#')) {
      cur_.advance(1);
      raw_quoted(QuoteKind::Str, begin, start);
      return;
    }
    if ((c0 == 'b' || c0 == 'c') && c1 == 'r' &&
        (cur_.peek(2) == '"' || cur_.peek(2) == '#')) {
      cur_.advance(2);
      raw_quoted(c0 == 'b' ? QuoteKind::ByteStr : QuoteKind::CStr, begin, start);
      return;
    }
    if (c0 == 'b' && (c1 == '"' || c1 == '\'')) {
      cur_.advance(1);
      if (c1 == '"') {
        quoted(QuoteKind::ByteStr, begin, start);
      } else {
        char_literal(QuoteKind::Byte, begin, start);
      }
      return;
    }
    if (c0 == 'c' && c1 == '"') {
      cur_.advance(1);
      quoted(QuoteKind::CStr, begin, start);
      return;
    }
    cur_.advance(cur_.char_length());
    eat_ident_continue();
    const char n = cur_.peek();
    // The known prefixes have returned by now, so `foo"x"` and `foo#` are errors, while `foo #`
    // with a blank is an ident and a punct.
    if (n == '"' || n == '\'' || n == '#') {
      fail_at(start, "prefix `" + std::string(cur_.slice(begin, cur_.pos())) +
                         "` is unknown");
      return;
    }
    out_.ident(view_of(cur_.slice(begin, cur_.pos())), span_from(start));
  }

  // Checks the content of a finished quoted literal and emits it.
  void finish_quoted(QuoteKind kind, std::size_t begin, SourceLocation start,
                     std::size_t content_begin, std::size_t content_end, bool raw) {
    // The content leaves out quotes and hashes, while the token from `begin` has its prefix too.
    // The cursor must stand right after the closing delimiter, where the suffix is looked for.
    const std::string_view content = cur_.slice(content_begin, content_end);
    std::size_t units = 0;
    const UnescapeError bad =
        raw ? check_raw(view_of(content), kind) : unescape(view_of(content), kind, nullptr, &units);
    if (bad) {
      // `start` belongs to `begin`, so the place is walked forward in two steps, over the prefix
      // and opening quote, then to the bad offset, and the error points inside the literal.
      const SourceLocation content_start =
          location_in(cur_.text().substr(begin), start, content_begin - begin);
      fail_at(location_in(content, content_start, bad.offset), bad.message);
      return;
    }
    if ((kind == QuoteKind::Char || kind == QuoteKind::Byte) && units != 1) {
      // `''` has 0 units and `'+-'` has 2; `'ab'` is refused earlier, in lifetime_or_char().
      fail_at(start, units == 0 ? "empty character literal"
                                : "character literal may only contain one codepoint");
      return;
    }
    eat_suffix();
    out_.literal(view_of(cur_.slice(begin, cur_.pos())), span_from(start));
  }

  // A `"..."` literal; the cursor is at the opening quote, `begin` at the
  // start of the token (before any prefix).
  void quoted(QuoteKind kind, std::size_t begin, SourceLocation start) {
    const std::string_view text = cur_.text();
    std::size_t i = cur_.pos() + 1;
    const std::size_t content_begin = i;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    // A backslash skips the byte after it, so `"a\"b"` does not end at the inner quote. If the
    // backslash is the last byte, `i` ends one past the size, hence `>=`.
    if (i >= text.size()) {
      cur_.advance_to(text.size());
      fail_at(start, "unterminated double quote string");
      return;
    }
    cur_.advance_to(i + 1);
    finish_quoted(kind, begin, start, content_begin, i, false);
  }

  // `r#"..."#`; the cursor is at the first `#` or the quote.
  void raw_quoted(QuoteKind kind, std::size_t begin, SourceLocation start) {
    std::size_t hashes = 0;
    while (cur_.peek(hashes) == '#') ++hashes;
    if (hashes > 255) {
      fail_at(start, "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols");
      return;
    }
    if (cur_.peek(hashes) != '"') {
      fail_at(start, "found invalid character; only `#` is allowed in raw string delimitation");
      return;
    }
    const std::string_view text = cur_.text();
    const std::size_t content_begin = cur_.pos() + hashes + 1;
    std::size_t q = text.find('"', content_begin);
    while (q != std::string_view::npos) {
      // Counts the hashes after this quote. In `r##"a"# b"##` the first candidate has 1 of 2 and
      // the search goes on; in `r#"a"##` one is enough and the second `#` is left as its own
      // token.
      std::size_t run = 0;
      while (run < hashes && q + 1 + run < text.size() && text[q + 1 + run] == '#') ++run;
      if (run == hashes) break;
      q = text.find('"', q + 1);
    }
    if (q == std::string_view::npos) {
      cur_.advance_to(text.size());
      fail_at(start, "unterminated raw string");
      return;
    }
    cur_.advance_to(q + 1 + hashes);
    finish_quoted(kind, begin, start, content_begin, q, true);
  }

  // A character or byte literal; the cursor is at the opening quote.
  void char_literal(QuoteKind kind, std::size_t begin, SourceLocation start) {
    const std::string_view text = cur_.text();
    std::size_t i = cur_.pos() + 1;
    const std::size_t content_begin = i;
    bool terminated = false;
    // `'''` and `'x'` with any one character x other than a backslash.
    if (i < text.size() && text[i] != '\\' && i + cur_char_len(i) < text.size() &&
        text[i + cur_char_len(i)] == '\'') {
      i += cur_char_len(i) + 1;
      terminated = true;
    }
    // Reached by escapes such as `'\n'` and by content that is not one character. A `/`, or a line
    // feed without a quote after it, ends the search, so a stray quote does not run on through a
    // comment or the lines that follow.
    while (!terminated && i < text.size()) {
      const char c = text[i];
      if (c == '\'') {
        ++i;
        terminated = true;
      } else if (c == '/' || (c == '\n' && (i + 1 >= text.size() || text[i + 1] != '\''))) {
        break;
      } else {
        i += c == '\\' ? 2 : 1;
      }
    }
    if (!terminated) {
      cur_.advance_to(i < text.size() ? i : text.size());
      fail_at(start, kind == QuoteKind::Byte ? "unterminated byte constant"
                                             : "unterminated character literal");
      return;
    }
    cur_.advance_to(i);
    finish_quoted(kind, begin, start, content_begin, i - 1, false);
  }

  std::size_t cur_char_len(std::size_t i) const {
    // `i` is an offset into the whole text, not from the cursor. The `ok` flag goes unread because
    // lex() has already refused invalid UTF-8.
    std::size_t k = i;
    bool ok = true;
    decode_utf8(view_of(cur_.text()), k, ok);
    return k - i;
  }

  // `'a` (a lifetime: a joint `'` then the name) or a character literal.
  void lifetime_or_char() {
    const SourceLocation start = cur_.location();
    const std::size_t begin = cur_.pos();
    const char c1 = cur_.peek(1);
    const std::size_t len1 = cur_.char_length(1);
    const char c2 = cur_.peek(1 + len1);
    // `c2` follows the first character, however many bytes that has: `'a'` is a character literal,
    // `'a,` a lifetime. A digit also takes the lifetime path, so that `'1a` gets its own error.
    const bool can_be_lifetime = c2 != '\'' && (starts_ident(1) || is_digit(c1));
    if (!can_be_lifetime) {
      char_literal(QuoteKind::Char, begin, start);
      return;
    }
    cur_.advance(1);
    const SourceLocation name_start = cur_.location();
    const std::size_t name = cur_.pos();
    // For `'r#a`, `name` stays at the `r` and `bare` moves to the `a`; they are equal when the
    // lifetime is not raw.
    if (c1 == 'r' && cur_.peek(1) == '#' && starts_ident(2)) cur_.advance(2);
    const std::size_t bare = cur_.pos();
    cur_.advance(cur_.char_length());
    eat_ident_continue();
    // Catches `'ab'`, which began like a lifetime. This precedes the digit test, so `'12'` gets
    // this message too.
    if (cur_.peek() == '\'') {
      fail_at(start, "character literal may only contain one codepoint");
      return;
    }
    if (is_digit(c1)) {
      fail_at(start, "lifetimes cannot start with a number");
      return;
    }
    if (bare != name && is_forbidden_raw(cur_.slice(bare, cur_.pos()))) {
      fail_at(start, "`" + std::string(cur_.slice(bare, cur_.pos())) +
                         "` cannot be a raw lifetime");
      return;
    }
    out_.punct('\'', Spacing::Joint, spans_.add(SourceSpan{start, name_start}));
    out_.ident(view_of(cur_.slice(name, cur_.pos())), span_from(name_start));
  }

  // Decimal digits and `_`; whether any digit was seen.
  bool eat_digits(bool hex) {
    // A `_` does not count, so `0x_` has no digits. Without `hex`, 8 and 9 pass even for binary
    // and octal; number() refuses them afterwards.
    bool any = false;
    while (true) {
      const char c = cur_.peek();
      if (c == '_') {
        cur_.advance(1);
      } else if (is_digit(c) || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) {
        any = true;
        cur_.advance(1);
      } else {
        return any;
      }
    }
  }

  void number() {
    const SourceLocation start = cur_.location();
    const std::size_t begin = cur_.pos();
    int base = 10;
    if (cur_.peek() == '0' &&
        (cur_.peek(1) == 'b' || cur_.peek(1) == 'o' || cur_.peek(1) == 'x')) {
      const char b = cur_.peek(1);
      base = b == 'b' ? 2 : b == 'o' ? 8 : 16;
      cur_.advance(2);
      if (!eat_digits(base == 16)) {
        fail_at(start, "no valid digits found for number");
        return;
      }
    } else {
      eat_digits(false);
    }
    const std::size_t digits_end = cur_.pos();
    // `1.` and `1.5` are floats, `1..2` and `1.foo()` are not.
    bool is_float = false;
    const char n = cur_.peek();
    // `1.e5` is not a float either: `e` starts an identifier, so the number is `1` and the rest is
    // read separately.
    if (n == '.' && cur_.peek(1) != '.' && !starts_ident(1)) {
      cur_.advance(1);
      is_float = true;
      if (is_digit(cur_.peek())) {
        eat_digits(false);
        if ((cur_.peek() == 'e' || cur_.peek() == 'E') && !exponent(start)) return;
      }
    } else if (n == 'e' || n == 'E') {
      is_float = true;
      if (!exponent(start)) return;
    }
    if (is_float && base != 10) {
      fail_at(start, std::string(base == 2 ? "binary" : base == 8 ? "octal" : "hexadecimal") +
                         " float literal is not supported");
      return;
    }
    // Only bases 2 and 8 need this; `begin + 2` skips `0b` or `0o`. In `0b12` the `2` is caught.
    for (std::size_t k = begin + 2; base < 10 && k < digits_end; ++k) {
      const char d = cur_.text()[k];
      if (d != '_' && d - '0' >= base) {
        fail_at(start, "invalid digit for a base " + std::to_string(base) + " literal");
        return;
      }
    }
    eat_suffix();
    out_.literal(view_of(cur_.slice(begin, cur_.pos())), span_from(start));
  }

  // At `e` or `E`: the exponent of a float.
  bool exponent(SourceLocation start) {
    // A false result means the error is recorded and number() must not emit: `1e+` fails, `1e-5`
    // and `1e_5` pass.
    cur_.advance(1);
    if (cur_.peek() == '+' || cur_.peek() == '-') cur_.advance(1);
    if (!eat_digits(false)) {
      fail_at(start, "expected at least one digit in exponent");
      return false;
    }
    return true;
  }

  TextCursor cur_;
  // Borrowed from the caller; entries added before an error stay in it.
  SpanTable& spans_;
  TokenStream out_;
  std::vector<OpenGroup> stack_;
  std::optional<LexError> error_;
};

// Line feeds only: `\r\n` becomes `\n` as the compiler reads source files.
std::string normalize_newlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // One pass, pairs only: a lone `\r` stays, and `\r\r\n` becomes `\r\n`.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

LexResult lex(std::string_view source, SpanTable& spans) {
  const std::size_t bad = first_invalid_utf8(view_of(source));
  // Checked before all else, since the lexer decodes without looking for bad bytes; the result
  // then has an error and no tokens.
  if (bad != std::string_view::npos) {
    LexResult result;
    result.error = LexError{"invalid UTF-8", location_in(source, {1, 1}, bad)};
    return result;
  }
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  if (source.find("\r\n") == std::string_view::npos) return Lexer(source, spans).run();
  const std::string normalized = normalize_newlines(source);
  // `normalized` must outlive the run, as the Lexer reads it through a view. Lines keep their
  // numbers, since each `\n` stays.
  return Lexer(normalized, spans).run();
}

}  // namespace tellwise
