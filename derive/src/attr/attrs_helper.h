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

  // The text of one attribute list, read into `out` (a fresh record): its
  // `tellwise` attribute, else its doc comments; false when it has neither.
  // Throws Panic on bad text.
  Result<bool> display(const Vector<Attribute>& attrs, Display& out) const;

  // One variant's text, read in two steps so that an enum with many
  // variants reads its own text once: the enum's text when the enum asks for
  // it (false when it does not; panics when it has none), then each
  // variant's text with that record (false when the variant has none).
  Result<bool> enum_record(Display& out) const;
  Result<bool> variant_display(const Variant& variant, Display* enum_record,
                               VariantDisplay& out) const;

 private:
  const ItemInput& item_;
};

}  // namespace tellwise
