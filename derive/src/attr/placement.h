// Texts written where tellwise does not read them: on a field, a second
// `#[tellwise]` of one item, the enum's own `#[tellwise]` without the prefix
// flag. Where the program fails anyway (a variant without a text of its
// own, an enum without any), the error names the misplaced text; where it
// compiles, the derive warns.
#pragma once

#include <cstddef>

#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// Whether the attribute is a text: `#[tellwise(..)]` other than the crate
// option, or a doc attribute other than its list form. The reader takes
// such an attribute for a text even when it cannot read it.
bool is_text(const TokenStream& tokens, const Attribute& attr);

// The first text among `attrs`, or null.
const Attribute* first_text(const TokenStream& tokens, const Vector<Attribute>& attrs);

// The first text on any of the fields, or null; `field` is then its index.
const Attribute* field_text(const TokenStream& tokens, const Fields& fields,
                            std::size_t& field);

// Appends the name of field `field` of `fields` as a text names it: its
// identifier (without `r#`) or its position.
void append_field_name(const TokenStream& tokens, const Fields& fields, std::size_t field,
                       String& out);

// Appends a warning for each text that is not read where the program
// compiles: each is its own anonymous const that uses a deprecated constant
// at the text, so that the compiler's deprecation warning shows the
// message there (the one way a derive can warn on stable).
void append_placement_warnings(const ItemInput& item, TokenStream& out);

}  // namespace tellwise
