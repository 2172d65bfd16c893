// The cleaning of one doc attribute's text into its paragraph.
#pragma once

#include <string>
#include <string_view>

namespace tellwise {

// Trims every line, drops the run of `*` that starts it (the margin of a
// block comment) and trims it again, then trims the whole. Empty lines
// inside the text stay; an empty result marks a paragraph break.
std::string clean_doc_text(std::string_view text);

}  // namespace tellwise
