/*
 * Turns the text of a failed assertion into a thrown Panic, so control never returns to the
 * caller.
 */
#include "syntax/invariant.h"

#include "syntax/concat.h"
#include "syntax/strings.h"

#include "syntax/error.h"

namespace tellwise {

void invariant_failed(const char* condition) {
  throw Panic{concat({"tellwise: internal error: assertion failed: ", condition})};
}

}  // namespace tellwise
