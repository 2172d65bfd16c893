#include "core_text.h"
#include "expand/impl_enum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// An input that does not parse becomes an ordinary Error, so the missing item is never
// dereferenced. On failure the tokens written so far are dropped with `out`. A Panic is not caught
// here and reaches the caller, which the test of reading failures relies on.
Result<TokenStream> expand_enum(const ParsedItem& parsed) {
  if (!parsed.item) return Error::at(kCallSite, "does not parse");
  TokenStream out;
  Result<void> result = impl_enum(*parsed.item, parsed.item->variants, out);
  if (!result.ok()) return std::move(result.error());
  return out;
}

// For tests that expect success. The message after EXPECT_TRUE is evaluated only when the check
// fails, so error() is not asked of a good result. After a failure the caller gets an empty
// stream, and value() is not touched.
TokenStream expanded(const ParsedItem& parsed) {
  Result<TokenStream> result = expand_enum(parsed);
  EXPECT_TRUE(result.ok()) << result.error().messages[0].text;
  return result.ok() ? result.value() : TokenStream{};
}

// Template M with `header` and the given arms.
std::string match_impl(const std::string& header, const std::string& arms) {
  // The `allow` is part of the expected output: a pattern binds its fields even when the text
  // names none of them, as in `Self::Parse { line, column }` with the text "text", which Rust
  // would otherwise warn about.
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
  // Tuple fields are bound by position as `_0`, `_1` and so on, past one digit in the last row.
  // Named fields keep their names, `r#` included. A discriminant such as `= 3` has no place in a
  // pattern and is left out, while empty `()` or `{}` must stay.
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
    // The line break ends the doc comment; without it the variant would be swallowed as part of
    // the text.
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
  // With no variants there is no match and no complaint about missing text. The flag in the second
  // row changes nothing, since the enum's own text is read only at the first variant. A type
  // parameter still gains its Display bound.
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
    std::size_t count = 1;  // messages, all of them `message`
  };
  const Case cases[] = {
      {"enum E { A, B }", "Missing doc comments", "enum", 0, "{", 0},
      {"pub enum E { A, B(u8) }", "Missing doc comments", "pub", 0, "{", 0},
      // At the enum's own text, which is not read without the prefix flag.
      {"#[derive(Debug)] /// doc\nenum E { A }", "Missing doc comments", "#", 1,
       "[", 1},
      {"#[prefix_enum_doc_attributes] #[tellwise(\"e\")] enum E { A }", "Missing doc comments",
       "#", 0, "{", 0},
      // At the text on a field, which documents the field.
      {"enum E { /// a\n A, B { /// b\n x: u8 } }", "missing doc comment", "#", 1, "[", 1},
      {"enum E { /// a\n A, B(#[doc(hidden)] u8, #[tellwise(\"b\")] u8) }",
       "missing doc comment", "#", 2, "[", 2},
      // Every variant without a text is reported, the first one first.
      {"enum E { /// a\n A, B, /// c\n C, D }", "missing doc comment", "B", 0,
       "B", 0, 2},
      {"enum E { /// a\n A, #[allow(unused)] B = 3, C }", "missing doc comment",
       "#", 1, "3", 0, 2},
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
    ASSERT_EQ(result.error().messages.size(), c.count);
    for (const ErrorMessage& other : result.error().messages) {
      EXPECT_EQ(other.text.substr(0, other.text.find('\n')), c.message);
    }
    const ErrorMessage& message = result.error().messages[0];
    EXPECT_EQ(message.start, parsed.span_of(c.first, c.first_nth));
    EXPECT_EQ(message.end, parsed.span_of(c.last, c.last_nth));
  }
}

