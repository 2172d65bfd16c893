// The helper traits that every expansion carries, and the path builder.
#pragma once

#include "syntax/strings.h"

#include "expand/options.h"
#include "syntax/token.h"

namespace tellwise {

// Appends the helper traits and their impls to `out`. The impl of
// `DisplayToTellwise` carries `deriving_type` (the span of the deriving
// type's name) when the output has `std`, the rest the call site. The path
// helper trait and its impls come only `with_std`.
void append_specialization(TokenStream& out, SpanId deriving_type,
                           const DeriveOptions& options = {});

// Appends `::a::b::c` to `out`: each `::` a joint `:` (call site) and an
// alone `:` (mixed site), each segment an identifier with the call-site span.
void append_path(TokenStream& out, const StringView* name_segments, std::size_t count);

}  // namespace tellwise
