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

// The text's references become arguments, each located at the text: `, x`
// with a format spec, else `, x.__tellwise_display()`, since without a spec
// the field prints through the helper traits, so paths print as well as
// Display types. A text the shorthand leaves alone keeps its record as read.
Result<std::optional<Display>> shorthand_record(FormatLiteral literal) {
  const SpanId span = literal.span;
  Shorthand scan = expand_shorthand(literal.value);
  switch (scan.outcome) {
    case ShorthandOutcome::Rewritten:
      break;
    case ShorthandOutcome::SelfReference:
      return Error::at(span, kSelfReference);
    case ShorthandOutcome::NotAReference:
    case ShorthandOutcome::CutOff:
      return std::optional<Display>(Display{std::move(literal), TokenStream{}});
  }

  TokenStream arguments;
  for (const Reference& reference : scan.references) {
    arguments.punct(',', Spacing::Alone, span);
    // A position names the field binding `_0`, `_1`, ...
    arguments.ident(reference.kind == Reference::Kind::Position
                        ? "_" + reference.name
                        : reference.name,
                    span);
    if (!reference.has_format_spec) {
      arguments.punct('.', Spacing::Alone, span);
      arguments.ident("__tellwise_display", span);
      arguments.open(Delimiter::Parenthesis, span);
      arguments.close();
    }
  }
  // Located at the text, every name resolves where the field bindings do
  // (the derive's call site), wherever the text and the fields came from.
  arguments.resolve_at(0, kCallSite);
  literal.written = make_string_literal(scan.text);
  literal.value = std::move(scan.text);
  return std::optional<Display>(Display{std::move(literal), std::move(arguments)});
}

// The `tellwise` attribute's literal, taken as written.
FormatLiteral tellwise_literal(const TokenStream& tokens, const Attribute& attr) {
  Result<TokenIndex> literal = parse_string_literal_args(tokens, attr);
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

Result<std::optional<Display>> AttrsHelper::display(
    const std::vector<Attribute>& attrs) const {
  const TokenStream& tokens = *item_.tokens;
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

Result<std::optional<Display>> AttrsHelper::enum_record() const {
  if (!prefix_enum_doc_attributes) return std::optional<Display>();
  Result<std::optional<Display>> read = display(item_.attrs);
  if (read.ok() && !read.value()) throw Panic{kMissingEnumDoc};
  return read;
}

Result<std::optional<VariantDisplay>> AttrsHelper::variant_display(
    const Variant& variant_input, const std::optional<Display>& enum_record) const {
  Result<std::optional<Display>> variant = display(variant_input.attrs);
  if (!variant.ok()) return std::move(variant.error());
  if (!variant.value()) return std::optional<VariantDisplay>();
  return std::optional<VariantDisplay>(
      VariantDisplay{std::move(*variant.value()), enum_record});
}

}  // namespace tellwise
