// Compiled by CTest with one of the RECORD_* macros, each a record type that
// a Vector must refuse: the compile fails with the Vector's message. Without
// any of them it compiles, so that a failure is the record's doing.
#include <string>

#include "syntax/strings.h"
#include "syntax/vector.h"

namespace {

// Points into itself: copying its bytes elsewhere leaves `at` pointing at
// the record that was moved from.
struct SelfPointing {
  char text[8] = {};
  char* at = text;
  SelfPointing() = default;
  SelfPointing(const SelfPointing& other) : at(text + (other.at - other.text)) {}
};

}  // namespace

int main() {
#if defined(RECORD_STD_STRING)
  tellwise::Vector<std::string> records;
#elif defined(RECORD_SELF_POINTING)
  tellwise::Vector<SelfPointing> records;
#else
  tellwise::Vector<tellwise::String> records;
#endif
  records.emplace_back();
  return static_cast<int>(records.size()) - 1;
}
