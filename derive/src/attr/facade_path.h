// Where the generated code finds the helper traits: the `tellwise` crate
// itself, or the path that `#[tellwise(crate = ...)]` on the type gives for a
// crate that reaches it under another name or through a re-export.
#pragma once

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/strings.h"
#include "syntax/token.h"

namespace tellwise {

struct FacadePath {
  // The path as written after `crate =`, tokens of the input; empty when the
  // type names none (the path is then `::tellwise`) or names it by a string.
  Range written;
  // The path of `crate = "..."`, checked to be one, and its literal's span.
  String text;
  SpanId text_span = kCallSite;
};

// Whether `attr` is `#[tellwise(crate ...)]`, an option rather than a text.
bool is_crate_option(const TokenStream& tokens, const Attribute& attr);

// The path of the item's `#[tellwise(crate = ...)]` (the last one, when there
// are several), else `::renamed_facade` when the crate's manifest renames
// its dependency on tellwise, else `::tellwise`. An option that names no
// path is an error at its attribute.
Result<FacadePath> read_facade_path(const ItemInput& item, StringView renamed_facade = {});

// Appends the path: the tokens as written, or those of the checked text
// with its literal's span, or `::tellwise` at the call site.
void append_facade_path(const TokenStream& tokens, const FacadePath& path, TokenStream& out);

}  // namespace tellwise
