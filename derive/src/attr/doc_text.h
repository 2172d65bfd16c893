// The cleaning of one doc attribute's text into its paragraph.
#pragma once

#include "syntax/strings.h"

namespace tellwise {

// Trims every line, drops the run of `*` that starts it (the margin of a
// block comment) and trims it again, then trims the whole; the paragraph is
// appended to `out`. Empty lines inside the text stay; a text that leaves
// nothing to append marks a paragraph break.
void append_doc_text(StringView text, String& out);

}  // namespace tellwise
