/*
 * Reads and writes whole files byte for byte, and reads the switch for rewriting stored outputs.
 */
#include "stored_output.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tellwise {
namespace support {

bool blessing() {
  const char* value = std::getenv("TELLWISE_BLESS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing first brings out a write error that buffering could hide until the destructor, where
  // nobody would see it.
  return static_cast<bool>(out.flush());
}

}  // namespace support
}  // namespace tellwise
