// What the expander's command line needs from the system, alike everywhere:
// its arguments as UTF-8, files opened by UTF-8 name, and standard streams
// that carry bytes unchanged. POSIX gives all three as they are; Windows
// needs the wide command line, _wfopen and binary mode.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tellwise {
namespace platform {

// The program's arguments after its name, in UTF-8. On Windows they come
// from the wide command line: the narrow argv holds only what the ANSI code
// page can spell, so `π_日本.rs` would not survive it.
std::vector<std::string> arguments(int argc, char** argv);

// Puts standard input, output and error in binary mode. Windows' text mode
// ends input at a ^Z byte (0x1A) and writes every `\n` as `\r\n`.
void use_binary_standard_streams();

// Opens the file named by the UTF-8 `path` for reading bytes; nullptr, with
// errno set, when it cannot.
std::FILE* open_for_reading(const std::string& path);

}  // namespace platform
}  // namespace tellwise
