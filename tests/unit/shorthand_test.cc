#include "fmt/shorthand.h"

#include <gtest/gtest.h>

#include <string>

#include "lexed.h"
#include "syntax/literal.h"

namespace tellwise {
namespace {

using lexed::dump;

constexpr SpanId kLiteralSpan = 7;
constexpr SpanId kOldSpan = 3;

// A record as the reader would hand it over, written as a raw string so that
// a rewrite (a new plain literal) and a give-up (the old form) differ, and
// with old arguments that a rewrite drops and a give-up keeps.
Display record_for(const std::string& text) {
  Display record;
  record.format_literal = FormatLiteral{text, "r#\"" + text + "\"#", kLiteralSpan};
  record.arguments.quote(", old", kOldSpan);
  return record;
}

TEST(ExpandShorthand, RewritesReferencesOrGivesUpWholly) {
  struct Case {
    const char* before;
    const char* after;      // nullptr: the record stays as it was
    // Template text, every token located at the literal's span and resolved
    // at the call site.
    const char* arguments;
  };
  const Case cases[] = {
      {"error {x}", "error {}", ", x.__tellwise_display()"},
      {"bad index {0} of {1}", "bad index {} of {}",
       ", _0.__tellwise_display(), _1.__tellwise_display()"},
      {"expected {expected:?}, found {found:?}", "expected {:?}, found {:?}",
       ", expected, found"},
      {"[{0:>8}]", "[{:>8}]", ", _0"},
      {"{{x}}", "{{x}}", ""},
      {"{{{x}", "{{{}", ", x.__tellwise_display()"},
      {"no references", "no references", ""},
      {"", "", ""},
      {"{x.y}", "{.y}", ", x"},
      {"{café}", "{é}", ", caf"},
      {"{01} {12}", "{} {}", ", _01.__tellwise_display(), _12.__tellwise_display()"},
      {"{self:?} {_}", "{:?} {}", ", self, _.__tellwise_display()"},
      {"{x} {x}", "{} {}", ", x.__tellwise_display(), x.__tellwise_display()"},
      {"{a} {0:?} {b_1}", "{} {:?} {}",
       ", a.__tellwise_display(), _0, b_1.__tellwise_display()"},
      {"}} } {{ {x}}}", "}} } {{ {}}}", ", x.__tellwise_display()"},
      {"{x:{y}}", "{:{}}", ", x, y.__tellwise_display()"},
      {"{x} and {}", nullptr, nullptr},
      {"{:?}", nullptr, nullptr},
      {"{ x}", nullptr, nullptr},
      {"ends with {", nullptr, nullptr},
      {"ends with {x", nullptr, nullptr},
      {"ends with {0", nullptr, nullptr},
      {"{x} then {é}", nullptr, nullptr},
      {"{{{", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Display record = record_for(c.before);
    const Display original = record_for(c.before);
    ASSERT_FALSE(expand_shorthand(record));
    if (c.after == nullptr) {
      EXPECT_EQ(record.format_literal.value, original.format_literal.value);
      EXPECT_EQ(record.format_literal.written, original.format_literal.written);
      EXPECT_EQ(record.format_literal.span, kLiteralSpan);
      EXPECT_EQ(dump(record.arguments), dump(original.arguments));
      continue;
    }
    EXPECT_EQ(record.format_literal.value, c.after);
    EXPECT_EQ(string_literal_value(record.format_literal.written),
              std::optional<std::string>(c.after));
    EXPECT_EQ(record.format_literal.written.front(), '"');  // made anew
    EXPECT_EQ(record.format_literal.span, kLiteralSpan);
    TokenStream expected;
    expected.quote(c.arguments, kLiteralSpan);
    expected.resolve_at(0, kCallSite);
    EXPECT_EQ(dump(record.arguments), dump(expected));
  }
}

TEST(ExpandShorthand, PlainSelfReferenceIsAnErrorAtTheText) {
  // Through Display, `{self}` would call the implementation being made.
  for (const char* text : {"{self}", "me: {self}", "{x} {self} {}"}) {
    SCOPED_TRACE(text);
    Display record = record_for(text);
    const std::optional<Error> error = expand_shorthand(record);
    ASSERT_TRUE(error);
    ASSERT_EQ(error->messages.size(), 1u);
    EXPECT_EQ(error->messages[0].text, kSelfReference);
    EXPECT_EQ(error->messages[0].start, kLiteralSpan);
    EXPECT_EQ(error->messages[0].end, kLiteralSpan);
  }
  // Given up before it is reached, the text stays as it was.
  Display record = record_for("{} {self}");
  EXPECT_FALSE(expand_shorthand(record));
}

TEST(ExpandShorthand, NewLiteralEscapesWhatTheTextHolds) {
  Display record = record_for("quote \" backslash \\ {x}\nline");
  ASSERT_FALSE(expand_shorthand(record));
  EXPECT_EQ(string_literal_value(record.format_literal.written),
            std::optional<std::string>("quote \" backslash \\ {}\nline"));
}

TEST(ExpandShorthand, ManyReferencesStayLinear) {
  // 100,000 references: a quadratic rewrite would take minutes here.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "{x}{0:?}";
  Display record = record_for(text);
  ASSERT_FALSE(expand_shorthand(record));
  EXPECT_EQ(record.format_literal.value.size(), 100000u * 6);
  // `, x . __tellwise_display ( )` is 6 records, `, _0` is 2.
  EXPECT_EQ(record.arguments.size(), 100000u * 8);
}

TEST(TakeScanners, StopAtTheFirstCharacterOutsideTheirSet) {
  struct Case {
    const char* text;
    const char* ident;
    const char* ident_rest;
    const char* integer;  // nullptr when the text does not start with a digit
    const char* integer_rest;
  };
  const Case cases[] = {
      {"name}", "name", "}", nullptr, nullptr},
      {"a_1:?}", "a_1", ":?}", nullptr, nullptr},
      {"_", "_", "", nullptr, nullptr},
      {"caf\xC3\xA9}", "caf", "\xC3\xA9}", nullptr, nullptr},
      {"007}", "007", "}", "_007", "}"},
      {"12ab}", "12ab", "}", "_12", "ab}"},
      {"3", "3", "", "_3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view rest = c.text;
    EXPECT_EQ(take_ident(rest), c.ident);
    EXPECT_EQ(rest, c.ident_rest);
    if (c.integer == nullptr) continue;
    rest = c.text;
    EXPECT_EQ(take_int(rest), c.integer);
    EXPECT_EQ(rest, c.integer_rest);
  }
}

}  // namespace
}  // namespace tellwise
