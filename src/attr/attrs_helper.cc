#include "attr/attrs_helper.h"

#include <string>
#include <utility>

#include "attr/doc_text.h"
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

Result<std::optional<Display>> shorthand_record(FormatLiteral literal) {
  Display record{std::move(literal), TokenStream{}};
  if (std::optional<Error> error = expand_shorthand(record)) return std::move(*error);
  return std::optional<Display>(std::move(record));
}

// The `tellwise` attribute's literal, taken as written.
FormatLiteral tellwise_literal(const TokenStream& tokens, const Attribute& attr) {
  Result<std::uint32_t> literal = parse_string_literal_args(tokens, attr);
  if (!literal.ok()) {
    // The message names "foo" whatever the attribute held.
    throw Panic{"#[tellwise(\"foo\")] must contain string arguments: Error(\"" +
                literal.error().messages.front().text + "\")"};
  }
  const Token& token = tokens[literal.value()];
  return FormatLiteral{*string_literal_value(token.text), token.text, token.span};
}

// The literal of a doc attribute at the moment the reader reaches it.
const Token& doc_literal(const TokenStream& tokens, const Attribute& attr) {
  const std::uint32_t literal = attr.form == AttrForm::NameValue
                                    ? lone_string_literal(tokens, attr.value)
                                    : kNone;
  if (literal == kNone) throw Panic{"not implemented"};
  return tokens[literal];
}

}  // namespace

AttrsHelper::AttrsHelper(const TokenStream& tokens,
                         const std::vector<Attribute>& attrs) {
  for (const Attribute& attr : attrs) {
    if (path_is_ident(tokens, attr, "ignore_extra_doc_attributes")) {
      ignore_extra_doc_attributes = true;
    }
    if (path_is_ident(tokens, attr, "prefix_enum_doc_attributes")) {
      prefix_enum_doc_attributes = true;
    }
  }
}

Result<std::optional<Display>> AttrsHelper::display(
    const TokenStream& tokens, const std::vector<Attribute>& attrs) const {
  for (const Attribute& attr : attrs) {
    if (path_is_ident(tokens, attr, "tellwise")) {
      return shorthand_record(tellwise_literal(tokens, attr));
    }
  }

  // Each doc attribute is examined only when reached: with the flag, the
  // ones after the first paragraph break are never looked at. The list form
  // (`#[doc(hidden)]`, `#[doc(alias = "..")]`, `#[doc(cfg(..))]`) carries no
  // text and is passed over as if it were another attribute.
  std::optional<SpanId> span;
  std::string text;
  bool gathered = false;
  for (const Attribute& attr : attrs) {
    if (!path_is_ident(tokens, attr, "doc") || attr.form == AttrForm::List) continue;
    const Token& literal = doc_literal(tokens, attr);
    if (!span) span = literal.span;
    const std::string paragraph =
        clean_doc_text(*string_literal_value(literal.text));
    if (paragraph.empty()) {
      if (!ignore_extra_doc_attributes) throw Panic{kParagraphBreak};
      break;
    }
    if (gathered) text.push_back(' ');
    text.append(paragraph);
    gathered = true;
  }
  if (!span) return std::optional<Display>();

  std::string written = make_string_literal(text);
  return shorthand_record(FormatLiteral{std::move(text), std::move(written), *span});
}

Result<std::optional<VariantDisplay>> AttrsHelper::display_with_input(
    const TokenStream& tokens, const std::vector<Attribute>& enum_attrs,
    const std::vector<Attribute>& variant_attrs) const {
  Result<std::optional<Display>> prefix = enum_record(tokens, enum_attrs);
  if (!prefix.ok()) return std::move(prefix.error());
  return variant_display(tokens, variant_attrs, prefix.value());
}

Result<std::optional<Display>> AttrsHelper::enum_record(
    const TokenStream& tokens, const std::vector<Attribute>& enum_attrs) const {
  if (!prefix_enum_doc_attributes) return std::optional<Display>();
  Result<std::optional<Display>> read = display(tokens, enum_attrs);
  if (read.ok() && !read.value()) throw Panic{kMissingEnumDoc};
  return read;
}

Result<std::optional<VariantDisplay>> AttrsHelper::variant_display(
    const TokenStream& tokens, const std::vector<Attribute>& variant_attrs,
    const std::optional<Display>& enum_record) const {
  Result<std::optional<Display>> variant = display(tokens, variant_attrs);
  if (!variant.ok()) return std::move(variant.error());
  if (!variant.value()) return std::optional<VariantDisplay>();
  return std::optional<VariantDisplay>(
      VariantDisplay{std::move(*variant.value()), enum_record});
}

}  // namespace tellwise
