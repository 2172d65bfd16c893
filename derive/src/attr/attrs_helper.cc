#include "attr/attrs_helper.h"

#include <cstddef>

#include "attr/arguments.h"
#include "attr/doc_text.h"
#include "attr/facade_path.h"
#include "attr/text_mistakes.h"
#include "fmt/shorthand.h"
#include "syntax/attr_args.h"
#include "syntax/concat.h"
#include "syntax/literal.h"
#include "syntax/move.h"
#include "syntax/strings.h"
#include "syntax/vector.h"

namespace tellwise {

namespace {

constexpr const char* kParagraphBreak =
    "Paragraph breaks in multi-line doc comments are disabled by default by "
    "tellwise. Please consider using block doc comments (/** */) or adding "
    "the #[ignore_extra_doc_attributes] attribute to your type next to the "
    "derive";
constexpr const char* kMissingEnumDoc =
    "Missing doc comment on enum with #[prefix_enum_doc_attributes]. Please "
    "remove the attribute or add a doc comment to the enum itself.";

// Where each doc attribute's text starts in the joined text, with the span
// of its literal: a reference is reported at the line that holds it.
struct TextLine {
  std::size_t offset;
  SpanId span;
};

// Throws the reader's failure: the pieces of its message, joined.
[[noreturn]] void panic(StringView message, StringView detail = {}, StringView tail = {}) {
  throw Panic{concat({message, detail, tail})};
}

// Keeps the text's references, each with the line that holds it, for the
// arguments to be made where the fields are bound (which rewrites the
// literal). Every mistake that the text alone shows is
// reported, in the order of the text. In a `tellwise` attribute, a text
// with a mistake that the compiler points at inside the literal is left
// as written, for the compiler to report with its exact caret.
Result<bool> shorthand_record(const Vector<TextLine>& lines, bool in_attribute, Display& record) {
  FormatLiteral& literal = record.format_literal;
  const StringView text = literal.value;
  Shorthand scan = expand_shorthand(text);
  // References and mistakes each come in text order, like the lines, so
  // one forward walk for each finds the line of each.
  // A mistake that only the derive explains well keeps the text with it.
  std::size_t at_line = 0;
  bool for_compiler = false;
  bool for_derive = false;
  for (Reference& reference : scan.references) {
    while (at_line + 1 < lines.size() && lines[at_line + 1].offset <= reference.offset) ++at_line;
    reference.line = lines[at_line].span;
    if (compiler_points_inside(reference)) for_compiler = true;
    if (prints_self(reference) || reference.end.trait == SpecTrait::Unknown) for_derive = true;
  }
  for (const TextMistake& mistake : scan.mistakes) {
    (compiler_reports_inside(text, mistake) ? for_compiler : for_derive) = true;
  }
  if (in_attribute && for_compiler && !for_derive) return true;
  at_line = 0;
  for (TextMistake& mistake : scan.mistakes) {
    while (at_line + 1 < lines.size() && lines[at_line + 1].offset <= mistake.offset) ++at_line;
    mistake.line = lines[at_line].span;
  }
  Error mistakes;
  std::size_t next_mistake = 0;
  for (const Reference& reference : scan.references) {
    for (; next_mistake < scan.mistakes.size() &&
           scan.mistakes[next_mistake].offset < reference.offset;
         ++next_mistake) {
      add_grammar_mistake(text, scan.mistakes[next_mistake], mistakes);
    }
    add_text_mistake(text, reference, mistakes);
  }
  for (; next_mistake < scan.mistakes.size(); ++next_mistake) {
    add_grammar_mistake(text, scan.mistakes[next_mistake], mistakes);
  }
  // The references are kept with the mistakes too, for the binding to
  // report its own.
  if (!in_attribute) literal.written = make_string_literal(text);
  record.in_attribute = in_attribute;
  if (in_attribute && !scan.references.empty()) record.attribute_literal = literal.written;
  record.references = tellwise::move(scan.references);
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }
  return true;
}

}  // namespace

const char* const kSelfReference =
    "`{self}` would print the value with this same Display implementation "
    "and recurse forever; name its fields instead, such as `{0}` or `{name}`";

