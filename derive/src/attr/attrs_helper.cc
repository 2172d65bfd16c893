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

// What the compiler shows under a message, aligned with its first line: a
// compile error has no notes of its own.
constexpr StringView kFixNote = "\nnote: ";

constexpr const char* kOneLiteral =
    "a text is one string literal, as in `#[tellwise(\"...\")]`; a `\\` at the end of a "
    "line continues a long one on the next";
constexpr const char* kDocWithoutString =
    "the text of a doc attribute is read from its string literal, `#[doc = \"...\"]`; a "
    "macro such as `concat!` or `include_str!` is not expanded for the derive: give the "
    "text with `#[tellwise(\"...\")]`, which leaves the doc attributes unread";

// The fix for a `#[tellwise]` whose arguments are not one string literal:
// where the text goes when there is none, the text it holds, quoted, where
// it holds one token (`#[tellwise = "a"]`, `#[tellwise(a)]`), else how a
// text is written.
void append_tellwise_fix(const TokenStream& tokens, const Attribute& attr, String& out) {
  out.append(kFixNote);
  Range inner = attr.value;
  if (attr.form == AttrForm::List) {
    inner = Range{TokenIndex(attr.args + 1), tokens[attr.args].partner};
  }
  if (attr.form == AttrForm::Path || inner.end == inner.begin) {
    out.append("write the text inside the parentheses, as one string literal: "
               "`#[tellwise(\"...\")]`");
    return;
  }
  const bool one = inner.end == inner.begin + 1;
  const Token* token = one ? &tokens[inner.begin] : nullptr;
  if (token != nullptr && token->kind == TokenKind::Literal && is_string_literal(token->text)) {
    append_pieces(out, {"write `#[tellwise(", token->text, ")]`"});
  } else if (token != nullptr && (token->kind == TokenKind::Ident ||
                                  (token->kind == TokenKind::Literal && token->text[0] >= '0' &&
                                   token->text[0] <= '9'))) {
    append_pieces(out, {"write the text as a string literal: `#[tellwise(\"", token->text,
                        "\")]`"});
  } else {
    out.append(kOneLiteral);
  }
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
    if (prints_self(reference) || reference.end.trait == FormatTrait::Unknown) for_derive = true;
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

void move_messages(Error& from, Error& to) {
  for (ErrorMessage& message : from.messages) to.messages.push_back(tellwise::move(message));
  from.messages.clear();
}

AttrsHelper::AttrsHelper(const ItemInput& item) : item_(item) {
  for (const Attribute& attr : item.attrs) {
    if (path_is_ident(*item.tokens, attr, "ignore_extra_doc_attributes")) {
      ignore_extra_doc_attributes = true;
    }
    if (path_is_ident(*item.tokens, attr, "prefix_enum_doc_attributes")) {
      prefix_enum_doc_attributes = true;
      if (prefix_flag_ == nullptr) prefix_flag_ = &attr;
    }
  }
}

Result<bool> AttrsHelper::display(const Vector<Attribute>& attrs, Display& out) {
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
      // At the parser's place; the message names "foo" whatever the
      // attribute held. The text stays empty: the item has one all the same.
      ErrorMessage& failure = read.error().messages.front();
      failure.text = concat({"#[tellwise(\"foo\")] must contain string arguments: Error(\"",
                             failure.text, "\")"});
      append_tellwise_fix(tokens, *tellwise_attr, failure.text);
      move_messages(read.error(), failures);
      literal.written = "\"\"";
      literal.span = tokens[tellwise_attr->tokens.begin].span;
      return true;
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
      if (doc_index == kNone) {
        // No text to take from it; the others are read on.
        Error failure = Error::spanned(tokens, attr.tokens, "not implemented");
        append_pieces(failure.messages.front().text, {kFixNote, kDocWithoutString});
        move_messages(failure, failures);
        if (span == kNoSpan) span = tokens[attr.tokens.begin].span;
        continue;
      }
      const Token& doc = tokens[doc_index];
      if (span == kNoSpan) span = doc.span;
      string_literal_value(doc.text, doc_value);
      // The paragraph is cleaned straight into the text, after a space that
      // is taken back when it turns out to be a paragraph break.
      if (!lines.empty()) text.push_back(' ');
      const std::size_t paragraph_start = text.size();
      append_doc_text(doc_value, text);
      if (text.size() == paragraph_start) {
        // Without the flag the break is a failure at its line, and the text
        // before it is read as the flag would read it.
        if (!ignore_extra_doc_attributes) add_paragraph_break(attrs, doc.span);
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

void AttrsHelper::add_paragraph_break(const Vector<Attribute>& attrs, SpanId line) {
  String& message = add_mistake(line, failures);
  message.append(kParagraphBreak);
  // The flag on a variant of its own: it counts on the enum only.
  if (&attrs == &item_.attrs || item_.kind != ItemKind::Enum) return;
  for (const Attribute& attr : attrs) {
    if (path_is_ident(*item_.tokens, attr, "ignore_extra_doc_attributes")) {
      append_pieces(message, {kFixNote,
                              "#[ignore_extra_doc_attributes] counts on the enum only: move it "
                              "above `enum ",
                              (*item_.tokens)[item_.name].text, "`"});
      return;
    }
  }
}

Result<bool> AttrsHelper::enum_record(Display& out) {
  if (!prefix_enum_doc_attributes) return false;
  Result<bool> read = display(item_.attrs, out);
  if (read.ok() && !read.value()) {
    Error failure = Error::spanned(*item_.tokens, prefix_flag_->tokens, kMissingEnumDoc);
    move_messages(failure, failures);
  }
  return read;
}

Result<bool> AttrsHelper::variant_display(const Variant& variant_input, Display* enum_record,
                                          VariantDisplay& out) {
  Result<bool> read = display(variant_input.attrs, out.variant);
  if (read.ok() && read.value()) out.enum_record = enum_record;
  return read;
}

}  // namespace tellwise
