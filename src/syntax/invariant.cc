/*
 * Turns a failed internal check into a Panic that names the condition.
 */
#include "syntax/invariant.h"

#include <string>

#include "syntax/error.h"

namespace tellwise {

void invariant_failed(const char* condition) {
  throw Panic{std::string("tellwise: internal error: assertion failed: ") + condition};
}

}  // namespace tellwise
