// Reads a type's helper attributes and the text of a type or variant.
#pragma once

#include "syntax/vector.h"

#include "attr/display.h"
#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The error at a text that holds a plain `{self}`: it would print the value
// with the implementation being generated, which recurses until the stack
// overflows.
extern const char* const kSelfReference;

// The reader of one item's attributes and those of its variants.
class AttrsHelper {
 public:
  // Reads the two flags from the item's attributes, by path alone. The item
  // must outlive the reader.
  explicit AttrsHelper(const ItemInput& item);

  bool ignore_extra_doc_attributes = false;
  bool prefix_enum_doc_attributes = false;

  // What could not be read, each message at the token that shows it: a
  // `#[tellwise]` that holds no one string literal, a doc attribute without
  // a string, a paragraph break, the prefix flag without an enum text. The
  // reading goes on past each, so that the item's other texts are still
  // read and checked; the expansion fails when any is here.
  Error failures;

  // The text of one attribute list, read into `out` (a fresh record): its
  // `tellwise` attribute, else its doc comments; false when it has neither.
  // A text that cannot be read is one all the same (its failure is added to
  // `failures`): `out` then holds what could be read, maybe nothing. The
  // error is the mistakes that the text itself shows.
  Result<bool> display(const Vector<Attribute>& attrs, Display& out);

  // One variant's text, read in two steps so that an enum with many
  // variants reads its own text once: the enum's text when the enum asks for
  // it (false when it does not, or has none: a failure then), then each
  // variant's text with that record (false when the variant has none).
  Result<bool> enum_record(Display& out);
  Result<bool> variant_display(const Variant& variant, Display* enum_record,
                               VariantDisplay& out);

 private:
  const ItemInput& item_;
  // The first `#[prefix_enum_doc_attributes]`, where its failure is shown.
  const Attribute* prefix_flag_ = nullptr;

  // The failure of a paragraph break at `line` in `attrs`.
  void add_paragraph_break(const Vector<Attribute>& attrs, SpanId line);
};

// Moves the messages of `from` to the end of `to`.
void move_messages(Error& from, Error& to);

}  // namespace tellwise
