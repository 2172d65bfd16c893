// Running a program through the system's shell, as a user would type it.
#pragma once

#include <string>

namespace tellwise {
namespace support {

// Runs `command` through std::system (sh on POSIX, cmd.exe on Windows) and
// returns its exit status, or -1 when it did not exit normally (a signal,
// or no shell to run it).
int run_command(const std::string& command);

}  // namespace support
}  // namespace tellwise
