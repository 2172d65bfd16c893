// Reads a type's helper attributes and the text of a type or variant.
#pragma once

#include <optional>
#include <vector>

#include "attr/display.h"
#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/token.h"

namespace tellwise {

// The error at a text that holds a plain `{self}`: it would print the value
// with the implementation being generated, which recurses until the stack
// overflows.
extern const char* const kSelfReference;

class AttrsHelper {
 public:
  // Reads the two flags from the attributes, by path alone.
  AttrsHelper(const TokenStream& tokens, const std::vector<Attribute>& attrs);

  bool ignore_extra_doc_attributes = false;
  bool prefix_enum_doc_attributes = false;

  // The text of one attribute list: its `tellwise` attribute, else its doc
  // comments; no record when it has neither. Throws Panic on bad text.
  Result<std::optional<Display>> display(
      const TokenStream& tokens, const std::vector<Attribute>& attrs) const;

  // One variant's text, read in two steps so that an enum with many
  // variants reads its own text once: the enum's text when the enum asks for
  // it (panics when it has none), then each variant's text with that record.
  Result<std::optional<Display>> enum_record(
      const TokenStream& tokens, const std::vector<Attribute>& enum_attrs) const;
  Result<std::optional<VariantDisplay>> variant_display(
      const TokenStream& tokens, const std::vector<Attribute>& variant_attrs,
      const std::optional<Display>& enum_record) const;
};

}  // namespace tellwise
