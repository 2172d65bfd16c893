/*
 * Checks the write! calls rendered for a display text. Display records are built by hand, rendered
 * into a stream and compared through dump(), which marks a joint punctuation with `~` and a span
 * with `@` and its id, so that the spans of the literal and its arguments are checked along with
 * the text.
 */
#include "core_text.h"
#include "attr/display.h"

#include <gtest/gtest.h>

#include "lexed.h"

namespace tellwise {
namespace {

using lexed::dump;

Display record(const char* value, const char* written, SpanId span,
               const char* arguments = "") {
  Display r{FormatLiteral{value, written, span}, TokenStream{}, {}};
  // The arguments bring their own leading comma, as they are rendered right behind the literal.
  // The default leaves them empty.
  r.arguments.quote(arguments, span);
  return r;
}

TEST(RenderDisplay, WritesOneCallWithTheLiteralAndArgumentsAsTheyAre) {
  struct Case {
    Display record;
    const char* tokens;
  };
  const Case cases[] = {
      {record("error {}", "\"error {}\"", SpanId{9}, ", x.__tellwise_display()"),
       ":~ : core :~ : write ! ( formatter@1 , \"error {}\"@9 ,@9 x@9 .@9 __tellwise_display@9 "
       "(@9 ) )"},
      {record("some text", "\"some text\"", SpanId{4}), ":~ : core :~ : write ! ( formatter@1 , \"some text\"@4 )"},
      {record("", "\"\"", SpanId{5}), ":~ : core :~ : write ! ( formatter@1 , \"\"@5 )"},
      // A record the shorthand left alone keeps its literal as written.
      {record("{}", "r#\"{}\"#", SpanId{6}), ":~ : core :~ : write ! ( formatter@1 , r#\"{}\"#@6 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    TokenStream out;
    render_display(c.record, out);
    EXPECT_EQ(dump(out), c.tokens);
    // Rendering only reads the record.
    TokenStream again;
    render_display(c.record, again);
    EXPECT_EQ(dump(again), dump(out));
  }
}

TEST(RenderVariantDisplay, PrefixesTheEnumTextWhenThereIsOne) {
  const Display variant = record("timed out {}", "\"timed out {}\"", SpanId{8}, ", _0");
  TokenStream alone;
  // A null enum text means no prefix, so the result is the variant's call alone.
  render_variant_display(VariantDisplay{variant, nullptr}, alone);
  TokenStream plain;
  render_display(variant, plain);
  EXPECT_EQ(dump(alone), dump(plain));

  TokenStream prefixed;
  prefixed.ident("before", SpanId{2});  // rendering appends behind what is there
  Display enum_text = record("request failed", "\"request failed\"", SpanId{3});
  // The enum text and the ": " each get a call followed by `? ;`, which returns early when writing
  // fails. The variant's call comes last without it, so its result becomes the value of the
  // sequence.
  render_variant_display(VariantDisplay{variant, &enum_text}, prefixed);
  EXPECT_EQ(dump(prefixed),
            "before@2 "
            ":~ : core :~ : write ! ( formatter@1 , \"request failed\"@3 ) ? ; "
            ":~ : core :~ : write ! ( formatter@1 , \": \" ) ? ; "
            ":~ : core :~ : write ! ( formatter@1 , \"timed out {}\"@8 ,@8 _0@8 )");
}

}  // namespace
}  // namespace tellwise
