// Unicode identifier characters (XID_Start, XID_Continue) for the lexer.
#pragma once

#include <cstddef>

namespace tellwise {

// Whether `c` may start an identifier (`_` is handled by the caller).
bool is_xid_start(char32_t c);
// Whether `c` may continue an identifier (includes digits and `_`).
bool is_xid_continue(char32_t c);

}  // namespace tellwise
