// The arguments of a write call, made from its text's references where the
// fields they name are bound: in the struct's `fmt`, or in one arm of the
// enum's `match`.
#pragma once

#include <initializer_list>

#include "attr/display.h"
#include "syntax/error.h"
#include "syntax/item.h"

namespace tellwise {

// Where a text is printed: the item, and the variant whose arm binds the
// fields (none for a struct).
struct BindingSite {
  const ItemInput& item;
  const Variant* variant = nullptr;
};

// Fills `record.arguments` from `record.references`, one argument for each
// field (or value in scope) and way of passing it, however often the text
// names it: `, x.__tellwise_display()` without a trait (so paths print as
// well as Display types, padded too), `, x` with one or for a field whose
// type is a type parameter, `, *x` for a count; a name that is no field but
// may name a value in scope (`{N}`, `{LIMIT}`) is passed by reference. The
// literal is written anew with each argument's name or position replaced by
// the position of its argument.
// Every argument is located at the line of the first reference that names
// it and resolves
// where its field's binding does, so that the two meet wherever the text
// and the fields were written (a macro's body, its caller) and a field
// named `async` in edition 2015 stays a name. A reference or a count to no
// field of the site is an error at its line, naming the reference and the
// site and saying what could be named; every such reference is reported,
// and the record, its arguments made only in part, is to be dropped. In a
// `tellwise` attribute, counts that name no field are left to the compiler
// instead, with the literal as written.
Result<void> make_arguments(Display& record, const BindingSite& site);

// The pieces of a message appended in turn: one call for a run of
// literals and names.
void append_pieces(String& out, std::initializer_list<StringView> pieces);

// Edits between two names, a swap of neighbours counting as one: `nmae` is
// one edit from `name`.
std::size_t edit_distance(StringView a, StringView b);

// A new message of `mistakes` at `line`, to be written: the readers of the
// texts and the binding of their references report their mistakes so.
String& add_mistake(SpanId line, Error& mistakes);

}  // namespace tellwise