AttrsHelper::AttrsHelper(const ItemInput& item) : item_(item) {
  for (const Attribute& attr : item.attrs) {
    if (path_is_ident(*item.tokens, attr, "ignore_extra_doc_attributes")) {
      ignore_extra_doc_attributes = true;
    }
    if (path_is_ident(*item.tokens, attr, "prefix_enum_doc_attributes")) {
      prefix_enum_doc_attributes = true;
    }
  }
}

Result<bool> AttrsHelper::display(const Vector<Attribute>& attrs, Display& out) const {
  const TokenStream& tokens = *item_.tokens;
  FormatLiteral& literal = out.format_literal;
  Vector<TextLine> lines;
  const Attribute* tellwise_attr = nullptr;
  for (const Attribute& attr : attrs) {
    if (path_is_ident(tokens, attr, "tellwise") && !is_crate_option(tokens, attr)) {
      tellwise_attr = &attr;
      break;
    }
  }
  if (tellwise_attr != nullptr) {
    // The `tellwise` attribute's literal, taken as written.
    Result<TokenIndex> read = parse_string_literal_args(tokens, *tellwise_attr);
    if (!read.ok()) {
      // The message names "foo" whatever the attribute held.
      panic("#[tellwise(\"foo\")] must contain string arguments: Error(\"",
            read.error().messages.front().text, "\")");
    }
    const Token& token = tokens[read.value()];
    // A string literal: the argument parser checked it.
    literal.written = token.text;
    literal.span = token.span;
    string_literal_value(token.text, literal.value);
    lines.push_back(TextLine{0, token.span});
  } else {
    // Each doc attribute is examined only when reached: with the flag, the
    // ones after the first paragraph break are never looked at. The list
    // form (`#[doc(hidden)]`, `#[doc(alias = "..")]`, `#[doc(cfg(..))]`)
    // carries no text and is passed over as if it were another attribute.
    // The joined text is the literal's value. The written form is made
    // last, from the joined text, so until then its string holds the value
    // of each doc literal in turn.
    String& text = literal.value;
    String& value = literal.written;
    SpanId span = kNoSpan;
    for (const Attribute& attr : attrs) {
      if (!path_is_ident(tokens, attr, "doc") || attr.form == AttrForm::List) continue;
      // The literal is looked for only when the attribute is reached.
      const TokenIndex doc_index =
          attr.form == AttrForm::NameValue ? lone_string_literal(tokens, attr.value) : kNone;
      if (doc_index == kNone) panic("not implemented");
      const Token& doc = tokens[doc_index];
      if (span == kNoSpan) span = doc.span;
      string_literal_value(doc.text, value);
      // The paragraph is cleaned straight into the text, after a space that
      // is taken back when it turns out to be a paragraph break.
      if (!lines.empty()) text.push_back(' ');
      const std::size_t paragraph_start = text.size();
      append_doc_text(value, text);
      if (text.size() == paragraph_start) {
        if (!ignore_extra_doc_attributes) panic(kParagraphBreak);
        if (!lines.empty()) text.pop_back();
        break;
      }
      lines.push_back(TextLine{paragraph_start, doc.span});
    }
    if (span == kNoSpan) return false;

    if (lines.empty()) lines.push_back(TextLine{0, span});
    literal.written = make_string_literal(text);
    literal.span = span;
  }
  return shorthand_record(lines, tellwise_attr != nullptr, out);
}

Result<bool> AttrsHelper::enum_record(Display& out) const {
  // One record returned from every path, so that it is made in place.
  Result<bool> read = prefix_enum_doc_attributes ? display(item_.attrs, out) : Result<bool>(false);
  if (prefix_enum_doc_attributes && read.ok() && !read.value()) panic(kMissingEnumDoc);
  return read;
}

Result<bool> AttrsHelper::variant_display(const Variant& variant_input, Display* enum_record,
                                          VariantDisplay& out) const {
  Result<bool> read = display(variant_input.attrs, out.variant);
  if (read.ok() && read.value()) out.enum_record = enum_record;
  return read;
}

}  // namespace tellwise
