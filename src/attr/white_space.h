// Trimming by the Unicode White_Space property, on UTF-8 text.
#pragma once

#include <string_view>

namespace tellwise {

// `text` without the White_Space characters at its start and end.
std::string_view trim_white_space(std::string_view text);

}  // namespace tellwise