// A text that cannot be read does not hide the others' mistakes: every
// variant is read, and each failure is reported beside the missing texts
// (the entry puts them in the order of the source).
TEST(ImplEnum, ReadingFailuresAreReportedWithMissingText) {
  struct Case {
    const char* item;
    std::vector<std::string> messages;  // the first line of each, as found
    const char* note;  // the second line of the first one, if any
  };
  const Case cases[] = {
      {"enum E { /// a\n A, B, #[tellwise] C }",
       {"#[tellwise(\"foo\")] must contain string arguments: Error(\"expected attribute "
        "arguments in parentheses: #[tellwise(...)]\")",
        "missing doc comment"},
       "note: write the text inside the parentheses, as one string literal: "
       "`#[tellwise(\"...\")]`"},
      {"enum E { A, B, #[doc] C }",
       {"not implemented", "missing doc comment", "missing doc comment"},
       "note: the text of a doc attribute is read from its string literal, `#[doc = \"...\"]`; "
       "a macro such as `concat!` or `include_str!` is not expanded for the derive: give the "
       "text with `#[tellwise(\"...\")]`, which leaves the doc attributes unread"},
      // The enum's own text is read once, before the variants.
      {"#[prefix_enum_doc_attributes] enum E { A, B }",
       {"Missing doc comment on enum with #[prefix_enum_doc_attributes]. Please remove the "
        "attribute or add a doc comment to the enum itself.",
        "Missing doc comments"},
       nullptr},
      // The flags come from the enum alone: on a variant this one does
      // nothing, and the note says so.
      {"enum E { #[ignore_extra_doc_attributes] /// a\n ///\n /// b\n A }",
       {"Paragraph breaks in multi-line doc comments are disabled by default by tellwise. "
        "Please consider using block doc comments (/** */) or adding the "
        "#[ignore_extra_doc_attributes] attribute to your type next to the derive"},
       "note: #[ignore_extra_doc_attributes] counts on the enum only: move it above `enum E`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    ASSERT_TRUE(parsed.item);
    Result<TokenStream> result = expand_enum(parsed);
    ASSERT_FALSE(result.ok());
    std::vector<std::string> firsts;
    for (const ErrorMessage& message : result.error().messages) {
      firsts.push_back(message.text.substr(0, message.text.find('\n')).to<std::string>());
    }
    EXPECT_EQ(firsts, c.messages);
    const std::string first = result.error().messages[0].text.to<std::string>();
    const std::size_t end = first.find('\n');
    EXPECT_EQ(end == std::string::npos ? "" : first.substr(end + 1),
              c.note == nullptr ? "" : c.note);
  }
}

// The bare `///` is a paragraph break, which panics without the flag. With the flag on the enum
// only the text before the break is kept, so "b" does not appear.
TEST(ImplEnum, EnumFlagsGovernEveryVariant) {
  const ParsedItem parsed(
      "#[ignore_extra_doc_attributes] enum E { /// a\n ///\n /// b\n A }");
  EXPECT_EQ(print(expanded(parsed)),
            printed(match_impl("#[automatically_derived] impl ::core::fmt::Display for E",
                               "Self::A => { ::core::write!(formatter, \"a\") },")));
}

// Without the prefix flag the enum's own attributes are never read.
TEST(ImplEnum, EnumTextIsIgnoredWithoutThePrefixFlag) {
  // `#[doc]` without a value panics when it is read on a variant, as tested above, so a clean
  // expansion shows that it was passed over here.
  const ParsedItem parsed(
      "#[tellwise = 1] #[doc] enum E { /// one\n One }");
  EXPECT_EQ(
      print(expanded(parsed)),
      printed(match_impl("#[automatically_derived] impl ::core::fmt::Display for E",
                         "Self::One => { ::core::write!(formatter, \"one\") },")));
}

TEST(ImplEnum, SpansOfNamesAndTheFormatterParameter) {
  // The first variant has a field with the same name as the parameter of `fmt`. Only their spans
  // tell the two apart: the `formatter` given to `::core::write!` must be the parameter, not the
  // `u8` field.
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
  // One `Self` for each of the two arms.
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
  // Number 1 is the `u8` inside `Tuple(u8)`; number 0 is the type of `name`.
  const SpanId tuple_field = parsed.span_of("u8", 1);
  // A doc comment is lexed as a string literal, so the text to look for has the quotes and the
  // space after `///`. Every reference in it is located at this one token.
  const SpanId named_text = parsed.span_of("\" {name} {name:?}\"");
  const SpanId tuple_text = parsed.span_of("\" {0}\"");
  // The pattern's binding, then the two references.
  EXPECT_EQ(ident_spans(out, "name"), (std::vector<SpanId>{field, named_text, named_text}));
  // kNoSpan stands for "resolves where it is located", which is right for the binding, as it is
  // the field's own token. The two references are located in the text and need the field's span to
  // resolve.
  EXPECT_EQ(ident_resolutions(out, "name"), (std::vector<SpanId>{kNoSpan, field, field}));
  EXPECT_EQ(ident_spans(out, "_0"), (std::vector<SpanId>{tuple_field, tuple_text}));
  EXPECT_EQ(ident_resolutions(out, "_0"), (std::vector<SpanId>{kNoSpan, tuple_field}));
  // Names that are not bindings keep their own spans whole.
  EXPECT_EQ(ident_resolutions(out, "Named"), std::vector<SpanId>{kNoSpan});
  EXPECT_EQ(ident_resolutions(out, "E"), std::vector<SpanId>{kNoSpan});
}

TEST(ImplEnum, ManyVariantsExpand) {
  // Variants are numbered from 0, so `V99999` is the last one, and finding it exactly once shows
  // that the expansion ran to the end of the enum. Each variant has its own text, a reference and
  // the prefix, so none takes a shorter path.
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
