// Where the wire-answers driver finds the C entry: on Windows in the DLL
// beside it, loaded as the compiler loads a proc-macro library; elsewhere
// linked into the driver.
#pragma once

#include "lib.h"

namespace tellwise {
namespace windows_check {

// The entry, or nullptr (after a message on standard error) when it cannot
// be found.
using Entry = decltype(&tellwise_derive);
Entry find_entry();

}  // namespace windows_check
}  // namespace tellwise
