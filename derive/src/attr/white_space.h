// Trimming by the Unicode White_Space property, on UTF-8 text.
#pragma once

#include "syntax/strings.h"

namespace tellwise {

// `text` without the White_Space characters at its start and end.
StringView trim_white_space(StringView text);

}  // namespace tellwise
