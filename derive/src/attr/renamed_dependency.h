// The name under which a crate's manifest depends on a package, when it
// renames the dependency (`errs = { package = "tellwise" }`): the generated
// code must then name the helpers through `::errs`.
#pragma once

#include "syntax/strings.h"

namespace tellwise {

// The key of the dependency table entry of `manifest` (a Cargo.toml) that
// names `package` under another key, with `-` read as `_`; empty when there
// is none. Read line by line: `key = { package = "..." }` in a dependencies
// table (any kind, any target), or `package = "..."` in a table
// `[dependencies.key]`. TOML keeps an inline table on one line, so a line is
// enough.
String renamed_dependency(StringView manifest, StringView package);

}  // namespace tellwise
