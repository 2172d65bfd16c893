// The core's text types among the standard ones, for tests: printed by
// GoogleTest and joined with `+` into a std::string, as test messages are.
#pragma once

#include <ostream>
#include <string>

#include "syntax/strings.h"

namespace tellwise {

inline std::ostream& operator<<(std::ostream& out, StringView text) {
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}
inline std::ostream& operator<<(std::ostream& out, const String& text) {
  return out << StringView(text);
}

inline std::string operator+(StringView a, StringView b) {
  std::string joined(a.data(), a.size());
  joined.append(b.data(), b.size());
  return joined;
}

}  // namespace tellwise
