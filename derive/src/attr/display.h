// Display records: the text of one type or variant, and the write calls
// that print it.
#pragma once

#include "syntax/strings.h"
#include "syntax/vector.h"

#include "fmt/shorthand.h"
#include "syntax/token.h"

namespace tellwise {

// A string literal token: its value, its written form and its span.
struct FormatLiteral {
  String value;
  String written;
  SpanId span = kCallSite;
};

// The text of one type or variant: a format literal and its arguments, each
// argument piece starting with a `,`. The reader leaves the references of a
// rewritten text in `references`; the arguments are made from them where
// the fields they name are bound (attr/arguments.h).
struct Display {
  FormatLiteral format_literal;
  TokenStream arguments;
  Vector<Reference> references;
  // Read from a `tellwise` attribute, whose literal the compiler can point
  // inside: the literal as written, for a text left to the compiler.
  bool in_attribute = false;
  String attribute_literal;
};

// One enum variant's text, with the enum's own text when the enum carries
// `#[prefix_enum_doc_attributes]` (else `enum_record` is null). The enum's
// record is shared by every arm, each of which makes its arguments anew for
// its own fields.
struct VariantDisplay {
  Display variant;
  Display* enum_record = nullptr;
};

// Appends `write!(formatter, <literal> <arguments>)`.
void render_display(const Display& record, TokenStream& out);
// Appends the variant's write call, preceded by the enum's text and ": "
// when there is an enum record.
void render_variant_display(const VariantDisplay& record, TokenStream& out);

}  // namespace tellwise
