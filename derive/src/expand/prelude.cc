#include "expand/prelude.h"

#include "syntax/error.h"

namespace tellwise {

TokenStream specialization(SpanId deriving_type, const DeriveOptions& options) {
  TokenStream out;
  append_specialization(out, deriving_type, options);
  return out;
}

void append_specialization(TokenStream& out, SpanId deriving_type,
                           const DeriveOptions& options) {
  // `{binding}.__tellwise_display()` resolves at `&F` to the path impls
  // (Path and PathBuf print through `display()`) before it reaches `&&F`,
  // where every `F: Display` prints as itself.
  out.quote("trait DisplayToTellwise { fn __tellwise_display(&self) -> Self; }");
  if (!options.with_std) {
    // Without `extern crate std` the bound is spelled from `::core`, at the
    // call site, whose edition is the derive's own.
    out.quote(
        "impl<T: ::core::fmt::Display + ?::core::marker::Sized> DisplayToTellwise for &T {"
        "  fn __tellwise_display(&self) -> Self { self }"
        "}");
    return;
  }
  // A field that is neither fails that lookup. The compiler explains the
  // failure from the impl it rejected; an impl made by a derive (by its
  // spans) gets a derive's advice: "type parameter would need to implement
  // `DisplayToTellwise`", "consider manually implementing the trait". With
  // the deriving type's span the note names the unmet `F: Display` and
  // points at that type instead. The span also brings the input's edition,
  // where `::core` may name the crate root (2015), so the paths start at
  // the `extern crate std` below.
  out.quote(
      "impl<T: std::fmt::Display + ?std::marker::Sized> DisplayToTellwise for &T {"
      "  fn __tellwise_display(&self) -> Self { self }"
      "}",
      deriving_type);
  out.quote(
      "extern crate std;"
      "trait PathToTellwise {"
      "  fn __tellwise_display(&self) -> std::path::Display<'_>;"
      "}"
      "impl PathToTellwise for std::path::Path {"
      "  fn __tellwise_display(&self) -> std::path::Display<'_> {"
      "    self.display()"
      "  }"
      "}"
      "impl PathToTellwise for std::path::PathBuf {"
      "  fn __tellwise_display(&self) -> std::path::Display<'_> {"
      "    self.display()"
      "  }"
      "}");
}

TokenStream join_paths(const Vector<StringView>& name_segments) {
  if (name_segments.empty()) {
    throw Panic{"assertion failed: !name_segments.is_empty()"};
  }
  TokenStream path;
  append_path(path, name_segments.data(), name_segments.size());
  return path;
}

void append_path(TokenStream& out, const StringView* name_segments, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    out.punct(':', Spacing::Joint, kCallSite);
    out.punct(':', Spacing::Alone, kMixedSite);
    out.ident(name_segments[i], kCallSite);
  }
}

}  // namespace tellwise
