// Display records: the text of one type or variant, and the write calls
// that print it.
#pragma once

#include <optional>
#include <string>

#include "syntax/token.h"

namespace tellwise {

// A string literal token: its value, its written form and its span.
struct FormatLiteral {
  std::string value;
  std::string written;
  SpanId span = kCallSite;
};

// The text of one type or variant: a format literal and its arguments, each
// argument piece starting with a `,`.
struct Display {
  FormatLiteral format_literal;
  TokenStream arguments;
};

// One enum variant's text, with the enum's own text when the enum carries
// `#[prefix_enum_doc_attributes]`.
struct VariantDisplay {
  Display variant;
  std::optional<Display> enum_record;
};

// Appends `write!(formatter, <literal> <arguments>)`.
void render_display(const Display& record, TokenStream& out);
// Appends the variant's write call, preceded by the enum's text and ": "
// when there is an enum record.
void render_variant_display(const VariantDisplay& record, TokenStream& out);

}  // namespace tellwise
