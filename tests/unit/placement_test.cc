#include "core_text.h"
#include "attr/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expand_fixture.h"
#include "lexed.h"

namespace tellwise {
namespace {

using expand_test::ParsedItem;

// The first two words of each warning of an item; `located` gets, for
// each, which `tellwise` of the input both names of its deprecated
// constant stand at, where the compiler shows it.
std::vector<std::string> warnings_of(const ParsedItem& parsed,
                                     std::vector<std::size_t>& located) {
  TokenStream out;
  append_placement_warnings(*parsed.item, out);
  std::vector<std::string> warnings;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i].kind != TokenKind::Literal) continue;
    const std::string note = *lexed::string_value(out[i].text.to<std::string_view>());
    warnings.push_back(note.substr(0, note.find(' ', note.find(' ') + 1)));
    // `const NAME: () = (); NAME`: both names at one span.
    std::size_t name = i;
    while (!out[name].is_ident("const")) ++name;
    const SpanId at = out[name + 1].span;
    EXPECT_TRUE(out[name + 9].is_ident(out[name + 1].text));
    EXPECT_EQ(out[name + 9].span, at);
    std::size_t nth = 0;
    for (std::size_t t = 0; t < parsed.tokens.size(); ++t) {
      if (!parsed.tokens[t].is_ident("tellwise")) continue;
      if (parsed.tokens[t].span == at) located.push_back(nth);
      ++nth;
    }
  }
  return warnings;
}

TEST(Placement, WarnsWhereATextIsNotReadAndTheProgramCompiles) {
  struct Case {
    const char* source;
    std::vector<std::string> starts;  // the first two words of each message
    std::vector<std::size_t> at;      // which `tellwise` each is at
  };
  const Case cases[] = {
      // The first text is read; a second one, on the item or a variant, is not.
      {"#[tellwise(\"a\")] #[tellwise(\"b\")] struct S;", {"only the"}, {1}},
      {"enum E { #[tellwise(\"a\")] #[tellwise(\"b\")] #[tellwise(\"c\")] A }",
       {"only the", "only the"}, {1, 2}},
      // A crate option is no text, on the type; elsewhere it is not read.
      {"#[tellwise(crate = ::x)] #[tellwise(\"a\")] struct S(#[tellwise(crate = ::y)] u8);",
       {"`#[tellwise(crate ="}, {2}},
      {"enum E { #[tellwise(crate = ::x)] /// a\nA }", {"`#[tellwise(crate ="}, {0}},
      // A text on a field, with a text on the struct or without.
      {"struct S { #[tellwise(\"x\")] x: u8 }", {"this `#[tellwise(\"...\")]`"}, {0}},
      {"/// s\nstruct S(u8, #[tellwise(\"x\")] u8);", {"this `#[tellwise(\"...\")]`"}, {0}},
      // The enum's own text without the prefix flag; with it, it is read.
      {"#[tellwise(\"e\")] enum E { /// a\nA }", {"the `#[tellwise(\"...\")]`"}, {0}},
      {"#[prefix_enum_doc_attributes] #[tellwise(\"e\")] enum E { /// a\nA }", {}, {}},
      {"#[prefix_enum_doc_attributes] #[tellwise(\"e\")] #[tellwise(\"f\")] enum E { /// a\nA }",
       {"only the"}, {1}},
      // Where the program fails anyway, the error names the text: no warning.
      {"#[tellwise(\"e\")] enum E { A }", {}, {}},
      {"enum E { /// a\nA, B(#[tellwise(\"b\")] u8) }", {}, {}},
      // A field's text in a variant that has one is a warning.
      {"enum E { /// a\nA(#[tellwise(\"b\")] u8) }", {"this `#[tellwise(\"...\")]`"}, {0}},
      // Doc comments on fields document them; a union's derive fails anyway.
      {"struct S { /// the x\nx: u8 }", {}, {}},
      {"union U { #[tellwise(\"x\")] x: u8 }", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const ParsedItem parsed(c.source);
    ASSERT_TRUE(parsed.item);
    std::vector<std::size_t> located;
    EXPECT_EQ(warnings_of(parsed, located), c.starts);
    EXPECT_EQ(located, c.at);
  }
}

}  // namespace
}  // namespace tellwise
