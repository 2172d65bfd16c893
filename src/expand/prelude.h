// The helper traits that every expansion carries, and the path builder.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/token.h"

namespace tellwise {

// The impl of `DisplayToTellwise` carries `deriving_type` (the span of the
// deriving type's name), the rest the call site.
TokenStream specialization(SpanId deriving_type);
// The same, appended to `out` in place.
void append_specialization(TokenStream& out, SpanId deriving_type);

// `::a::b::c`: each `::` a joint `:` (call site) and an alone `:` (mixed
// site), each segment an identifier with the call-site span.
TokenStream join_paths(const std::vector<std::string_view>& name_segments);

}  // namespace tellwise
