// What the crate being compiled tells the derive besides the item.
#pragma once

#include "syntax/strings.h"

namespace tellwise {

struct DeriveOptions {
  // The name under which the crate depends on tellwise when its manifest
  // renames the dependency (`errs`), else empty: the generated code then
  // names the helpers through `::errs` unless the item says otherwise.
  StringView renamed_facade;
};

}  // namespace tellwise
