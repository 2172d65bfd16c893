#include "attr/display.h"

namespace tellwise {

namespace {

// `::core::write ! ( formatter , ⟨literal⟩ ⟨arguments⟩ )`: by its path, so
// that a user's own `write` macro cannot take the output over, and so that
// it works under `#![no_implicit_prelude]`. `formatter` takes the
// mixed-site span, as the `fmt` parameter it names does, so that a field
// binding called `formatter` cannot shadow it.
void write_call(StringView literal, SpanId span, const TokenStream* arguments, TokenStream& out) {
  out.quote("::core::write!");
  out.open(Delimiter::Parenthesis);
  out.ident("formatter", kMixedSite);
  out.punct(',');
  out.literal(literal, span);
  if (arguments != nullptr) out.append(*arguments);
  out.close();
}

}  // namespace

void render_display(const Display& record, TokenStream& out) {
  write_call(record.format_literal.written, record.format_literal.span, &record.arguments, out);
}

void render_variant_display(const VariantDisplay& record, TokenStream& out) {
  if (record.enum_record != nullptr) {
    render_display(*record.enum_record, out);
    out.quote("?;");
    write_call("\": \"", kCallSite, nullptr, out);
    out.quote("?;");
  }
  render_display(record.variant, out);
}

}  // namespace tellwise
