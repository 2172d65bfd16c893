#include "attr/attrs_helper.h"

#include <cstddef>
#include "syntax/strings.h"
#include <utility>
#include "syntax/vector.h"

#include "attr/doc_text.h"
#include "syntax/concat.h"
#include "fmt/shorthand.h"
#include "syntax/attr_args.h"
#include "syntax/literal.h"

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

// The line of each reference in turn: references come in text order, like
// the lines, so one forward walk finds them all.
class LineCursor {
 public:
  explicit LineCursor(const Vector<TextLine>& lines) : lines_(lines) {}
  SpanId at(std::size_t offset) {
    while (next_ + 1 < lines_.size() && lines_[next_ + 1].offset <= offset) ++next_;
    return lines_[next_].span;
  }

 private:
  const Vector<TextLine>& lines_;
  std::size_t next_ = 0;
};

String unknown_trait_message(StringView text, const Reference& reference) {
  const StringView written = text.substr(reference.offset, reference.length);
  const StringView name = reference.name;  // a position's digits as written
  return concat({"`", written, "` asks for the format trait `", reference.end.name,
                 "`, which does not exist; write `{", name, "}` for Display, `{", name,
                 ":?}` for Debug, or one of the traits `x`, `X`, `o`, `b`, `e`, `E`, `p`"});
}

// `{self.name}` or `{x.y}`: a name followed by a field access, which the
// formatting macros reject after the rewrite; empty when the reference is
// followed by anything else.
String field_access_message(StringView text, const Reference& reference) {
  StringView after = text.substr(reference.offset + 1 + reference.name.size());
  if (after.size() < 2 || after[0] != '.' || !is_ascii_ident_start(after[1])) return {};
  std::size_t n = 2;
  while (n < after.size() && is_ascii_ident_continue(after[n])) ++n;
  const StringView field = after.substr(1, n - 1);
  if (reference.kind == Reference::Kind::Name && reference.name == "self") {
    return concat({"`{", reference.name, ".", field,
                   "}` is no placeholder: a text names the fields directly, as in `{", field,
                   "}`"});
  }
  return concat({"`{", reference.name, ".", field,
                 "}` is no placeholder: a text names the fields directly and cannot reach "
                 "into them; name the field, as in `{",
                 reference.name, "}`, or write the Display implementation by hand"});
}

// The text's references, each with the line that holds it, for the
// arguments to be made where the fields are bound. A text the shorthand
// leaves alone keeps its record as read. Mistakes that the text alone
// shows are reported here, every one of them: `{self}` printed through
// Display, format traits that do not exist (the compiler would point at
// the wrong character of a rewritten text), and field accesses.
Result<bool> shorthand_record(FormatLiteral literal, const Vector<TextLine>& lines,
                              Display& record) {
  Shorthand scan = expand_shorthand(literal.value);
  switch (scan.outcome) {
    case ShorthandOutcome::Rewritten:
    case ShorthandOutcome::SelfReference:
      break;
    case ShorthandOutcome::NotAReference:
    case ShorthandOutcome::CutOff:
    case ShorthandOutcome::Malformed:
      record.format_literal = std::move(literal);
      return true;
  }

  LineCursor cursor(lines);
  record.references.reserve(scan.references.size());
  for (Reference& reference : scan.references) {
    const SpanId line = cursor.at(reference.offset);
    record.references.push_back(TextReference{std::move(reference), line});
  }

  Error mistakes;
  for (const TextReference& text_reference : record.references) {
    const Reference& reference = text_reference.reference;
    const SpanId line = text_reference.line;
    if (prints_self(reference)) {
      mistakes.messages.push_back(ErrorMessage{kSelfReference, line, line});
    } else if (reference.end.trait == SpecTrait::Unknown) {
      mistakes.messages.push_back(
          ErrorMessage{unknown_trait_message(literal.value, reference), line, line});
    } else if (String access = field_access_message(literal.value, reference);
               !access.empty()) {
      mistakes.messages.push_back(ErrorMessage{std::move(access), line, line});
    }
  }
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }

  literal.written = make_string_literal(scan.text);
  literal.value = std::move(scan.text);
  record.format_literal = std::move(literal);
  return true;
}

// The `tellwise` attribute's literal, taken as written.
FormatLiteral tellwise_literal(const TokenStream& tokens, const Attribute& attr) {
  Result<TokenIndex> literal = parse_string_literal_args(tokens, attr);
  if (!literal.ok()) {
    // The message names "foo" whatever the attribute held.
    throw Panic{concat({"#[tellwise(\"foo\")] must contain string arguments: Error(\"",
                        literal.error().messages.front().text, "\")"})};
  }
  const Token& token = tokens[literal.value()];
  // A string literal: the argument parser checked it.
  FormatLiteral format{String(), token.text, token.span};
  string_literal_value(token.text, format.value);
  return format;
}

// The literal of a doc attribute at the moment the reader reaches it.
const Token& doc_literal(const TokenStream& tokens, const Attribute& attr) {
  const TokenIndex literal = attr.form == AttrForm::NameValue
                                    ? lone_string_literal(tokens, attr.value)
                                    : kNone;
  if (literal == kNone) throw Panic{"not implemented"};
  return tokens[literal];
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
  for (const Attribute& attr : attrs) {
    if (path_is_ident(tokens, attr, "tellwise")) {
      FormatLiteral literal = tellwise_literal(tokens, attr);
      const Vector<TextLine> lines{{0, literal.span}};
      return shorthand_record(std::move(literal), lines, out);
    }
  }

  // Each doc attribute is examined only when reached: with the flag, the
  // ones after the first paragraph break are never looked at. The list form
  // (`#[doc(hidden)]`, `#[doc(alias = "..")]`, `#[doc(cfg(..))]`) carries no
  // text and is passed over as if it were another attribute.
  SpanId span = kNoSpan;
  String text;
  Vector<TextLine> lines;
  bool gathered = false;
  for (const Attribute& attr : attrs) {
    if (!path_is_ident(tokens, attr, "doc") || attr.form == AttrForm::List) continue;
    const Token& literal = doc_literal(tokens, attr);
    if (span == kNoSpan) span = literal.span;
    String value;
    string_literal_value(literal.text, value);
    const String paragraph = clean_doc_text(value);
    if (paragraph.empty()) {
      if (!ignore_extra_doc_attributes) throw Panic{kParagraphBreak};
      break;
    }
    if (gathered) text.push_back(' ');
    lines.push_back(TextLine{text.size(), literal.span});
    text.append(paragraph);
    gathered = true;
  }
  if (span == kNoSpan) return false;

  if (lines.empty()) lines.push_back(TextLine{0, span});
  String written = make_string_literal(text);
  return shorthand_record(FormatLiteral{std::move(text), std::move(written), span}, lines, out);
}

Result<bool> AttrsHelper::enum_record(Display& out) const {
  if (!prefix_enum_doc_attributes) return false;
  Result<bool> read = display(item_.attrs, out);
  if (read.ok() && !read.value()) throw Panic{kMissingEnumDoc};
  return read;
}

Result<bool> AttrsHelper::variant_display(const Variant& variant_input,
                                          const Display* enum_record,
                                          VariantDisplay& out) const {
  Result<bool> read = display(variant_input.attrs, out.variant);
  if (read.ok() && read.value() && enum_record != nullptr) {
    out.with_enum_record = true;
    out.enum_record = *enum_record;
  }
  return read;
}

}  // namespace tellwise
