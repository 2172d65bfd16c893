/*
 * Checks that print() turns a token stream into readable text without changing what it lexes to.
 * Source snippets go through the lexer, the printer and the lexer again, and the two token streams
 * must match. Streams built by hand cover spacings and invisible groups that need not come from
 * source text, so their print is compared directly. The last test bounds the output size for very
 * deep nesting.
 */
#include "core_text.h"
#include "text/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "lexed.h"

namespace tellwise {
namespace {

using lexed::lex_text;
using lexed::same_tokens;

// Lexes `text`, prints it, and checks that the print lexes to the same
// tokens; returns the print.
std::string round_trip(std::string_view text) {
  // Tokens are compared rather than text, since the printer is free to change whitespace. The
  // checks do not stop the function, so a source that fails to lex is still printed and may report
  // several failures.
  lexed::Lexed first = lex_text(text);
  EXPECT_FALSE(first.result.error) << text;
  const std::string printed = print(first.result.tokens);
  lexed::Lexed again = lex_text(printed);
  EXPECT_FALSE(again.result.error) << printed;
  EXPECT_TRUE(same_tokens(first.result.tokens, again.result.tokens))
      << "--- source\n" << text << "\n--- printed\n" << printed << "\n--- tokens\n"
      << lexed::render(first.result.tokens) << "\n--- tokens of the print\n"
      << lexed::render(again.result.tokens);
  return printed;
}

TEST(Printer, LaysOutGeneratedCodeForPeople) {
  const char* source =
      "#[allow(x)] const _: () = { impl<'a, T: Trait> ::core::fmt::Display for "
      "Foo<'a, T> where T: X { fn fmt(&self, formatter: &mut ::core::fmt::Formatter) "
      "-> ::core::fmt::Result { let Self { x, y } = self; match self { Self::A(_0) => "
      "{ write!(formatter, \"a {}\", _0.__tellwise_display()) }, Self::B => "
      "write!(formatter, \"b\"), } } } }; struct Unit; ::core::compile_error! "
      "{ \"message\" }";
  // Braces do not all break alike: the const, impl, fn and match bodies go one level deeper per
  // line, while the `Self { x, y }` pattern, the block of a match arm and the braces of
  // `compile_error!` stay on one line.
  EXPECT_EQ(round_trip(source),
            "#[allow(x)]\n"
            "const _: () = {\n"
            "    impl<'a, T: Trait> ::core::fmt::Display for Foo<'a, T> where T: X {\n"
            "        fn fmt(&self, formatter: &mut ::core::fmt::Formatter) -> "
            "::core::fmt::Result {\n"
            "            let Self { x, y } = self;\n"
            "            match self {\n"
            "                Self::A(_0) => { write!(formatter, \"a {}\", "
            "_0.__tellwise_display()) },\n"
            "                Self::B => write!(formatter, \"b\"),\n"
            "            }\n"
            "        }\n"
            "    }\n"
            "};\n"
            "struct Unit;\n"
            "::core::compile_error! { \"message\" }\n");
}

// The snippets gather tokens that a lost or added space would change, such as `1..=2`, `x.0.1`, `-
// -x`, `r#type` and `"s"suffix`. Layout is not compared here, and the empty source must print to
// something that lexes to no tokens.
TEST(Printer, RoundTripsSource) {
  const char* const sources[] = {
      "/// doc \"quoted\"\n#[derive(Debug)] pub(crate) struct S<'a, T: ?Sized + 'a, "
      "const N: usize = 3> where T: Fn(u8) -> u8, [(); N]: Sized { x: &'a T, r#type: "
      "[u8; N] }",
      "//! inner\nenum E { A = 1 << 2, B(i32, String), C { x: u8 } } union U { a: u8 }",
      "fn f() { let x = 1..=2; let y = a..b; let z = 1.0.max(2.); x.0.1; -1 - -x; "
      "!a != b; &&x || *y; a <<= b >>= c; 'outer: loop { break 'outer; } }",
      "macro_rules! m { ($x:expr, $($y:tt)*) => { $x + $($y)* }; } m!(1, 2 3); "
      "vec![1, 2]; x? ; y?;",
      "impl<T> Tr for Vec<T> where for<'b> &'b T: Into<u8> { type X = <T as Tr>::Y; "
      "fn g(self) -> Self::X { if a { b } else if c { d } else { e } } }",
      "r#\"raw\"# b\"bytes\" c\"c\" 'c' b'c' 1u8 0x1F 1e10 \"s\"suffix r#fn",
      "",
  };
  for (const char* s : sources) round_trip(s);
}

// Streams a derive builds need not come from the lexer: every alone
// punctuation stays alone, and tokens that would fuse are kept apart.
TEST(Printer, KeepsBuiltTokensApart) {
  TokenStream ts;
  ts.quote("write!(formatter, \"x\")?; x: &'_ T");
  // `?` and `;` are separate alone tokens, so a space keeps them from being read back as a joint
  // pair.
  EXPECT_EQ(print(ts), "write!(formatter, \"x\")? ;\nx: &'_ T\n");

  TokenStream fused;
  fused.punct('/', Spacing::Joint);
  fused.punct('*', Spacing::Alone);
  fused.literal("1");
  fused.punct('.', Spacing::Alone);
  fused.ident("r");
  fused.literal("\"s\"");
  fused.ident("b");
  fused.punct('\'', Spacing::Joint);
  fused.ident("a");
  EXPECT_EQ(print(fused), "/ *1 .r \"s\" b 'a\n");

  // A group without delimiters leaves no mark in the text, so `+ b` prints as if it stood directly
  // after `a`, and lexing the print would not bring the group back.
  TokenStream invisible;
  invisible.ident("a");
  invisible.open(Delimiter::None);
  invisible.punct('+', Spacing::Alone);
  invisible.ident("b");
  invisible.close();
  invisible.punct(';', Spacing::Alone);
  EXPECT_EQ(print(invisible), "a + b;\n");
}

TEST(Printer, DeepNestingStaysLinear) {
  const std::size_t depth = 100000;
  const std::string braces = std::string(depth, '{') + "x;" + std::string(depth, '}');
  lexed::Lexed l = lex_text(braces);
  ASSERT_FALSE(l.result.error);
  const std::string printed = print(l.result.tokens);
  // The limit is 30,000,000 bytes for 100,000 levels. Indenting every level by four more spaces
  // would need about 20,000,000,000 for the opening lines alone, so the indent cannot keep growing
  // with depth.
  EXPECT_LT(printed.size(), 300 * depth);
  lexed::Lexed back = lex_text(printed);
  EXPECT_TRUE(same_tokens(l.result.tokens, back.result.tokens));
}

}  // namespace
}  // namespace tellwise
