#include "core_text.h"
#include "fmt/shorthand.h"

#include <gtest/gtest.h>

#include <string>

namespace tellwise {
namespace {

// The references and mistakes of a scan, space-separated, in text order:
// a name as written, a position as `#` and its digits, `{}` as `-`, each
// followed by `:` when a format spec follows; a mistake as `!`, its kind's
// letter and the text it quotes.
std::string scanned(StringView text, const Shorthand& scan) {
  std::string out;
  std::size_t m = 0;
  auto mistake = [&](const TextMistake& mistake) {
    if (!out.empty()) out.push_back(' ');
    out += "!";
    out += "UALNCS"[static_cast<int>(mistake.kind)];
    out += std::string(text.substr(mistake.offset, mistake.length).data(), mistake.length);
  };
  for (const Reference& reference : scan.references) {
    for (; m < scan.mistakes.size() && scan.mistakes[m].offset < reference.offset; ++m) {
      mistake(scan.mistakes[m]);
    }
    if (!out.empty()) out.push_back(' ');
    if (reference.kind == Reference::Kind::Position) out.push_back('#');
    if (reference.kind == Reference::Kind::Next) out.push_back('-');
    out += std::string(reference.name.data(), reference.name.size());
    if (reference.argument_end + 1 != reference.offset + reference.length) out.push_back(':');
  }
  for (; m < scan.mistakes.size(); ++m) mistake(scan.mistakes[m]);
  return out;
}

// Every placeholder and every mistake of the grammar, in text order; the
// scan goes on after the `}` of a placeholder it cannot read.
TEST(ExpandShorthand, ReadsEveryPlaceholderAndEveryMistake) {
  struct Case {
    const char* text;
    const char* scanned;
  };
  const Case cases[] = {
      {"error {x}", "x"},
      {"bad index {0} of {1}", "#0 #1"},
      {"expected {expected:?}, found {found:?}", "expected: found:"},
      {"[{0:>8}]", "#0:"},
      {"{{x}}", ""},
      {"{{{x}", "x"},
      {"no references", ""},
      {"", ""},
      // A name is the language's identifier, beyond ASCII too; `r#` is
      // taken off.
      {"{café} {naïve:?}", "café naïve:"},
      {"{r#type} {r#gen:?}", "type gen:"},
      {"{a_1:?} {_0}", "a_1: _0"},
      {"{01} {12}", "#01 #12"},
      {"{self:?} {_}", "self: _"},
      {"{x} {x}", "x x"},
      {"}} {{ {x}}}", "x"},
      {"quote \" backslash \\ {x}\nline", "x"},
      {"{x } {y\t:?} {z\u3000}", "x: y: z:"},
      {"{} {:?} {:>8}", "- -: -:"},
      {"{x:.*} {x:>w$.p$}", "x: x:"},
      // Fill characters are any character, braces too.
      {"{x:}<5} {x:{>5} {x:é^5}", "x: x: x:"},
      // Mistakes: each is reported, and the scan goes on.
      {"ends with {", "!U{"},
      {"ends with {x", "!U{x"},
      {"{x:>8", "!U{x:>8"},
      {"{a} {name and more} {b}", "a !A{name and more} b"},
      {"{self.name} {items[0]}", "!A{self.name} !A{items[0]}"},
      {"{12ab}", "!A{12ab}"},
      {"{0,1}", "!A{0,1}"},
      {"{ name } {x}", "!L{ name } x"},
      {"{-} {x}", "!N{-} x"},
      {"{ } and", "!N{ }"},
      {"a } b }} c }", "!C} !C}"},
      {"{x:##} {x:?#} {x:_} {x:.-1} {x:1.2.3}", "!S{x:##} !S{x:?#} !S{x:_} !S{x:.-1} !S{x:1.2.3}"},
      {"{x:Q} {x:.2f}", "x: x:"},
      {"{x} {y", "x !U{y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Shorthand scan = expand_shorthand(c.text);
    EXPECT_EQ(scanned(c.text, scan), c.scanned);
  }
}

// The counts of a format spec, with where they stand in the text.
TEST(ExpandShorthand, FindsTheCounts) {
  const char* const text = "{x:>w$.2} {0:1$.prec$} {y:.*} {z:0$} {v:08}";
  const Shorthand scan = expand_shorthand(text);
  ASSERT_EQ(scan.references.size(), 5u);
  const PlaceholderEnd& first = scan.references[0].end;
  EXPECT_EQ(first.width.kind, Count::Kind::Name);
  EXPECT_EQ(first.width.text, "w");
  EXPECT_EQ(first.width.offset, 4u);
  EXPECT_EQ(first.precision.kind, Count::Kind::Literal);
  const PlaceholderEnd& second = scan.references[1].end;
  EXPECT_EQ(second.width.kind, Count::Kind::Position);
  EXPECT_EQ(second.width.text, "1");
  EXPECT_EQ(second.precision.kind, Count::Kind::Name);
  EXPECT_EQ(second.precision.text, "prec");
  EXPECT_EQ(StringView(text).substr(second.precision.offset, 4), "prec");
  EXPECT_EQ(scan.references[2].end.precision.kind, Count::Kind::Star);
  EXPECT_EQ(scan.references[3].end.width.kind, Count::Kind::Position);
  EXPECT_EQ(scan.references[3].end.width.text, "0");
  EXPECT_EQ(scan.references[4].end.width.kind, Count::Kind::Literal);
  EXPECT_EQ(scan.references[4].end.width.text, "8");
}

// What follows a name, read as the formatting macros read it: the trait it
// prints with, and the placeholder's length up to its `}`.
TEST(ReadPlaceholderEnd, FindsTheTraitAndTheEnd) {
  struct Case {
    const char* rest;
    FormatTrait trait;
    std::size_t length;
    const char* name;  // the trait as written
  };
  const Case cases[] = {
      {"}", FormatTrait::Display, 1, ""},
      {"  } tail", FormatTrait::Display, 3, ""},
      {":}", FormatTrait::Display, 2, ""},
      {":>8}", FormatTrait::Display, 4, ""},
      {":x<5} x", FormatTrait::Display, 5, ""},
      {":}^5}", FormatTrait::Display, 5, ""},
      {":é<5}", FormatTrait::Display, 6, ""},
      {":+#010.3}", FormatTrait::Display, 9, ""},
      {":0$}", FormatTrait::Display, 4, ""},
      {":>width$.prec$}", FormatTrait::Display, 15, ""},
      {":.*}", FormatTrait::Display, 4, ""},
      {":? }", FormatTrait::Known, 4, "?"},
      {":.}", FormatTrait::Display, 3, ""},
      {":?}", FormatTrait::Known, 3, "?"},
      {":#x?}", FormatTrait::Known, 5, "x?"},
      {":08b}", FormatTrait::Known, 5, "b"},
      {":<x}", FormatTrait::Known, 4, "x"},
      {":e}", FormatTrait::Known, 3, "e"},
      {":Q}", FormatTrait::Unknown, 3, "Q"},
      {":>8width}", FormatTrait::Unknown, 9, "width"},
      {":d}", FormatTrait::Unknown, 3, "d"},
      {":?#}", FormatTrait::Unread, 0, ""},
      {":_}", FormatTrait::Unread, 0, ""},
      {":x", FormatTrait::Unread, 0, ""},
      {".y}", FormatTrait::Unread, 0, ""},
      {"", FormatTrait::Unread, 0, ""},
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
  EXPECT_TRUE(scan.mistakes.empty());
  EXPECT_EQ(scan.references.size(), 100000u * 2);
}

}  // namespace
}  // namespace tellwise
