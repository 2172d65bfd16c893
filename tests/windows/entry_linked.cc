#include "entry.h"

namespace tellwise {
namespace windows_check {

Entry find_entry() { return &tellwise_derive; }

}  // namespace windows_check
}  // namespace tellwise
