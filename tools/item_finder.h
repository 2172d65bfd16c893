// Finds the structs, enums and unions of lexed source text that derive
// `Display`, and cuts each out as the compiler hands it to a derive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "syntax/token.h"

namespace tellwise {

struct FoundItem {
  std::string name;
  std::string keyword;  // `struct`, `enum` or `union`
  // Where its definition starts: the visibility, or else the keyword (its
  // attributes and doc comments come before).
  SpanId start = kCallSite;
  std::uint32_t begin = 0;  // first record of the item (its first attribute)
  std::uint32_t end = 0;    // just past its body or its `;`
  // The item without its `#[derive(...)]` attributes, a fresh copy.
  TokenStream input;
  // Where the derive was invoked: the `Display` path of the derive list, or
  // the item's name when it has none (expanding every item).
  SpanId call_site = kCallSite;
};

struct FindError {
  std::string message;
  SpanId at = kCallSite;
};

// Appends the items of `tokens` in source order, at any depth. With `all`,
// every struct, enum and union is taken whatever it derives. Fails on an
// item it must take but cannot delimit.
std::optional<FindError> find_items(const TokenStream& tokens, bool all,
                                    std::vector<FoundItem>& items);

}  // namespace tellwise
