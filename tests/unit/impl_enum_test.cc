#include "core_text.h"
#include "expand/impl_enum.h"

#include <gtest/gtest.h>

#include <string>

#include "expand_fixture.h"
#include "syntax/error.h"

namespace tellwise {
namespace {

using expand_test::display_impl_text;
using expand_test::ident_spans;
using expand_test::ident_resolutions;
using expand_test::ParsedItem;
using expand_test::printed;
using expand_test::repeated;

Result<TokenStream> expand_enum(const ParsedItem& parsed) {
  if (!parsed.item) return Error::at(kCallSite, "does not parse");
  TokenStream out;
  Result<void> result = impl_enum(*parsed.item, parsed.item->variants, out);
  if (!result.ok()) return std::move(result.error());
  return out;
}

TokenStream expanded(const ParsedItem& parsed) {
  Result<TokenStream> result = expand_enum(parsed);
  EXPECT_TRUE(result.ok()) << result.error().messages[0].text;
  return result.ok() ? result.value() : TokenStream{};
}

// Template M with `header` and the given arms.
std::string match_impl(const std::string& header, const std::string& arms) {
  return display_impl_text(
      header, "#[allow(unused_variables, unused_assignments)] match self { " +
                  arms + " }");
}

TEST(ImplEnum, WholeImplBlockOfTheErrorExample) {
  const ParsedItem parsed(
      "enum Error {\n"
      "  /// io error: {0}\n  Io(std::io::Error),\n"
      "  /// bad line {line:>4}\n  Parse { line: usize },\n"
      "  /// unexpected end\n  Eof,\n"
      "}");
  EXPECT_EQ(
      print(expanded(parsed)),
      printed(match_impl(
          "#[automatically_derived] impl ::core::fmt::Display for Error",
          "Self::Io(_0) => { ::core::write!(formatter, \"io error: {0}\", "
          "_0.__tellwise_display()) }, "
          "Self::Parse { line } => { ::core::write!(formatter, \"bad line {0:>4}\", "
          "line.__tellwise_display()) }, "
          "Self::Eof => { ::core::write!(formatter, \"unexpected end\") },")));
}

TEST(ImplEnum, ArmByFieldForm) {
  struct Case {
    const char* variant;
    const char* pattern;
  };
  const Case cases[] = {
      {"Eof", "Self::Eof"},
      {"Eof = 3", "Self::Eof"},
      {"Empty()", "Self::Empty()"},
      {"Empty {}", "Self::Empty {}"},
      {"Parse { line: usize, column: usize }", "Self::Parse { line, column }"},
      {"Raw { r#type: u8 }", "Self::Raw { r#type }"},
      {"Eleven(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8)",
       "Self::Eleven(_0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const ParsedItem parsed(std::string("enum E { /// text\n ") + c.variant +
                            " }");
    EXPECT_EQ(print(expanded(parsed)),
              printed(match_impl("#[automatically_derived] impl ::core::fmt::Display for E",
                                 std::string(c.pattern) +
                                     " => { ::core::write!(formatter, \"text\") },")));
  }
}

TEST(ImplEnum, PrefixWritesTheEnumTextFirst) {
  const ParsedItem parsed(
      "#[prefix_enum_doc_attributes]\n/// request failed\n"
      "enum E { /// timed out\n Timeout, /// code {0}\n Code(u16) }");
  EXPECT_EQ(
      print(expanded(parsed)),
      printed(match_impl(
          "#[automatically_derived] impl ::core::fmt::Display for E",
          "Self::Timeout => { ::core::write!(formatter, \"request failed\") ? ; "
          "::core::write!(formatter, \": \") ? ; ::core::write!(formatter, \"timed out\") }, "
          "Self::Code(_0) => { ::core::write!(formatter, \"request failed\") ? ; "
          "::core::write!(formatter, \": \") ? ; ::core::write!(formatter, \"code {0}\", "
          "_0.__tellwise_display()) },")));
}

TEST(ImplEnum, EmptyEnumIsUnreachable) {
  struct Case {
    const char* item;
    const char* header;
  };
  const Case cases[] = {
      {"enum Never {}", "#[automatically_derived] impl ::core::fmt::Display for Never"},
      {"#[prefix_enum_doc_attributes] enum Never {}",
       "#[automatically_derived] impl ::core::fmt::Display for Never"},
      {"enum Never<T> {}",
       "#[automatically_derived] impl<T> ::core::fmt::Display for Never<T> where T: "
       "::core::fmt::Display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    EXPECT_EQ(print(expanded(parsed)),
              printed(display_impl_text(
                  c.header,
                  "::core::unreachable!(\"empty enums cannot be instantiated and thus "
                  "cannot be printed\")")));
  }
}

TEST(ImplEnum, GenericEnumCarriesItsGenericsAndBounds) {
  const ParsedItem parsed(
      "enum Either<L, R: Clone> { /// left {0}\n Left(L), /// right\n Right(R) "
      "}");
  EXPECT_EQ(print(expanded(parsed)),
            printed(match_impl(
                "#[automatically_derived] impl<L, R: Clone> ::core::fmt::Display for "
                "Either<L, R> where L: ::core::fmt::Display",
                "Self::Left(_0) => { ::core::write!(formatter, \"left {0}\", _0) }, "
                "Self::Right(_0) => { ::core::write!(formatter, \"right\") },")));
}

// Errors point from the first token of their node to its last token tree.
TEST(ImplEnum, MissingTextErrors) {
  struct Case {
    const char* item;
    const char* message;
    const char* first;  // text of the first token of the range
    std::size_t first_nth;
    const char* last;  // text of the last token, or "{" / "(" for a group
    std::size_t last_nth;
  };
  const Case cases[] = {
      {"enum E { A, B }", "Missing doc comments", "enum", 0, "{", 0},
      {"pub enum E { A, B(u8) }", "Missing doc comments", "pub", 0, "{", 0},
      {"#[derive(Debug)] /// doc\nenum E { A }", "Missing doc comments", "#", 0,
       "{", 0},
      {"enum E { /// a\n A, B, /// c\n C, D }", "missing doc comment", "B", 0,
       "B", 0},
      {"enum E { /// a\n A, #[allow(unused)] B = 3, C }", "missing doc comment",
       "#", 1, "3", 0},
      {"enum E { /// a\n A, B(u8, u16) }", "missing doc comment", "B", 0, "(",
       0},
      {"enum E { /// a\n A, B { x: u8 } }", "missing doc comment", "B", 0, "{",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    Result<TokenStream> result = expand_enum(parsed);
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.error().messages.size(), 1u);
    const ErrorMessage& message = result.error().messages[0];
    EXPECT_EQ(message.text, c.message);
    EXPECT_EQ(message.start, parsed.span_of(c.first, c.first_nth));
    EXPECT_EQ(message.end, parsed.span_of(c.last, c.last_nth));
  }
}

// All records are read before any is checked, so a failing read of a later
// variant wins over missing text before it.
TEST(ImplEnum, ReadingFailuresComeBeforeMissingText) {
  struct Case {
    const char* item;
    const char* message_start;
  };
  const Case cases[] = {
      {"enum E { /// a\n A, B, #[tellwise] C }", "#[tellwise(\"foo\")] must"},
      {"enum E { A, B, #[doc] C }", "not implemented"},
      // The enum's own text is read at the first variant, with or without
      // variant text.
      {"#[prefix_enum_doc_attributes] enum E { A, B }",
       "Missing doc comment on enum"},
      // The flags come from the enum alone: on a variant this one does
      // nothing.
      {"enum E { #[ignore_extra_doc_attributes] /// a\n ///\n /// b\n A }",
       "Paragraph breaks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    ASSERT_TRUE(parsed.item);
    try {
      (void)expand_enum(parsed);
      ADD_FAILURE() << "no panic";
    } catch (const Panic& panic) {
      EXPECT_TRUE(StringView(panic.message).starts_with(c.message_start)) << panic.message;
    }
  }
}

TEST(ImplEnum, EnumFlagsGovernEveryVariant) {
  const ParsedItem parsed(
      "#[ignore_extra_doc_attributes] enum E { /// a\n ///\n /// b\n A }");
  EXPECT_EQ(print(expanded(parsed)),
            printed(match_impl("#[automatically_derived] impl ::core::fmt::Display for E",
                               "Self::A => { ::core::write!(formatter, \"a\") },")));
}

// Without the prefix flag the enum's own attributes are never read.
TEST(ImplEnum, EnumTextIsIgnoredWithoutThePrefixFlag) {
  const ParsedItem parsed(
      "#[tellwise = 1] #[doc] enum E { /// one\n One }");
  EXPECT_EQ(
      print(expanded(parsed)),
      printed(match_impl("#[automatically_derived] impl ::core::fmt::Display for E",
                         "Self::One => { ::core::write!(formatter, \"one\") },")));
}

TEST(ImplEnum, SpansOfNamesAndTheFormatterParameter) {
  const ParsedItem parsed(
      "enum Event { /// {formatter}\n Key { formatter: u8 }, /// {0}\n "
      "Tick(u8) }");
  const TokenStream out = expanded(parsed);
  EXPECT_EQ(ident_spans(out, "Event"),
            std::vector<SpanId>{parsed.span_of("Event")});
  EXPECT_EQ(ident_spans(out, "Key"),
            std::vector<SpanId>{parsed.span_of("Key")});
  EXPECT_EQ(ident_spans(out, "Tick"),
            std::vector<SpanId>{parsed.span_of("Tick")});
  const std::vector<SpanId> formatter = ident_spans(out, "formatter");
  // The parameter, the binding of the field, then the first arm's write call.
  ASSERT_GE(formatter.size(), 3u);
  EXPECT_EQ(formatter[0], kMixedSite);
  EXPECT_EQ(formatter[1], parsed.span_of("formatter"));
  EXPECT_EQ(formatter[2], kMixedSite);
  EXPECT_EQ(ident_spans(out, "Self"),
            (std::vector<SpanId>{kCallSite, kCallSite}));
}

// Each binding is its field's own token (a tuple binding located at its
// field's type), and each reference is located at its text and resolves at
// its field: so the two meet in the field's context and edition, wherever
// the text and the fields were written.
TEST(ImplEnum, ReferencesResolveAtTheirFields) {
  const ParsedItem parsed(
      "enum E { /// {name} {name:?}\n Named { name: u8 }, /// {0}\n Tuple(u8) }");
  const TokenStream out = expanded(parsed);
  const SpanId field = parsed.span_of("name");
  const SpanId tuple_field = parsed.span_of("u8", 1);
  const SpanId named_text = parsed.span_of("\" {name} {name:?}\"");
  const SpanId tuple_text = parsed.span_of("\" {0}\"");
  // The pattern's binding, then the two references.
  EXPECT_EQ(ident_spans(out, "name"), (std::vector<SpanId>{field, named_text, named_text}));
  EXPECT_EQ(ident_resolutions(out, "name"), (std::vector<SpanId>{kNoSpan, field, field}));
  EXPECT_EQ(ident_spans(out, "_0"), (std::vector<SpanId>{tuple_field, tuple_text}));
  EXPECT_EQ(ident_resolutions(out, "_0"), (std::vector<SpanId>{kNoSpan, tuple_field}));
  // Names that are not bindings keep their own spans whole.
  EXPECT_EQ(ident_resolutions(out, "Named"), std::vector<SpanId>{kNoSpan});
  EXPECT_EQ(ident_resolutions(out, "E"), std::vector<SpanId>{kNoSpan});
}

TEST(ImplEnum, ManyVariantsExpand) {
  constexpr int kVariants = 100000;
  const std::string source = repeated(
      "#[prefix_enum_doc_attributes] /// many\nenum Many {", kVariants,
      [](int i) { return " /// v {0}\n V" + std::to_string(i) + "(u8),"; },
      " }");
  const ParsedItem parsed(source);
  const TokenStream out = expanded(parsed);
  EXPECT_EQ(ident_spans(out, "V99999").size(), 1u);
}

}  // namespace
}  // namespace tellwise
