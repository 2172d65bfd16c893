// The core's text types among the standard ones, for tests: printed by
// GoogleTest, compared with a std::string in its assertions, and joined with
// `+` into a std::string, as test messages are.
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

// Templates, so that a literal compared with a core text stays a StringView
// rather than also becoming a std::string.
template <class C>
bool operator==(StringView a, const std::basic_string<C>& b) {
  return a == view_of(b);
}
template <class C>
bool operator==(const std::basic_string<C>& a, StringView b) {
  return view_of(a) == b;
}
template <class C>
bool operator!=(StringView a, const std::basic_string<C>& b) {
  return !(a == view_of(b));
}
template <class C>
bool operator!=(const std::basic_string<C>& a, StringView b) {
  return !(view_of(a) == b);
}

inline std::string operator+(StringView a, StringView b) {
  std::string joined(a.data(), a.size());
  joined.append(b.data(), b.size());
  return joined;
}

}  // namespace tellwise
