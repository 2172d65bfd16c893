/*
 * Checks what derive() puts around an implementation and how it reports failure. For items that
 * expand, the output is split at the wrapper's brace group: the outside is compared with fixed
 * text, the inside with what specialization() and impl_struct() or impl_enum() give when called
 * directly. The other tests check the message and span of an error.
 */
#include "core_text.h"
#include "expand/derive.h"

#include <gtest/gtest.h>

#include <string>

#include "expand/impl_enum.h"
#include "expand/impl_struct.h"
#include "expand/prelude.h"
#include "expand_fixture.h"

namespace tellwise {
namespace {

using expand_test::all_spans_are;
using expand_test::ParsedItem;

// The contents of the wrapper's brace group: the prelude, then the impl.
TEST(Derive, WrapsThePreludeAndTheImplementation) {
  const char* items[] = {
      "/// unit\nstruct Marker;",
      "/// tuple {0}\nstruct Wrapper<T>(T);",
      "/// named {a}\nstruct Named { a: u8 }",
      "enum E { /// a\n A }",
      "enum Never {}",
      "struct NoText(u8);",
  };
  for (const char* item : items) {
    SCOPED_TRACE(item);
    const ParsedItem parsed(item);
    ASSERT_TRUE(parsed.item);
    TokenStream out;
    ASSERT_TRUE(derive(*parsed.item, out).ok());
    std::vector<std::size_t> trees;
    // next() steps over a whole group, so this collects top-level trees only: `#`, `[...]`,
    // `const`, `_`, `:`, `()`, `=`, `{...}` and `;`. That makes nine, with `_` at index 3 and the
    // braces at index 7.
    for (std::size_t i = 0; i < out.size(); i = out.next(i)) trees.push_back(i);
    ASSERT_EQ(trees.size(), 9u);
    EXPECT_TRUE(out[trees[3]].is_ident("_"));  // an identifier, not a punct
    const std::size_t brace = trees[7];
    ASSERT_TRUE(out[brace].is_open(Delimiter::Brace));
    // Every record outside the brace group's contents.
    const std::size_t close = out[brace].partner;
    TokenStream before;
    TokenStream after;
    // The end of a range is exclusive, so neither range holds the braces. That is why the
    // comparison adds ` { } ` itself and the brace's span has its own check.
    before.append_range(out, 0, brace);
    after.append_range(out, close + 1, out.size());
    EXPECT_EQ(lexed::render(before) + " { } " + lexed::render(after),
              "# [ allow ( non_upper_case_globals , unused_attributes , "
              "unused_qualifications , deprecated ) ] const _ : ( ) = { } ;");
    EXPECT_TRUE(all_spans_are(before, kCallSite));
    EXPECT_TRUE(all_spans_are(after, kCallSite));
    EXPECT_EQ(out[brace].span, kCallSite);

    const ItemInput& input = *parsed.item;
    // Built by the same functions that derive() is compared against, so this test fixes the order,
    // prelude before implementation, and not the wording of either.
    TokenStream impl;
    ASSERT_TRUE((input.kind == ItemKind::Enum ? impl_enum(input, input.variants, impl)
                                              : impl_struct(input, input.fields, impl))
                    .ok());
    const TokenStream prelude = specialization(*input.tokens);
    TokenStream expected = prelude;
    expected.append(impl);
    TokenStream contents;
    contents.append_range(out, brace + 1, out[brace].partner);
    EXPECT_EQ(lexed::render(contents), lexed::render(expected));
    EXPECT_TRUE(contents[0].is_ident("use"));
  }
}

TEST(Derive, UnionsAreRejectedOverTheWholeItem) {
  struct Case {
    const char* item;
    // Text of the item's first token, where the error must start, be it an attribute, the
    // visibility or `union` itself. The end is the brace group, so the range covers the item.
    const char* first;
  };
  const Case cases[] = {
      {"union U { a: u32 }", "union"},
      {"pub(crate) union U<T: Copy> { a: T }", "pub"},
      {"/// doc\n#[repr(C)] union U { a: u32, b: f32 }", "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    ASSERT_TRUE(parsed.item);
    TokenStream out;
    Result<void> result = derive(*parsed.item, out);
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.error().messages.size(), 1u);
    const ErrorMessage& message = result.error().messages[0];
    EXPECT_EQ(message.text, "Unions are not supported");
    EXPECT_EQ(message.start, parsed.span_of(c.first));
    EXPECT_EQ(message.end, parsed.span_of("{"));
  }
}

TEST(Derive, ExpansionErrorsPassUpUnchanged) {
  // The item parses, so the failure comes from derive(): neither variant has a doc comment, and
  // the single error points at the `enum` keyword.
  const ParsedItem parsed("enum E { A, B }");
  ASSERT_TRUE(parsed.item);
  TokenStream out;
  Result<void> result = derive(*parsed.item, out);
  ASSERT_FALSE(result.ok());
  ASSERT_EQ(result.error().messages.size(), 1u);
  EXPECT_EQ(result.error().messages[0].text, "Missing doc comments");
  EXPECT_EQ(result.error().messages[0].start, parsed.span_of("enum"));
}

}  // namespace
}  // namespace tellwise
