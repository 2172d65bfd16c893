// An attribute's arguments, or a name-value attribute's value, read as
// exactly one string literal.
#pragma once

#include <cstdint>

#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The index of the one string literal (plain or raw) inside the argument
// group of `#[path(...)]`, whatever the group's delimiter. Invisible groups
// are transparent, so one around a lone literal counts as that literal.
// Fails with the parser's message: "expected attribute arguments in
// parentheses: #[path(...)]", "expected parentheses: #[path(...)]",
// "unexpected end of input, expected string literal", "expected string
// literal" or "unexpected token".
Result<TokenIndex> parse_string_literal_args(const TokenStream& tokens,
                                                const Attribute& attr);

// The index of the string literal that makes up the whole of `range`, seeing
// through invisible groups; kNone when the range is anything else.
TokenIndex lone_string_literal(const TokenStream& tokens, Range range);

}  // namespace tellwise
