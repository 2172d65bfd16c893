#include "attr/attrs_helper.h"

#include <cstddef>

#include "attr/arguments.h"
#include "attr/doc_text.h"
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

// The mistake that the text alone shows in one reference, if any, as a
// message of `mistakes` at the reference's line: `{self}` printed through
// Display, a format trait that does not exist (the compiler would point at
// the wrong character of a rewritten text), or a field access.
void add_text_mistake(StringView text, const Reference& reference, Error& mistakes) {
  if (prints_self(reference)) {
    add_mistake(reference.line, mistakes).append(kSelfReference);
    return;
  }
  const StringView name = reference.name;  // a position's digits as written
  if (reference.end.trait == SpecTrait::Unknown) {
    const StringView written = text.substr(reference.offset, reference.length);
    append_pieces(add_mistake(reference.line, mistakes),
                  {"`", written, "` asks for the format trait `", reference.end.name,
                   "`, which does not exist; write `{", name, "}` for Display, `{", name,
                   ":?}` for Debug, or one of the traits `x`, `X`, `o`, `b`, "
                   "`e`, `E`, `p`"});
    return;
  }
  // `{self.name}` or `{x.y}`: a name followed by a field access, which the
  // formatting macros reject after the rewrite; no mistake when the
  // reference is followed by anything else.
  StringView after = text.substr(reference.offset + 1 + name.size());
  if (after.size() < 2 || after[0] != '.' || !is_ascii_ident_start(after[1])) return;
  std::size_t n = 2;
  while (n < after.size() && is_ascii_ident_continue(after[n])) ++n;
  const StringView field = after.substr(1, n - 1);
  const bool on_self = reference.kind == Reference::Kind::Name && name == "self";
  append_pieces(
      add_mistake(reference.line, mistakes),
      {"`{", name, ".", field, "}` is no placeholder: a text names the fields directly",
       on_self ? ", as in `{" : " and cannot reach into them; name the field, as in `{",
       on_self ? field : name, on_self ? "}`" : "}`, or write the Display implementation by hand"});
}

// Rewrites the literal that `record` holds, as read, and keeps the text's
// references, each with the line that holds it, for the arguments to be
// made where the fields are bound. A text the shorthand leaves alone keeps
// its literal as read. Every mistake that the text alone shows is
// reported.
Result<bool> shorthand_record(const Vector<TextLine>& lines, Display& record) {
  FormatLiteral& literal = record.format_literal;
  const StringView text = literal.value;
  Shorthand scan = expand_shorthand(text);
  if (scan.outcome == ShorthandOutcome::Rewritten ||
      scan.outcome == ShorthandOutcome::SelfReference) {
    // References come in text order, like the lines, so one forward walk
    // finds the line of each.
    std::size_t at_line = 0;
    Error mistakes;
    for (Reference& reference : scan.references) {
      while (at_line + 1 < lines.size() && lines[at_line + 1].offset <= reference.offset) ++at_line;
      reference.line = lines[at_line].span;
      add_text_mistake(text, reference, mistakes);
    }
    record.references = tellwise::move(scan.references);
    if (!mistakes.messages.empty()) {
      mistakes.in_texts = true;
      return mistakes;
    }
    literal.written = make_string_literal(scan.text);
    literal.value = tellwise::move(scan.text);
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
    if (path_is_ident(tokens, attr, "tellwise")) {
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
    // The joined text is the literal's value; the written form is made
    // last, from the joined text.
    String& text = literal.value;
    String doc_value;  // each doc literal's value in turn
    SpanId span = kNoSpan;
    for (const Attribute& attr : attrs) {
      if (!path_is_ident(tokens, attr, "doc") || attr.form == AttrForm::List) continue;
      // The literal is looked for only when the attribute is reached.
      const TokenIndex doc_index =
          attr.form == AttrForm::NameValue ? lone_string_literal(tokens, attr.value) : kNone;
      if (doc_index == kNone) panic("not implemented");
      const Token& doc = tokens[doc_index];
      if (span == kNoSpan) span = doc.span;
      string_literal_value(doc.text, doc_value);
      // The paragraph is cleaned straight into the text, after a space that
      // is taken back when it turns out to be a paragraph break.
      if (!lines.empty()) text.push_back(' ');
      const std::size_t paragraph_start = text.size();
      append_doc_text(doc_value, text);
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
  return shorthand_record(lines, out);
}

Result<bool> AttrsHelper::enum_record(Display& out) const {
  if (!prefix_enum_doc_attributes) return false;
  Result<bool> read = display(item_.attrs, out);
  if (read.ok() && !read.value()) panic(kMissingEnumDoc);
  return read;
}

Result<bool> AttrsHelper::variant_display(const Variant& variant_input, Display* enum_record,
                                          VariantDisplay& out) const {
  Result<bool> read = display(variant_input.attrs, out.variant);
  if (read.ok() && read.value()) out.enum_record = enum_record;
  return read;
}

}  // namespace tellwise
