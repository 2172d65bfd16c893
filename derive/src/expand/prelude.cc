#include "expand/prelude.h"

#include "syntax/error.h"

namespace tellwise {

TokenStream specialization(const TokenStream& tokens, const FacadePath& facade) {
  TokenStream out;
  append_specialization(out, tokens, facade);
  return out;
}

void append_specialization(TokenStream& out, const TokenStream& tokens,
                           const FacadePath& facade) {
  // `{binding}.__tellwise_display()` resolves at `&F` to the path impls
  // (Path and PathBuf print through `display()`) before it reaches `&&F`,
  // where every `F: Display` prints as itself. A text that names no field
  // without a format spec leaves the import unused, which the compiler does not
  // report in a derive's output.
  out.quote("use");
  append_facade_path(tokens, facade, out);
  out.quote("::__private::{DisplayToTellwise as _, PathToTellwise as _};");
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
