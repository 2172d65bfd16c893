#include "core_text.h"
#include "attr/attrs_helper.h"

#include "attr/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expand_fixture.h"
#include "lexed.h"
#include "syntax/literal.h"

namespace tellwise {
namespace {

using lexed::dump;

const std::string kBreak =
    "error: Paragraph breaks in multi-line doc comments are disabled by default "
    "by tellwise. Please consider using block doc comments (/** */) or adding "
    "the #[ignore_extra_doc_attributes] attribute to your type next to the "
    "derive";
const std::string kNotImplemented = "error: not implemented";
const std::string kMissingEnumDoc =
    "error: Missing doc comment on enum with #[prefix_enum_doc_attributes]. "
    "Please remove the attribute or add a doc comment to the enum itself.";

using Parsed = expand_test::ParsedItem;

// What the reader made of an attribute list: its status, the record it
// filled when it found a text, and the first line of its first failure.
struct Read {
  Result<bool> found = false;
  Display display;
  std::string failure;
};

// The first line of a message: the Part's text, without its note.
std::string first_line(const std::string& message) {
  return message.substr(0, message.find('\n'));
}

Read read_display(AttrsHelper& helper, const Vector<Attribute>& attrs) {
  Read read;
  read.found = helper.display(attrs, read.display);
  if (!helper.failures.messages.empty()) {
    read.failure = first_line(helper.failures.messages.front().text.to<std::string>());
  }
  return read;
}

// The format text of the record, "none" without one, or "error: <message>"
// for a failure or a mistake.
template <class F>
std::string outcome(F read) {
  Read record = read();
  if (!record.failure.empty()) return "error: " + record.failure;
  if (!record.found.ok()) return "error: " + record.found.error().messages.front().text;
  if (!record.found.value()) return "none";
  return record.display.format_literal.value.to<std::string>();
}

std::string struct_text(const std::string& source) {
  const Parsed p(source);
  if (!p.item) return "does not parse";
  AttrsHelper helper(*p.item);
  return outcome([&] { return read_display(helper, p.item->attrs); });
}

TEST(AttrsHelper, FlagsComeFromThePathAlone) {
  struct Case {
    const char* attrs;
    bool ignore;
    bool prefix;
  };
  const Case cases[] = {
      {"", false, false},
      {"#[ignore_extra_doc_attributes]", true, false},
      {"#[ignore_extra_doc_attributes(anything)]", true, false},
      {"#[ignore_extra_doc_attributes = anything]", true, false},
      {"#[prefix_enum_doc_attributes] #[prefix_enum_doc_attributes]", false, true},
      {"#[prefix_enum_doc_attributes] /// x\n#[ignore_extra_doc_attributes]", true, true},
      {"#[a::ignore_extra_doc_attributes] #[::prefix_enum_doc_attributes]", false, false},
      {"#[r#ignore_extra_doc_attributes] #[doc = \"prefix_enum_doc_attributes\"]", false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    const Parsed p(std::string(c.attrs) + "\nstruct S;");
    ASSERT_TRUE(p.item);
    AttrsHelper helper(*p.item);
    EXPECT_EQ(helper.ignore_extra_doc_attributes, c.ignore);
    EXPECT_EQ(helper.prefix_enum_doc_attributes, c.prefix);
  }
}

TEST(AttrsHelper, CleansAndJoinsDocText) {
  struct Case {
    const char* attrs;
    const char* text;
  };
  // Doc attributes are trimmed and joined by one space, even across an unrelated attribute, while
  // line breaks within one attribute stay. Each line loses one leading run of stars, and only
  // that: `**Note**: x` gives `Note**: x`. In ` ** * a\n\t*b *\n   \n***` the first line becomes
  // `* a`, the second `b *`, and the last two become empty and fall to the trimming of the end,
  // leaving `* a\nb *`. Cleaning works on the string's value, so an escaped `\t` is trimmed, but
  // the `\n` of a raw string is two plain characters and stays.
  const Case cases[] = {
      {"/// Hello\n/// world", "Hello world"},
      {"/**\n * Hello\n *\n * world\n */", "Hello\n\nworld"},
      {"/// **Note**: x", "Note**: x"},
      {"/// a\n/** b */", "a b"},
      {"///a\n#[derive(Debug)]\n///   b  ", "a b"},
      {"#[doc = \"\\tHello\\r\"]\n#[doc = \"\\r\\n world \\r\\n\"]", "Hello world"},
      {"#[doc = \"\\u{a0}Hello\\u{3000}\\u{2029}\\u{85}\"]", "Hello"},
      {"#[doc = \"\\u{1680}\\u{2000}\\u{200a}\\u{2028}\\u{202f}\\u{205f}x\\u{b}\\u{c}\"]",
       "x"},
      // Neither a zero-width space nor U+2030 is White_Space.
      {"#[doc = \"\\u{200b}x\\u{2030}\"]", "\xE2\x80\x8Bx\xE2\x80\xB0"},
      {"#[doc = \" ** * a\\n\\t*b *\\n   \\n***\"]", "* a\nb *"},
      {"#[doc = r\"raw \\n\"]", "raw \\n"},
      {"/** a\n\n\n b */", "a\n\n\nb"},
      {"#[r#doc = \"x\"]", "none"},
      {"#[derive(Debug)]", "none"},
      {"", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    // The line break before the struct is needed: after a `///` comment the struct would otherwise
    // be part of the comment.
    EXPECT_EQ(struct_text(std::string(c.attrs) + "\nstruct S;"), c.text);
  }
}

TEST(AttrsHelper, ParagraphBreaksAndReachability) {
  struct Case {
    const char* attrs;
    std::string without_flag;
    std::string with_flag;
  };
  const Case cases[] = {
      {"/// a\n///\n/// b", kBreak, "a"},
      {"///", kBreak, ""},
      {"/// a\n///", kBreak, "a"},
      {"///\n/// b", kBreak, ""},
      {"/// a\n/**\n*/\n/// b", kBreak, "a"},
      // The list form carries no text: it is passed over, and ends nothing.
      {"#[doc(hidden)]\n/// a", "a", "a"},
      {"/// a\n#[doc(hidden)]", "a", "a"},
      {"/// a\n#[doc(alias = \"b\")]\n/// c", "a c", "a c"},
      {"/// a\n#[doc(cfg(feature = \"x\"))]\n///\n/// b", kBreak, "a"},
      {"#[doc(hidden)]", "none", "none"},
      {"#[doc[hidden]]\n#[doc{inline}]", "none", "none"},
      {"/// a\n///\n#[doc(hidden)]", kBreak, "a"},
      {"#[doc]", kNotImplemented, kNotImplemented},
      {"#[doc = 1]", kNotImplemented, kNotImplemented},
      {"#[doc = b\"x\"]", kNotImplemented, kNotImplemented},
      {"#[doc = concat!(\"a\")]", kNotImplemented, kNotImplemented},
      // The tellwise attribute wins, as written, and the docs are never read.
      {"#[tellwise(\"  padded * \")]\n///\n#[doc(hidden)]", "  padded * ", "  padded * "},
      {"/// doc\n///\n#[tellwise(\"x {{y}}\")]", "x {{y}}", "x {{y}}"},
      {"#[tellwise(\"first\")]\n#[tellwise(foo)]", "first", "first"},
      {"#[tellwise[\"{x} brackets\"]]", "{x} brackets", "{x} brackets"},
      {"#[tellwise{r#\"braces\"#}]", "braces", "braces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    EXPECT_EQ(struct_text(std::string(c.attrs) + "\nstruct S;"), c.without_flag);
    EXPECT_EQ(struct_text("#[ignore_extra_doc_attributes]\n" + std::string(c.attrs) +
                          "\nstruct S;"),
              c.with_flag);
  }
}

// Each failure is at the parser's token, and its note names the fix: the
// text the attribute holds, quoted, where it holds one token.
TEST(AttrsHelper, TellwiseArgumentsMustBeOneStringLiteral) {
  const std::string head = "#[tellwise(\"foo\")] must contain string arguments: Error(\"";
  const std::string inside =
      "write the text inside the parentheses, as one string literal: `#[tellwise(\"...\")]`";
  const std::string one =
      "a text is one string literal, as in `#[tellwise(\"...\")]`; a `\\` at the end of a "
      "line continues a long one on the next";
  struct Case {
    const char* attr;
    const char* message;
    std::string note;
    const char* at;  // the token the failure is shown at
    std::size_t nth = 0;
  };
  const Case cases[] = {
      {"#[tellwise]", "expected attribute arguments in parentheses: #[tellwise(...)]", inside,
       "tellwise"},
      {"#[tellwise = \"x\"]", "expected parentheses: #[tellwise(...)]",
       "write `#[tellwise(\"x\")]`", "\"x\""},
      {"#[tellwise()]", "unexpected end of input, expected string literal", inside, "("},
      {"#[tellwise{}]", "unexpected end of input, expected string literal", inside, "{"},
      {"#[tellwise(foo)]", "expected string literal",
       "write the text as a string literal: `#[tellwise(\"foo\")]`", "foo"},
      {"#[tellwise(1)]", "expected string literal",
       "write the text as a string literal: `#[tellwise(\"1\")]`", "1"},
      {"#[tellwise(b\"x\")]", "expected string literal", one, "b\"x\""},
      {"#[tellwise('x')]", "expected string literal", one, "'x'"},
      {"#[tellwise((\"x\"))]", "expected string literal", one, "(", 1},
      {"#[tellwise(\"a\", \"b\")]", "unexpected token", one, ","},
      {"#[tellwise(\"a\" \"b\")]", "unexpected token", one, "\"b\""},
      {"#[tellwise[\"a\" x]]", "unexpected token", one, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    const std::string source = std::string(c.attr) + "\n/// fine\nstruct S;";
    EXPECT_EQ(struct_text(source), "error: " + head + c.message + "\")");
    const Parsed p(source);
    ASSERT_TRUE(p.item);
    AttrsHelper helper(*p.item);
    Read read = read_display(helper, p.item->attrs);
    // A text all the same, an empty one: its type has one.
    EXPECT_TRUE(read.found.ok() && read.found.value());
    ASSERT_EQ(helper.failures.messages.size(), 1u);
    const ErrorMessage& failure = helper.failures.messages.front();
    EXPECT_EQ(failure.text, head + c.message + "\")\nnote: " + c.note);
    EXPECT_EQ(failure.start, p.span_of(c.at, c.nth));
  }
}

// The span of the string literal of the attribute at `index`.
SpanId literal_span(const Parsed& p, std::size_t index) {
  const Attribute& attr = p.item->attrs[index];
  // In list form `args` is the index of the opening delimiter, so the literal is one token later;
  // in name-value form the value begins with the literal. A Path attribute has no literal, which
  // is why references skips that form before calling this.
  const std::uint32_t at = attr.form == AttrForm::List ? attr.args + 1 : attr.value.begin;
  return p.tokens[at].span;
}

// The references of a record, space-separated: a name as written, a
// position as `#` and its digits, then `@` and the index of the attribute
// whose literal holds it.
std::string references(const Parsed& p, const Display& display) {
  std::string out;
  for (const Reference& text : display.references) {
    if (!out.empty()) out.push_back(' ');
    if (text.kind == Reference::Kind::Position) out.push_back('#');
    out += text.name + "@";
    // A reference holds the span of its line, not an index, so the attribute is found again by
    // comparing spans. If none matches, nothing follows the `@` and the expected string cannot be
    // met.
    for (std::size_t i = 0; i < p.item->attrs.size(); ++i) {
      const Attribute& attr = p.item->attrs[i];
      if (attr.form != AttrForm::Path && literal_span(p, i) == text.line) {
        out += std::to_string(i);
        break;
      }
    }
  }
  return out;
}

TEST(AttrsHelper, RecordsCarryTheSpanOfTheirSource) {
  struct Case {
    const char* source;
    std::size_t literal_attr;  // whose literal gives the span
    const char* written;
    const char* references;  // each at the attribute of its line
  };
  const Case cases[] = {
      {"/// error {x}\n/// at {0:?}\nstruct S;", 0, "\"error {x} at {0:?}\"", "x@0 #0@1"},
      {"/** a {x}\n * b {y} */\n/// c {z}\nstruct S;", 0, "\"a {x}\\nb {y} c {z}\"", "x@0 y@0 z@1"},
      {"#[derive(Debug)]\n///\n/// later\n#[ignore_extra_doc_attributes]\nstruct S;", 1,
       "\"\"", ""},
      {"/// doc\n#[tellwise(\"{x}\")]\nstruct S;", 1, "\"{x}\"", "x@1"},
      // Given up: the literal stays exactly as written.
      {"#[tellwise(r\"{} \\n\")]\nstruct S;", 0, "r\"{} \\n\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Parsed p(c.source);
    ASSERT_TRUE(p.item);
    AttrsHelper helper(*p.item);
    Read record = read_display(helper, p.item->attrs);
    ASSERT_TRUE(record.found.ok());
    ASSERT_TRUE(record.found.value());
    const Display& display = record.display;
    const SpanId span = literal_span(p, c.literal_attr);
    EXPECT_NE(span, kCallSite);
    EXPECT_EQ(display.format_literal.span, span);
    EXPECT_EQ(display.format_literal.written, c.written);
    EXPECT_EQ(lexed::string_value(display.format_literal.written.to<std::string_view>()),
              std::optional<std::string>(display.format_literal.value.to<std::string>()));
    EXPECT_EQ(references(p, display), c.references);
    EXPECT_TRUE(display.arguments.empty());
  }
}

// The record of a `#[tellwise]` attribute whose text is written as a raw
// string: the references are kept, or none where the text is left to the
// compiler.
TEST(AttrsHelper, ShorthandReferencesAreKeptForTheArguments) {
  struct Case {
    const char* before;
    const char* after;  // nullptr: the text is left to the compiler
    const char* references;
  };
  const Case cases[] = {
      {"error {x}", "error {x}", "x@0"},
      {"bad index {0} of {1}", "bad index {0} of {1}", "#0@0 #1@0"},
      {"expected {expected:?}, found {found:?}", "expected {expected:?}, found {found:?}",
       "expected@0 found@0"},
      {"[{0:>8}]", "[{0:>8}]", "#0@0"},
      {"{{x}}", "{{x}}", ""},
      {"no references", "no references", ""},
      {"", "", ""},
      {"{01} {12}", "{01} {12}", "#01@0 #12@0"},
      {"{self:?} {_}", "{self:?} {_}", "self@0 _@0"},
      {"quote \" backslash \\ {x}\nline", "quote \" backslash \\ {x}\nline", "x@0"},
      // What the compiler points at inside the literal: left to it.
      {"{x} and {}", nullptr, ""},
      {"ends with {x", nullptr, ""},
      {"{x:.*}", nullptr, ""},
      {"a } b", nullptr, ""},
      {"{x:##} {", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string written = std::string("r#\"") + c.before + "\"#";
    const Parsed p("#[tellwise(" + written + ")]\nstruct S;");
    ASSERT_TRUE(p.item);
    AttrsHelper helper(*p.item);
    Read record = read_display(helper, p.item->attrs);
    ASSERT_TRUE(record.found.ok() && record.found.value());
    const Display& display = record.display;
    const SpanId span = literal_span(p, 0);
    EXPECT_EQ(display.format_literal.span, span);
    if (c.after == nullptr) {
      EXPECT_EQ(display.format_literal.value, c.before);
      EXPECT_EQ(display.format_literal.written, written);
    } else {
      // Kept as written until the arguments rewrite it.
      EXPECT_EQ(display.format_literal.value, c.before);
      EXPECT_EQ(display.format_literal.written, written);
    }
    EXPECT_EQ(references(p, display), c.references);
  }
}

// Mistakes the text alone shows are errors at the line that holds each of
// them, all of them: `{self}` printed through Display recurses, and a
// format trait that does not exist would be reported by the compiler at the
// wrong character of the rewritten text.
TEST(AttrsHelper, TextMistakesAreErrorsAtTheirLines) {
  const std::string self = kSelfReference;
  const std::string q =
      "`{x:Q}` asks for the format trait `Q`, which does not exist; write `{x}` for Display, "
      "`{x:?}` for Debug, or one of the traits `x`, `X`, `o`, `b`, `e`, `E`, `p`";
  struct Case {
    const char* attrs;
    std::vector<std::pair<std::string, std::size_t>> errors;  // message, attribute
  };
  const Case cases[] = {
      {"#[tellwise(\"{self}\")]", {{self, 0}}},
      {"/// me: {self}", {{self, 0}}},
      {"/// {x}\n/// {self} {}", {{self, 1}}},
      {"/// a {self:}\n/// b {self:>8} {self:<w$}", {{self, 0}, {self, 1}, {self, 1}}},
      {"/// {x:Q}\n/// {0} {self}", {{q, 0}, {self, 1}}},
      {"#[tellwise(\"{self} {x:Q}\")]", {{self, 0}, {q, 0}}},
      {"#[tellwise(\"value {x:Q}\")]", {{q, 0}}},
      {"#[tellwise(\"{} {x:Q}\")]", {{q, 0}}},
      // In an attribute too, where the compiler would offer a fix that
      // rewrites the text; with it, the text's other mistakes.
      {"#[tellwise(\"{self.name} {\")]",
       {{"`{self.name}` is no placeholder: a text names the fields directly, as in `{name}`", 0},
        {"`{` at the end of the text opens a placeholder that is not closed; write `{{` for a "
         "literal `{`",
         0}}},
      // Every mistake of the grammar, each at its line.
      {"/// a {name\n/// b {x} }",
       {{"`{name b {x}` is no placeholder: after `name` comes `b`, where `}` or a format spec "
         "after `:` must; write `{name}`, or `{{` for a literal `{`",
         0},
        {"`}` closes no placeholder (in `a {name b {x} }`); write `}}` for a literal `}`", 1}}},
      {"/// {ratio:.2f} {x:.*}\n/// { y }",
       {{"`{ratio:.2f}` asks for the format trait `f`, which does not exist; write `{ratio:.2}` "
         "for Display, `{ratio:.2?}` for Debug, or one of the traits `x`, `X`, `o`, `b`, `e`, "
         "`E`, `p`",
         0},
        {"`{x:.*}` takes its precision from an argument before the value (`.*`), which a text "
         "cannot pass; write the precision, as in `{x:.2}`, or take it from a `usize` field, as "
         "in `{x:.precision$}`",
         0},
        {"`{ y }` has white space before its name, which no placeholder holds; write `{y}`", 1}}},
      {"/** one\n  two {x:##}\n */",
       {{"`{x:##}` has a format spec that cannot be read at `#`; a format spec is "
         "`[[fill]align][sign][#][0][width][.precision][trait]`, as in `{x:>8}`, `{x:+.2}` or "
         "`{x:#?}`; in the line `two {x:##}`",
         0}}},
      {"/// {self.name} {x.y:?}",
       {{"`{self.name}` is no placeholder: a text names the fields directly, as in `{name}`", 0},
        {"`{x.y}` is no placeholder: a text names the fields directly and cannot reach into "
         "them; name the field, as in `{x}`, or write the Display implementation by hand",
         0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    const Parsed p(std::string(c.attrs) + "\nstruct S;");
    ASSERT_TRUE(p.item);
    AttrsHelper helper(*p.item);
    Read record = read_display(helper, p.item->attrs);
    ASSERT_FALSE(record.found.ok());
    const Error& error = record.found.error();
    ASSERT_EQ(error.messages.size(), c.errors.size());
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_EQ(error.messages[i].text, c.errors[i].first);
      EXPECT_EQ(error.messages[i].start, literal_span(p, c.errors[i].second));
      EXPECT_EQ(error.messages[i].end, literal_span(p, c.errors[i].second));
    }
  }
}

// `#[tellwise(<inner>)]` or `#[doc = <inner>]`, built by hand: the lexer
// never makes invisible groups, the compiler does around macro fragments. In
// `inner`, `<` and `>` open and close an invisible group, `"` starts a
// three-character string literal, a letter is an identifier.
struct HandAttr {
  TokenStream tokens;
  Vector<Attribute> attrs;
};

// Differs from the ids 5, 6 and 8 given to the other tokens below, so a record that took the
// group's span instead of the literal's would be noticed.
constexpr SpanId kHandLiteralSpan = SpanId{7};

HandAttr hand_attr(bool list, std::string_view inner) {
  HandAttr out;
  Attribute attr;
  TokenStream& ts = out.tokens;
  ts.punct('#');
  ts.open(Delimiter::Bracket);
  attr.path = Range{TokenIndex(2), TokenIndex(3)};
  ts.ident(list ? "tellwise" : "doc", SpanId{5});
  if (list) {
    attr.form = AttrForm::List;
    attr.args = TokenIndex(ts.size());
    ts.open(Delimiter::Parenthesis);
  } else {
    attr.form = AttrForm::NameValue;
    ts.punct('=');
    attr.value.begin = TokenIndex(ts.size());
  }
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '<') {
      ts.open(Delimiter::None, SpanId{6});
    } else if (inner[i] == '>') {
      ts.close();
    } else if (inner[i] == '"') {
      ts.literal(view_of(inner.substr(i, 3)), kHandLiteralSpan);
      i += 2;
    } else if (inner[i] != ' ') {
      ts.ident(view_of(inner.substr(i, 1)), SpanId{8});
    }
  }
  if (list) ts.close();
  if (!list) attr.value.end = TokenIndex(ts.size());
  ts.close();
  attr.tokens = Range{TokenIndex(0), TokenIndex(ts.size())};
  out.attrs.push_back(attr);
  return out;
}

TEST(AttrsHelper, InvisibleGroupsAroundALoneLiteralAreTransparent) {
  const std::string head = "error: #[tellwise(\"foo\")] must contain string arguments: Error(\"";
  struct Case {
    const char* inner;
    std::string tellwise;
    std::string doc;
  };
  const Case cases[] = {
      {"<\"x\">", "x", "x"},
      {"<<\"x\">>", "x", "x"},
      {"<\"x\"> \"y\"", head + "unexpected token\")", kNotImplemented},
      {"<>", head + "unexpected end of input, expected string literal\")", kNotImplemented},
      {"<x>", head + "expected string literal\")", kNotImplemented},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    for (const bool list : {true, false}) {
      const HandAttr hand = hand_attr(list, c.inner);
      ItemInput item;
      item.tokens = &hand.tokens;
      item.attrs = hand.attrs;
      AttrsHelper helper(item);
      const std::string text =
          outcome([&] { return read_display(helper, hand.attrs); });
      EXPECT_EQ(text, list ? c.tellwise : c.doc);
      if (text == "x") {
        EXPECT_EQ(read_display(helper, hand.attrs).display.format_literal.span,
                  kHandLiteralSpan);
      }
    }
  }
}

// One variant's record as the enum expansion reads it: the enum's text
// first, then the variant's.
struct VariantRead {
  Result<bool> found = false;
  Display prefix;  // the enum's record, which `display` points to
  VariantDisplay display;
  std::string failure;  // the first line of the first failure
};

// Fills `read` in place: its record points into it.
void variant_record(const Parsed& p, std::size_t variant, VariantRead& read) {
  AttrsHelper helper(*p.item);
  Result<bool> with_prefix = helper.enum_record(read.prefix);
  if (!with_prefix.ok()) {
    read.found = std::move(with_prefix.error());
    return;
  }
  read.found = helper.variant_display(p.item->variants[variant],
                                      with_prefix.value() ? &read.prefix : nullptr, read.display);
  if (!helper.failures.messages.empty()) {
    read.failure = first_line(helper.failures.messages.front().text.to<std::string>());
  }
}

std::string variant_outcome(const Parsed& p, std::size_t variant) {
  VariantRead read;
  variant_record(p, variant, read);
  if (!read.failure.empty()) return "error: " + read.failure;
  if (!read.found.ok()) return "error: " + read.found.error().messages.front().text;
  if (!read.found.value()) return "none";
  const VariantDisplay& v = read.display;
  std::string texts;
  if (v.enum_record != nullptr) texts = v.enum_record->format_literal.value.to<std::string>() + " | ";
  return texts + v.variant.format_literal.value.to<std::string>();
}

TEST(AttrsHelper, VariantTextFollowsTheFlagsOfTheEnum) {
  struct Case {
    const char* source;
    std::string first;   // variant 0: "<enum text> | <variant text>"
    std::string second;  // variant 1
  };
  const Case cases[] = {
      {"#[prefix_enum_doc_attributes]\n/// failed {0}\nenum E {\n/// timed out\nA(u8),\nB }",
       "failed {0} | timed out", "none"},
      {"/// failed\nenum E {\n/// timed out\nA,\n#[tellwise(\"b\")]\nB }", "timed out", "b"},
      {"#[prefix_enum_doc_attributes]\nenum E {\n/// a\nA,\nB }", kMissingEnumDoc,
       kMissingEnumDoc},
      {"#[prefix_enum_doc_attributes]\n///\nenum E {\n/// a\nA,\nB }", kBreak, kBreak},
      {"#[prefix_enum_doc_attributes]\n#[ignore_extra_doc_attributes]\n///\n"
       "enum E {\n/// a\nA,\nB }",
       " | a", "none"},
      {"#[prefix_enum_doc_attributes]\n#[tellwise(\"e\")]\nenum E {\n/// a\nA,\n/// b\nB }",
       "e | a", "e | b"},
      {"#[ignore_extra_doc_attributes]\nenum E {\n/// a\n///\n/// b\nA,\n/// c\nB }", "a",
       "c"},
      // A variant's own flag does not count: the enum's helper reads its text.
      {"enum E {\n#[ignore_extra_doc_attributes]\n/// a\n///\nA,\n/// c\nB }", kBreak, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Parsed p(c.source);
    ASSERT_TRUE(p.item);
    ASSERT_EQ(p.item->variants.size(), 2u);
    EXPECT_EQ(variant_outcome(p, 0), c.first);
    EXPECT_EQ(variant_outcome(p, 1), c.second);
  }
}

// The enum's text is read once and bound in every arm to that arm's own
// fields: its arguments are located at the text and resolve at the field.
TEST(AttrsHelper, EveryArmBindsTheEnumRecordToItsOwnFields) {
  const Parsed p("#[prefix_enum_doc_attributes]\n/// failed {0}\nenum E {\n/// a\nA(u8),\n"
                 "/// b\nB(u16) }");
  ASSERT_TRUE(p.item);
  const std::string span = std::to_string(literal_span(p, 1).id());
  for (std::size_t i = 0; i < 2; ++i) {
    VariantRead read;
    variant_record(p, i, read);
    ASSERT_TRUE(read.found.ok() && read.found.value() && read.display.enum_record != nullptr);
    Display record = *read.display.enum_record;
    const Variant& variant = p.item->variants[i];
    ASSERT_TRUE(make_arguments(record, BindingSite{*p.item, &variant}).ok());
    TokenStream rendered;
    render_display(record, rendered);
    const std::string field = std::to_string(p.tokens[variant.fields.types[0].begin].span.id());
    const std::string at = "@" + span + "^" + field;
    EXPECT_EQ(dump(rendered), ":~ : core :~ : write ! ( formatter@1 , \"failed {0}\"@" + span +
                                  " ," + at + " _0" + at + " ." + at + " __tellwise_display" +
                                  at + " (" + at + " ) )");
  }
}

TEST(AttrsHelper, LargeDocTextIsReadInLinearTime) {
  // About 8 MB in one block comment, and 20,000 doc lines.
  struct Case {
    std::string docs;
    std::size_t text_size;
    std::size_t reference_count;
  };
  Case cases[] = {{"/**", 200000 * 35 + 199999, 0}, {"", 20000 * 8 + 19999, 20000}};
  for (int i = 0; i < 200000; ++i) cases[0].docs += "\n *  forty-odd characters of padded text  ";
  cases[0].docs += "\n */\n";
  for (int i = 0; i < 20000; ++i) cases[1].docs += "/// line {x}\n";
  for (const Case& c : cases) {
    const Parsed p(c.docs + "struct S;");
    ASSERT_TRUE(p.item);
    AttrsHelper helper(*p.item);
    Read record = read_display(helper, p.item->attrs);
    ASSERT_TRUE(record.found.ok() && record.found.value());
    EXPECT_EQ(record.display.format_literal.value.size(), c.text_size);
    EXPECT_EQ(record.display.references.size(), c.reference_count);
  }
}

}  // namespace
}  // namespace tellwise
