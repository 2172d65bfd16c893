// Compiled by CTest with one of the CONVERSION_* macros, each a conversion
// between the core's text types and the standard ones that is written by
// name (view_of, to<T>()) or not at all: the compile fails. Without any of
// them the same conversions by name compile.
#include <string>

#include "syntax/strings.h"

int main() {
  const std::string standard = "text";
  const tellwise::String owned("text");
#if defined(CONVERSION_VIEW_FROM_STD_STRING)
  const tellwise::StringView view = standard;
  return static_cast<int>(view.size());
#elif defined(CONVERSION_STRING_FROM_STD_STRING)
  const tellwise::String copy = standard;
  return static_cast<int>(copy.size());
#elif defined(CONVERSION_STD_STRING_FROM_STRING)
  const std::string copy = owned;
  return static_cast<int>(copy.size());
#else
  const tellwise::StringView view = tellwise::view_of(standard);
  const std::string copy = owned.to<std::string>();
  return view.size() == copy.size() ? 0 : 1;
#endif
}
