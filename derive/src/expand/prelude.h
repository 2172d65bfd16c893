// The helper traits that every expansion carries, and the path builder.
#pragma once

#include "syntax/strings.h"
#include "syntax/vector.h"

#include "expand/options.h"
#include "syntax/token.h"

namespace tellwise {

// The impl of `DisplayToTellwise` carries `deriving_type` (the span of the
// deriving type's name) when the output has `std`, the rest the call site.
// The path helper trait and its impls come only `with_std`.
TokenStream specialization(SpanId deriving_type, const DeriveOptions& options = {});
// The same, appended to `out` in place.
void append_specialization(TokenStream& out, SpanId deriving_type,
                           const DeriveOptions& options = {});

// `::a::b::c`: each `::` a joint `:` (call site) and an alone `:` (mixed
// site), each segment an identifier with the call-site span.
TokenStream join_paths(const Vector<StringView>& name_segments);
// The same path, appended to `out` in place.
void append_path(TokenStream& out, const StringView* name_segments, std::size_t count);

}  // namespace tellwise
