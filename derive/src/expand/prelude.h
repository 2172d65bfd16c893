// The import of the helper traits that every expansion carries, and the
// path builder.
#pragma once

#include "syntax/strings.h"
#include "syntax/vector.h"

#include "attr/facade_path.h"
#include "syntax/token.h"

namespace tellwise {

// `use ⟨facade⟩::__private::{DisplayToTellwise as _, PathToTellwise as _};`:
// the traits are declared once, in the tellwise crate, and each expansion
// brings them into its block without a name. `tokens` holds the path's
// tokens when the item wrote one.
TokenStream specialization(const TokenStream& tokens, const FacadePath& facade = {});
// The same, appended to `out` in place.
void append_specialization(TokenStream& out, const TokenStream& tokens,
                           const FacadePath& facade = {});

// `::a::b::c`: each `::` a joint `:` (call site) and an alone `:` (mixed
// site), each segment an identifier with the call-site span.
TokenStream join_paths(const Vector<StringView>& name_segments);
// The same path, appended to `out` in place.
void append_path(TokenStream& out, const StringView* name_segments, std::size_t count);

}  // namespace tellwise
