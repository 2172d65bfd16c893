/*
 * Emits the helper traits that choose how a field prints, and builds absolute paths token by
 * token, keeping no state between calls.
 */
#include "expand/prelude.h"

#include "syntax/error.h"

namespace tellwise {

TokenStream specialization(const DeriveOptions& options) {
  TokenStream out;
  append_specialization(out, options);
  return out;
}

void append_specialization(TokenStream& out, const DeriveOptions& options) {
  // `{binding}.__tellwise_display()` resolves at `&F` to the path impls
  // (Path and PathBuf print through `display()`) before it reaches `&&F`,
  // where every `F: Display` prints as itself.
  out.quote(
      "trait DisplayToTellwise { fn __tellwise_display(&self) -> Self; }"
      "impl<T: ::core::fmt::Display + ?::core::marker::Sized> DisplayToTellwise for &T {"
      "  fn __tellwise_display(&self) -> Self { self }"
      "}");
  // The path impls name `std` types, so they stop here without it.
  if (!options.with_std) return;
  // `extern crate std` makes the name resolve even in a `no_std` crate.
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

TokenStream join_paths(const std::vector<std::string_view>& name_segments) {
  // No segments would yield an empty stream rather than a path.
  if (name_segments.empty()) {
    throw Panic{"assertion failed: !name_segments.is_empty()"};
  }
  TokenStream path;
  for (std::string_view name : name_segments) {
    // The joint first colon glues the pair into one `::`, so "core" and "fmt" give `::core::fmt`,
    // whose leading `::` bypasses any local module named `core`.
    path.punct(':', Spacing::Joint, kCallSite);
    path.punct(':', Spacing::Alone, kMixedSite);
    path.ident(name, kCallSite);
  }
  return path;
}

}  // namespace tellwise
