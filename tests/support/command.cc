#include "command.h"

#include <cstdlib>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

namespace tellwise {
namespace support {

int run_command(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1) return -1;
#if defined(_WIN32)
  // cmd.exe's answer is the program's exit code itself.
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace support
}  // namespace tellwise
