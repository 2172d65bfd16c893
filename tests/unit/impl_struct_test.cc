/*
 * Checks the `Display` impl that `impl_struct` generates for one parsed struct. Source text
 * becomes a `ParsedItem`, `expand_struct` runs the generator on it, and the tests compare the
 * printed stream with expected Rust text or look up the spans of chosen identifiers in it.
 * `struct_impl` builds the expected text from the three parts that vary between structs: the
 * header, the pattern that destructures `self`, and the write call. Printed text carries no spans,
 * so hygiene has tests of its own that read the token stream directly.
 */
#include "core_text.h"
#include "expand/impl_struct.h"

#include <gtest/gtest.h>

#include <string>

#include "expand_fixture.h"

namespace tellwise {
namespace {

using expand_test::display_impl_text;
using expand_test::ident_spans;
using expand_test::ParsedItem;
using expand_test::printed;
using expand_test::repeated;

// An item that did not parse and an expansion that failed both come back as an empty stream, but
// only the failed expansion also records a test failure here. A test that must tell "succeeded
// with no output" from these calls `impl_struct` itself.
TokenStream expand_struct(const ParsedItem& parsed) {
  if (!parsed.item) return {};
  TokenStream out;
  Result<void> result = impl_struct(*parsed.item, parsed.item->fields, out);
  EXPECT_TRUE(result.ok());
  return result.ok() ? out : TokenStream{};
}

// The impl block of a struct with `header`, binding `pattern`, writing with
// `write`.
std::string struct_impl(const std::string& header, const std::string& pattern,
                        const std::string& write) {
  // The `allow` attribute belongs to every expected body because the pattern binds each field,
  // whether or not the text uses it: the text `pair` over two fields leaves both `_0` and `_1`
  // unused.
  return display_impl_text(
      header, "#[allow(unused_variables, unused_assignments)] let " + pattern +
                  " = self; " + write);
}

// A field whose type is a type parameter prints through its bounds alone,
// so it is passed as it is.
TEST(ImplStruct, WholeImplBlockOfAGenericTupleStruct) {
  const ParsedItem parsed("/// wrapped: {0}\nstruct Wrapper<T>(T);");
  // Spelled out in full instead of through `struct_impl`, so this expectation does not depend on
  // the helpers that the other tests share.
  EXPECT_EQ(
      print(expand_struct(parsed)),
      printed("#[automatically_derived] impl<T> ::core::fmt::Display for Wrapper<T> "
              "where T: ::core::fmt::Display { "
              "fn fmt(&self, formatter: &mut ::core::fmt::Formatter) -> "
              "::core::fmt::Result { "
              "#[allow(unused_variables, unused_assignments)] "
              "let Self(_0) = self; "
              "::core::write!(formatter, \"wrapped: {0}\", _0) "
              "} }"));
}

TEST(ImplStruct, HeaderDropsDefaultsAndKeepsBounds) {
  const ParsedItem parsed(
      "/// pair\nstruct Pair<'a, T: Clone, const N: usize = 4>(&'a T, [u8; "
      "N]);");
  // Rust rejects parameter defaults on an impl, so `= 4` must go, while the type's own argument
  // list carries bare names: `Pair<'a, T, N>`. The text names no field, so no `where` clause is
  // added for `T`.
  EXPECT_EQ(
      print(expand_struct(parsed)),
      printed(struct_impl("#[automatically_derived] impl<'a, T: Clone, const N: usize> "
                          "::core::fmt::Display for Pair<'a, T, N>",
                          "Self(_0, _1)", "::core::write!(formatter, \"pair\")")));
}

TEST(ImplStruct, PatternByFieldForm) {
  struct Case {
    const char* item;
    const char* name;
    const char* pattern;
  };
  // A unit struct has nothing to bind and matches `_`, while empty braces and empty parentheses
  // keep their own form. Visibility and field attributes must not reach the pattern, raw names
  // keep their `r#`, and the eleventh tuple field checks that the numbering goes on to `_10`.
  const Case cases[] = {
      {"struct Marker;", "Marker", "_"},
      {"struct Empty {}", "Empty", "Self {}"},
      {"struct Empty();", "Empty", "Self()"},
      {"struct Extent { start: usize, pub end: usize }", "Extent",
       "Self { start, end }"},
      {"struct Raw { r#type: u8, #[allow(dead_code)] r#fn: u8, }", "Raw",
       "Self { r#type, r#fn }"},
      {"struct Eleven(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, pub u8);",
       "Eleven", "Self(_0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(std::string("/// text\n") + c.item);
    EXPECT_EQ(print(expand_struct(parsed)),
              printed(struct_impl(
                  std::string("#[automatically_derived] impl ::core::fmt::Display for ") + c.name,
                  c.pattern, "::core::write!(formatter, \"text\")")));
  }
}

TEST(ImplStruct, NoTextGivesNoImplementation) {
  for (const char* item :
       {"struct Plain;", "#[derive(Debug)] struct S<T>(T);",
        "#[ignore_extra_doc_attributes] struct S { a: u8 }"}) {
    SCOPED_TRACE(item);
    const ParsedItem parsed(item);
    ASSERT_TRUE(parsed.item);
    TokenStream out;
    // Called without `expand_struct`, which would turn a failure into the same empty stream that
    // this test expects from a success.
    ASSERT_TRUE(impl_struct(*parsed.item, parsed.item->fields, out).ok());
    EXPECT_TRUE(out.empty());
  }
}

TEST(ImplStruct, OwnWhereClauseIsKeptWithItsTrailingComma) {
  const ParsedItem parsed(
      "#[tellwise(\"{0}\")]\nstruct S<T>(T) where T: Clone + "
      "::core::fmt::Display,;");
  // The clause already bounds `T` by `Display`, so although `{0}` prints a field of type `T`, the
  // bound appears once and nothing follows the trailing comma.
  EXPECT_EQ(
      print(expand_struct(parsed)),
      printed(struct_impl(
          "#[automatically_derived] impl<T> ::core::fmt::Display for S<T> "
          "where T: Clone + ::core::fmt::Display,",
          "Self(_0)", "::core::write!(formatter, \"{0}\", _0)")));
}

// Names from the input keep their spans; the `fmt` parameter has the
// mixed-site span so that a field called `formatter` cannot shadow it.
TEST(ImplStruct, SpansOfNamesAndTheFormatterParameter) {
  const ParsedItem parsed(
      "/// {formatter} at {start}\nstruct Extent { start: usize, formatter: u8 "
      "}");
  const TokenStream out = expand_struct(parsed);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(ident_spans(out, "Extent"),
            std::vector<SpanId>{parsed.span_of("Extent")});
  // The binding, then the argument of `{start}`.
  ASSERT_EQ(ident_spans(out, "start").size(), 2u);
  // `ident_spans` is indexed here in output order, so the binding in the pattern comes before the
  // argument of the write call.
  EXPECT_EQ(ident_spans(out, "start")[0], parsed.span_of("start"));
  std::vector<SpanId> formatter = ident_spans(out, "formatter");
  // The parameter, the field binding, the write call's, the argument.
  ASSERT_EQ(formatter.size(), 4u);
  EXPECT_EQ(formatter[0], kMixedSite);
  EXPECT_EQ(formatter[1], parsed.span_of("formatter"));
  // The write call must carry the same mixed-site span as the parameter. With the field's span it
  // would resolve to the `u8` binding and the generated code would write into the field.
  EXPECT_EQ(formatter[2], kMixedSite);
  EXPECT_NE(formatter[3], kMixedSite);
  EXPECT_EQ(ident_spans(out, "Self"), std::vector<SpanId>{kCallSite});
}

TEST(ImplStruct, TupleBindingsStandAtTheirFieldsTypes) {
  const ParsedItem parsed("/// {1}\nstruct P(u8, pub Vec<u8>);");
  const TokenStream out = expand_struct(parsed);
  // A tuple field has no name to take a span from, so its binding borrows that of its type. `_0`
  // occurs once because the text uses only `{1}`; `_1` occurs as binding and as argument.
  EXPECT_EQ(ident_spans(out, "_0"), std::vector<SpanId>{parsed.span_of("u8")});
  ASSERT_EQ(ident_spans(out, "_1").size(), 2u);
  EXPECT_EQ(ident_spans(out, "_1")[0], parsed.span_of("Vec"));
}

TEST(ImplStruct, ManyFieldsExpand) {
  constexpr int kFields = 100000;
  const std::string source = repeated(
      "/// many\nstruct Many {", kFields,
      [](int i) { return " f" + std::to_string(i) + ": u8,"; }, " }");
  const ParsedItem parsed(source);
  const TokenStream out = expand_struct(parsed);
  // The fields run from `f0` to `f99999`, so finding the last one shows that the pattern was
  // written to its end. It occurs once because the text names no field.
  EXPECT_EQ(ident_spans(out, "f99999").size(), 1u);
}

// A struct without text gets no impl, unless an attribute is a near miss of
// `tellwise`, whose text the user meant: the build fails at that attribute,
// and an impl that writes nothing keeps the uses of the type from failing
// too.
TEST(ImplStruct, ANearMissOfTheTextAttributeGetsAnImplThatWritesNothing) {
  struct Case {
    const char* item;
    bool impl;
  };
  // Swapping two neighbouring letters (`tellwsie`) or dropping one (`telwise`) counts as a near
  // miss. Dropping two (`tlwise`) does not, and neither do unrelated attributes.
  const Case cases[] = {
      {"#[tellwsie(\"hi\")]\nstruct S;", true},
      {"#[telwise(\"hi\")]\nstruct S;", true},
      {"#[tlwise(\"hi\")]\nstruct S;", false},
      {"#[serde(rename = \"s\")]\nstruct S;", false},
      {"#[derive(Debug)]\nstruct S;", false},
      {"struct S;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    const std::string expanded = print(expand_struct(parsed));
    // The body `Ok(())` marks the impl that writes nothing. The second check makes the other cases
    // strict: they must expand to no tokens at all, not merely to a different body.
    EXPECT_EQ(expanded.find("::core::result::Result::Ok(())") != std::string::npos, c.impl)
        << expanded;
    EXPECT_EQ(expanded.empty(), !c.impl) << expanded;
  }
}

}  // namespace
}  // namespace tellwise
