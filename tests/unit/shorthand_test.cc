#include "core_text.h"
#include "fmt/shorthand.h"

#include <gtest/gtest.h>

#include <string>

namespace tellwise {
namespace {

// The references of a scan, space-separated: a name as written, a position
// as `#` and its digits, either followed by `:` when a format spec follows.
std::string references(const Shorthand& scan) {
  std::string out;
  for (const Reference& reference : scan.references) {
    if (!out.empty()) out.push_back(' ');
    if (reference.kind == Reference::Kind::Position) out.push_back('#');
    out.append(reference.name.data(), reference.name.size());
    if (reference.has_format_spec) out.push_back(':');
  }
  return out;
}

TEST(ExpandShorthand, TakesNamesOutOfTheTextOrGivesUpWholly) {
  using Outcome = ShorthandOutcome;
  struct Case {
    const char* before;
    Outcome outcome;
    const char* after;  // for Rewritten
    const char* references;
  };
  const Case cases[] = {
      {"error {x}", Outcome::Rewritten, "error {}", "x"},
      {"bad index {0} of {1}", Outcome::Rewritten, "bad index {} of {}", "#0 #1"},
      {"expected {expected:?}, found {found:?}", Outcome::Rewritten,
       "expected {:?}, found {:?}", "expected: found:"},
      {"[{0:>8}]", Outcome::Rewritten, "[{:>8}]", "#0:"},
      {"{{x}}", Outcome::Rewritten, "{{x}}", ""},
      {"{{{x}", Outcome::Rewritten, "{{{}", "x"},
      {"no references", Outcome::Rewritten, "no references", ""},
      {"", Outcome::Rewritten, "", ""},
      {"{x.y}", Outcome::Rewritten, "{.y}", "x:"},
      // A name is a run of ASCII letters, digits and `_`; a position a run
      // of ASCII digits, whatever follows them.
      {"{café}", Outcome::Rewritten, "{é}", "caf:"},
      {"{a_1:?}", Outcome::Rewritten, "{:?}", "a_1:"},
      {"{01} {12}", Outcome::Rewritten, "{} {}", "#01 #12"},
      {"{007}", Outcome::Rewritten, "{}", "#007"},
      {"{12ab}", Outcome::Malformed, "", ""},
      {"{self:?} {_}", Outcome::Rewritten, "{:?} {}", "self: _"},
      {"{x} {x}", Outcome::Rewritten, "{} {}", "x x"},
      {"{a} {0:?} {b_1}", Outcome::Rewritten, "{} {:?} {}", "a #0: b_1"},
      {"}} } {{ {x}}}", Outcome::Rewritten, "}} } {{ {}}}", "x"},
      {"{x:{y}}", Outcome::Rewritten, "{:{}}", "x: y"},
      {"quote \" backslash \\ {x}\nline", Outcome::Rewritten,
       "quote \" backslash \\ {}\nline", "x"},
      {"{x} and {}", Outcome::NotAReference, "", ""},
      {"{:?}", Outcome::NotAReference, "", ""},
      {"{ x}", Outcome::NotAReference, "", ""},
      {"{x} then {é}", Outcome::NotAReference, "", ""},
      {"{} {self}", Outcome::NotAReference, "", ""},
      // What no placeholder holds after a name: the text goes to the
      // macros as written.
      {"{name and more}", Outcome::Malformed, "", ""},
      {"{x} then {y-1}", Outcome::Malformed, "", ""},
      {"{0,1}", Outcome::Malformed, "", ""},
      {"{x } {y\t:?}", Outcome::Rewritten, "{ } {\t:?}", "x: y:"},
      {"ends with {", Outcome::CutOff, "", ""},
      {"ends with {x", Outcome::CutOff, "", ""},
      {"ends with {0", Outcome::CutOff, "", ""},
      {"{{{", Outcome::CutOff, "", ""},
      {"{self", Outcome::CutOff, "", ""},
      // Through Display, `{self}` would call the implementation being made,
      // in any form that prints with Display; the references read up to
      // the point of giving up are kept for the report.
      {"{self}", Outcome::SelfReference, "{}", "self"},
      {"me: {self}", Outcome::SelfReference, "me: {}", "self"},
      {"{self:} {self:>8} {self:<w$} {self }", Outcome::SelfReference, "{:} {:>8} {:<w$} { }",
       "self: self: self: self:"},
      {"{x} {self} {}", Outcome::SelfReference, "", "x self"},
      {"{self:?} {self:x} {self:e}", Outcome::Rewritten, "{:?} {:x} {:e}", "self: self: self:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const Shorthand scan = expand_shorthand(c.before);
    EXPECT_EQ(scan.outcome, c.outcome);
    EXPECT_EQ(scan.text, c.after);
    EXPECT_EQ(references(scan), c.references);
  }
}

// What follows a name, read as the formatting macros read it: the trait it
// prints with, and the placeholder's length up to its `}`.
TEST(ReadPlaceholderEnd, FindsTheTraitAndTheEnd) {
  struct Case {
    const char* rest;
    SpecTrait trait;
    std::size_t length;
    const char* name;  // the trait as written
  };
  const Case cases[] = {
      {"}", SpecTrait::Display, 1, ""},
      {"  } tail", SpecTrait::Display, 3, ""},
      {":}", SpecTrait::Display, 2, ""},
      {":>8}", SpecTrait::Display, 4, ""},
      {":x<5} x", SpecTrait::Display, 5, ""},
      {":}^5}", SpecTrait::Display, 5, ""},
      {":é<5}", SpecTrait::Display, 6, ""},
      {":+#010.3}", SpecTrait::Display, 9, ""},
      {":0$}", SpecTrait::Display, 4, ""},
      {":>width$.prec$}", SpecTrait::Display, 15, ""},
      {":.*}", SpecTrait::Display, 4, ""},
      {":?}", SpecTrait::Known, 3, "?"},
      {":#x?}", SpecTrait::Known, 5, "x?"},
      {":08b}", SpecTrait::Known, 5, "b"},
      {":<x}", SpecTrait::Known, 4, "x"},
      {":e}", SpecTrait::Known, 3, "e"},
      {":Q}", SpecTrait::Unknown, 3, "Q"},
      {":>8width}", SpecTrait::Unknown, 9, "width"},
      {":d}", SpecTrait::Unknown, 3, "d"},
      {":?#}", SpecTrait::Unread, 0, ""},
      {":x", SpecTrait::Unread, 0, ""},
      {".y}", SpecTrait::Unread, 0, ""},
      {"", SpecTrait::Unread, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    const PlaceholderEnd end = read_placeholder_end(c.rest);
    EXPECT_EQ(end.trait, c.trait);
    EXPECT_EQ(end.length, c.length);
    EXPECT_EQ(end.name, c.name);
  }
}

TEST(ExpandShorthand, ManyReferencesStayLinear) {
  // 100,000 references: a quadratic rewrite would take minutes here.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "{x}{0:?}";
  const Shorthand scan = expand_shorthand(view_of(text));
  ASSERT_EQ(scan.outcome, ShorthandOutcome::Rewritten);
  EXPECT_EQ(scan.text.size(), 100000u * 6);
  EXPECT_EQ(scan.references.size(), 100000u * 2);
}

}  // namespace
}  // namespace tellwise
