/*
 * Checks string literals in both directions: reading a written literal into its value, and writing
 * a value as a literal. The accept and reject tables run string_value and is_string_literal on the
 * same text, so the two must agree on each row. unescape is also called directly, because it
 * reports which fault occurred and where. The writer's tests mostly feed its output back to
 * string_value, so a failure there can come from either side.
 */
#include "core_text.h"
#include "syntax/literal.h"

#include <gtest/gtest.h>

#include <string>

#include "lexed.h"
#include "syntax/escape.h"
#include "syntax/utf8.h"

namespace tellwise {
namespace {

// A backslash before a newline swallows it and the whitespace after it, blank lines included, so
// `a`, the backslash, three newlines and ` b` give `ab`; without the backslash the newline stays
// in the value. In raw forms a quote closes the literal only when as many `#` follow it as opened
// it: `r##"a"#"##` holds `a"#`.
TEST(StringLiteralValue, EscapesAndRawForms) {
  const struct {
    const char* written;
    // A std::string with a length where needed, because a value may hold a NUL: the third row has
    // seven bytes, the fifth of them NUL.
    std::string value;
  } cases[] = {
      {R"("")", ""},
      {R"("plain text")", "plain text"},
      {R"("\n\r\t\\\0\'\"")", std::string("\n\r\t\\\0'\"", 7)},
      {R"("\x00\x41\x7F\x7f")", std::string("\0A\x7F\x7F", 4)},
      {R"("\u{41}\u{e9}\u{20AC}\u{1F600}")", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {R"("\u{0000_41}\u{10FFFF}")", "A\xF4\x8F\xBF\xBF"},
      {"\"one \\\n   \t two\"", "one two"},
      {"\"a\\\n\n\n b\"", "ab"},
      {"\"line\nbreak\"", "line\nbreak"},
      {"\"caf\xC3\xA9 {x}\"", "caf\xC3\xA9 {x}"},
      {R"(r"raw \n")", R"(raw \n)"},
      {R"(r#"with "quotes""#)", R"(with "quotes")"},
      {R"(r###"a "## b"###)", R"(a "## b)"},
      {R"(r"")", ""},
      {R"(r#""#)", ""},
      {R"(r##"a"#"##)", R"(a"#)"},
      {R"(r#"""#)", R"(")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const std::optional<std::string> value = lexed::string_value(c.written);
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
    EXPECT_TRUE(is_string_literal(c.written));
  }
}

// The whole text must be one str literal, so a suffix, a trailing space or a further quote refuses
// it. The count of `#` must match exactly: `r#"a"##` has one too many and `r##"a"#` one too few. A
// bare CR is refused in quoted and raw forms alike.
TEST(StringLiteralValue, RejectsEverythingElse) {
  const char* const cases[] = {
      "", "\"", "abc", "\"abc", "abc\"", "\"a\"suffix", "\"a\" ",
      R"("a"b")", R"("trailing\")", R"("\q")", R"("\x80")", R"("\x4")",
      R"("\xZZ")", R"("\u41")", R"("\u{}")", R"("\u{1234567}")", R"("\u{D800}")",
      R"("\u{110000}")", R"("\u{_41}")", R"("\u{41")", "\"bare\rCR\"",
      R"(b"bytes")", R"(br"raw bytes")", R"(c"c string")", R"(cr"raw c")",
      R"('c')", R"(b'c')", "42", "1.5", "true", R"(r"open)", R"(r#"a"##)",
      R"(r#"a"#"#)", R"(r#"a")", R"(r"a"suffix)", "r#\"x\"", "\"\xFF\"", R"(r#"a"#b"#)",
      R"(r##"a"#)", "r#\"\r\"#",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(lexed::string_value(c).has_value());
    EXPECT_FALSE(is_string_literal(c));
  }
}

// Each fault of an escape is reported with its own message at the
// backslash that starts it, whatever the kind of literal; the values of the
// sound ones are those of the language.
TEST(Unescape, ValuesAndFaultsOfEachEscape) {
  // Shared by five faults: no digits, a leading underscore, seven digits, a character that is not
  // a hex digit, and no closing brace.
  const char* const kDigits = "invalid unicode escape: one to six hex digits expected";
  const struct {
    const char* content;
    QuoteKind kind;
    std::string value;  // when sound
    // Null marks a sound row, for which only the value is compared; otherwise only the message and
    // the offset are.
    const char* message;
    // Counted in bytes from the start of the content: 2 for `ab\q`.
    std::size_t offset;
  } cases[] = {
      {R"(\n\r\t\\\0\'\")", QuoteKind::Str, std::string("\n\r\t\\\0'\"", 7), nullptr, 0},
      {R"(\')", QuoteKind::Char, "'", nullptr, 0},
      {R"(a\x41\u{4_1}\x7f\u{10FFFF})", QuoteKind::Str, "aAA\x7F\U0010FFFF", nullptr, 0},
      {R"(\xFF)", QuoteKind::ByteStr, "\xFF", nullptr, 0},
      {"a\\\n  \tb", QuoteKind::Str, "ab", nullptr, 0},
      {R"(ab\q)", QuoteKind::Str, "", "unknown character escape", 2},
      {"a\\", QuoteKind::Str, "", "unterminated escape", 1},
      {R"(\x4)", QuoteKind::Str, "", "invalid \\x escape: two hex digits expected", 0},
      {R"(\xG1)", QuoteKind::Str, "", "invalid \\x escape: two hex digits expected", 0},
      {R"(\x1G)", QuoteKind::Str, "", "invalid \\x escape: two hex digits expected", 0},
      {R"(a\x80)", QuoteKind::Str, "", "out of range hex escape: must be at most \\x7F", 1},
      {R"(\u{41})", QuoteKind::Byte, "", "unicode escape in a byte literal", 0},
      {R"(\u41)", QuoteKind::Str, "", "invalid unicode escape: `{` expected", 0},
      {R"(\u{})", QuoteKind::Str, "", kDigits, 0},
      {R"(\u{_1})", QuoteKind::Str, "", kDigits, 0},
      {R"(\u{1234567})", QuoteKind::Str, "", kDigits, 0},
      {R"(\u{4G})", QuoteKind::Str, "", kDigits, 0},
      {R"(\u{41)", QuoteKind::Str, "", kDigits, 0},
      {R"(x\u{D800})", QuoteKind::Str, "", "invalid unicode escape: not a Unicode scalar value", 1},
      {"\\\n", QuoteKind::Char, "", "invalid escape", 0},
      {R"(\0)", QuoteKind::CStr, "", "null characters in C string literals are not supported", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    String value;
    // The kind decides what is sound: `\xFF` is one byte in a byte string, while `\x80` is out of
    // range in a str; backslash and newline continue a str but are a fault in a char.
    const UnescapeError error = unescape(c.content, c.kind, &value, nullptr);
    if (c.message == nullptr) {
      EXPECT_FALSE(error);
      EXPECT_EQ(value.to<std::string>(), c.value);
    } else {
      ASSERT_TRUE(error);
      EXPECT_STREQ(error.message, c.message);
      EXPECT_EQ(error.offset, c.offset);
    }
  }
}

TEST(MakeStringLiteral, EscapesOnlyWhatItMust) {
  EXPECT_EQ(make_string_literal(""), R"("")");
  EXPECT_EQ(make_string_literal("say \"hi\" \\o/"), R"("say \"hi\" \\o/")");
  EXPECT_EQ(make_string_literal("a\nb\tc\rd"), R"("a\nb\tc\rd")");
  // The length is given because the first byte is NUL.
  EXPECT_EQ(make_string_literal(StringView("\0\x01\x1F\x7F", 4)), R"("\0\x01\x1f\x7f")");
  EXPECT_EQ(make_string_literal("caf\xC3\xA9 \xE2\x80\xA8 {x}"), "\"caf\xC3\xA9 \xE2\x80\xA8 {x}\"");
}

// A truncated but so far valid sequence gives one U+FFFD, so E2 82 gives one. Bytes that cannot
// form a prefix give one each: ED A0 80 gives three, since A0 may not follow ED.
TEST(MakeStringLiteral, ReplacesInvalidUtf8) {
  const struct {
    // The first row splits its C++ literal before `b`, which the hex escape would otherwise take
    // as another digit.
    std::string input;
    std::string value;
  } cases[] = {
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xC3", "\xEF\xBF\xBD"},                        // truncated sequence
      {"\xE2\x82", "\xEF\xBF\xBD"},                    // one replacement per run
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF4\x90\x80\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},
  };
  for (const auto& c : cases) {
    const std::string written = make_string_literal(view_of(c.input)).to<std::string>();
    // Looks at the written literal itself, before any reading could hide a bad byte.
    EXPECT_EQ(first_invalid_utf8(view_of(written)), std::string::npos);
    EXPECT_EQ(lexed::string_value(written), c.value);
  }
}

// Each value would change or be refused if written bare: a backslash before a newline would read
// as a continuation, and a bare CR is no valid literal.
TEST(MakeStringLiteral, RoundTripsTrickyValues) {
  const std::string cases[] = {
      "",
      "\"",
      "\\",
      "\\\n    continued",
      "\"#",
      "r#\"not raw\"#",
      "{x} {{y}} }",
      std::string("nul \0 inside", 12),
      "\r\n\r\n",
      "\xF0\x9F\x98\x80 e\xCC\x81 \xE2\x80\xAE \xEF\xBB\xBF",
      std::string(10000, '\\'),
  };
  for (const std::string& v : cases) {
    EXPECT_EQ(lexed::string_value(make_string_literal(view_of(v)).to<std::string_view>()), v);
  }
}

TEST(MakeStringLiteral, RoundTripsEveryCodePoint) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are not scalar values and have no UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // The brackets show a code point that swallows a neighbour when read back.
    String v = "<";
    append_utf8(v, c);
    v += ">";
    const String literal = make_string_literal(v);
    const std::optional<std::string> back = lexed::string_value(literal.to<std::string_view>());
    // A plain comparison with a return reports the first bad code point only, not up to a million
    // failures.
    if (!back || *back != v.to<std::string>()) {
      ADD_FAILURE() << "code point " << static_cast<unsigned long>(c);
      return;
    }
  }
}

}  // namespace
}  // namespace tellwise
