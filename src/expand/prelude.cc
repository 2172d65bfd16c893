#include "expand/prelude.h"

#include "syntax/error.h"

namespace tellwise {

TokenStream specialization() {
  TokenStream out;
  append_specialization(out);
  return out;
}

void append_specialization(TokenStream& out) {
  // `{binding}.__tellwise_display()` resolves at `&F` to the path impls
  // (Path and PathBuf print through `display()`) before it reaches `&&F`,
  // where every `F: Display` prints as itself.
  out.quote(
      "trait DisplayToTellwise { fn __tellwise_display(&self) -> Self; }"
      "impl<T: ::core::fmt::Display + ?::core::marker::Sized> DisplayToTellwise for &T {"
      "  fn __tellwise_display(&self) -> Self { self }"
      "}"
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
  if (name_segments.empty()) {
    throw Panic{"assertion failed: !name_segments.is_empty()"};
  }
  TokenStream path;
  for (std::string_view name : name_segments) {
    path.punct(':', Spacing::Joint, kCallSite);
    path.punct(':', Spacing::Alone, kMixedSite);
    path.ident(name, kCallSite);
  }
  return path;
}

}  // namespace tellwise
