// The cleaning of one doc attribute's text into its paragraph.
#pragma once

#include "syntax/strings.h"

namespace tellwise {

// Trims every line, drops the run of `*` that starts it (the margin of a
// block comment) and trims it again, then trims the whole. Empty lines
// inside the text stay; an empty result marks a paragraph break.
String clean_doc_text(StringView text);

}  // namespace tellwise
